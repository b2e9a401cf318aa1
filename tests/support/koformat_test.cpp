/*
 * Checks decimal and hexadecimal formatting with width and fill, and that the locale never adds
 * digit grouping.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "support/koformat.h"

namespace {

TEST(FormatTest, DecimalAndHexadecimal) {
    const struct {
        std::string got, want;
    } cases[] = {
        {KoDec(0), "0"},
        {KoDec(1234567), "1234567"},
        {KoDec(42, 10, '0'), "0000000042"},
        {KoDec(42, 5), "   42"},
        {KoDec(123456, 3, '0'), "123456"},
        {KoDec(-7, 5, '0'), "-0007"},
        {KoDec(-7, 5), "   -7"},
        {KoDec(INT64_MIN), "-9223372036854775808"},
        {KoDec(UINT32_MAX, 10, '0'), "4294967295"},
        {KoHex(0), "0"},
        {KoHex(0xab, 2), "ab"},
        {KoHex(0xa, 2), "0a"},
        {KoHex(0x1f, 4, ' '), "  1f"},
        {KoHex(0xdeadbeef), "deadbeef"},
        {KoHex(UINT64_MAX), "ffffffffffffffff"},
    };
    // Width is a minimum and never truncates. With '0' fill the sign goes before the zeros and
    // counts in the width, so -7 at width 5 gives "-0007".
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(FormatTest, LocaleDoesNotGroupDigits) {
    // A locale with digit grouping changes nothing (none may be installed).
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The name setlocale returns may be overwritten by the next call, so it is copied before
    // switching.
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(KoDec(1234567, 10, '0'), "0001234567");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
