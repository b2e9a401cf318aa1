// Common type and element size.
#include "toolchain/compiler/kotypes.h"

#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// For a call, the type is that of the function's result (0 without a result). A null node gives 0.
uint32_t OperandType(const KoYYSTYPE* node) {
    if (!node) return 0;
    if (node->kind == kKindCall && node->func) return node->func->result ? node->func->result->typeWord : 0;
    return node->typeWord;
}

}  // namespace

// The two operand types are OR-ed together. A lone const operand forces the result unsigned.
uint32_t CommonType(const KoYYSTYPE* a, const KoYYSTYPE* b) {
    const bool constAlone = !b && a && (a->storageWord & kStoreConst) != 0;
    return NormalTypeWord(OperandType(a) | OperandType(b), constAlone);
}

// When both size bits are set, the 32-bit size wins. Example: char|16|unsigned stays
// char|16|unsigned, while a word with neither int nor char gains int.
uint32_t NormalTypeWord(uint32_t t, bool forceUnsigned) {
    const bool constAlone = forceUnsigned;
    uint32_t out = t & (kTypeArray | kTypePointer | kTypeReference | kTypeInt | kTypeChar);
    if ((out & (kTypeInt | kTypeChar)) == 0) out |= kTypeInt;
    const bool isUnsigned = (t & kTypeUnsigned) != 0 || constAlone;
    if (t & kType32) {
        out |= kType32 | (isUnsigned ? kTypeUnsigned : kTypeSigned);
    } else {
        out |= kType16 | (isUnsigned ? kTypeUnsigned : kTypeSigned);
    }
    return out;
}

// The pointer test comes first, so a pointer to a 32-bit value still counts 2. A type with no size
// bit gives 0.
int32_t ElementSize(uint32_t typeWord) {
    if (typeWord & kTypePointer) return 2;
    if (typeWord & kTypeVoid) return 0;
    if (typeWord & kType16) return 1;
    if (typeWord & kType32) return 2;
    return 0;
}
