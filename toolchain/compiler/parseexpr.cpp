// Grammar actions of expressions, and the list and error helpers of all rules.
#include <algorithm>
#include <cstdint>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kocparser.h"
#include "toolchain/compiler/kolexer.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/parseactions.h"

namespace {

constexpr uint32_t kIntNoSize = kTypeInt;

// Turns "++" or "--" into the assignment of "+" or "-".
void StepOperator(KoYYSTYPE& op) {
    // The increment token turns into '+', marked commutative and exchangeable; any other token,
    // which is the decrement, turns into '-' with kOpIntoLeft instead, since subtraction cannot
    // swap its operands. The class word then makes the step an assignment, the same way
    // AssignExpression marks its operator, so "x++" is built like "x += 1".
    const bool up = op.kind == kTokIncrement;
    op.SetKind(up ? '+' : '-');
    op.opFlags = up ? (kOpCommutative | kOpExchange | kOpImmediate) : (kOpIntoLeft | kOpImmediate);
    op.classWord = kClassAssign;
}

}  // namespace

// A null node gives null. The error is reported only for a nonzero number while the parser has not
// stopped. The result is a fresh error-kind node built from the old one. The old node, and
// everything it owns, is freed when this returns.
KoNodePtr ErrorNode(KoCParser& parser, KoNodePtr at, uint16_t number) {
    if (!at) return at;
    if (number && !parser.Stopped()) at->Error(number);
    return std::make_unique<KoYYSTYPE>(at.get(), kKindError);
}

// Like ErrorNode, but the node itself is kept and returned, so the tree stays as built.
KoNodePtr Report(KoCParser& parser, KoNodePtr at, uint16_t number) {
    if (at && number && !parser.Stopped()) at->Error(number);
    return at;
}

// listTail caches the last node of the element's own chain, so that ExtendList can append without
// walking the list.
KoNodePtr StartList(KoNodePtr first) {
    if (first) first->listTail = first->Last();
    return first;
}

// A null list makes the element the start of a new list, and a null element leaves the list as it
// is. For example, with list a->b (tail b) and element c->d, this gives b->next = c and the tail
// becomes d.
KoNodePtr ExtendList(KoNodePtr list, KoNodePtr element) {
    if (!list) return StartList(std::move(element));
    if (!element) return list;
    // A list that StartList did not open has no cached tail, so its end is found by walking it.
    KoYYSTYPE* tail = list->listTail ? list->listTail : list->Last();
    // The element's last node is taken before the element is moved, because the move leaves the
    // element pointer null.
    KoYYSTYPE* last = element->Last();
    tail->next = std::move(element);
    list->listTail = last;
    return list;
}

KoNodePtr EndList(KoNodePtr list) {
    // Only ExtendList keeps the cached tail current, so it is cleared once the list is complete
    // and the tree is used elsewhere.
    if (list) list->listTail = nullptr;
    return list;
}

KoNodePtr Join(KoNodePtr chain, KoNodePtr next) {
    AppendTo(chain, std::move(next));
    return chain;
}

// The constant is expected to be non-null; it is given the variable class and its type word is
// normalised like any operand.
KoNodePtr PrimaryConstant(KoNodePtr constant) {
    constant->classWord = kClassVariable;
    constant->CheckTypeWord();
    return constant;
}

KoNodePtr PostfixIndex(KoNodePtr postfix, KoNodePtr index) {
    // With no postfix operand to index, the index expression stands alone.
    if (!postfix) return index;
    postfix->AddIndex(std::move(index), true);
    return postfix;
}

KoNodePtr CallExpression(KoNodePtr postfix, KoNodePtr open, KoNodePtr arguments, KoNodePtr close) {
    if (!postfix) return postfix;
    postfix->SetCall();
    // Temporaries held by the argument expressions are released before the call is built around
    // them.
    ReleaseAllTemporaries(arguments.get());
    // A call to an inline function gets its arguments bound directly and builds no argument head.
    if (IsInlineCall(postfix.get())) return BindArguments(std::move(postfix), std::move(arguments));
    // The head stands at the closing parenthesis, or at the opening one when
    // there are arguments.
    const KoYYSTYPE* at = arguments || !close ? open.get() : close.get();
    // When there is neither an opening nor a closing parenthesis node, the head takes the position
    // of the called expression.
    auto head = std::make_unique<KoYYSTYPE>(at ? at : postfix.get(), kKindArgHead);
    int32_t depth = 0;
    // The call is one deeper than its deepest argument; for example, arguments of depth 2 and 3
    // give the call a depth of 4.
    for (const KoYYSTYPE* p = arguments.get(); p; p = p->next.get())
        depth = std::max(depth, DepthOf(p));
    head->next = std::move(arguments);
    postfix->left = std::move(head);
    postfix->depth = 1 + depth;
    return postfix;
}

KoNodePtr PostfixStep(KoNodePtr operand, KoNodePtr op) {
    // The token is rewritten before the null check, so the operator is converted even when the
    // operand failed.
    StepOperator(*op);
    if (!operand) return operand;
    // An identifier is resolved before it is copied, so that the copy and the step both refer to
    // the variable.
    if (operand->kind == kTokIdentifier) operand->Resolve();
    // The value is the old one, kept in a temporary before the variable changes.
    KoNodePtr old = ToTemporary(operand->CopyOne());
    // The constant 1 takes the operator's position and the int-only type word.
    auto one = std::make_unique<KoYYSTYPE>(op.get(), 1u, kIntNoSize);
    // The operand is consumed here, so only the copy taken above survives as the kept value.
    KoNodePtr step = MakeOperation(std::move(operand), std::move(op), std::move(one));
    return Chain(std::move(old), std::move(step));
}

KoNodePtr Argument(KoNodePtr argument) {
    if (!argument) return argument;
    // The argument bit is set on the node before its value is taken and converted, so that both of
    // those steps see it.
    argument->areaWord |= kAreaArgument;
    return ConvertArgument(ToValue(std::move(argument)));
}

KoNodePtr PrefixStep(KoNodePtr op, KoNodePtr operand) {
    // Unlike PostfixStep, no copy of the old value is made: the operation itself is the whole
    // result. The operand is neither resolved nor checked for null here.
    StepOperator(*op);
    auto one = std::make_unique<KoYYSTYPE>(op.get(), 1u, kIntNoSize);
    return MakeOperation(std::move(operand), std::move(op), std::move(one));
}

KoNodePtr UnaryExpression(KoNodePtr op, KoNodePtr operand) {
    return MakeOperation(nullptr, std::move(op), std::move(operand));
}

KoNodePtr AddressOf(KoNodePtr, KoNodePtr operand) {
    // No operation node is made; the operand is only marked as a pointer, and the '&' token is
    // freed when this returns.
    if (!operand) return operand;
    if (operand->kind == kTokIdentifier) operand->Resolve();
    operand->typeWord |= kTypePointer;
    return operand;
}

KoNodePtr SizeofExpression(KoNodePtr, KoNodePtr operand) {
    return Sizeof(std::move(operand));
}

KoNodePtr SizeofType(KoNodePtr type) {
    // A type name is sized as its normalised type: "int" is one word, and a
    // type name of an array type counts all its elements.
    if (!type) return type;
    type->CheckTypeWord();
    int64_t count = 1;
    // Only a dimension list whose size is a known constant scales the size; any other array keeps
    // the count of 1.
    if ((type->typeWord & kTypeArray) && type->dims && type->dims->state == KoDimList::kConstant)
        count = type->dims->product;
    KoNodePtr size = Sizeof(std::move(type));
    if (size && count != 1) {
        // The product is taken in 64 bits and cut to 32. For example, an element size of 2 and ten
        // elements give 20.
        size->value =
            static_cast<uint32_t>(static_cast<uint64_t>(size->value * static_cast<uint64_t>(count)));
        // The type word is worked out again from the new value, since a larger size may need a
        // different type.
        size->typeWord = KoTypeOfValue(size->value);
    }
    return size;
}

KoNodePtr CastExpression(KoNodePtr type, KoNodePtr operand) {
    // A missing type leaves the operand as it is, and a missing operand leaves the type node in
    // its place.
    if (!type) return operand;
    type->CheckTypeWord();
    if (!operand) return type;
    return Convert(std::move(operand), type->typeWord, true);
}

KoNodePtr BinaryExpression(KoNodePtr left, KoNodePtr op, KoNodePtr right, uint32_t flags) {
    // The grammar rule's flags replace whatever flags the operator token carried.
    op->opFlags = flags;
    return MakeOperation(std::move(left), std::move(op), std::move(right));
}

KoNodePtr LogicalHead(KoCParser& parser, KoNodePtr left, KoNodePtr op) {
    // A jump entry keyed by the operator kind is pushed before the right operand is parsed.
    // LogicalExpression or LogicalError must pop it with the same kind. The left operand waits in
    // op->left until then.
    parser.symTable->PushJmp(op->kind);
    op->left = std::move(left);
    return op;
}

KoNodePtr LogicalExpression(KoCParser& parser, KoNodePtr head, KoNodePtr right) {
    // The kind is saved before the head is moved into the chain, because PopJmp needs it
    // afterwards.
    const int32_t kind = head->kind;
    KoNodePtr left = std::move(head->left);
    KoNodePtr chain = LogicalChain(std::move(left), std::move(head), std::move(right));
    parser.symTable->PopJmp(kind);
    return chain;
}

KoNodePtr LogicalError(KoCParser& parser, KoNodePtr head) {
    // The kind is saved here because ErrorNode frees the head.
    const int32_t kind = head->kind;
    KoNodePtr error = ErrorNode(parser, std::move(head), kMsgExpressionError);
    parser.symTable->PopJmp(kind);
    return error;
}

KoNodePtr ConditionalExpression(KoNodePtr condition, KoNodePtr x, KoNodePtr y) {
    return Conditional(std::move(condition), std::move(x), std::move(y));
}

KoNodePtr AssignOperator(KoNodePtr op) {
    struct Form {
        int32_t token;
        int32_t kind;
        uint32_t flags;
    };
    // Each compound-assignment token maps to its plain operator kind and that operator's flags;
    // '=' keeps its kind.
    static const Form kForms[] = {
        {'=', '=', 0x24},
        {kTokMulAssign, '*', 0x28},
        {kTokDivAssign, '/', 0x10},
        {kTokModAssign, '%', 0x10},
        {kTokAddAssign, '+', 0x2C},
        {kTokSubAssign, '-', 0x14},
        {kTokShlAssign, kTokShiftLeft, 0x10},
        {kTokShrAssign, kTokShiftRight, 0x10},
        {kTokAndAssign, '&', 0x2C},
        {kTokXorAssign, '^', 0x2C},
        {kTokOrAssign, '|', 0x2C},
    };
    // The first matching form wins. A token that is not in the table keeps its kind and flags.
    for (const Form& form : kForms) {
        if (op->kind != form.token) continue;
        op->SetKind(form.kind);
        op->opFlags = form.flags;
        break;
    }
    return op;
}

KoNodePtr AssignExpression(KoNodePtr target, KoNodePtr op, KoNodePtr value) {
    // Marking the operator as an assignment lets MakeOperation treat the target as the receiver of
    // the value.
    op->classWord = kClassAssign;
    return MakeOperation(std::move(target), std::move(op), std::move(value));
}

KoNodePtr CheckDepth(KoCParser& parser, KoNodePtr node) {
    // TooDeep's result is not used: the node is returned whether or not it was too deep.
    parser.TooDeep(node.get());
    return node;
}
