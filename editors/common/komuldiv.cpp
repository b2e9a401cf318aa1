/*
 * Scales a number by a fraction through a 64-bit product, so the intermediate result cannot
 * overflow.
 */
#include "editors/common/komuldiv.h"

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t quotient = product / denominator;
    const int64_t remainder = product % denominator;
    const int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    // A remainder of at least half the divisor rounds away from zero: 7 * 1 / 2 is 3 remainder 1,
    // giving 4.
    if (twice >= (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator))
        quotient += (product < 0) == (denominator < 0) ? 1 : -1;
    if (quotient < INT32_MIN || quotient > INT32_MAX) return -1;
    return static_cast<int32_t>(quotient);
}
