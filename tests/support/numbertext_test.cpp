/*
 * Tests KoWholeNumber, which parses a whole string into an integer or floating value under a
 * KoNumberRules set of switches and returns false on any text it does not accept. The switches
 * allow a leading '+', blanks around the number, and '$' or 0x hexadecimal. The cases cover each
 * switch alone and in the editors' combination, overflow at each type's limits, and that a failed
 * parse leaves the target variable untouched.
 */
#include "support/numbertext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// All switches off: only an optional '-' and decimal digits, with nothing before or after them.
constexpr KoNumberRules kPlain{};
constexpr KoNumberRules kPlus{.plus = true};
constexpr KoNumberRules kBlanks{.blanks = true};
constexpr KoNumberRules kIni{.plus = true, .hex = true};  // the editors' settings

// Wraps the bool-and-out-parameter call as an optional, so that table rows can state failure as
// nullopt.
template <class T>
std::optional<T> Read(const std::string& text, KoNumberRules rules) {
    T value{};
    if (!KoWholeNumber(text, value, rules)) return std::nullopt;
    return value;
}

// One sign is allowed, never two, and blanks only around the whole text, not between sign and
// digits. Hexadecimal is read as 32 bits and then taken as signed, so $FFFFFFFF gives -1 and
// $80000000 gives INT32_MIN while a ninth digit overflows; a sign goes before the prefix, never
// after it.
TEST(NumberTextTest, Int32) {
    const struct {
        const char* text;
        KoNumberRules rules;
        std::optional<int32_t> want;
    } cases[] = {
        {"0", kPlain, 0},
        {"42", kPlain, 42},
        {"-42", kPlain, -42},
        {"007", kPlain, 7},
        {"2147483647", kPlain, INT32_MAX},
        {"-2147483648", kPlain, INT32_MIN},
        {"2147483648", kPlain, std::nullopt},
        {"-2147483649", kPlain, std::nullopt},
        {"", kPlain, std::nullopt},
        {"-", kPlain, std::nullopt},
        {"+5", kPlain, std::nullopt},
        {"+5", kPlus, 5},
        {"+", kPlus, std::nullopt},
        {"+-5", kPlus, std::nullopt},
        {"++5", kPlus, std::nullopt},
        {"-+5", kPlus, std::nullopt},
        {"5x", kPlain, std::nullopt},
        {"5 ", kPlain, std::nullopt},
        {" 5", kPlain, std::nullopt},
        {"1 2", kPlain, std::nullopt},
        {" \t5\t ", kBlanks, 5},
        {" ", kBlanks, std::nullopt},
        {"- 5", kBlanks, std::nullopt},
        {"5.0", kPlain, std::nullopt},
        {"$10", kPlain, std::nullopt},
        // Hexadecimal covers the 32 bits.
        {"$10", kIni, 16},
        {"0x1f", kIni, 31},
        {"0XFF", kIni, 255},
        {"$FFFFFFFF", kIni, -1},
        {"$80000000", kIni, INT32_MIN},
        {"-$10", kIni, -16},
        {"+$10", kIni, 16},
        {"$100000000", kIni, std::nullopt},
        {"$", kIni, std::nullopt},
        {"0x", kIni, std::nullopt},
        {"$1g", kIni, std::nullopt},
        {"$-1", kIni, std::nullopt},
        {"+-$10", kIni, std::nullopt},
        {"-2147483648", kIni, INT32_MIN},
        {"12", kIni, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read<int32_t>(c.text, c.rules), c.want) << '"' << c.text << '"';
}

TEST(NumberTextTest, OtherIntegers) {
    // INT64_MIN parses although its magnitude exceeds INT64_MAX by one, while one more than
    // INT64_MAX is refused.
    EXPECT_EQ(Read<int64_t>("-9223372036854775808", kPlain), INT64_MIN);
    EXPECT_EQ(Read<int64_t>("9223372036854775808", kPlain), std::nullopt);
    EXPECT_EQ(Read<int64_t>("+9", kPlus), 9);
    EXPECT_EQ(Read<uint64_t>("18446744073709551615", kPlain), UINT64_MAX);
    EXPECT_EQ(Read<uint64_t>("18446744073709551616", kPlain), std::nullopt);
    // An unsigned target refuses a minus sign instead of wrapping it around.
    EXPECT_EQ(Read<uint64_t>("-1", kPlain), std::nullopt);
    EXPECT_EQ(Read<uint64_t>(" 12 ", kBlanks), 12u);
}

// Floating values accept a leading '.', exponents and, under kPlus, a '+', but not inf or nan,
// results that overflow, hexadecimal forms or a decimal comma.
TEST(NumberTextTest, Floating) {
    const struct {
        const char* text;
        KoNumberRules rules;
        std::optional<double> want;
    } cases[] = {
        {"1.5", kPlain, 1.5},
        {"-0.25", kPlain, -0.25},
        {".5", kPlain, 0.5},
        {"1e3", kPlain, 1000.0},
        {"+2", kPlus, 2.0},
        {"+2", kPlain, std::nullopt},
        {" 3 ", kBlanks, 3.0},
        {"1,5", kPlain, std::nullopt},
        {"inf", kPlain, std::nullopt},
        {"nan", kPlain, std::nullopt},
        {"1e999", kPlain, std::nullopt},
        {"0x10", kPlain, std::nullopt},
        {"", kPlain, std::nullopt},
        {"1.5.", kPlain, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read<double>(c.text, c.rules), c.want) << '"' << c.text << '"';
    EXPECT_EQ(Read<long double>("12.5", kPlain), 12.5L);
    // A trailing '.' with no digits after it is accepted.
    EXPECT_EQ(Read<long double>("5.", kPlain), 5.0L);
}

// The two-argument calls use the default rules, under which '5x' and 'inf' are refused; on each
// failure the destination keeps its prior value, for the integer path with hex and for doubles
// alike.
TEST(NumberTextTest, FailureLeavesTheValue) {
    int32_t value = 77;
    EXPECT_FALSE(KoWholeNumber("5x", value));
    EXPECT_FALSE(KoWholeNumber("$1g", value, kIni));
    EXPECT_EQ(value, 77);
    double d = 1.25;
    EXPECT_FALSE(KoWholeNumber("inf", d));
    EXPECT_EQ(d, 1.25);
}

}  // namespace
