// Call, function and return builders: arguments, inline binding, sizeof,
// returns and the ends of a function body.
#include <cstdint>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/koinlinebody.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/kolexer.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kotypes.h"
#include "toolchain/compiler/kovaritem.h"

namespace {

// A static string-constant variable holding the characters of `string`.
KoNodePtr StringVariable(KoNodePtr string) {
    KoSymTable* table = TableOf(string.get());
    if (!table) return string;
    const std::string& text = string->Name();
    // Two characters of the node's name are not counted: a name of 7 characters gives 5, and
    // NewString is asked for 6; a name shorter than 2 gives 0 and asks for 1.
    const int32_t characters = text.size() >= 2 ? static_cast<int32_t>(text.size() - 2) : 0;
    KoVarItem* item = table->NewString(characters + 1);
    if (!item) return string;
    // The reference is made from the string's node before that node is moved into the item's
    // values, and of the string's area bits it keeps only the argument bit.
    auto reference = std::make_unique<KoYYSTYPE>(string.get(), item, false);
    reference->areaWord |= string->areaWord & kAreaArgument;
    item->inits = StringsToCharRuns(std::move(string));
    // StringsToCharRuns turns each string of the chain into a run; ClearNestingMarks then drops
    // any empty dimension marks left on them.
    ClearNestingMarks(item->inits.get());
    item->SetInitialized();
    item->SetUsed();
    return reference;
}

// Whether a tree holds a call of a function that is not inline.
bool CallsAFunction(const KoYYSTYPE* node) {
    // Walks the next chain and both subtrees of each node; an inline call does not count itself,
    // but calls inside its subtrees do.
    for (const KoYYSTYPE* p = node; p; p = p->next.get()) {
        if (p->kind == kKindCall && p->func && !(p->func->storageWord & kStoreInline)) return true;
        if (CallsAFunction(p->left.get()) || CallsAFunction(p->right.get())) return true;
    }
    return false;
}

}  // namespace

// Constants pass as they are and variable references only get an initialisation check. Calls are
// converted to their result type and marked prepared, and strings become static string variables.
// An assignment or bound expression is wrapped in a temporary node for its variable; anything else
// returns unchanged.
KoNodePtr ConvertArgument(KoNodePtr argument) {
    if (!argument) return argument;
    if (argument->kind == kTokIdentifier) argument->Resolve();
    if (IsConstant(argument.get())) return argument;
    if (IsVarRef(argument.get())) {
        CheckInitialised(argument.get());
        return argument;
    }
    if (argument->kind == kKindCall) {
        if (argument->func && argument->func->result) {
            const uint32_t resultType = argument->func->result->typeWord;
            argument = Convert(std::move(argument), resultType, false);
        }
        argument->opFlags |= kOpPrepared;
        return argument;
    }
    if (argument->kind == kTokString) return StringVariable(std::move(argument));
    // Any other expression stands for the variable it computes into.
    KoVarItem* item = nullptr;
    // For an assignment the recorded assigned item wins; otherwise the variable of its left
    // operand is used, if there is one.
    if (argument->classWord & kClassAssign) {
        item = argument->assigned ? argument->assigned : (argument->left ? argument->left->var : nullptr);
    } else if (IsBound(argument.get())) {
        item = argument->var;
    }
    if (!item) return argument;
    // The wrapper takes its position from the argument before the argument is moved under it; its
    // depth is updated only after the left link is set.
    auto wrapper = std::make_unique<KoYYSTYPE>(argument.get(), kKindTemporary);
    wrapper->SetTemporary(item);
    wrapper->areaWord |= argument->areaWord & kAreaArgument;
    wrapper->left = std::move(argument);
    wrapper->MarkUsed();
    UpdateDepth(wrapper.get());
    return wrapper;
}

// Expands an inline call: arguments are paired with parameters in order, each parameter in the
// body is replaced by its argument, and nodes whose code must run before the body are collected in
// moves.
KoNodePtr BindArguments(KoNodePtr call, KoNodePtr arguments) {
    if (!call || !call->func) return call;
    KoFuncItem* function = call->func;
    KoInlineBody* body = function->InlineBody();
    KoChainBuilder moves;
    size_t index = 0;
    bool countMismatch = false;
    while (arguments) {
        KoNodePtr argument = std::move(arguments);
        arguments = argument->TakeNext();
        // With more arguments than parameters the loop stops, and the rest, still held in
        // arguments, is destroyed on return.
        if (index >= function->parameters.size()) {
            countMismatch = true;
            break;
        }
        const KoParamItem* param = function->parameters[index++].get();
        if (argument->kind == kTokIdentifier) argument->Resolve();
        const bool variable = argument->IsVariableNode() && argument->var;
        // An argument that is neither a variable nor a constant is reported and skipped; index has
        // already moved on, so later arguments keep their own parameters.
        if (!variable && !IsConstant(argument.get())) {
            argument->ErrorName(kMsgInvalidVariable);
            continue;
        }
        if (IsConstant(argument.get()) || param->IsInitialized()) {
            // The body changes the parameter, or it is a constant: a temporary
            // of its own stands in for it.
            KoNodePtr temp = ToTemporary(std::move(argument));
            body->ReplaceArguments(param, temp.get());
            moves.Add(std::move(temp));
            continue;
        }
        const bool plainReference = IsVarRef(argument.get()) && !argument->left;
        KoYYSTYPE* before = argument.get();
        KoNodePtr converted = Convert(std::move(argument), param->typeWord, true);
        if (converted.get() != before) converted->WarningName(kMsgConversion);
        body->ReplaceArguments(param, converted.get());
        // A plain reference left unconverted needs no move: the body reads the variable itself.
        if (converted.get() != before || !plainReference) moves.Add(std::move(converted));
    }
    // With 3 parameters, 2 arguments leave index at 2, and 4 arguments set countMismatch; both
    // report the parameter count.
    if (countMismatch || index != function->parameters.size()) call->ErrorName(kMsgParameterCount);
    KoNodePtr prepared = moves.Take();
    ReleaseAllTemporaries(prepared.get());
    KoNodePtr expansion = body->TakeExpansion();
    // Calls that the expansion makes count for the calling function, which
    // then needs its parameter area (no NOALLOCP).
    if (CallsAFunction(expansion.get())) {
        if (KoSymTable* table = TableOf(call.get())) ++table->callCount;
    }
    // The call's left becomes a bound-arguments marker, then the moves, then the expanded body;
    // the right is the body's result node, placed at the call's position.
    call->left = Chain(std::make_unique<KoYYSTYPE>(call.get(), kKindBoundArgs), std::move(prepared),
                       std::move(expansion));
    call->right = body->NewResultNode();
    call->right->line = call->line;
    call->right->column = call->column;
    return call;
}

// An array counts whole only when it is neither a pointer nor indexed: 10 elements of size 2 give
// 20, an indexed element gives 2. A string gives its name's length less one, and a constant or a
// node whose only class bit is kClassOwnsName gives its type's element size. Anything else is an
// error and gives 0.
KoNodePtr Sizeof(KoNodePtr node) {
    if (!node) return node;
    if (node->kind == kTokIdentifier) node->Resolve();
    int64_t size = 0;
    if (IsVarRef(node.get())) {
        const KoVarItem* item = node->var;
        size = ElementSize(item->typeWord);
        if ((item->typeWord & kTypeArray) && !(item->typeWord & kTypePointer) && !IsIndexed(node.get()))
            size *= item->ElementCount();
    } else if (node->kind == kTokString) {
        size = static_cast<int64_t>(node->Name().size()) - 1;
    } else if (IsConstant(node.get()) || (node->classWord & ~kClassOwnsName) == 0) {
        size = ElementSize(node->typeWord);
    } else {
        node->ErrorName(kMsgSizeof);
    }
    const auto value = static_cast<uint32_t>(static_cast<uint64_t>(size));
    return std::make_unique<KoYYSTYPE>(node.get(), value, KoTypeOfValue(value));
}

KoNodePtr ReturnNode(KoNodePtr ret, KoNodePtr value) {
    if (!ret) return ret;
    ret->SetKind(kKindReturn);
    if (!value) return ret;
    ret->left = std::make_unique<KoYYSTYPE>(ret.get(), "@ret", kTokIdentifier);
    // For an inline call, the return keeps the value node after itself in the chain and takes on
    // its right only a fresh call node of the same function, both marked inline.
    if (IsInlineCall(value.get())) {
        ret->storageWord |= kStoreInline;
        auto call = std::make_unique<KoYYSTYPE>(value.get());
        call->SetFunction(value->func);
        call->kind = kKindCall;
        call->storageWord |= kStoreInline;
        ret->right = std::move(call);
        ret->next = std::move(value);
        return ret;
    }
    if (value->kind == kTokIdentifier) value->Resolve();
    CheckInitialised(value.get());
    value->MarkUsed();
    ret->right = ToValue(std::move(value));
    UpdateDepth(ret.get());
    return ret;
}

KoNodePtr BodyStartNode(const KoYYSTYPE& at) {
    return std::make_unique<KoYYSTYPE>(&at, kKindBodyStart);
}

KoNodePtr FunctionEndNode(const KoYYSTYPE& declarator) {
    auto end = std::make_unique<KoYYSTYPE>(&declarator, kKindFunctionEnd);
    KoFuncItem* function = declarator.func;
    KoSymTable* table = TableOf(&declarator);
    // Only an inline function with a symbol table gets an end label; the label is recorded on the
    // function and defined just before the end node.
    if (!function || !table || !(function->storageWord & kStoreInline)) return end;
    KoLabItem* label = table->NewLabel();
    function->SetInlineEndLabel(label);
    return Chain(LabelNode(label, &declarator), std::move(end));
}
