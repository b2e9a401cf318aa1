// Statements of the emitter: calls with their argument moves, inline
// expansions, temporaries, returns, initialiser lists, assignments,
// conditional jumps and inline assembler lines.
#include <string>
#include <vector>

#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/koinlinebody.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

bool IsInlineCallNode(const KoYYSTYPE* node) {
    return node && node->kind == kKindCall && (node->storageWord & kStoreInline);
}

// Splices a chain behind a node when it leaves scope, also on an exception.
class SpliceAfter {
public:
    SpliceAfter(KoYYSTYPE* node, KoNodePtr chain) : node_(node), chain_(std::move(chain)) {}
    ~SpliceAfter() { node_->InsertAfter(std::move(chain_)); }
    SpliceAfter(const SpliceAfter&) = delete;
    SpliceAfter& operator=(const SpliceAfter&) = delete;

private:
    KoYYSTYPE* node_;
    KoNodePtr chain_;
};

}  // namespace

void KoCodeGen::Call(KoYYSTYPE* node) {
    if (!node || !node->func) return;
    KoFuncItem* function = node->func;
    if (function->storageWord & kStoreInline) {
        // The expansion of the body takes the call's place; its labels get the
        // suffix of the next expansion afterwards.
        struct Restore {
            KoCodeGen* gen;
            KoFuncItem* previous;
            ~Restore() { gen->inlineFunction = previous; }
        } restore{this, inlineFunction};
        inlineFunction = function;
        KoNodePtr head = std::move(node->left);
        if (head && head->next) head->Generate();
        function->InlineBody()->NextExpansion();
        return;
    }
    OutLine(node->line);
    std::vector<KoYYSTYPE*> arguments;
    for (KoYYSTYPE* a = node->left ? node->left->next.get() : nullptr; a; a = a->next.get())
        arguments.push_back(a);
    for (KoYYSTYPE* argument : arguments) {
        if (argument->left) argument->left->GenerateCode();
        if (argument->right) argument->right->GenerateCode();
        if (argument->kind == kKindTemporary) Temporary(argument);
    }
    // Arrays are passed first, then the other arguments, each into its parameter.
    const size_t pairs = std::min(arguments.size(), function->parameters.size());
    for (const bool arrays : {true, false}) {
        for (size_t i = 0; i < pairs; ++i) {
            if (((arguments[i]->typeWord & kTypeArray) != 0) != arrays) continue;
            KoYYSTYPE parameter(node);
            parameter.UseVariable(function->parameters[i].get());
            Move(&parameter, arguments[i]);
        }
    }
    if (arguments.size() != function->parameters.size()) node->ErrorName(kMsgParameterCount);
    PutNow("gosub", {function->GetAsmName()});
}

void KoCodeGen::Temporary(KoYYSTYPE* node) {
    if (!node) return;
    KoNodePtr value = std::move(node->left);
    SpliceAfter rest(node, value ? value->TakeNext() : nullptr);
    if ((node->opFlags & kOpPrepared) && value && value->kind != kKindJumpTrue &&
        value->kind != kKindJumpFalse && !IsInlineCallNode(value.get())) {
        OutLine(node->line);
        Move(node, value.get());
    }
    // The copy of an array element that an assignment operator updates keeps
    // what its write-back needs: the element's address operand, or the
    // element itself when its subscript is constant. An element read through
    // a P pointer keeps nothing (it cannot be written back).
    if ((node->opFlags & kOpAssignTarget) && value && value->dims && value->dims->entries) {
        const bool pPointer = value->var && (value->var->typeWord & kTypePointer) && (value->areaWord & 0x30);
        if (value->dims->state == KoDimList::kVariable) {
            if (!pPointer) node->left = std::make_unique<KoYYSTYPE>(*value->dims->entries);
        } else if (value->IsVariableNode()) {
            node->left = value->CopyOne();
        }
    }
}

void KoCodeGen::Return(KoYYSTYPE* node) {
    if (!node) return;
    KoNodePtr target = std::move(node->left);
    KoNodePtr value = std::move(node->right);
    KoSymTable* table = compiler_->SymTable();
    KoVarItem* result = table ? table->FindLocal("@ret") : nullptr;
    if (!result) {
        if (value) value->Error(kMsgCannotReturn);
        OutLine(node->line);
        PutNow("ret", {});
        return;
    }
    if (!value) {
        // Warned, and still a return: the statements behind it are not run.
        node->Warning(kMsgMustReturn);
        OutLine(node->line);
        PutNow("ret", {});
        return;
    }
    if (!target) return;
    if (!(node->storageWord & kStoreInline)) {
        target->SetVariable(result);
        Move(target.get(), value.get());
        PutNow("ret", {});
        return;
    }
    if (!IsInlineCallNode(value.get())) {
        value->Error(kMsgCannotReturn);
        return;
    }
    // The expansion that follows computes the result; the return comes after it.
    KoYYSTYPE bound(node, result, false);
    KoYYSTYPE* call = node->next.get();
    if (call) call->ReplaceName("@ret", &bound);
    if (IsInlineCallNode(call)) {
        auto ret = std::make_unique<KoYYSTYPE>(node, kKindInlineAsm);
        ret->left = std::make_unique<KoYYSTYPE>(node, "ret", kTokIdentifier);
        call->InsertAfter(std::move(ret));
    }
}

void KoCodeGen::List(KoYYSTYPE* node) {
    if (!node || !node->left) return;
    OutLine(node->line);
    KoNodePtr head = std::move(node->left);
    for (KoYYSTYPE* before = head.get(); before->next; before = before->next.get()) {
        KoYYSTYPE* element = before->next.get();
        if (element->kind == kKindCharRunInit) {
            GenerateCharRunInit(element, false);
            continue;
        }
        if (IsInlineCallNode(element)) {
            KoNodePtr cut = std::move(before->next);
            KoNodePtr rest = cut->TakeNext();
            cut->Generate();
            cut->next = std::move(rest);
            before->next = std::move(cut);
            continue;
        }
        KoYYSTYPE* value = element->right.get();
        if (value && value->kind != kKindVarRef && value->kind != kKindVarArg && value->kind != kTokConstant)
            value->Generate();
        Assign(element);
    }
}

void KoCodeGen::Assign(KoYYSTYPE* node) {
    if (!node) return;
    KoNodePtr target = std::move(node->left);
    KoNodePtr value = std::move(node->right);
    KoNodePtr targetRest = target ? target->TakeNext() : nullptr;
    KoNodePtr valueRest = value ? value->TakeNext() : nullptr;
    OutLine(node->line);
    // The result assignment of an inline body whose result nobody takes.
    const bool unbound = !target || (target->kind == kTokIdentifier && !target->Name().empty());
    if (!((node->storageWord & kStoreInline) && unbound)) Move(target.get(), value.get());
    node->InsertAfter(std::move(targetRest));
    node->InsertAfter(std::move(valueRest));
}

namespace {

void ConditionalJump(KoCodeGen& gen, KoYYSTYPE* node, bool whenTrue) {
    if (!node) return;
    KoNodePtr condition = std::move(node->left);
    KoNodePtr target = std::move(node->right);
    KoNodePtr conditionRest = condition ? condition->TakeNext() : nullptr;
    KoNodePtr targetRest = target ? target->TakeNext() : nullptr;
    gen.TestAndJump(condition.get(), target.get(), whenTrue);
    // The "else" jump of the target chain is written next, as a plain jump.
    node->InsertAfter(std::move(conditionRest));
    node->InsertAfter(std::move(targetRest));
}

}  // namespace

void KoCodeGen::JumpTrue(KoYYSTYPE* node) {
    ConditionalJump(*this, node, true);
}

void KoCodeGen::JumpFalse(KoYYSTYPE* node) {
    ConditionalJump(*this, node, false);
}

void KoCodeGen::InlineAsm(KoYYSTYPE* node) {
    if (!node) return;
    KoNodePtr opcode = std::move(node->left);
    KoNodePtr operands = std::move(node->right);
    if (!opcode && !operands) return;
    std::string text;
    std::string prefix;
    for (KoYYSTYPE* operand = operands.get(); operand; operand = operand->next.get()) {
        if (operand->kind == kTokIdentifier && inlineFunction && operand->OwnsName()) {
            // A label of the inline body being expanded: this expansion's name.
            if (KoLabItem* label = inlineFunction->InlineBody()->FindLabel(operand->Name())) {
                operand->SetLabel(label);
                label->flags |= KoLabItem::kInlineAsm;
            }
        }
        std::string part;
        switch (operand->kind) {
            case kKindLabel:
                part = LabelText(operand);
                break;
            case kTokIdentifier:
            case kTokString:
                part = operand->Name();
                break;
            case kTokConstant:
                part = HexImmediate(operand->value, 0);
                break;
            case kTokLow:
                prefix = "LOW ";
                continue;
            case kTokHigh:
                prefix = "HIGH ";
                continue;
            case kTokOffset:
                prefix = "OFFSET ";
                continue;
            case kTokPtr:
                prefix = "PTR ";
                continue;
            case kTokDword:
                prefix = "DWORD ";
                continue;
            case kKindFuncRef:
                // A function named in an instruction (gosub f): its assembler name.
                part = operand->func ? operand->func->GetAsmName() : std::string();
                break;
            default: {
                uint32_t typeWord = 0;
                GetOperand(operand, typeWord, part);
                break;
            }
        }
        text += text.empty() ? " " : ", ";
        text += prefix;
        text += part;
        prefix.clear();
    }
    if (opcode && (opcode->kind == kTokIdentifier || opcode->kind == kTokString || opcode->OwnsName())) {
        OutLine(opcode->line);
        buffer_ = "\t" + opcode->Name() + text;
    } else if (opcode && opcode->kind == kKindLabel) {
        buffer_ = LabelText(opcode.get()) + ":";
    } else {
        buffer_ = text;
    }
    OutCode();
}
