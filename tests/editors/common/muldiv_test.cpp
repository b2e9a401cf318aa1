#include "editors/common/komuldiv.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, Table) {
    struct Case {
        int32_t a, b, c, result;
    };
    const Case cases[] = {
        {10, 3, 4, 8},    // 7.5 rounds up
        {-10, 3, 4, -8},  // -7.5 rounds away from zero
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, -3, -4, -8},
        {10, 1, 4, 3},  // 2.5 -> 3
        {9, 1, 4, 2},   // 2.25 -> 2
        {11, 1, 4, 3},  // 2.75 -> 3
        {0, 5, 7, 0},
        {1, 1, 0, -1},                                 // no divisor
        {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},  // the product needs 64 bits
        {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN},
        {INT32_MAX, 2, 1, -1},  // the result does not fit
        {255, 100, 255, 100},
        {128, 1000, 255, 502},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
}

}  // namespace
