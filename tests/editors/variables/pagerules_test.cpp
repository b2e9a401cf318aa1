// The rules of the variable page's lower pages: the order of ids, the ids a
// cell takes, the bitmap entries' characters and the colour limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "editors/variables/model/kovarpagerules.h"

namespace {

using namespace KoVarEdt;

// Compares in plain byte order and maps the result onto -1, 0 or 1. It is passed to
// CompareTextIdKeys as the text comparison.
int Plain(const std::string& a, const std::string& b) {
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

TEST(PageRules, IdKeysSortByDigitCountThenValueThenText) {
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"2", "10", -1},    // fewer digits first
        {"10", "100", -1},  //
        {"100", "99", 1},   //
        {"12", "12", 0},    //
        {"13", "12", 1},    // same digit count: by value
        {"5a", "5b", -1},   // same number: the rest as text
        {"x", "1", -1},     // no digits sorts first
        {"", "0", -1},      //
    };
    // Each pair is also checked with its operands swapped, so the comparison has to give the
    // opposite sign both ways.
    for (const auto& c : cases) {
        EXPECT_EQ(CompareTextIdKeys(c.a, c.b, Plain), c.result) << c.a << " / " << c.b;
        EXPECT_EQ(CompareTextIdKeys(c.b, c.a, Plain), -c.result) << c.b << " / " << c.a;
    }
    // "2" has one digit, "10" two and "100" three, so the sort gives that order instead of the
    // byte order "10", "100", "2".
    std::vector<std::string> keys = {"100", "2", "10"};
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return CompareTextIdKeys(a, b, Plain) < 0; });
    EXPECT_EQ(keys, (std::vector<std::string>{"2", "10", "100"}));
}

// Blanks around the number and leading zeros are accepted. Signs, inner blanks, trailing letters,
// a hex prefix and anything above 65535 all give -1.
TEST(PageRules, OnlyNumbersOfZeroTo65535AreIds) {
    const struct {
        const char* text;
        int id;
    } cases[] = {{"0", 0},      {"65535", 65535}, {" 42 ", 42},   {"007", 7},  {"65536", -1},
                 {"70000", -1}, {"x", -1},        {"", -1},       {"-1", -1},  {"+3", -1},
                 {"1 2", -1},   {"3x", -1},       {"999999", -1}, {"0x10", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseTextId(c.text), c.id) << '"' << c.text << '"';
}

TEST(PageRules, BitmapEntriesAreOneByteCharactersFromTheFullStop) {
    // Entry i is the single byte 46 + i, so entry 0 is the full stop and entry 2 is the digit
    // zero.
    EXPECT_EQ(BitmapEntryText(0), ".");
    EXPECT_EQ(BitmapEntryText(1), "/");
    EXPECT_EQ(BitmapEntryText(2), "0");
    // The last entry that still is a byte: 46 + 209 = 255.
    ASSERT_EQ(BitmapEntryText(kMaxBitmapEntries - 1).size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(BitmapEntryText(kMaxBitmapEntries - 1)[0]), 255);
    // Indexes outside 0...kMaxBitmapEntries-1 give an empty text instead of a byte above 255.
    EXPECT_EQ(BitmapEntryText(kMaxBitmapEntries), "");
    EXPECT_EQ(BitmapEntryText(-1), "");
    // Labels count from one: index 0 gives "Bitmap_1".
    EXPECT_EQ(BitmapEntryLabel(0), "Bitmap_1");
    EXPECT_EQ(BitmapEntryLabel(2), "Bitmap_3");
}

TEST(PageRules, LimitTextsThatAreNoNumberAreZero) {
    EXPECT_EQ(ColorLimitValue("10"), 10);
    EXPECT_EQ(ColorLimitValue("-2.5"), -2.5);
    EXPECT_EQ(ColorLimitValue(" 7 "), 7);
    EXPECT_EQ(ColorLimitValue("+4"), 4);
    // A text counts only if all of it is a number. A partial number such as "5x", a doubled sign,
    // or a value beyond the range of a double such as "1e999" all give 0.
    EXPECT_EQ(ColorLimitValue("abc"), 0);
    EXPECT_EQ(ColorLimitValue("5x"), 0);
    EXPECT_EQ(ColorLimitValue("+-5"), 0);
    EXPECT_EQ(ColorLimitValue(""), 0);
    EXPECT_EQ(ColorLimitValue("1e999"), 0);
}

TEST(PageRules, LimitKeysFollowTheSignRule) {
    // With the first argument true, '-' and '+' pass. Digits pass either way, and backspace still
    // passes when it is false.
    EXPECT_TRUE(LimitKeyPasses(true, '-'));
    EXPECT_TRUE(LimitKeyPasses(true, '+'));
    EXPECT_TRUE(LimitKeyPasses(true, '7'));
    EXPECT_TRUE(LimitKeyPasses(false, '7'));
    EXPECT_FALSE(LimitKeyPasses(false, '-'));
    EXPECT_TRUE(LimitKeyPasses(false, '\b'));
    EXPECT_FALSE(LimitKeyPasses(true, 'a'));
    EXPECT_FALSE(LimitKeyPasses(false, '.'));
}

TEST(PageRules, ALimitHoldsWhenItRisesAboveEveryLowerOne) {
    // Six values: entries 1 to 4 are the limits under test, and entry 5 holds 255 in every array
    // here.
    const std::array<double, 6> flat{0, 0, 0, 0, 0, 255};
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(ColorLimitValid(flat, i)) << i;
    const std::array<double, 6> first{0, 10, 5, 0, 0, 255};
    // Entry 1 (10) is above entry 0 (0). Entry 2 (5) is not above 10, and entry 3 (0) is not
    // either.
    EXPECT_TRUE(ColorLimitValid(first, 1));
    EXPECT_FALSE(ColorLimitValid(first, 2));  // not above limit 1
    EXPECT_FALSE(ColorLimitValid(first, 3));
    const std::array<double, 6> rising{-5, -1, 3, 4, 300, 255};
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(ColorLimitValid(rising, i)) << i;  // the highest value does not cap a limit
    const std::array<double, 6> gap{0, 10, 5, 20, 30, 255};
    EXPECT_TRUE(ColorLimitValid(gap, 3));  // above limit 2 and also above limit 1
    const std::array<double, 6> nan{0, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 255};
    // NaN compares false with every number, so it never rises above a lower entry.
    EXPECT_FALSE(ColorLimitValid(nan, 1));
    // Only indexes 1 to 4 are checked as limits; 0 and 5 are refused.
    EXPECT_FALSE(ColorLimitValid(rising, 0));
    EXPECT_FALSE(ColorLimitValid(rising, 5));
}

}  // namespace
