// Condition builders: conditional jumps, "&&" and "||" chains, the
// conditional operator, switch dispatch, labels and temporaries' release.
#include <algorithm>
#include <cstdint>
#include <set>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kotypes.h"
#include "toolchain/compiler/kovaritem.h"

namespace {

// Key for PushJmp and PopJmp, the if token, so Conditional fetches its three jump labels from a
// jump set of its own.
constexpr int32_t kIfStatement = kTokIf;

// Turns an exit placeholder into the definition of its label, followed by
// the jump `target` (when given).
void CompleteExit(KoYYSTYPE* exit, KoNodePtr target) {
    // Setting the placeholder's label on the node itself makes it a label definition, and the
    // table records it as a generated label; the jump to target is then placed right after it.
    if (!exit) return;
    KoLabItem* label = exit->Label();
    exit->SetLabel(label);
    if (KoSymTable* table = TableOf(exit); table && label) table->DefineGeneratedLabel(label);
    exit->InsertAfter(std::move(target));
}

// a is where control goes when the condition's truth equals whenTrue, and b is where it goes
// otherwise; JumpTrue(c, a, b) takes a when c holds, JumpFalse when it does not.
KoNodePtr Jump(bool whenTrue, KoNodePtr c, KoNodePtr a, KoNodePtr b) {
    // A negation with only a right operand is stripped and the sense flipped: JumpFalse(!x, a, b)
    // becomes JumpTrue(x, a, b).
    if (c && c->kind == '!' && c->right && !c->left) {
        KoNodePtr operand = std::move(c->right);
        return Jump(!whenTrue, std::move(operand), std::move(a), std::move(b));
    }
    // A chain from LogicalChain needs no jump node of its own: its false and true exit
    // placeholders become labels, each followed by the jump to the matching target.
    if (IsConditionChain(c.get())) {
        KoNodePtr& falseTarget = whenTrue ? b : a;
        KoNodePtr& trueTarget = whenTrue ? a : b;
        CompleteExit(c->FindFalseExit(), JumpFromNode(std::move(falseTarget)));
        CompleteExit(c->FindTrueExit(), JumpFromNode(std::move(trueTarget)));
        return c;
    }
    const KoYYSTYPE* at = c ? c.get() : (a ? a.get() : b.get());
    if (!at) return nullptr;
    auto jump = std::make_unique<KoYYSTYPE>(at, whenTrue ? kKindJumpTrue : kKindJumpFalse);
    if (c) {
        if (c->kind == kTokIdentifier) c->Resolve();
        CheckInitialised(c.get());
        if (IsVarRef(c.get()) && IsIndexed(c.get())) c = ToTemporary(std::move(c));
        if (IsInlineCall(c.get())) {
            // An inline call is prepared the way an argument is, and its temporary is released
            // right away.
            c = ConvertArgument(std::move(c));
            ReleaseTemporaryOf(c.get());
        }
    }
    jump->left = std::move(c);
    jump->right = Chain(JumpFromNode(std::move(a)), JumpFromNode(std::move(b)));
    UpdateDepth(jump.get());
    return jump;
}

}  // namespace

bool IsConditionChain(const KoYYSTYPE* node) {
    // A condition chain starts with a conditional jump and holds a true or false exit placeholder
    // somewhere along its next links.
    if (!node || (node->kind != kKindJumpTrue && node->kind != kKindJumpFalse)) return false;
    for (const KoYYSTYPE* p = node; p; p = p->next.get()) {
        if (p->kind == kKindTrueExit || p->kind == kKindFalseExit) return true;
    }
    return false;
}

KoNodePtr JumpTrue(KoNodePtr condition, KoNodePtr a, KoNodePtr b) {
    return Jump(true, std::move(condition), std::move(a), std::move(b));
}

KoNodePtr JumpFalse(KoNodePtr condition, KoNodePtr a, KoNodePtr b) {
    return Jump(false, std::move(condition), std::move(a), std::move(b));
}

// For "&&", a false operand goes to l2, the false exit; a true left goes to l1, where the right is
// tested; a true right goes to l3, the true exit. For "||", a true operand goes to l1, the true
// exit; a false left goes to l2, where the right is tested; a false right goes to l3, the false
// exit. The exits stay placeholders until Jump completes them.
KoNodePtr LogicalChain(KoNodePtr left, KoNodePtr op, KoNodePtr right) {
    if (!op) return left;
    // Two constant operands are folded when FoldBinary succeeds, and left is then returned as the
    // folded value.
    if (IsConstant(left.get()) && IsConstant(right.get()) && FoldBinary(*left, *op, *right)) return left;
    KoSymTable* table = TableOf(op.get());
    if (!table) return left;
    KoLabItem* l1 = table->GetJumpLabel(1);
    KoLabItem* l2 = table->GetJumpLabel(2);
    KoLabItem* l3 = table->GetJumpLabel(3);
    // The depth is one more than the deeper operand's: depths 2 and 0 give 3.
    const int32_t depth = 1 + std::max(DepthOf(left.get()), DepthOf(right.get()));
    const KoYYSTYPE* at = op.get();
    // Pieces are made in order, so that temporaries are numbered in source order.
    KoNodePtr chain;
    if (op->kind == kTokAndAnd) {
        KoNodePtr first = JumpFalse(std::move(left), JumpNode(l2, at), JumpNode(l1, at));
        KoNodePtr between = LabelNode(l1, at);
        KoNodePtr second = JumpFalse(std::move(right), JumpNode(l2, at), JumpNode(l3, at));
        chain = Chain(std::move(first), std::move(between), std::move(second), FalseExitNode(l2, at),
                      TrueExitNode(l3, at));
    } else {
        KoNodePtr first = JumpTrue(std::move(left), JumpNode(l1, at), JumpNode(l2, at));
        KoNodePtr between = LabelNode(l2, at);
        KoNodePtr second = JumpTrue(std::move(right), JumpNode(l1, at), JumpNode(l3, at));
        chain = Chain(std::move(first), std::move(between), std::move(second), TrueExitNode(l1, at),
                      FalseExitNode(l3, at));
    }
    if (chain) chain->depth = depth;
    return chain;
}

// Builds c ? x : y into a temporary. The test jumps to l2 when c is false; at l1, x is assigned to
// the temporary and control jumps to l3; at l2, y is assigned. l3 ends the chain, which
// IntoVariable then ties to the temporary.
KoNodePtr Conditional(KoNodePtr c, KoNodePtr x, KoNodePtr y) {
    KoSymTable* table = TableOf(c ? c.get() : x.get());
    // Without a table or either value, whichever of x and y exists is returned and c is dropped.
    if (!table || !x || !y) return x ? std::move(x) : std::move(y);
    // The position of the first value, kept apart: making its assignment may
    // free the node itself (a negation becomes a comparison value).
    const KoYYSTYPE position(x.get());
    const KoYYSTYPE* at = &position;
    KoVarItem* temp = table->NewTemporary(CommonType(x.get(), y.get()));
    // The operands' temporaries are free again once their values were used.
    ReleaseTemporaries(c.get());
    ReleaseTemporaries(x.get());
    ReleaseTemporaries(y.get());
    const int32_t depth = 1 + std::max({DepthOf(c.get()), DepthOf(x.get()), DepthOf(y.get())});
    // The three labels are taken between PushJmp and PopJmp, which bracket the whole chain's
    // construction.
    table->PushJmp(kIfStatement);
    KoLabItem* l1 = table->GetJumpLabel(1);
    KoLabItem* l2 = table->GetJumpLabel(2);
    KoLabItem* l3 = table->GetJumpLabel(3);
    // Each assignment targets the temporary at the position of the value it assigns.
    auto assign = [&](KoNodePtr value) {
        const KoYYSTYPE* pos = value.get();
        auto target = std::make_unique<KoYYSTYPE>(pos, temp, false);
        auto op = NewOperator(pos, '=', kOpCommutative | kOpImmediate, kClassAssign);
        return MakeOperation(std::move(target), std::move(op), std::move(value));
    };
    KoNodePtr test = JumpFalse(std::move(c), JumpNode(l2, at), JumpNode(l1, at));
    KoNodePtr first = LabelNode(l1, at);
    KoNodePtr takeX = assign(std::move(x));
    KoNodePtr skip = JumpNode(l3, at);
    KoNodePtr second = LabelNode(l2, at);
    KoNodePtr takeY = assign(std::move(y));
    KoNodePtr chain = Chain(std::move(test), std::move(first), std::move(takeX), std::move(skip),
                            std::move(second), std::move(takeY), LabelNode(l3, at));
    table->PopJmp(kIfStatement);
    auto holder = NewTemporaryNode(at, temp);
    KoNodePtr result = IntoVariable(*holder, std::move(chain));
    if (result) result->depth = depth;
    return result;
}

// Rebuilds a switch. The dispatch compares the selector with each case value and jumps to that
// case's new label, then falls back to the default or break label. The body keeps its statements,
// with case and default replaced by labels.
KoNodePtr BuildSwitch(KoNodePtr sw) {
    KoSymTable* table = TableOf(sw.get());
    if (!sw || !table) return sw;
    KoLabItem* breakLabel = table->GetJumpLabel(3);
    KoNodePtr selector = std::move(sw->left);
    KoNodePtr body = std::move(sw->right);
    KoChainBuilder dispatch;
    KoNodePtr selectorModel;  // what each test compares
    if (selector) {
        if (selector->kind == kTokIdentifier) selector->Resolve();
        if (selector->kind == kKindCall) {
            const uint32_t resultType = OperandTypeOf(selector.get());
            selector = Convert(std::move(selector), resultType, false);
        }
        CheckInitialised(selector.get());
        selector->MarkUsed();
        if (IsBound(selector.get())) {
            // Computed into a temporary: the computation comes first, the tests
            // read the temporary.
            selectorModel = std::make_unique<KoYYSTYPE>(selector.get(), selector->var, false);
            dispatch.Add(std::move(selector));
        } else {
            // A plain selector serves as the model itself, and each test compares a copy of it.
            selectorModel = std::move(selector);
        }
    }
    KoChainBuilder newBody;
    // Case values already used, by extended value: a second case 1 is reported and dropped, while
    // the statements after it stay in the body.
    std::set<uint32_t> seen;
    KoLabItem* defaultLabel = nullptr;
    while (body) {
        KoNodePtr statement = std::move(body);
        body = statement->TakeNext();
        if (statement->kind == kTokCase) {
            KoYYSTYPE* value = statement->left.get();
            // A non-constant case is reported at its value, or at the statement when it has none,
            // and is dropped without a label.
            if (!IsConstant(value)) {
                (value ? value : statement.get())->ErrorName(kMsgCaseConstant);
                continue;
            }
            if (!seen.insert(ExtendedValue(*value)).second) {
                value->ErrorName(kMsgDuplicateCase);
                continue;
            }
            KoLabItem* label = table->NewLabel();
            newBody.Add(LabelNode(label, statement.get()));
            if (selectorModel) {
                auto equal =
                    NewOperator(value, kTokEqual, kOpCompare | kOpIntoLeft | kOpExchange | kOpImmediate);
                KoNodePtr compare =
                    MakeOperation(selectorModel->CopyOne(), std::move(equal), std::move(statement->left));
                dispatch.Add(JumpTrue(std::move(compare), JumpNode(label, statement.get()), nullptr));
            }
        } else if (statement->kind == kTokDefault) {
            if (defaultLabel) {
                statement->Error(kMsgOneDefault);
                continue;
            }
            defaultLabel = table->NewLabel();
            newBody.Add(LabelNode(defaultLabel, statement.get()));
        } else {
            newBody.Add(std::move(statement));
        }
    }
    // With no default, a value that matches no case jumps to the break label, past the whole body.
    dispatch.Add(JumpNode(defaultLabel ? defaultLabel : breakLabel, sw.get()));
    return Chain(dispatch.Take(), newBody.Take(), LabelNode(breakLabel, sw.get()));
}

KoNodePtr LabelNode(KoLabItem* label, const KoYYSTYPE* at) {
    auto node = at ? std::make_unique<KoYYSTYPE>(at, kKindLabel)
                   : std::make_unique<KoYYSTYPE>(label ? label->compiler : nullptr);
    KoSymTable* table = TableOf(node.get());
    // The label returned by the table's DefineGeneratedLabel is set on the node; the given label
    // is kept when that returns null or there is no table.
    KoLabItem* defined = table && label ? table->DefineGeneratedLabel(label) : label;
    node->SetLabel(defined ? defined : label);
    return node;
}

KoNodePtr JumpNode(KoLabItem* label, const KoYYSTYPE* at) {
    auto node = at ? std::make_unique<KoYYSTYPE>(at, kKindJump)
                   : std::make_unique<KoYYSTYPE>(label ? label->compiler : nullptr);
    KoSymTable* table = TableOf(node.get());
    // The jump is registered through the table when one exists, and directly on the label
    // otherwise; without a label the node just becomes a plain jump.
    if (table && label) {
        table->ReferenceGeneratedLabel(label, node.get());
    } else if (label) {
        label->AddJump(node.get());
    } else {
        node->SetKind(kKindJump);
    }
    return node;
}

KoNodePtr TrueExitNode(KoLabItem* label, const KoYYSTYPE* at) {
    auto node =
        at ? std::make_unique<KoYYSTYPE>(at) : std::make_unique<KoYYSTYPE>(label ? label->compiler : nullptr);
    node->SetTrueExit(label);
    return node;
}

KoNodePtr FalseExitNode(KoLabItem* label, const KoYYSTYPE* at) {
    auto node =
        at ? std::make_unique<KoYYSTYPE>(at) : std::make_unique<KoYYSTYPE>(label ? label->compiler : nullptr);
    node->SetFalseExit(label);
    return node;
}

KoNodePtr DefineLabelFromNode(KoNodePtr node) {
    // Nodes that are already a label or a jump pass through unchanged; others get a label that the
    // table defines from them, or none when there is no table.
    if (!node || node->kind == kKindLabel || node->kind == kKindJump) return node;
    KoSymTable* table = TableOf(node.get());
    KoLabItem* label = table ? table->DefineLabel(node.get()) : nullptr;
    node->SetLabel(label);
    return node;
}

KoNodePtr JumpFromNode(KoNodePtr node) {
    if (!node || node->kind == kKindLabel || node->kind == kKindJump) return node;
    // The table records the node as a reference to its label; without a table the node becomes a
    // jump to nothing.
    if (KoSymTable* table = TableOf(node.get())) {
        table->ReferenceLabel(node.get());
    } else {
        node->SetJump(nullptr);
    }
    return node;
}

namespace {

void Release(const KoYYSTYPE* node, bool chain) {
    // With chain false only node's own tree is searched; with chain true the next links are
    // followed too, and inline calls along them are skipped along with their subtrees. Variable
    // dimension entries are searched in both cases.
    for (const KoYYSTYPE* p = node; p; p = chain ? p->next.get() : nullptr) {
        if (chain && IsInlineCall(p)) continue;
        ReleaseTemporaryOf(p);
        if (p->dims && p->dims->state == KoDimList::kVariable) Release(p->dims->entries.get(), chain);
        Release(p->left.get(), chain);
        Release(p->right.get(), chain);
    }
}

}  // namespace

void ReleaseTemporaries(const KoYYSTYPE* node) {
    Release(node, false);
}

void ReleaseAllTemporaries(const KoYYSTYPE* node) {
    Release(node, true);
}
