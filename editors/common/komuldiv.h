// Scaling integers without overflow on the way.
#pragma once

#include <cstdint>

#include "support/koexport.h"

// number * numerator / denominator with a 64-bit product, rounded half away
// from zero; -1 when the denominator is 0 or the result does not fit 32 bits.
KO_EXPORT int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);
