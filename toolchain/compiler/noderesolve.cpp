// Binding identifiers of a tree to the symbols of the symbol table, and the
// tree rewrites of inline expansion.
#include <cstdint>

#include "toolchain/compiler/kobuilders.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kotypes.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// With pointer access this stands in for both the whole size and each dimension, so the first
// stride is kUnbounded / kUnbounded = 1 and a single index through a pointer is never multiplied.
constexpr uint32_t kUnbounded = 0x7FFFFFFF;

// The element offset of constant indexes into `item`; false on a bad index.
bool ConstantOffset(const KoDimList* indexes, const KoVarItem* item, bool pointerAccess, int64_t& offset) {
    // Works row-major: the running size starts at the element count and is divided by each
    // dimension in turn to give that index's stride. If ElementCount() gives 12 for dimensions 3
    // and 4, the strides are 4 and 1, so [2][1] yields 2*4 + 1 = 9.
    offset = 0;
    int64_t size = pointerAccess ? kUnbounded : item->ElementCount();
    bool ok = true;
    for (int32_t i = 1; i <= indexes->count; ++i) {
        int64_t dimension = pointerAccess ? kUnbounded : (item->dims ? item->dims->Get(i) : 0);
        // A zero dimension gives a zero stride instead of a division by zero.
        size = dimension == 0 ? 0 : size / dimension;
        const int64_t index = indexes->Get(i);
        // Offsets wrap like the 32-bit arithmetic they end in.
        offset = static_cast<int64_t>(static_cast<uint64_t>(offset) +
                                      static_cast<uint64_t>(size) * static_cast<uint64_t>(index));
        // A bad index only clears the result; the loop still finishes, so `offset` is always fully
        // computed. An index equal to its dimension is already out of range.
        if (index >= dimension) ok = false;
    }
    return ok;
}

// Keeps the low 32 bits and reads them as signed, so 0x80000000 becomes -2147483648.
int32_t Wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// The run-time offset of indexes that are not all constants: each index times
// the size of its dimension, summed, and doubled for 32-bit elements. A single
// index is moved into a temporary of its own.
KoNodePtr RunTimeOffset(KoYYSTYPE* node, const KoVarItem* item, bool pointerAccess, int32_t elementSize) {
    // Builds the tree ((i1*s1) + (i2*s2)) + ..., with the same strides as ConstantOffset. A stride
    // of 1 adds no multiplication, so one index through a pointer is used as it stands. Any
    // elementSize other than 1 doubles the sum.
    KoDimList* indexes = node->dims.get();
    int64_t size = pointerAccess ? kUnbounded : item->ElementCount();
    KoNodePtr sum;
    // The index chain is taken out of the list, which stays empty until the caller stores the
    // returned tree back.
    KoNodePtr entry = std::move(indexes->entries);
    for (int32_t i = 1; entry; ++i) {
        // Each index is cut off from the rest of the chain before it is wrapped, so each term
        // holds exactly one index expression.
        KoNodePtr rest = entry->TakeNext();
        const int64_t dimension = pointerAccess ? kUnbounded : (item->dims ? item->dims->Get(i) : 0);
        size = dimension == 0 ? 0 : size / dimension;
        KoNodePtr term = std::move(entry);
        if (size != 1) {
            auto times = std::make_unique<KoYYSTYPE>(term.get(), int32_t('*'));
            times->opFlags = kOpCommutative | kOpExchange;
            auto factor = std::make_unique<KoYYSTYPE>(term.get(), static_cast<uint32_t>(Wrap(size)),
                                                      kTypeInt | kType16 | kTypeSigned);
            term = MakeOperation(std::move(term), std::move(times), std::move(factor));
        }
        if (sum) {
            auto plus = std::make_unique<KoYYSTYPE>(term.get(), int32_t('+'));
            plus->opFlags = kOpCommutative | kOpExchange | kOpImmediate;
            // The sum grows to the left, so earlier indexes end deeper in the tree.
            sum = MakeOperation(std::move(sum), std::move(plus), std::move(term));
        } else {
            sum = std::move(term);
        }
        entry = std::move(rest);
    }
    if (sum && elementSize != 1) {
        auto times = std::make_unique<KoYYSTYPE>(sum.get(), int32_t('*'));
        times->opFlags = kOpCommutative | kOpExchange;
        auto two = std::make_unique<KoYYSTYPE>(sum.get(), 2u, kTypeInt | kType16 | kTypeSigned);
        sum = MakeOperation(std::move(sum), std::move(times), std::move(two));
    }
    // Only a single index goes through a temporary; a sum of several indexes stays an expression
    // tree.
    if (sum && indexes->count == 1) {
        sum->MarkUsed();
        sum = ToTemporary(std::move(sum));
    }
    return sum;
}

}  // namespace

// Walks the chain and recurses into both operands. An identifier that owns its name is looked up
// as a function, then as a local, then as a global variable. Exactly one match binds the node; no
// match, or both a function and a variable, is an error. The result is false if any node anywhere
// failed.
bool KoYYSTYPE::Resolve() {
    bool ok = true;
    for (KoYYSTYPE* node = this; node; node = node->next.get()) {
        if (node->kind == kTokIdentifier && node->ownsName_ && !node->name_.empty() && node->compiler &&
            node->compiler->SymTable()) {
            KoSymTable* table = node->compiler->SymTable();
            KoFuncItem* function = table->FindFunction(node->name_);
            KoVarItem* variable = table->FindLocal(node->name_);
            if (!variable) variable = table->FindGlobal(node->name_);
            if (variable && !function) {
                const uint32_t ownArea = node->areaWord;
                bool pointerAccess = false;
                bool badCount = false;
                const bool indexed = (node->typeWord & (kTypeArray | kTypePointer)) != 0;
                const int32_t indexCount = node->dims ? node->dims->count : 0;
                // Indexing through a pointer needs exactly one index. A wrong count is reported,
                // and the offset work below is skipped.
                if (indexed && (variable->typeWord & kTypePointer)) {
                    if (indexCount != 1) {
                        node->ErrorName(kMsgInvalidIndex);
                        ok = false;
                        badCount = true;
                    }
                    pointerAccess = indexCount >= 1;
                }
                int64_t offset = 0;
                bool constantIndex = false;
                bool runTimeIndex = false;
                uint32_t elementType = variable->typeWord;
                // The pointer bit is dropped, so ElementSize measures the element pointed to, not
                // the pointer.
                if (pointerAccess) elementType &= ~kTypePointer;
                const int32_t elementSize = ElementSize(elementType);
                if (indexed && !badCount && ((variable->typeWord & kTypeArray) || pointerAccess) &&
                    indexCount > 0) {
                    const int32_t dimCount = variable->dims ? variable->dims->count : 0;
                    // An array needs as many indexes as it has declared dimensions; a pointer is
                    // not checked here, since it was checked above.
                    if (!pointerAccess && indexCount != dimCount) {
                        node->ErrorName(kMsgInvalidIndex);
                        ok = false;
                    } else if (node->dims->state == KoDimList::kConstant) {
                        if (!ConstantOffset(node->dims.get(), variable, pointerAccess, offset)) {
                            node->ErrorName(kMsgInvalidIndex);
                            ok = false;
                        }
                        // Scaling wraps like the offset itself. If elementSize is 2, the offset 9
                        // from [2][1] of a 3 by 4 array becomes 18.
                        if (elementSize != 1) {
                            offset = static_cast<int64_t>(static_cast<uint64_t>(offset) *
                                                          static_cast<uint64_t>(elementSize));
                        }
                        constantIndex = true;
                    } else if (node->dims->state == KoDimList::kVariable) {
                        runTimeIndex = true;
                    } else {
                        node->ErrorName(kMsgInvalidIndex);
                        ok = false;
                    }
                }
                // The node is bound even after an index error, so later passes still see a
                // variable.
                node->SetVariable(variable);
                if (pointerAccess) node->typeWord |= kTypeArray;
                if (constantIndex) {
                    if (pointerAccess) {
                        // A constant offset through a pointer becomes a prepared, unsigned 16-bit
                        // temporary whose left is the constant. That temporary is the only entry
                        // of a new index list.
                        auto temporary = std::make_unique<KoYYSTYPE>(node, kKindTemporary);
                        temporary->SetTemporary(table->NewTemporary(kTypeInt | kType16 | kTypeUnsigned));
                        temporary->opFlags |= kOpPrepared;
                        temporary->left = std::make_unique<KoYYSTYPE>(
                            node, static_cast<uint32_t>(Wrap(offset)), kTypeInt | kType16 | kTypeUnsigned);
                        node->dims = std::make_unique<KoDimList>();
                        node->dims->Add(std::move(temporary));
                    } else {
                        // A constant offset into an array is stored directly on the node instead
                        // of in an index list.
                        node->SetConstantIndex(Wrap(offset));
                    }
                } else if (runTimeIndex) {
                    // The index chain becomes the offset expression; the list keeps
                    // its count and its state (computed at run time).
                    node->dims->entries = RunTimeOffset(node, variable, pointerAccess, elementSize);
                }
                // Marks use only for nodes in the argument area or for variables that are
                // parameters.
                if ((ownArea & kAreaArgument) || (variable->areaWord & kAreaParam)) node->UseVariable();
            } else if (function && !variable) {
                node->SetFunction(function);
            } else {
                // Both a failed lookup and an ambiguous one end up here, and the result is false
                // either way. A declaration is made only when nothing was found, so an ambiguous
                // name is reported but not declared again.
                ok = false;
                // Nodes marked as an inline result, as ReturnsToResult marks them, are neither
                // reported nor declared here.
                const bool inlineResult = (node->storageWord & (kStoreInline | kStoreInlineResult)) ==
                                          (kStoreInline | kStoreInlineResult);
                // Without the detach, DeclareFunctions or DeclareLocals would receive the rest of
                // the chain as well. The tail is put back at the end of this block.
                KoNodePtr after = std::move(node->next);  // declare this node alone
                if (node->classWord & kClassFunction) {
                    node->ErrorName(kMsgUndefined);
                    if (!function && !variable) table->DeclareFunctions(node);
                } else if (!inlineResult) {
                    node->ErrorName(kMsgUndefined);
                    node->classWord = kClassVariable;
                    if (!function && !variable) table->DeclareLocals(node);
                }
                node->next = std::move(after);
            }
        }
        // Operands are resolved after their parent is bound, and a failure in either one fails the
        // whole call.
        if (node->left && !node->left->Resolve()) ok = false;
        if (node->right && !node->right->Resolve()) ok = false;
    }
    return ok;
}

// Unlike Resolve, a function name takes precedence over a variable of the same name. A name that
// is neither a function nor a variable stays unbound.
void KoYYSTYPE::ResolveAsmOperand() {
    if (kind != kTokIdentifier || !ownsName_ || name_.empty() || !compiler || !compiler->SymTable()) return;
    KoSymTable* table = compiler->SymTable();
    if (KoFuncItem* function = table->FindFunction(name_)) {
        SetFunction(function);
        function->SetUsed();
        return;
    }
    KoVarItem* variable = table->FindLocal(name_);
    if (!variable) variable = table->FindGlobal(name_);
    if (!variable) return;  // an assembler symbol
    const int32_t indexCount = dims ? dims->count : 0;
    bool constantIndex = false;
    int64_t offset = 0;
    // Only constant indexes into arrays are folded here. There is no pointer access and no
    // element-size factor, so the offset stays the one ConstantOffset returns.
    if (indexCount > 0 && (variable->typeWord & kTypeArray)) {
        const int32_t dimCount = variable->dims ? variable->dims->count : 0;
        // A wrong count, a non-constant index or an out-of-range index is reported. The variable
        // is still bound and marked, and the index list is left as it is.
        if (indexCount != dimCount || dims->state != KoDimList::kConstant ||
            !ConstantOffset(dims.get(), variable, false, offset)) {
            ErrorName(kMsgInvalidIndex);
        } else {
            constantIndex = true;
        }
    }
    SetVariable(variable);
    // Any variable named by an asm operand is marked both as used and as initialised.
    variable->SetUsed();
    variable->SetInitialized();
    if (constantIndex) SetConstantIndex(Wrap(offset));
}

// Rebinds every node in the tree that owns the name `name` to the declaration in `variable`,
// copying its words, position and dimensions. The declaration node itself is skipped, and the
// result tells whether any node changed.
bool KoYYSTYPE::ReplaceName(std::string_view name, const KoYYSTYPE* variable) {
    if (!variable) return false;
    bool any = false;
    for (KoYYSTYPE* node = this; node; node = node->next.get()) {
        if (node != variable && node->ownsName_ && node->name_ == name) {
            node->SetVariable(variable->var, true);
            node->typeWord = variable->typeWord;
            node->storageWord = variable->storageWord;
            node->areaWord = variable->areaWord;
            node->line = variable->line;
            node->column = variable->column;
            if (variable->dims) {
                node->CopyDimensions(variable);
            }
            any = true;
        }
        if (node->left && node->left->ReplaceName(name, variable)) any = true;
        if (node->right && node->right->ReplaceName(name, variable)) any = true;
    }
    return any;
}

// Matches by the variable's hash and name rather than by identity, so every node that refers to a
// parameter with that name is found. Nodes already bound to the target are skipped so they are not
// counted.
bool KoYYSTYPE::ReplaceVariable(const KoVarItem* param, const KoYYSTYPE* variable) {
    if (!param || !variable) return false;
    bool any = false;
    for (KoYYSTYPE* node = this; node; node = node->next.get()) {
        if (node != variable && node->var && node->var != variable->var && node->var->hash == param->hash &&
            node->var->name == param->name) {
            // The binding is assigned directly, not through SetVariable as in ReplaceName.
            node->var = variable->var;
            node->typeWord = variable->typeWord;
            node->storageWord = variable->storageWord;
            node->areaWord = variable->areaWord;
            node->line = variable->line;
            node->column = variable->column;
            if (variable->dims) node->CopyDimensions(variable);
            any = true;
        }
        if (node->left && node->left->ReplaceVariable(param, variable)) any = true;
        if (node->right && node->right->ReplaceVariable(param, variable)) any = true;
    }
    return any;
}

// Operands are visited before the node's own kind is checked. When the function has a result, each
// return becomes an assignment followed by a new jump registered with `endLabel`. Without a
// result, the return is registered with `endLabel`, or becomes a plain jump when there is none.
bool KoYYSTYPE::ReturnsToResult(KoFuncItem* function, KoLabItem* endLabel) {
    bool any = false;
    for (KoYYSTYPE* node = this; node; node = node->next.get()) {
        if (node->left && node->left->ReturnsToResult(function, endLabel)) any = true;
        if (node->right && node->right->ReturnsToResult(function, endLabel)) any = true;
        if (node->kind != kKindReturn) continue;
        any = true;
        if (function && function->result) {
            node->SetKind('=');
            node->classWord = kClassAssign;
            node->opFlags = kOpCommutative | kOpImmediate;
            node->storageWord |= kStoreInline;
            // Resolve leaves operands marked this way unreported when their name is not found.
            if (node->left) node->left->storageWord |= kStoreInline | kStoreInlineResult;
            auto owned = std::make_unique<KoYYSTYPE>(node, kKindJump);
            KoYYSTYPE* jump = owned.get();
            if (endLabel) endLabel->AddJump(jump);
            node->InsertAfter(std::move(owned));
            node = jump;  // the jump needs no visit
        } else {
            if (endLabel) {
                endLabel->AddJump(node);
            } else {
                node->SetKind(kKindJump);
            }
        }
    }
    return any;
}
