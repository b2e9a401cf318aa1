// The generation walk: a finished item's statement chain is simplified (jump
// optimisation, condition simplification) and handed statement by statement
// to the code emitter, the operand subtrees before their statement.
#include <algorithm>
#include <vector>

#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// Jump optimisation stops after this many passes even if a pass still
// changed something, so that no input keeps it busy.
constexpr int kMaxOptimizePasses = 256;

bool IsConditionalJump(const KoYYSTYPE* node) {
    return node->kind == kKindJumpTrue || node->kind == kKindJumpFalse;
}

bool IsZeroConstant(const KoYYSTYPE* node) {
    return node && node->kind == kTokConstant && node->value == 0;
}

// Frees the statements behind the first node of a chain on every path.
class FreeBehind {
public:
    explicit FreeBehind(KoYYSTYPE* first) : first_(first) {}
    ~FreeBehind() { first_->next.reset(); }
    FreeBehind(const FreeBehind&) = delete;
    FreeBehind& operator=(const FreeBehind&) = delete;

private:
    KoYYSTYPE* first_;
};

}  // namespace

void KoYYSTYPE::Generate() {
    if (compiler && compiler->SymTable()) compiler->SymTable()->WritePending();
    GenerateCode();
}

void KoYYSTYPE::GenerateCode() {
    FreeBehind freeBehind(this);
    for (int pass = 0; pass < kMaxOptimizePasses && OptimizeJumps(); ++pass) {
    }
    for (KoYYSTYPE* statement = this; statement; statement = statement->next.get()) {
        if (statement->kind == kKindCharRunInit) {
            GenerateCharRunInit(statement, true);
            continue;
        }
        statement->SimplifyCondition();
        const int32_t a = statement->left ? statement->left->Depth(0) : 0;
        const int32_t b = statement->right ? statement->right->Depth(0) : 0;
        if (a != 0 || b != 0) {
            // The deeper subtree first, the left one when both are as deep.
            if (a >= b) {
                if (a != 0) statement->left->GenerateCode();
                if (b != 0 && statement->right) statement->right->GenerateCode();
            } else {
                statement->right->GenerateCode();
                if (a != 0 && statement->left) statement->left->GenerateCode();
            }
        }
        statement->Emit();
    }
}

int32_t KoYYSTYPE::Depth(int32_t depth) const {
    const int32_t l = left ? left->Depth(depth + 1) : depth;
    const int32_t r = right ? right->Depth(depth + 1) : depth;
    return std::max(l, r);
}

void KoYYSTYPE::Emit() {
    KoCodeGen* gen = compiler ? compiler->CodeGen() : nullptr;
    if (!gen) return;
    switch (kind) {
        case kKindFuncRef:
            // A definition continues with its body; any other function node
            // (a prototype, a further declarator of one declaration) is none.
            if (next && next->kind == kKindBodyStart) {
                gen->Function(this);
            } else {
                gen->FunctionPrototype(this);
            }
            return;
        case kKindCall:
            gen->Call(this);
            return;
        case kKindTemporary:
            gen->Temporary(this);
            return;
        case kKindLabel:
            gen->Label(this);
            return;
        case kKindJump:
            gen->Jump(this);
            return;
        case kKindBodyStart:
            gen->FunctionData(this);
            return;
        case kKindInitList:
            gen->List(this);
            return;
        case kKindFunctionEnd:
            gen->FunctionEnd(this);
            return;
        case kKindReturn:
            gen->Return(this);
            return;
        case kKindJumpTrue:
            gen->JumpTrue(this);
            return;
        case kKindJumpFalse:
            gen->JumpFalse(this);
            return;
        case kKindInlineAsm:
            gen->InlineAsm(this);
            return;
        default:
            break;
    }
    if (classWord & kClassAssign) {
        gen->Assign(this);
    } else if (classWord & kClassOperand) {
        if (left) {
            gen->BinaryOp(this);
        } else {
            gen->UnaryOp(this);
        }
    } else if (classWord & kClassVariable) {
        if (storageWord & kStoreExtern) {
            gen->ExternVariable(this);
        } else {
            gen->Variable(this);
        }
    }
}

bool KoYYSTYPE::OptimizeJumps() {
    bool changed = false;
    // The statements passed and kept, in chain order; the first node is the
    // caller's and stays. The list's storage is used again by the next pass.
    static thread_local std::vector<KoYYSTYPE*> spare;
    std::vector<KoYYSTYPE*> kept = std::move(spare);
    kept.clear();
    kept.push_back(this);
    // Takes the statement on top of the stack out of the chain and frees it.
    auto dropTop = [&] {
        KoYYSTYPE* before = kept[kept.size() - 2];
        KoNodePtr dropped = std::move(before->next);
        before->next = std::move(dropped->next);
        kept.pop_back();
    };
    KoYYSTYPE* s = next.get();
    while (s) {
        KoYYSTYPE* p = kept.back();
        KoLabItem* sLabel = s->Label();
        // 1: a label followed by a jump: its jumps go to the jump's target.
        if (s->kind == kKindJump && p->kind == kKindLabel && p->Label() && sLabel && p->Label() != sLabel &&
            p->Label()->HasJumps()) {
            KoLabItem::MoveJumps(p->Label(), sLabel);
            changed = true;
        }
        if (s->kind == kKindLabel) {
            KoYYSTYPE* target = IsConditionalJump(p) ? p->right.get() : nullptr;
            if (target && target->next && target->next->kind == kKindJump &&
                target->next->Label() == sLabel) {
                // 2.1: the "else" jump goes to the label right behind.
                target->next.reset();
                changed = true;
            } else if (p->kind == kKindJump && p->Label() == sLabel && kept.size() > 1) {
                // 2.2: a jump to the label right behind.
                dropTop();
                p = kept.back();
                changed = true;
            }
            // 3: two labels in a row: the jumps of the first go to the second.
            if (p->kind == kKindLabel && p->Label() && sLabel && p->Label() != sLabel &&
                p->Label()->HasJumps()) {
                KoLabItem::MoveJumps(p->Label(), sLabel);
                changed = true;
            }
        }
        // 4: a generated label that nothing jumps to.
        if (p->kind == kKindLabel && kept.size() > 1 && p->Label() && p->Label()->IsGenerated() &&
            !p->Label()->HasJumps()) {
            dropTop();
            p = kept.back();
            changed = true;
        }
        // 5: a jump that cannot be reached.
        if (s->kind == kKindJump &&
            (p->kind == kKindJump || (IsConditionalJump(p) && p->right && p->right->next))) {
            KoNodePtr dropped = std::move(p->next);
            p->next = std::move(dropped->next);
            dropped.reset();
            s = p->next.get();
            changed = true;
            continue;
        }
        kept.push_back(s);
        s = s->next.get();
    }
    spare = std::move(kept);
    return changed;
}

bool KoYYSTYPE::SimplifyCondition() {
    if ((kind != kKindJumpTrue && kind != kKindJumpFalse) || !left) return false;
    bool changed = false;
    bool whenFalse = kind == kKindJumpFalse;
    KoYYSTYPE* c = left.get();
    if (c->kind == kTokEqual || c->kind == kTokNotEqual) {
        if (c->kind == kTokNotEqual) whenFalse = !whenFalse;
        KoNodePtr* other = IsZeroConstant(c->right.get())  ? &c->left
                           : IsZeroConstant(c->left.get()) ? &c->right
                                                           : nullptr;
        if (other && *other) {
            // x == 0 tests x the other way round.
            KoNodePtr operand = std::move(*other);
            operand->Append(c->TakeNext());
            left = std::move(operand);
            kind = whenFalse ? kKindJumpTrue : kKindJumpFalse;
            changed = true;
        }
    }
    c = left.get();
    if (c->kind == '&' && c->left && c->right) {
        const bool constantLeft = c->left->kind == kTokConstant;
        const bool constantRight = c->right->kind == kTokConstant;
        KoYYSTYPE* variable = constantRight ? c->left.get() : (constantLeft ? c->right.get() : nullptr);
        // (Not for "x &= mask", whose operand is the variable it changes.)
        const bool assigns = variable && (variable->kind == kKindVarRef || variable->kind == kKindVarArg) &&
                             c->var && variable->var == c->var;
        if (variable && !assigns && variable->IsVariableNode() && (variable->typeWord & ~0x7Bu) == 0) {
            // A 16-bit value and a mask: a bit test, the value on the left.
            c->SetKind(kKindBitTest);
            c->classWord = 0;
            if (!constantRight) std::swap(c->left, c->right);
            changed = true;
            KoYYSTYPE* value = c->left.get();
            if (value->kind == kKindTemporary && value->left && !(value->left->typeWord & kTypeArray)) {
                KoNodePtr temporary = std::move(c->left);
                c->left = std::move(temporary->left);
                c->left->Append(temporary->TakeNext());
            }
        }
    }
    return changed;
}
