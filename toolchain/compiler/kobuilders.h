// The semantic builders the grammar actions call: constant folding, operand
// order, temporaries and conversions, conditions and jumps, switch, calls,
// returns, initialisers and inline-assembler lines. Each takes the nodes it
// consumes and gives back the tree it built.
#pragma once

#include <cstdint>
#include <utility>

#include "toolchain/compiler/koyystype.h"

class KoLabItem;
class KoSymTable;

// The symbol table of the compilation a node belongs to, or none.
KoSymTable* TableOf(const KoYYSTYPE* node);

// Chains: `head` gets `tail` appended (either may be none).
void AppendTo(KoNodePtr& head, KoNodePtr tail);

// Builds a chain part by part, walking each part once.
class KoChainBuilder {
public:
    // Appends a part (a node or a chain); none is skipped.
    void Add(KoNodePtr part) {
        if (!part) return;
        KoYYSTYPE* last = part->Last();
        if (tail_) {
            tail_->next = std::move(part);
        } else {
            head_ = std::move(part);
        }
        tail_ = last;
    }
    bool Empty() const { return !head_; }
    // The chain built so far; the builder starts again empty.
    KoNodePtr Take() {
        tail_ = nullptr;
        return std::move(head_);
    }

private:
    KoNodePtr head_;
    KoYYSTYPE* tail_ = nullptr;
};

// A chain of the given parts in order, skipping none.
template <class... Parts>
KoNodePtr Chain(Parts&&... parts) {
    KoChainBuilder chain;
    (chain.Add(std::forward<Parts>(parts)), ...);
    return chain.Take();
}

// --- Expressions ---

// The tree of `left op right` (left none for a unary operator), folded when
// both operands are constants.
KoNodePtr MakeOperation(KoNodePtr left, KoNodePtr op, KoNodePtr right);
// Folds two constants into `left`; false when the operator does not fold.
bool FoldBinary(KoYYSTYPE& left, const KoYYSTYPE& op, const KoYYSTYPE& right);
// Folds a unary operator into `constant`; false when it does not fold.
bool FoldUnary(const KoYYSTYPE& op, KoYYSTYPE& constant);
// Converts a node to the type `typeWord`: a constant is retyped when allowed,
// anything of another size (or not retypable) is moved into a temporary.
KoNodePtr Convert(KoNodePtr node, uint32_t typeWord, bool retype);
// A temporary of the node's own type holding its value.
KoNodePtr ToTemporary(KoNodePtr node);
// The expression moved into the variable of `variable` (the expression itself
// when it already computes into that variable).
KoNodePtr IntoVariable(const KoYYSTYPE& variable, KoNodePtr expression);
// Whether both nodes are bound to the same variable item.
bool SameVariable(const KoYYSTYPE* a, const KoYYSTYPE* b);
// A comparison or condition chain turned into a 0/1 value; others unchanged.
KoNodePtr ToValue(KoNodePtr node);
// `middle` with `left` hung under its innermost left operand and `right`
// under its innermost right operand; it takes the position of `right`.
KoNodePtr Attach(KoNodePtr left, KoNodePtr middle, KoNodePtr right);
// The expression nesting of a node (0 for none).
inline int32_t DepthOf(const KoYYSTYPE* node) {
    return node ? node->depth : 0;
}

// --- Conditions, jumps and labels ---

// A jump to `a` when the condition holds (JumpTrue) or fails (JumpFalse),
// else to `b`; either target may be none. A condition chain of "&&" or "||"
// is completed instead.
KoNodePtr JumpTrue(KoNodePtr condition, KoNodePtr a, KoNodePtr b);
KoNodePtr JumpFalse(KoNodePtr condition, KoNodePtr a, KoNodePtr b);
// Whether a node heads a condition chain of "&&" or "||".
bool IsConditionChain(const KoYYSTYPE* node);
// The chain of `left && right` or `left || right` with the labels of the
// innermost jump entry (constants fold).
KoNodePtr LogicalChain(KoNodePtr left, KoNodePtr op, KoNodePtr right);
// `c ? x : y` through a temporary of the common type.
KoNodePtr Conditional(KoNodePtr c, KoNodePtr x, KoNodePtr y);
// The dispatch, body and break label of a switch node (selector left, body right).
KoNodePtr BuildSwitch(KoNodePtr switchNode);
// Label definitions, jumps and exit placeholders of a label item, made at the
// position of `at` (when given).
KoNodePtr LabelNode(KoLabItem* label, const KoYYSTYPE* at);
KoNodePtr JumpNode(KoLabItem* label, const KoYYSTYPE* at);
KoNodePtr TrueExitNode(KoLabItem* label, const KoYYSTYPE* at);
KoNodePtr FalseExitNode(KoLabItem* label, const KoYYSTYPE* at);
// An identifier made the definition of / a jump to the label of its name.
KoNodePtr DefineLabelFromNode(KoNodePtr node);
KoNodePtr JumpFromNode(KoNodePtr node);
// Gives back the temporaries bound in a subtree (and, for the second, along
// its chain, leaving inline calls alone).
void ReleaseTemporaries(const KoYYSTYPE* node);
void ReleaseAllTemporaries(const KoYYSTYPE* node);

// --- Calls, functions and returns ---

// An argument prepared for a call.
KoNodePtr ConvertArgument(KoNodePtr argument);
// A call of an inline function bound to its parameters and expanded.
KoNodePtr BindArguments(KoNodePtr call, KoNodePtr arguments);
// The size of an operand or type in 16-bit words, as a constant.
KoNodePtr Sizeof(KoNodePtr node);
// A return node with its value.
KoNodePtr ReturnNode(KoNodePtr ret, KoNodePtr value);
// The start of a function body and the end of a function.
KoNodePtr BodyStartNode(const KoYYSTYPE& at);
KoNodePtr FunctionEndNode(const KoYYSTYPE& declarator);

// --- Declarations and initialisers ---

// Each declarator of the chain gets the specifier's words (and copies of a
// type name's dimensions); the specifier node is consumed.
KoNodePtr ApplySpecifiers(KoNodePtr specifier, KoNodePtr declarators);
// Checks the dimensions of declared arrays and sizes open arrays from their
// initialisers.
void CheckArrayDeclaration(KoYYSTYPE* declarators);
// The initialising assignments of a block-level declaration (a list node).
KoNodePtr LocalInitializers(KoNodePtr declarators);
// The initial values of a global declaration, attached to its variables.
KoNodePtr GlobalInitializers(KoNodePtr declarators);
// Each string of a chain becomes its characters and a final 0.
KoNodePtr StringToCharList(KoNodePtr strings);
// The same, each string kept as one node of kind kKindCharRun (its values are
// read through CharRunLength and CharRunValue).
KoNodePtr StringsToCharRuns(KoNodePtr strings);
// Writes the code of a kKindCharRunInit node: one assignment per value, each
// made, written and freed in turn (as a statement, or as an element of a list).
void GenerateCharRunInit(const KoYYSTYPE* node, bool statement);
// An inline-assembler line of an opcode (or label) and its operands.
KoNodePtr InlineAsmNode(KoNodePtr opcode, KoNodePtr operands);
