// Type-word rules shared by the node, the symbol items and the builders.
#pragma once

#include <cstdint>

class KoYYSTYPE;

// The common type of two operands (either may be none): the pointer, array,
// reference and int/char bits kept, exactly one size and one sign.
uint32_t CommonType(const KoYYSTYPE* a, const KoYYSTYPE* b);
// A type word with the pointer, array, reference and int/char bits kept
// (int when neither), exactly one size and one sign (unsigned when
// `forceUnsigned`).
uint32_t NormalTypeWord(uint32_t typeWord, bool forceUnsigned = false);
// The size of an element of a type in 16-bit words.
int32_t ElementSize(uint32_t typeWord);
