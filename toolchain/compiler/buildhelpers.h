// Small tests and makers shared by the semantic builders, the grammar's
// actions and the emitter.
#pragma once

#include <cstdint>

#include "toolchain/compiler/koyystype.h"

class KoVarItem;

// A constant (kind 258).
bool IsConstant(const KoYYSTYPE* node);
// A variable reference (kinds 1 and 2) with its item.
bool IsVarRef(const KoYYSTYPE* node);
// A node bound to the variable it computes into (class 8).
bool IsBound(const KoYYSTYPE* node);
// A node bound to a temporary.
bool IsTemporaryNode(const KoYYSTYPE* node);
// A call of an inline function.
bool IsInlineCall(const KoYYSTYPE* node);
// An operand with an index list in use (constant or computed indexes).
bool IsIndexed(const KoYYSTYPE* node);
// A comparison operator kind ("<" ">" "<=" ">=" "==" "!=").
bool IsComparisonKind(int32_t kind);
// The type word of an operand: a call's is its function's result type.
uint32_t OperandTypeOf(const KoYYSTYPE* node);
// The low 16 bits of `v` as a signed word, widened to 32 bits.
inline uint32_t SignExtend16(uint32_t v) {
    v &= 0xFFFF;
    return (v & 0x8000) ? (v | 0xFFFF0000u) : v;
}
// The value of a constant, a signed 16-bit one sign-extended.
uint32_t ExtendedValue(const KoYYSTYPE& constant);
// A variable read before anything was assigned to it gives warning 1091 once
// (parameters and imports excepted); a variable operand is marked used.
void CheckInitialised(KoYYSTYPE* node);
// Binds the result of an inline call to the variable of `variable`.
bool BindInlineResult(KoYYSTYPE* call, const KoYYSTYPE* variable);
// A new operator node of `kind` at the position of `at`.
KoNodePtr NewOperator(const KoYYSTYPE* at, int32_t kind, uint32_t flags, uint32_t classWord = 0);
// A node at the position of `at` standing for the variable `item` (class 8),
// its value computed by `expression` (a temporary node, kind 6).
KoNodePtr NewTemporaryNode(const KoYYSTYPE* at, KoVarItem* item);
// The releasing of a temporary item through the node's symbol table.
void ReleaseTemporaryOf(const KoYYSTYPE* node);
// Takes the braces marks off the elements of an initialiser (they count the
// braces levels), so that each element is a plain value.
void ClearNestingMarks(KoYYSTYPE* chain);
// Sets the depth of a node from its operands.
void UpdateDepth(KoYYSTYPE* node);
