// Every kind of the kinds table: data words, directions and picture with
// the defaults, and the pictures the parameters give, the floating-point
// picture also under a German process locale.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "editors/variables/model/kokindparams.h"
#include "editors/variables/model/koparams.h"
#include "editors/variables/model/kovarkinds.h"
#include "editors/variables/model/kovarstrings.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// A variable of a project of a terminal class, without files.
class ClassOwner : public KoParamsOwner {
public:
    // Reports only a terminal class; in these tests that class decides the directions the date and
    // time kinds offer.
    explicit ClassOwner(int terminalClass) : terminalClass_(terminalClass) {}
    int GetTerminalClass() const override { return terminalClass_; }

private:
    int terminalClass_;
};

TEST(Kinds, EveryKindWithItsDefaults) {
    // One row per entry of the kinds table, holding what the set built for that code must report.
    struct Case {
        const char* name;
        KOVARTYPE code;
        int description;
        int words;
        uint8_t directions8;   // on an 8-bit terminal
        uint8_t directions16;  // on model 750
        bool special;
        double min;
        double max;
        int params;
        int bit;
        const char* picture;
    };
    // Rows follow the table's order, which is checked below by position; the ASCII row, for
    // example, expects a four-character picture XXXX in two data words.
    const Case cases[] = {
        {"BCD1", 0x0, 800, 1, 0xE0, 0xE0, false, 0, 9999, 3, -1, "9999"},
        {"BCD01", 0x2, 802, 1, 0xE0, 0xE0, false, 0, 9999, 3, -1, "0000"},
        {"BCD2", 0x1, 801, 2, 0xE0, 0xE0, false, 0, 99999999, 3, -1, "99999999"},
        {"BCD02", 0x3, 803, 2, 0xE0, 0xE0, false, 0, 99999999, 3, -1, "00000000"},
        {"BINA", 0x4, 804, 1, 0xE0, 0xE0, false, 0, 4294967295.0, 6, -1, "99999"},
        {"VBINA", 0x6, 806, 1, 0xE0, 0xE0, false, -2147483648.0, 2147483647.0, 6, -1, "S9999"},
        {"BINB", 0x5, 805, 2, 0xE0, 0xE0, false, 0, 4294967295.0, 4, -1, "9999999999"},
        {"VBINB", 0x7, 807, 2, 0xE0, 0xE0, false, -2147483648.0, 2147483647.0, 4, -1, "S999999999"},
        {"ASCII", 0xA, 810, 2, 0xE0, 0xE0, false, 0, 0, 1, -1, "XXXX"},
        {"TEXT", 0x8, 808, 1, 0xE0, 0xE0, false, 0, 1, 4, 0, ""},
        {"TEXT16", 0x9, 809, 1, 0xE0, 0xE0, false, 0, 65536, 1, -1, ""},
        {"BITMAP", 0x10008, 813, 1, 0xE0, 0xE0, false, 0, 1, 5, 0, "."},
        {"BITMAP16", 0x10009, 814, 1, 0xE0, 0xE0, false, 0, 65536, 2, -1, "."},
        {"S5FLOAT", 0xB, 811, 2, 0x60, 0x60, false, 0, 0, 3, -1, "S999.99"},
        {"S7FLOAT", 0xC, 812, 2, 0x60, 0x60, false, 0, 0, 3, -1, "S999.99"},
        {"NWEIGHT", 0x101F, 815, 7, 0x20, 0x20, true, 0, 0, 0, -1, "S9999.999 kg"},
        {"SCAN", 0x201F, 816, 6, 0xE0, 0xE0, true, 0, 0, 2, -1, "XXXXXXXXXX"},
        {"SCAN2", 0x211F, 820, 6, 0xE0, 0xE0, true, 0, 0, 2, -1, "XXXXXXXXXX"},
        {"SCANADR", 0x221F, 825, 5, 0xE0, 0xE0, true, 0, 0, 1, -1, "XXXXXXXXXX"},
        {"SCANADR2", 0x231F, 826, 5, 0xE0, 0xE0, true, 0, 0, 1, -1, "XXXXXXXXXX"},
        {"DATE", 0x401F, 817, 3, 0x20, 0x60, true, 0, 0, 5, -1, "dd.MTH yy"},
        {"TIME", 0x411F, 818, 2, 0x20, 0x60, true, 0, 0, 3, -1, "hh:mm:ss"},
        {"MSGFILTER", 0x801F, 819, 1, 0x20, 0x20, true, 0, 0, 1, -1, "XXXXX"},
        {"MSGLIST", 0x811F, 823, 0, 0x60, 0x60, true, 0, 0, 5, -1, ""},
        {"PLUGID", 0x901F, 821, 1, 0x20, 0x20, true, 0, 255, 0, -1, "999"},
        {"PPARAMS", 0x1901F, 824, 0, 0x60, 0x60, true, 0, 0, 4, -1, "999999"},
        {"SETUP", 0xFF1F, 822, 0, 0x00, 0x00, true, 0, 0, 0, -1, ""},
    };
    // Equal sizes force every kind added to the table to gain a row here.
    ASSERT_EQ(std::size(cases), KindTable().size());
    ClassOwner eight(kClass8);
    ClassOwner sixteen(kClass16);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The table holds the kinds in the order the variable page offers them.
        EXPECT_EQ(KindTable()[i].code, c.code);
        EXPECT_STREQ(KindTable()[i].name, c.name);
        EXPECT_NE(KindTable()[i].create, nullptr);

        // Owners of both classes are built so that directions can be compared; the other
        // properties are read from the 16-bit one only.
        auto on8 = CreateParams(&eight, c.code);
        auto on16 = CreateParams(&sixteen, c.code);
        ASSERT_NE(on8, nullptr);
        EXPECT_EQ(on8->GetDirections(), c.directions8);
        EXPECT_EQ(on16->GetDirections(), c.directions16);
        EXPECT_EQ(on16->GetDescription(), ResLoadStr(c.description));
        EXPECT_EQ(on16->IsSpecial(), c.special);
        EXPECT_EQ(on16->GetMinValue(), c.min);
        EXPECT_EQ(on16->GetMaxValue(), c.max);
        // Only codes 0 to 7 may support coloring; a later code that does fails here, while codes
        // up to 7 are not checked either way.
        EXPECT_FALSE(on16->SupportsColoring() && c.code > 7);

        // Without a project: the defaults the table builds.
        auto set = CreateParams(nullptr, c.code);
        set->CreateDefaults();
        EXPECT_EQ(set->ParamCount(), c.params);
        EXPECT_EQ(set->GetDataWordCount(), c.words);
        EXPECT_EQ(set->GetBitNumber(), c.bit);
        EXPECT_EQ(set->GetFormat(), c.picture);
    }
}

// A set of the kind with its defaults and the given values of parameters.
std::unique_ptr<KoParams> With(KOVARTYPE code, const std::vector<std::pair<int, const char*>>& values) {
    auto set = CreateParams(nullptr, code);
    EXPECT_TRUE(set->CreateDefaults());
    for (const auto& [index, text] : values)
        EXPECT_TRUE(set->SetParam(index, text, -1)) << index << " " << text << ": " << set->GetLastError();
    return set;
}

// A null picture means only the data words are checked; those long pictures are compared after the
// loop.
struct PictureCase {
    const char* what;
    KOVARTYPE code;
    std::vector<std::pair<int, const char*>> values;
    const char* picture;
    int words;
};

const std::vector<PictureCase>& PictureCases() {
    // Float widths count the sign S and the point: width 4 with 2 decimals leaves no integer digit
    // (S.99), and width 3 cuts the decimals to one (S.9). ASCII takes a word per two characters
    // rounded up, so 5 gives 3 and 255 gives 128; scan takes one word more, so 11 gives 7. In a
    // message-list format %p3$ gives 999 and the %a19 field nineteen X between the literal
    // letters; an unclosed field gives an empty picture, and a $ after a closed field is plain
    // text.
    static const std::vector<PictureCase> cases = {
        {"float: width fills exactly", 0xB, {{0, "4"}, {1, "2"}}, "S.99", 2},
        {"float: cut to the width", 0xC, {{0, "3"}, {1, "5"}}, "S.9", 2},
        {"float: widest", 0xB, {{0, "20"}, {1, "3"}}, "S999999999999999.999", 2},
        {"float: exponent", 0xC, {{0, "10"}, {1, "2"}, {2, "Yes"}}, "999.99e+99", 2},
        {"float: exponent, narrow", 0xB, {{0, "7"}, {1, "2"}, {2, "Yes"}}, "9.99e+99", 2},
        {"date: day, month, century", 0x401F, {{1, "/"}, {2, "Yes"}, {0, "No"}, {3, "No"}, {4, "Yes"}},
         "DAY mm/dd/yyyy", 3},
        {"date: month as text after", 0x401F, {{0, "No"}, {1, "-"}}, "MTH dd-yy", 3},
        {"date: day first, numbers", 0x401F, {{3, "No"}, {1, ":"}}, "dd:mm:yy", 3},
        {"time: 12 hours", 0x411F, {{0, "No"}, {1, "-"}, {2, "No"}}, "hh-mm xx", 2},
        {"time: 12 hours, seconds", 0x411F, {{0, "No"}, {1, "/"}}, "hh/mm/ss xx", 2},
        {"message filter as number", 0x801F, {{0, "No"}}, "9", 1},
        {"ascii of five characters", 0xA, {{0, "5"}}, "XXXXX", 3},
        {"ascii of 255 characters", 0xA, {{0, "255"}}, nullptr, 128},
        {"scan of eleven", 0x201F, {{0, "11"}}, "XXXXXXXXXXX", 7},
        {"scan address of one", 0x231F, {{0, "1"}}, "X", 1},
        {"plotter: decimals", 0x1901F, {{2, "6"}, {3, "2"}}, "999.99", 0},
        {"plotter: no room for the integer part", 0x1901F, {{2, "2"}, {3, "2"}}, ".99", 0},
        {"plotter: controller", 0x1901F, {{1, "Controller"}, {2, "3"}, {3, "1"}}, "XXXXXX", 0},
        {"message list: preset 1", 0x811F, {{0, "Active messages"}}, nullptr, 0},
        {"message list: fields", 0x811F, {{3, "A%p3$B%a19dd.oo.yyyy hh:mm:ss$C"}},
         "A999BXXXXXXXXXXXXXXXXXXXC", 0},
        {"message list: open at the end", 0x811F, {{3, "%t12"}}, "", 0},
        {"message list: a second $ is plain", 0x811F, {{3, "%n2$x$"}}, "99x$", 0},
    };
    return cases;
}

TEST(Kinds, PicturesFollowTheParameters) {
    for (const PictureCase& c : PictureCases()) {
        SCOPED_TRACE(c.what);
        auto set = With(c.code, c.values);
        if (c.picture) {
            EXPECT_EQ(set->GetFormat(), c.picture);
        }
        EXPECT_EQ(set->GetDataWordCount(), c.words);
    }
    // The 255-character ASCII picture and the message-list preset, an eight-wide field, two spaces
    // and a 28-wide field, are too long to write into the table.
    EXPECT_EQ(With(0xA, {{0, "255"}})->GetFormat(), std::string(255, 'X'));
    EXPECT_EQ(With(0x811F, {{0, "Active messages"}})->GetFormat(), "XXXXXXXX  " + std::string(28, 'X'));
}

// Width runs from 1 to 20 and decimal places from 1; a refused value leaves the default picture
// S999.99 in place.
TEST(Kinds, FloatPictureLimits) {
    auto set = With(0xB, {});
    EXPECT_FALSE(set->SetParam(0, "21", -1));
    EXPECT_FALSE(set->SetParam(0, "0", -1));
    EXPECT_FALSE(set->SetParam(1, "0", -1));  // decimal places start at 1
    EXPECT_EQ(set->GetFormat(), "S999.99");
    EXPECT_EQ(CreateParams(nullptr, 0xB)->GetFormat(), "");  // not built
    // A width the file brings outside the limits leaves the default.
    KoStringList lines{"{{Params:", "21", "2", "0", "Params}}"};
    auto pasted = CreateParams(nullptr, 0xC);
    // PasteLines returns 5, every line from the opening to the closing marker, even though the
    // width 21 in them is dropped.
    EXPECT_EQ(pasted->PasteLines(&lines, 0, kOwnClipFormat), 5);
    EXPECT_EQ(pasted->GetFormat(), "S999.99");
}

// The process locale (Qt sets it from the user's) has no say in a picture.
TEST(Kinds, FloatPictureUnderAGermanLocale) {
    // The name is copied because the pointer setlocale returns may be overwritten by the calls
    // that follow.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    const char* german = nullptr;
    // Common spellings of the German UTF-8 locale are tried in turn; the first one the C library
    // accepts is kept.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            german = name;
            break;
        }
    }
    // Without an installed one, a German locale compiled into a scratch folder.
    KoTempDir dir;
    // localedef needs the de_DE source under /usr/share/i18n/locales; LOCPATH then makes the C
    // library look for locales in the scratch folder.
    if (!german && access("/usr/share/i18n/locales/de_DE", R_OK) == 0) {
        const std::string command = "localedef -i de_DE -f UTF-8 '" + dir.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            setenv("LOCPATH", dir.path().c_str(), 1);
            if (std::setlocale(LC_ALL, "de_DE.UTF-8")) german = "de_DE.UTF-8 (compiled)";
        }
    }
    if (!german) GTEST_SKIP() << "no German locale";
    // A comma as the decimal point proves the locale took effect, so a picture that still uses '.'
    // shows the formatting ignores it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << german;
    const std::string plain = With(0xB, {})->GetFormat();
    const std::string exponent = With(0xC, {{0, "10"}, {2, "Yes"}})->GetFormat();
    // Both pictures are taken while German is active; the locale and LOCPATH are restored before
    // they are compared.
    std::setlocale(LC_ALL, saved.c_str());
    unsetenv("LOCPATH");
    EXPECT_EQ(plain, "S999.99");
    EXPECT_EQ(exponent, "999.99e+99");
}

// The 8-bit class offers only kDirAct for date and time; the 16-bit class and a set without an
// owner offer kDirAct together with kDirSet.
TEST(Kinds, DateAndTimeFollowTheTerminalClass) {
    ClassOwner eight(kClass8);
    ClassOwner sixteen(kClass16);
    for (const KOVARTYPE code : {0x401F, 0x411F}) {
        EXPECT_EQ(CreateParams(&eight, code)->GetDirections(), kDirAct);
        EXPECT_EQ(CreateParams(&sixteen, code)->GetDirections(), kDirAct | kDirSet);
        EXPECT_EQ(CreateParams(nullptr, code)->GetDirections(), kDirAct | kDirSet);
    }
    // A separator stored at a position that does not exist keeps ".".
    KoStringList lines{"{{Params:", "1", "9", "0", "1", "0", "Params}}"};
    auto date = CreateParams(nullptr, 0x401F);
    date->PasteLines(&lines, 0, kOwnClipFormat);
    EXPECT_EQ(date->Param(1).GetValue(), ".");
    EXPECT_EQ(date->GetFormat(), "dd.MTH yy");
    // Stored by position: "/" is 2.
    auto time = With(0x411F, {{1, "/"}});
    KoStringList copied;
    time->CopyLines(&copied, kOwnClipFormat);
    // Index 0 is the opening marker, so index 2 holds parameter 1, the separator.
    EXPECT_EQ(copied[2], "2");
}

// Choosing a preset fills parameters 1 to 3 and shows parameter 0 as '---' again, so the preset
// line does not keep the name that was chosen.
TEST(Kinds, MessageListPresets) {
    auto set = With(0x811F, {});
    EXPECT_EQ(set->GetParamLine(0, "|"), "Default|---|Selects predefined settings");
    ASSERT_TRUE(set->SetParam(0, "Message history (detailed)", -1));
    EXPECT_EQ(set->Param(0).GetValue(), "---");
    EXPECT_EQ(set->Param(1).GetValue(), "");
    EXPECT_EQ(set->Param(2).GetValue(), "a-p-");
    EXPECT_EQ(set->Param(3).GetValue(),
              "%i8$  N:%h2$  A%a15dd.oo. hh:mm:ss$  E%e15dd.oo. hh:mm:ss$  Q%q15dd.oo. hh:mm:ss$");
    // "---" changes nothing and is no change.
    EXPECT_FALSE(set->SetParam(0, "---", -1));
    // An empty last error tells this refusal apart from a rejected value.
    EXPECT_EQ(set->GetLastError(), "");
    EXPECT_EQ(set->Param(2).GetValue(), "a-p-");
    // Free text is taken as it stands.
    EXPECT_TRUE(set->SetParam(2, "anything at all", -1));
    ASSERT_TRUE(set->SetParam(0, "Acknowledgments", -1));
    EXPECT_EQ(set->Param(1).GetValue(), "Q");
    EXPECT_EQ(set->Param(2).GetValue(), "q-p-");
}

// Validate returns true when it finds an error, hence the expectation is the negation of valid;
// each bad format gives exactly one message.
TEST(Kinds, MessageListFormatCheck) {
    const std::string message = "Invalid placeholder in parameter 'Format'!";
    struct Case {
        const char* format;
        bool valid;
    } cases[] = {
        {"%i8$  %t28$", true},
        {"%t12", false},    // open at the end
        {"%n2$x$", false},  // one "$" too many
        {"plain", true},
        {"%t255$", true},
        {"%t256$", false},                    // wider than a field may be
        {"%t99999999999999999999999$", false},  // and no overflow on the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        auto set = With(0x811F, {{3, c.format}});
        KoStringList errors;
        EXPECT_EQ(set->Validate(&errors), !c.valid);
        if (!c.valid) {
            ASSERT_EQ(errors.Count(), 1);
            EXPECT_EQ(errors[0], message);
        }
    }
    // Even the 23-digit width gives a picture of 255 X, the widest a field may be.
    EXPECT_EQ(With(0x811F, {{3, "%t99999999999999999999999$"}})->GetFormat(), std::string(255, 'X'));
    // The default format passes, and a null error list is accepted.
    EXPECT_FALSE(With(0x811F, {})->Validate(nullptr));
}

// Codes 0x101F and 0x901F, NWEIGHT and PLUGID in the kinds table, build no parameters, so their
// copy is the two marker lines alone.
TEST(Kinds, MessageFilterAndDevicesHaveFixedParameters) {
    for (const KOVARTYPE code : {0x101F, 0x901F}) {
        auto set = CreateParams(nullptr, code);
        EXPECT_TRUE(set->CreateDefaults());
        EXPECT_EQ(set->ParamCount(), 0);
        KoStringList lines;
        set->CopyLines(&lines, kOwnClipFormat);
        EXPECT_EQ(lines.Count(), 2);
    }
    // The single parameter of the 0x801F kind defaults to Yes, the short-text output.
    auto filter = With(0x801F, {});
    EXPECT_EQ(filter->GetParamLine(0, "|"),
              "Plain text|Yes|Output display filter as short text (otherwise as number) (Yes/No)");
}

}  // namespace
