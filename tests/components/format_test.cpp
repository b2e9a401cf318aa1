/*
 * Table-driven tests for KoFormat, which fills a printf-like format from a KoFmtArgs list. It
 * returns no value when the text does not fit its arguments. The table fixes the shape of the
 * output: upper-case hex, two default decimals for %f, 14 decimals and a three-digit exponent for
 * %e, and thousands separators for %n. A second test checks that the decimal point stays a dot
 * under a German locale.
 */
#include "components/koformat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

using Kovra::KoFmtArgs;
using Kovra::KoFormat;

struct FormatCase {
    const char* format;
    KoFmtArgs args;
    const char* expected;  // null: the text does not fit its arguments
};

// In "%1:s %0:s %s", the plain %s after %0:s takes index 1, giving "b a b". %u of -1 wraps to 32
// bits, and arguments left unused are no error.
const FormatCase kCases[] = {
    // integers
    {"%d", {42}, "42"},
    {"%d", {-7}, "-7"},
    {"%3.3d", {5}, "005"},
    {"%.3d", {-5}, "-005"},
    {"%5d|", {42}, "   42|"},
    {"%-5d|", {42}, "42   |"},
    {"%D", {1}, "1"},
    {"%d", {std::numeric_limits<long long>::min()}, "-9223372036854775808"},
    {"%u", {-1}, "4294967295"},
    {"%u", {7u}, "7"},
    {"%x", {255}, "FF"},
    {"%.4x", {255}, "00FF"},
    {"%x", {-1}, "FFFFFFFF"},
    // floating-point numbers
    {"%f", {3.14159}, "3.14"},
    {"%.0f", {2.6}, "3"},
    {"%.3f", {-1.0}, "-1.000"},
    {"%8.1f|", {1.25}, "     1.2|"},
    {"%e", {1234.5}, "1.23450000000000E+003"},
    {"%.3e", {-0.00012345}, "-1.23E-004"},
    {"%g", {1234.5}, "1234.5"},
    {"%g", {0.1 + 0.2}, "0.3"},
    {"%g", {1e20}, "1E20"},
    {"%g", {1.5e-7}, "1.5E-7"},
    {"%g", {0.0}, "0"},
    {"%n", {1234567.891}, "1,234,567.89"},
    {"%.0n", {-1000.0}, "-1,000"},
    // texts
    {"Unable to open file '%s'!", {"a.kvf"}, "Unable to open file 'a.kvf'!"},
    {"%.3s", {"abcdef"}, "abc"},
    {"%-6s|%6s", {"ab", "cd"}, "ab    |    cd"},
    {"%s", {'x'}, "x"},
    {"%s", {std::string()}, ""},
    // argument indexes, percent signs, arguments left over
    {"%1:s %0:s %s", {"a", "b"}, "b a b"},
    {"100%%", {}, "100%"},
    {"%d", {1, "extra"}, "1"},
    {"no conversions", {}, "no conversions"},
    // texts that do not fit their arguments
    {"%d", {"text"}, nullptr},
    {"%s", {1}, nullptr},
    {"%f", {1}, nullptr},
    {"%d", {1.5}, nullptr},
    {"%d %d", {1}, nullptr},
    {"%2:d", {1, 2}, nullptr},
    {"%*d", {5, 1}, nullptr},
    {"%p", {1}, nullptr},
    {"%m", {1.0}, nullptr},
    {"%", {}, nullptr},
    {"%5", {1}, nullptr},
    {"%99999d", {1}, nullptr},
};

TEST(Format, Conversions) {
    for (const FormatCase& c : kCases) {
        const std::optional<std::string> got = KoFormat(c.format, c.args);
        if (c.expected) {
            EXPECT_EQ(got.value_or("<none>"), c.expected) << c.format;
        } else {
            EXPECT_FALSE(got.has_value()) << c.format << " gave " << got.value_or("");
        }
    }
}

TEST(Format, NumbersIgnoreTheLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // The locale test cannot run without the German locale, so it is skipped rather than failed.
    if (!german) GTEST_SKIP() << "no German locale installed";
    const std::optional<std::string> got = KoFormat("%.2f %e", {1.5, 1.5});
    // The locale goes back to "C" before the check, so a failed expectation cannot leave it
    // changed.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(got.value_or(""), "1.50 1.50000000000000E+000");
}

}  // namespace
