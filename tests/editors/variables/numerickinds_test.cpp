// The BCD and binary kinds: constants, default parameters and pictures.
#include <gtest/gtest.h>

#include "components/koresource.h"
#include "editors/variables/model/koparams.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// For each of the eight kind codes, this first checks the constants a fresh set reports before it
// has any parameter, then the parameter count and picture after CreateDefaults; the last two
// columns only apply after that call.
TEST(NumericKinds, Constants) {
    struct Case {
        KOVARTYPE code;
        int description;
        int words;
        double min;
        double max;
        bool coloring;
        int params;
        // The picture built from the default parameters, e.g. code 0x6 with five integer places
        // and no decimals gives "S9999": the sign uses one of the five places.
        const char* picture;  // with the defaults
    };
    const Case cases[] = {
        {0x0, 800, 1, 0, 9999, false, 3, "9999"},
        {0x1, 801, 2, 0, 99999999, false, 3, "99999999"},
        {0x2, 802, 1, 0, 9999, false, 3, "0000"},
        {0x3, 803, 2, 0, 99999999, false, 3, "00000000"},
        {0x4, 804, 1, 0, 4294967295.0, true, 6, "99999"},
        {0x5, 805, 2, 0, 4294967295.0, true, 4, "9999999999"},
        {0x6, 806, 1, -2147483648.0, 2147483647.0, true, 6, "S9999"},
        {0x7, 807, 2, -2147483648.0, 2147483647.0, true, 4, "S999999999"},
    };
    for (const Case& c : cases) {
        // CreateParams gets a null owner; the ASSERT ends the case before a null set would be
        // used.
        auto set = CreateParams(nullptr, c.code);
        ASSERT_NE(set, nullptr) << c.code;
        EXPECT_EQ(set->GetDescription(), ResLoadStr(c.description)) << c.code;
        EXPECT_FALSE(set->GetDescription().empty());
        EXPECT_EQ(set->GetDataWordCount(), c.words) << c.code;
        // Every code in the table reports the same directions value and bit number -1.
        EXPECT_EQ(set->GetDirections(), 0xE0) << c.code;
        EXPECT_EQ(set->GetMinValue(), c.min) << c.code;
        EXPECT_EQ(set->GetMaxValue(), c.max) << c.code;
        EXPECT_EQ(set->SupportsColoring(), c.coloring) << c.code;
        EXPECT_FALSE(set->IsSpecial()) << c.code;
        EXPECT_EQ(set->GetBitNumber(), -1) << c.code;
        EXPECT_EQ(set->GetFormat(), "") << c.code;  // no parameters yet
        ASSERT_TRUE(set->CreateDefaults());
        // Only after CreateDefaults do the count and the picture match the table.
        EXPECT_EQ(set->ParamCount(), c.params) << c.code;
        EXPECT_EQ(set->GetFormat(), c.picture) << c.code;
    }
}

// Names, defaults, limits and descriptions as the variable page lists them.
TEST(NumericKinds, ParameterLines) {
    struct Case {
        KOVARTYPE code;
        // Each expected line is the parameter's name, its value and its description, joined by the
        // separator given to GetParamLine.
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {0x0,
         {"Digits|4|Number of digits to output (1...4)", "MIN|0|Minimum limit for input (0...9999)",
          "MAX|9999|Maximum limit for input (0...9999)"}},
        {0x3,
         {"Digits|8|Number of digits to output (1...8)", "MIN|0|Minimum limit for input (0...99999999)",
          "MAX|99999999|Maximum limit for input (0...99999999)"}},
        {0x4,
         {"Integer places|5|Number of integer places (1...10)",
          "Decimal places|0|Number of decimal places (0...10)",
          "MIN (terminal)|0|Minimum displayed value (0...4294967295)",
          "MAX (terminal)|65535|Maximum displayed value (0...4294967295)",
          "MIN (PLC)|0|Minimum value in data block (0...65535)",
          "MAX (PLC)|65535|Maximum value in data block (0...65535)"}},
        {0x6,
         {"Integer places|5|Number of integer places (1...10)",
          "Decimal places|0|Number of decimal places (0...10)",
          "MIN (terminal)|-32768|Minimum displayed value (-2147483648...2147483647)",
          "MAX (terminal)|32767|Maximum displayed value (-2147483648...2147483647)",
          "MIN (PLC)|-32768|Minimum value in data block (-32768...32767)",
          "MAX (PLC)|32767|Maximum value in data block (-32768...32767)"}},
        {0x5,
         {"Integer places|10|Number of integer places (1...10)",
          "Decimal places|0|Number of decimal places (0...10)",
          "MIN|0|Minimum displayed value (0...4294967295)",
          "MAX|4294967295|Maximum displayed value (0...4294967295)"}},
        {0x7,
         {"Integer places|10|Number of integer places (1...10)",
          "Decimal places|0|Number of decimal places (0...10)",
          "MIN|-2147483648|Minimum displayed value (-2147483648...2147483647)",
          "MAX|2147483647|Maximum displayed value (-2147483648...2147483647)"}},
    };
    for (const Case& c : cases) {
        auto set = CreateParams(nullptr, c.code);
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(set->GetParamLine(static_cast<int>(i), "|"), c.lines[i]) << c.code;
        // One past the last line gives an empty text, which shows that each case lists every
        // parameter of its kind.
        EXPECT_EQ(set->GetParamLine(static_cast<int>(c.lines.size()), "|"), "");
    }
}

// Places and decimals are set after the defaults, and the picture is rebuilt from them. For
// example, 0x7 with 10 places and 1 decimal gives the sign plus nine digits, then one decimal:
// "S999999999.9". 0x6 with a single place has no room after the sign, so its picture is empty.
TEST(NumericKinds, PicturesFollowThePlaces) {
    struct Case {
        KOVARTYPE code;
        const char* places;
        const char* decimals;
        const char* picture;
    };
    const Case cases[] = {
        {0x4, "3", "2", "999.99"}, {0x6, "3", "2", "S99.99"},        {0x6, "1", "5", ""},
        {0x6, "2", "0", "S9"},     {0x5, "1", "10", "9.9999999999"}, {0x7, "10", "1", "S999999999.9"},
    };
    for (const Case& c : cases) {
        auto set = CreateParams(nullptr, c.code);
        ASSERT_TRUE(set->CreateDefaults());
        ASSERT_TRUE(set->SetParam(0, c.places, -1));
        ASSERT_TRUE(set->SetParam(1, c.decimals, -1));
        EXPECT_EQ(set->GetFormat(), c.picture) << c.code << " " << c.places << "." << c.decimals;
    }
    // This kind's picture uses '0' where the other kind uses '9'; one digit gives "0".
    auto bcd = CreateParams(nullptr, 0x2);
    ASSERT_TRUE(bcd->CreateDefaults());
    ASSERT_TRUE(bcd->SetParam(0, "1", -1));
    EXPECT_EQ(bcd->GetFormat(), "0");
}

TEST(NumericKinds, LimitsAreCheckedOneByOne) {
    auto bcd1 = CreateParams(nullptr, 0x0);
    ASSERT_TRUE(bcd1->CreateDefaults());
    // Digits of code 0x0 accepts 1...4, so both 0 and 5 are refused, while code 0x1 allows 1...8
    // and takes 5.
    EXPECT_FALSE(bcd1->SetParam(0, "0", -1));
    EXPECT_FALSE(bcd1->SetParam(0, "5", -1));
    auto bcd2 = CreateParams(nullptr, 0x1);
    ASSERT_TRUE(bcd2->CreateDefaults());
    EXPECT_TRUE(bcd2->SetParam(0, "5", -1));
    // MIN above MAX is taken: each value is checked against its own limits.
    EXPECT_TRUE(bcd1->SetParam(1, "9000", -1));
    EXPECT_TRUE(bcd1->SetParam(2, "10", -1));
    KoStringList errors;
    // Validate returns false for this set, even though each SetParam above was taken.
    EXPECT_FALSE(bcd1->Validate(&errors));
    auto vbina = CreateParams(nullptr, 0x6);
    ASSERT_TRUE(vbina->CreateDefaults());
    // Param 2, the terminal MIN, accepts the lowest value of a signed 32-bit integer and refuses
    // the value one below it.
    EXPECT_TRUE(vbina->SetParam(2, "-2147483648", -1));
    EXPECT_FALSE(vbina->SetParam(2, "-2147483649", -1));
    // Param 4, the PLC MIN, has the narrower limits -32768...32767, so one below its lowest value
    // is refused.
    EXPECT_FALSE(vbina->SetParam(4, "-32769", -1));
    // A twenty-digit text is refused as a count of places; it is not taken.
    EXPECT_FALSE(vbina->SetParam(0, "99999999999999999999", -1));
}

}  // namespace
