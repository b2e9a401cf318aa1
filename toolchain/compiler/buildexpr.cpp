// Expression builders: folding, operand order, temporaries and conversions.
#include <algorithm>
#include <cstdint>

#include "toolchain/compiler/buildhelpers.h"
#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/koinlinebody.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kotypes.h"
#include "toolchain/compiler/kovaritem.h"

namespace {

// Masks only the width bits, so Convert can compare operand sizes without regard to sign or kind
// bits.
constexpr uint32_t kSizeBits = kType16 | kType32;
// Type word for the 0/1 temporaries and constants built for condition values in this file.
constexpr uint32_t kSigned16 = kTypeInt | kType16 | kTypeSigned;

// Only width and sign are tested, so a signed 32-bit type fails and ExtendedValue leaves its value
// as it is.
bool IsSigned16(uint32_t typeWord) {
    return (typeWord & kType16) && (typeWord & kTypeSigned);
}

// The quotient or remainder of two values; 0 for a division by 0. Signed
// operands are divided in 64 bits, so that the smallest value by -1 wraps.
uint32_t Divide(uint32_t a, uint32_t b, bool isUnsigned, bool remainder) {
    // A zero divisor yields 0 instead of trapping, so folding a constant division by zero still
    // produces a constant.
    if (b == 0) return 0;
    if (isUnsigned) return remainder ? a % b : a / b;
    // Reinterpreting as int32 and then widening: a=0x80000000, b=0xFFFFFFFF gives x=-2147483648,
    // y=-1, x/y=2147483648, which truncates back to 0x80000000.
    const int64_t x = static_cast<int32_t>(a);
    const int64_t y = static_cast<int32_t>(b);
    return static_cast<uint32_t>(static_cast<uint64_t>(remainder ? x % y : x / y));
}

// Reverses a comparison kind for "!" ("<" and ">=", ">" and "<=", "==" and "!=").
int32_t InvertedComparison(int32_t kind) {
    // Any kind other than the six comparisons comes back unchanged.
    switch (kind) {
        case '<':
            return kTokGreaterEqual;
        case kTokGreaterEqual:
            return '<';
        case '>':
            return kTokLessEqual;
        case kTokLessEqual:
            return '>';
        case kTokEqual:
            return kTokNotEqual;
        case kTokNotEqual:
            return kTokEqual;
        default:
            return kind;
    }
}

// An assignment of the constant `value` to the temporary `item`.
KoNodePtr AssignConstant(const KoYYSTYPE* at, KoVarItem* item, uint32_t value) {
    // The constant is typed signed 16-bit, matching the kSigned16 temporaries that ChainToValue
    // assigns to.
    auto target = std::make_unique<KoYYSTYPE>(at, item, false);
    // Built through MakeOperation, so the assignment takes that function's plain-assignment path.
    auto op = NewOperator(at, '=', kOpCommutative | kOpImmediate, kClassAssign);
    auto constant = std::make_unique<KoYYSTYPE>(at, value, kSigned16);
    return MakeOperation(std::move(target), std::move(op), std::move(constant));
}

// A comparison value (1 or 0) of `operand` in a new temporary, at `at`.
KoNodePtr CompareValue(const KoYYSTYPE& at, KoNodePtr operand) {
    // Without a symbol table no temporary can be made, so the operand is returned as it stands.
    KoSymTable* table = TableOf(&at);
    if (!table) return operand;
    // The new node binds a fresh signed 16-bit temporary and holds the comparison as its right
    // operand. Depth is recomputed because it now has a child.
    auto value = std::make_unique<KoYYSTYPE>(&at, kKindCompareValue);
    value->SetOperand(table->NewTemporary(kSigned16));
    value->right = std::move(operand);
    UpdateDepth(value.get());
    return value;
}

// A condition chain as a 0/1 value in a temporary (inverted under "!").
KoNodePtr ChainToValue(KoNodePtr chain, bool inverted) {
    // Without a table the chain stays a chain and gets no value.
    KoSymTable* table = TableOf(chain.get());
    if (!table) return chain;
    KoVarItem* temp = table->NewTemporary(kSigned16);
    KoLabItem* end = table->NewLabel();
    KoYYSTYPE* trueExit = chain->FindTrueExit();
    KoYYSTYPE* falseExit = chain->FindFalseExit();
    // The exit met first jumps over the second to the end label.
    bool trueFirst = false;
    // Walks the chain through `next` from its head until one of the two exits is found. If neither
    // is met, trueFirst stays false and the false exit is treated as the first one.
    for (KoYYSTYPE* p = chain.get(); p; p = p->next.get()) {
        if (p == trueExit || p == falseExit) {
            trueFirst = p == trueExit;
            break;
        }
    }
    // After each exit, an assignment of 1 or 0 to `temp` is inserted. It is followed by a jump to
    // `end` for the first exit, or by the definition of `end` for the second, so both paths meet
    // at `end` with `temp` set.
    auto complete = [&](KoYYSTYPE* exit, bool isTrue, bool first) {
        if (!exit) return;
        KoLabItem* label = exit->Label();
        exit->SetLabel(label);
        if (table && label) table->DefineGeneratedLabel(label);
        // Not inverted: the true exit stores 1 and the false exit 0. Under "!", the true exit
        // stores 0 and the false exit 1.
        const uint32_t v = (isTrue != inverted) ? 1u : 0u;
        exit->InsertAfter(
            Chain(AssignConstant(exit, temp, v), first ? JumpNode(end, exit) : LabelNode(end, exit)));
    };
    complete(trueExit, true, trueFirst);
    complete(falseExit, false, !trueFirst);
    // The whole chain is then computed into a node standing for `temp`.
    auto holder = NewTemporaryNode(chain.get(), temp);
    return IntoVariable(*holder, std::move(chain));
}

}  // namespace

// --- Shared tests and makers ---

bool IsConstant(const KoYYSTYPE* node) {
    return node && node->kind == kTokConstant;
}

bool IsVarRef(const KoYYSTYPE* node) {
    // A variable-argument node counts as a reference too, but only when an item is attached.
    return node && (node->kind == kKindVarRef || node->kind == kKindVarArg) && node->var;
}

bool IsBound(const KoYYSTYPE* node) {
    // Needs both the operand class bit and an item; either one alone is not enough.
    return node && (node->classWord & kClassOperand) && node->var;
}

bool IsTemporaryNode(const KoYYSTYPE* node) {
    return IsBound(node) && node->var->IsTemporary();
}

bool IsInlineCall(const KoYYSTYPE* node) {
    // A call needs its function and the inline storage bit to count.
    return node && node->kind == kKindCall && node->func && (node->storageWord & kStoreInline);
}

bool IsIndexed(const KoYYSTYPE* node) {
    // A dimension list in the kEmpty state counts as not indexed.
    return node && node->dims && node->dims->state != KoDimList::kEmpty;
}

bool IsComparisonKind(int32_t kind) {
    return kind == '<' || kind == '>' || kind == kTokLessEqual || kind == kTokGreaterEqual ||
           kind == kTokEqual || kind == kTokNotEqual;
}

uint32_t OperandTypeOf(const KoYYSTYPE* node) {
    if (!node) return 0;
    // A call whose function has no result type gives 0.
    if (node->kind == kKindCall && node->func) return node->func->result ? node->func->result->typeWord : 0;
    return node->typeWord;
}

uint32_t ExtendedValue(const KoYYSTYPE& constant) {
    // A signed 16-bit 0xFFFF becomes 0xFFFFFFFF; an unsigned 16-bit 0xFFFF stays 0xFFFF.
    return IsSigned16(constant.typeWord) ? SignExtend16(constant.value) : constant.value;
}

void CheckInitialised(KoYYSTYPE* node) {
    if (!IsVarRef(node)) return;
    KoVarItem* item = node->var;
    // Parameters, arguments and extern variables are exempt. After the warning the item is marked
    // initialised, so each variable is warned about once.
    if (!item->IsInitialized() && !(item->areaWord & (kAreaParam | kAreaArgument)) &&
        !(item->storageWord & kStoreExtern)) {
        node->WarningName(kMsgNotInitialized);
        item->SetInitialized();
    }
    // Marked used whether or not a warning was given.
    node->MarkUsed();
}

bool BindInlineResult(KoYYSTYPE* call, const KoYYSTYPE* variable) {
    if (!IsInlineCall(call)) return false;
    // A non-inline call gives false without being touched; otherwise the function's inline body
    // decides.
    return call->func->InlineBody()->BindResult(call, variable);
}

KoNodePtr NewOperator(const KoYYSTYPE* at, int32_t kind, uint32_t flags, uint32_t classWord) {
    auto op = std::make_unique<KoYYSTYPE>(at, kind);
    op->opFlags = flags;
    op->classWord = classWord;
    return op;
}

KoNodePtr NewTemporaryNode(const KoYYSTYPE* at, KoVarItem* item) {
    auto node = std::make_unique<KoYYSTYPE>(at, kKindTemporary);
    node->SetTemporary(item);
    return node;
}

void ReleaseTemporaryOf(const KoYYSTYPE* node) {
    if (!IsTemporaryNode(node)) return;
    if (KoSymTable* table = TableOf(node)) table->ReleaseTemporary(node->var);
}

void UpdateDepth(KoYYSTYPE* node) {
    // Depth is one more than the deeper operand, so it must be recomputed whenever left or right
    // is replaced.
    if (node) node->depth = 1 + std::max(DepthOf(node->left.get()), DepthOf(node->right.get()));
}

KoSymTable* TableOf(const KoYYSTYPE* node) {
    // A null node, or one without a compiler, yields no table; callers then skip making
    // temporaries.
    return node && node->compiler ? node->compiler->SymTable() : nullptr;
}

void AppendTo(KoNodePtr& head, KoNodePtr tail) {
    // A null tail leaves `head` untouched; an empty head simply becomes the tail.
    if (!tail) return;
    if (head) {
        head->Append(std::move(tail));
    } else {
        head = std::move(tail);
    }
}

// --- Folding ---

bool FoldBinary(KoYYSTYPE& left, const KoYYSTYPE& op, const KoYYSTYPE& right) {
    // The result takes the common type of both operands. Ordering comparisons are signed unless
    // either operand's type word carries the unsigned bit.
    const uint32_t t = CommonType(&left, &right);
    const uint32_t a = ExtendedValue(left);
    const uint32_t b = ExtendedValue(right);
    // Folding -1 < 1 on signed 16-bit constants: a=0xFFFFFFFF, b=1, and the signed compare gives
    // 1. If either side is unsigned, 0xFFFFFFFF < 1 gives 0.
    const bool isUnsigned = ((left.typeWord | right.typeWord) & kTypeUnsigned) != 0;
    const int32_t sa = static_cast<int32_t>(a);
    const int32_t sb = static_cast<int32_t>(b);
    auto compare = [&](bool unsignedResult, bool signedResult) {
        return (isUnsigned ? unsignedResult : signedResult) ? 1u : 0u;
    };
    uint32_t r = 0;
    switch (op.kind) {
        case '%':
            r = Divide(a, b, isUnsigned, true);
            break;
        case '/':
            r = Divide(a, b, isUnsigned, false);
            break;
        case '&':
            r = a & b;
            break;
        case '*':
            r = a * b;
            break;
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '^':
            r = a ^ b;
            break;
        case '|':
            r = a | b;
            break;
        case '<':
            r = compare(a < b, sa < sb);
            break;
        case '>':
            r = compare(a > b, sa > sb);
            break;
        case kTokLessEqual:
            r = compare(a <= b, sa <= sb);
            break;
        case kTokGreaterEqual:
            r = compare(a >= b, sa >= sb);
            break;
        case kTokEqual:
            // Equality needs no sign choice because it compares the extended bit patterns.
            r = a == b ? 1u : 0u;
            break;
        case kTokNotEqual:
            r = a != b ? 1u : 0u;
            break;
        case kTokShiftLeft:
            // Shift counts are taken modulo 32, so a shift by 33 acts as a shift by 1 and the C++
            // shift stays defined.
            r = a << (b & 31u);
            break;
        case kTokShiftRight:
            // Logical for an unsigned left operand, arithmetic otherwise.
            r = (left.typeWord & kTypeUnsigned) ? a >> (b & 31u) : static_cast<uint32_t>(sa >> (b & 31u));
            break;
        case kTokAndAnd:
            r = (a != 0 && b != 0) ? 1u : 0u;
            break;
        case kTokOrOr:
            r = (a != 0 || b != 0) ? 1u : 0u;
            break;
        // An unknown operator returns false with `left` untouched, so the caller goes on to build
        // the operation.
        default:
            return false;
    }
    // A 16-bit result is cut to its low 16 bits, so 0x7FFF + 1 folds to 0x8000. The value is
    // stored unextended; ExtendedValue extends it when it is read.
    if (t & kType16) r &= 0xFFFF;
    left.typeWord = t;
    left.value = r;
    // The folded constant takes the right operand's position.
    left.line = right.line;
    left.column = right.column;
    return true;
}

bool FoldUnary(const KoYYSTYPE& op, KoYYSTYPE& constant) {
    // The constant keeps its type. Negating a signed 16-bit 1 gives r=0xFFFFFFFF, which is cut to
    // 0xFFFF.
    const uint32_t v = ExtendedValue(constant);
    uint32_t r = 0;
    switch (op.kind) {
        case '!':
            r = v == 0 ? 1u : 0u;
            break;
        case '+':
            r = v;
            break;
        case '-':
            r = 0u - v;
            break;
        case '~':
            r = ~v;
            break;
        default:
            return false;
    }
    if (constant.typeWord & kType16) r &= 0xFFFF;
    constant.value = r;
    return true;
}

// --- Temporaries and conversions ---

bool SameVariable(const KoYYSTYPE* a, const KoYYSTYPE* b) {
    // Both nodes must carry an item and be either a variable reference or bound; the match is by
    // item identity.
    if (!a || !b || !a->var || !b->var) return false;
    const bool aBound = IsVarRef(a) || IsBound(a);
    const bool bBound = IsVarRef(b) || IsBound(b);
    return aBound && bBound && a->var == b->var;
}

namespace {

// A node standing for `item`, computing `expression` into it; the expression
// itself when it already computes into that variable.
KoNodePtr HoldIn(KoNodePtr expression, KoVarItem* item) {
    // The holder is flagged kOpPrepared, as Convert's temporaries are.
    auto into = NewTemporaryNode(expression.get(), item);
    into->opFlags |= kOpPrepared;
    // An inline call must deliver its result into `item`. If it cannot, the error is reported on
    // the call and building continues.
    if (IsInlineCall(expression.get()) && !BindInlineResult(expression.get(), into.get()))
        expression->ErrorName(kMsgCannotReturn);
    // An expression that already names or computes into `item` is returned alone, and the fresh
    // holder is dropped.
    if (SameVariable(into.get(), expression.get())) return expression;
    into->left = std::move(expression);
    UpdateDepth(into.get());
    return into;
}

}  // namespace

KoNodePtr ToTemporary(KoNodePtr node) {
    if (!node) return node;
    // An unresolved identifier is resolved first, so that its type and item are known.
    if (node->kind == kTokIdentifier) node->Resolve();
    KoSymTable* table = TableOf(node.get());
    if (!table) return node;
    KoVarItem* temp = table->NewTemporary(OperandTypeOf(node.get()) & 0x7F);
    return HoldIn(std::move(node), temp);
}

KoNodePtr IntoVariable(const KoYYSTYPE& variable, KoNodePtr expression) {
    // With no item to bind to, the expression comes back unchanged.
    if (!expression || !variable.var) return expression;
    if (expression->kind == kTokIdentifier) expression->Resolve();
    return HoldIn(std::move(expression), variable.var);
}

KoNodePtr Convert(KoNodePtr node, uint32_t t, bool retype) {
    if (!node) return node;
    if (node->kind == kTokIdentifier) node->Resolve();
    if (IsConstant(node.get()) && retype) {
        // Widening: a signed 16-bit 0xFFFF becomes 0xFFFFFFFF, and an unsigned 0xFFFF becomes
        // 0x0000FFFF. Narrowing to unsigned keeps the low 16 bits; narrowing to signed
        // sign-extends them, so 0x00018000 becomes 0xFFFF8000.
        if (node->typeWord == t) return node;
        const uint32_t sign = (t & kTypeUnsigned) ? kTypeUnsigned : kTypeSigned;
        if ((node->typeWord & kType16) && (t & kType32)) {
            node->value = (node->typeWord & kTypeSigned) ? SignExtend16(node->value) : (node->value & 0xFFFF);
            node->typeWord = kTypeInt | kType32 | sign;
        } else if ((node->typeWord & kType32) && (t & kType16)) {
            if (t & kTypeUnsigned) {
                node->value &= 0xFFFF;
                node->typeWord = kTypeInt | kType16 | kTypeUnsigned;
            } else {
                node->value = SignExtend16(node->value);
                node->typeWord = kSigned16;
            }
        }
        return node;
    }
    node->MarkUsed();
    // Variable references in the resources area are not retyped in place.
    if (IsVarRef(node.get()) && (node->areaWord & kAreaResources)) retype = false;
    // When the widths match, only the type word changes: an unsigned 16-bit operand needed as
    // signed 16-bit just takes the new type.
    if (retype && (t & kSizeBits) == (OperandTypeOf(node.get()) & kSizeBits)) {
        node->typeWord = t;
        return node;
    }
    KoSymTable* table = TableOf(node.get());
    if (!table) return node;
    // The node's own temporary is released before the new one is taken. If the table hands back
    // that same item, SameVariable below catches it and the node is only retyped.
    ReleaseTemporaryOf(node.get());
    auto temp = NewTemporaryNode(node.get(), table->NewTemporary(t));
    temp->opFlags |= kOpPrepared;
    if (SameVariable(temp.get(), node.get())) {
        node->typeWord = t;
        return node;
    }
    // The computation can move over when the target is 16-bit, or when both the target and the
    // operand are 32-bit.
    const bool fits = (t & kType16) || ((t & kType32) && (OperandTypeOf(node.get()) & kType32));
    if (node->kind == kKindTemporary && node->left && fits) {
        // The computation moves over to the new temporary.
        temp->left = std::move(node->left);
        // The old temporary's `next` chain travels with its computation; the old node is then
        // discarded instead of being nested.
        temp->next = node->TakeNext();
        node.reset();
    } else {
        // Anything else becomes the left operand of the new temporary, with an inline call's
        // result bound to it.
        if (IsInlineCall(node.get()) && !BindInlineResult(node.get(), temp.get()))
            node->ErrorName(kMsgCannotReturn);
        temp->left = std::move(node);
    }
    UpdateDepth(temp.get());
    return temp;
}

KoNodePtr ToValue(KoNodePtr node) {
    if (!node) return node;
    // A unary "!" has only a right operand.
    if (node->kind == '!' && node->right && !node->left) {
        KoNodePtr operand = std::move(node->right);
        // A comparison that is not an assignment is inverted in place, so !(a<b) becomes a>=b and
        // then a value.
        if (IsComparisonKind(operand->kind) && !(operand->classWord & kClassAssign)) {
            // The inverted comparison gives its value as any comparison does.
            operand->SetKind(InvertedComparison(operand->kind));
            return ToValue(std::move(operand));
        }
        // A condition chain under "!" becomes a value with its exits' constants swapped.
        if (IsConditionChain(operand.get())) return ChainToValue(std::move(operand), true);
        // A negated negation: the inner one's value first, then compared as any value.
        if (operand->kind == '!' && operand->right && !operand->left) operand = ToValue(std::move(operand));
        // Any other operand: its value compared with 0.
        return CompareValue(*node, std::move(operand));
    }
    if (IsComparisonKind(node->kind) && !(node->classWord & kClassAssign)) {
        // The position is copied into `at` first, because `node` is moved into CompareValue's
        // operand.
        const KoYYSTYPE at(node.get());
        return CompareValue(at, std::move(node));
    }
    if (IsConditionChain(node.get())) return ChainToValue(std::move(node), false);
    return node;
}

// A null `middle` returns null, and `left` and `right` are destroyed with it.
KoNodePtr Attach(KoNodePtr left, KoNodePtr middle, KoNodePtr right) {
    if (!middle) return middle;
    if (left) {
        KoYYSTYPE* p = middle.get();
        // `left` goes into the first empty left slot down the leftmost path. `right` goes to the
        // end of the rightmost path, and `middle` takes the right node's position.
        while (p->left)
            p = p->left.get();
        p->left = std::move(left);
    }
    if (right) {
        middle->line = right->line;
        middle->column = right->column;
        KoYYSTYPE* p = middle.get();
        while (p->right)
            p = p->right.get();
        p->right = std::move(right);
    }
    return middle;
}

// --- Operations ---

namespace {

// The operator with both operands; an assignment gives back a temporary
// target and the temporaries of its value.
KoNodePtr WithOperands(KoNodePtr op, KoNodePtr left, KoNodePtr right, bool assignment) {
    if (assignment) {
        // The assignment consumes the target's temporary and every temporary inside the value, so
        // they are released before the operands are attached.
        ReleaseTemporaryOf(left.get());
        ReleaseAllTemporaries(right.get());
    }
    op->left = std::move(left);
    op->right = std::move(right);
    UpdateDepth(op.get());
    return op;
}

}  // namespace

KoNodePtr MakeOperation(KoNodePtr left, KoNodePtr op, KoNodePtr right) {
    // With no operator, the operand that is present is returned, left first.
    if (!op) return left ? std::move(left) : std::move(right);
    for (KoYYSTYPE* n : {left.get(), right.get()}) {
        if (n && n->kind == kTokIdentifier) {
            n->Resolve();
            n->opFlags |= kOpPrepared;
        }
    }
    KoSymTable* table = TableOf(op.get());

    if (op->kind == '!' && !(op->classWord & kClassAssign)) {
        // The operand of "!" may arrive on either side. A constant is folded; otherwise it becomes
        // the operator's right operand, for ToValue to handle later.
        KoNodePtr operand = right ? std::move(right) : std::move(left);
        if (IsConstant(operand.get()) && FoldUnary(*op, *operand)) return operand;
        op->right = std::move(operand);
        UpdateDepth(op.get());
        return op;
    }

    const bool assignment = (op->classWord & kClassAssign) != 0;
    const bool plainAssign = assignment && op->kind == '=';
    const bool compound = assignment && !plainAssign;
    // Comparisons and condition chains used as operands become 0/1 temporaries before folding or
    // ordering.
    left = ToValue(std::move(left));
    right = ToValue(std::move(right));
    // An assignment never folds: a constant target is reported below.
    if (!assignment) {
        if (IsConstant(left.get()) && IsConstant(right.get())) {
            if (FoldBinary(*left, *op, *right)) return left;
        } else if (!left && IsConstant(right.get())) {
            if (FoldUnary(*op, *right)) return right;
        }
    }

    bool intoLeft = (op->opFlags & kOpIntoLeft) != 0;
    if (!plainAssign) {
        // Indexed operands are loaded into temporaries first. In a compound assignment the loaded
        // left is also flagged kOpAssignTarget.
        if (IsIndexed(left.get())) {
            left->MarkUsed();
            left = ToTemporary(std::move(left));
            if (compound && left) left->opFlags |= kOpAssignTarget;
        }
        if (IsIndexed(right.get())) {
            right->MarkUsed();
            right = ToTemporary(std::move(right));
        }
        if (compound) {
            if (left && (left->storageWord & kStoreConst)) left->ErrorName(kMsgConstChanged);
            // A compound assignment computes into the target's own item.
            if (left && left->var) op->SetOperand(left->var);
        } else if (op->opFlags & kOpCommutative) {
            bool exchange = false;
            // Bound operator: swap unless the left operand already is its item. Unbound: 3 + x has
            // a non-constant right and a non-temporary left, so it swaps to x + 3.
            if (IsBound(op.get())) {
                exchange = !SameVariable(left.get(), op.get());
            } else {
                exchange = !(IsConstant(right.get()) ||
                             (IsTemporaryNode(left.get()) && !IsTemporaryNode(right.get())));
            }
            if (exchange && left && right) std::swap(left, right);
            // After ordering, a commutative result always goes into the left operand.
            intoLeft = true;
        } else if (op->opFlags & kOpIntoLeft) {
            if (!(op->opFlags & kOpExchange)) {
                // An operator that cannot exchange operands gets a constant left loaded into a
                // temporary.
                if (IsConstant(left.get())) left = ToTemporary(std::move(left));
            } else {
                const bool bound = IsBound(op.get());
                // Swap when the right operand is the operator's bound item, or, when unbound, the
                // right is a temporary and the left is not, or the left is a constant.
                const bool exchange =
                    (bound && SameVariable(op.get(), right.get())) ||
                    (!bound && IsTemporaryNode(right.get()) && !IsTemporaryNode(left.get())) ||
                    IsConstant(left.get());
                if (exchange && left && right) std::swap(left, right);
            }
        }
    }

    // kOpImmediate decides whether constant operands are recast to the common type.
    const bool constantRetype = (op->opFlags & kOpImmediate) != 0;
    const uint32_t t = CommonType(left.get(), right.get());

    if (plainAssign) {
        if (left && (left->storageWord & kStoreConst)) left->ErrorName(kMsgConstChanged);
        CheckInitialised(right.get());
        // For a variable target, the operator records the item and its dimensions and marks it
        // initialised. Status and dblock items are marked used too.
        const bool variableTarget = left && left->var && left->IsVariableNode();
        if (variableTarget) {
            op->SetAssignedItem(left->var);
            op->CopyDimensions(left.get());
            left->var->SetInitialized();
            if (left->var->areaWord & (kAreaStatus | kAreaDblock)) left->var->SetUsed();
        }
        // An inline call assigned to a variable writes its result straight into the target, and no
        // assignment node remains. The call is returned with the deeper of the two depths.
        if (variableTarget && IsInlineCall(right.get())) {
            if (!BindInlineResult(right.get(), left.get())) right->ErrorName(kMsgCannotReturn);
            ReleaseTemporaryOf(left.get());
            right->depth = std::max(DepthOf(right.get()), DepthOf(left.get()));
            return right;
        }
        // A call assigned into an indexed target is converted to the common type first.
        if (IsIndexed(left.get()) && right && right->kind == kKindCall)
            right = Convert(std::move(right), t, true);
        return WithOperands(std::move(op), std::move(left), std::move(right), true);
    }

    CheckInitialised(left.get());
    CheckInitialised(right.get());
    // Non-constant operands may always be retyped in place; constants only when the operator
    // allows immediates.
    const bool retypeLeft = IsConstant(left.get()) ? constantRetype : true;
    const bool retypeRight = IsConstant(right.get()) ? constantRetype : true;
    left = Convert(std::move(left), t, retypeLeft);
    right = Convert(std::move(right), t, retypeRight);
    // A non-comparison operator needs a result item. It reuses the left variable when the result
    // goes into the left and that operand is bound; otherwise it takes a new temporary of type t.
    if (!(op->opFlags & kOpCompare) && table) {
        if (!IsBound(op.get())) {
            if (intoLeft && IsBound(left.get())) {
                op->SetOperand(left->var);
            } else {
                op->SetOperand(table->NewTemporary(t));
            }
        }
        // The right operand's temporary is released once consumed, except under "%", where it
        // stays held while another temporary is taken below.
        if (op->kind != '%') ReleaseTemporaryOf(right.get());
        // The left operand is computed into the operator's item unless it already is that item;
        // with no left operand, the right one is.
        if (left) {
            if (!SameVariable(left.get(), op.get())) left = IntoVariable(*op, std::move(left));
        } else if (right) {
            right = IntoVariable(*op, std::move(right));
        }
    }
    if (op->kind == '%' && !assignment && table) {
        // "%" outside an assignment is given one more temporary of the operator's type, marked
        // initialised and used.
        KoVarItem* remainder = table->NewTemporary(op->typeWord);
        op->SetOperand(remainder);
        remainder->SetInitialized();
        remainder->SetUsed();
    }
    // Only a compound assignment releases temporaries here; a plain assignment did so on its own
    // path above.
    return WithOperands(std::move(op), std::move(left), std::move(right), compound);
}
