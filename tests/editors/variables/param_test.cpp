/*
 * Tests KoParam, one named parameter built by the Integer, YesNo, Text or Choice factories, and
 * the KoParams helpers that turn its value into the stored form and back. Each test builds a
 * parameter, feeds it text through SetValue, Validate, AddChoice or ApplyStoredValue, and then
 * checks the value, object id and error text it holds afterwards. A parameter keeps its last error
 * text until a later call replaces it, and a copy starts without one. Choice lists are handed over
 * as unique_ptr, so each parameter owns its list, and a copy gets its own list.
 */
#include "editors/variables/model/koparam.h"

#include <gtest/gtest.h>

#include "editors/variables/model/koparams.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// Builds a list of text and object id pairs in the given order; the Choice factory that receives
// it takes ownership.
std::unique_ptr<KoStringList> Entries(std::initializer_list<std::pair<const char*, int>> entries) {
    auto list = std::make_unique<KoStringList>();
    for (const auto& [text, object] : entries)
        list->Add(text, object);
    return list;
}

// Integer parameter with default 4 and range 1...4. Several tests reuse it, and its name appears
// in the expected messages.
KoParam Digits() {
    return KoParam::Integer("Digits", kParamInteger, "Number of digits to output", 4, 1, 4);
}

TEST(Param, FormsAndDescriptions) {
    const KoParam digits = Digits();
    EXPECT_EQ(digits.GetValue(), "4");
    EXPECT_EQ(digits.GetObject(), -1);
    EXPECT_TRUE(digits.IsEditable());
    // The range is added to the description in brackets; an empty description leaves only the
    // bracket.
    EXPECT_EQ(digits.GetDescription(), "Number of digits to output (1...4)");
    EXPECT_EQ(KoParam::Integer("Bit", kParamInteger, "", 0, 0, 15).GetDescription(), "(0...15)");

    // A Yes/No value is kept as "0" or "1", with range 0...1, and is shown as No or Yes.
    const KoParam flag = KoParam::YesNo("Exponent", kParamYesNo, "Output with exponent", false);
    EXPECT_EQ(flag.GetValue(), "0");
    EXPECT_EQ(flag.GetMinimum(), 0);
    EXPECT_EQ(flag.GetMaximum(), 1);
    EXPECT_EQ(flag.GetDescription(), "Output with exponent (Yes/No)");
    EXPECT_EQ(flag.GetDisplayValue(), "No");

    const KoParam text = KoParam::Text("Filter", kParamText, "Filter", "A/Q");
    // A text parameter reports -1 as its minimum and has no choice list; a choice parameter
    // reports -1 as its maximum.
    EXPECT_EQ(text.GetMinimum(), -1);
    EXPECT_EQ(text.GetDescription(), "Filter");
    EXPECT_EQ(text.GetChoices(), nullptr);

    const KoParam choice = KoParam::Choice("Sep", kParamPosition, "", ".", Entries({{".", 0}, {":", 1}}));
    EXPECT_EQ(choice.GetMaximum(), -1);
    EXPECT_EQ(choice.GetChoices()->Count(), 2);
}

// SetValue: what each value type takes and the message of what it refuses.
TEST(Param, SetValueTakesOrRefuses) {
    struct Case {
        uint8_t type;
        const char* text;
        bool taken;
        const char* value;  // the value afterwards
        const char* error;
    };
    // Integer input "+3" is taken and kept as typed. A leading blank, a hex prefix, letters or an
    // empty text all get the same range message. Yes/No ignores case, text turns CR and LF into
    // one blank each, and the object type refuses text that is not in its list.
    const Case cases[] = {
        {kParamInteger, "4", true, "4", ""},
        {kParamInteger, "+3", true, "+3", ""},
        {kParamInteger, "0", false, "4", "Invalid input for parameter 'Digits'!\nThe value is outside 1...4"},
        {kParamInteger, "5", false, "4", "Invalid input for parameter 'Digits'!\nThe value is outside 1...4"},
        {kParamInteger, "two", false, "4",
         "Invalid input for parameter 'Digits'!\nThe value is outside 1...4"},
        {kParamInteger, " 3", false, "4",
         "Invalid input for parameter 'Digits'!\nThe value is outside 1...4"},
        {kParamInteger, "0x3", false, "4",
         "Invalid input for parameter 'Digits'!\nThe value is outside 1...4"},
        {kParamInteger, "", false, "4", "Invalid input for parameter 'Digits'!\nThe value is outside 1...4"},
        {kParamYesNo, "yEs", true, "1", ""},
        {kParamYesNo, "no", true, "0", ""},
        {kParamYesNo, "y", false, "0",
         "Invalid input for parameter 'Digits'!\nThe value must be either <yes> or <no>!"},
        {kParamText, "", true, "", ""},
        {kParamText, "two\r\nlines", true, "two  lines", ""},
        {kParamChoice, "beta", true, "beta", ""},
        {kParamPosition, "ALPHA", true, "ALPHA", ""},
        {kParamObject, "gamma", false, "alpha", "Invalid input for parameter 'Digits'!"},
    };
    for (const Case& c : cases) {
        // kParamChoice, kParamPosition and kParamObject all reach the last branch: a list of alpha
        // (id 3) and beta (id 9), with alpha as the value.
        KoParam p = c.type == kParamInteger ? Digits()
                    : c.type == kParamYesNo ? KoParam::YesNo("Digits", kParamYesNo, "", false)
                    : c.type == kParamText  ? KoParam::Text("Digits", kParamText, "", "old")
                                            : KoParam::Choice("Digits", c.type, "", "alpha",
                                                              Entries({{"alpha", 3}, {"beta", 9}}));
        // The object id 9 given here is stored only when the input is taken.
        EXPECT_EQ(p.SetValue(c.text, 9), c.taken) << c.text;
        EXPECT_EQ(p.GetValue(), c.value) << c.text;
        EXPECT_EQ(p.GetErrorText(), c.error) << c.text;
        // Refused input leaves the object id at -1 in every case of the table.
        EXPECT_EQ(p.GetObject(), c.taken ? 9 : -1) << c.text;
    }
}

TEST(Param, UnnamedParameterIsShownAsUnknown) {
    KoParam p = KoParam::Integer("", kParamInteger, "", 1, 1, 2);
    EXPECT_FALSE(p.SetValue("3", -1));
    EXPECT_EQ(p.GetErrorText(), "Invalid input for parameter '?\?\?'!\nThe value is outside 1...2");
}

// Validate: the messages 52 to 54 of values that fail their check.
TEST(Param, ValidateReportsInvalidValues) {
    // The default 9 lies outside 1...4. The factory keeps it, and Validate reports it.
    KoParam range = KoParam::Integer("Digits", kParamInteger, "", 9, 1, 4);
    EXPECT_FALSE(range.Validate());
    EXPECT_EQ(range.GetErrorText(), "Parameter 'Digits' is outside the permissible value range!");
    // An Integer built with the Yes/No type and the value 7 fails the Boolean check.
    KoParam flag = KoParam::Integer("Hide", kParamYesNo, "", 7, 0, 1);
    EXPECT_FALSE(flag.Validate());
    EXPECT_EQ(flag.GetErrorText(), "The Boolean parameter 'Hide' is invalid!");
    KoParam choice = KoParam::Choice("Sel", kParamChoice, "", "nope", Entries({{"a", 0}}));
    EXPECT_FALSE(choice.Validate());
    EXPECT_EQ(choice.GetErrorText(), "The selection for parameter 'Sel' is invalid!");
    // A choice parameter without any list also fails.
    KoParam none = KoParam::Choice("Sel", kParamChoice, "", "", nullptr);
    EXPECT_FALSE(none.Validate());

    KoParam ok = Digits();
    EXPECT_TRUE(ok.Validate());
    // A successful Validate leaves the error text empty.
    EXPECT_EQ(ok.GetErrorText(), "");
    KoParam text = KoParam::Text("T", kParamText, "", "");
    EXPECT_TRUE(text.Validate());
}

TEST(Param, ChoicesByPositionObjectAndNewEntries) {
    KoParam p = KoParam::Choice("List", kParamObject, "", "", Entries({{"Lamps", 3}, {"Motors", 7}}));
    // ChoiceText works by position, ChoiceOfObject by object id and ChoicePosition by text
    // regardless of case. An out-of-range position or an unknown id gives an empty text.
    EXPECT_EQ(p.ChoiceText(1), "Motors");
    EXPECT_EQ(p.ChoiceText(2), "");
    EXPECT_EQ(p.ChoiceText(-1), "");
    EXPECT_EQ(p.ChoiceOfObject(7), "Motors");
    EXPECT_EQ(p.ChoiceOfObject(8), "");
    EXPECT_EQ(p.ChoicePosition("motors"), 1);
    p.AddChoice("MOTORS", 11);  // an entry of that text gets the id
    EXPECT_EQ(p.ChoiceOfObject(11), "Motors");
    p.AddChoice("Valves", 12);  // a new entry goes first
    EXPECT_EQ(p.ChoiceText(0), "Valves");
    EXPECT_EQ(p.GetChoices()->Count(), 3);
    KoParam plain = KoParam::Text("T", kParamText, "", "");
    // AddChoice gives a text parameter no list.
    plain.AddChoice("x", 1);
    EXPECT_EQ(plain.GetChoices(), nullptr);
}

TEST(Param, CopyTakesAllButTheError) {
    KoParam p = KoParam::Choice("List", kParamObject, "d", "", Entries({{"Lamps", 3}}));
    EXPECT_FALSE(p.SetValue("nothing", 1));
    p.SetEditable(false);
    // p's last SetValue failed, yet the copy starts with no error text. It keeps the name, the
    // editable flag and the choices.
    KoParam copy(p);
    EXPECT_EQ(copy.GetErrorText(), "");
    EXPECT_EQ(copy.GetName(), "List");
    EXPECT_FALSE(copy.IsEditable());
    ASSERT_NE(copy.GetChoices(), nullptr);
    EXPECT_NE(copy.GetChoices(), p.GetChoices());  // its own list
    copy.AddChoice("Other", 4);
    // Adding an entry to the copy leaves the original list at one entry.
    EXPECT_EQ(p.GetChoices()->Count(), 1);
}

// The stored form of each value type and the way back.
TEST(Param, StoredValuesRoundTrip) {
    KoParam digits = Digits();
    ASSERT_TRUE(digits.SetValue("3", -1));
    // An integer's stored form is its value text.
    EXPECT_EQ(KoParams::StoredValue(digits), "3");

    KoParam flag = KoParam::YesNo("F", kParamYesNo, "", true);
    EXPECT_EQ(KoParams::StoredValue(flag), "1");
    KoParams::ApplyStoredValue(flag, "0");
    EXPECT_EQ(flag.GetValue(), "0");
    KoParams::ApplyStoredValue(flag, "yes");  // anything but "1" reads as No
    EXPECT_EQ(flag.GetValue(), "0");
    KoParams::ApplyStoredValue(flag, "1");
    EXPECT_EQ(flag.GetValue(), "1");

    // A position choice stores the entry's index, so the value "/" is stored as "2".
    KoParam sep = KoParam::Choice("Separator", kParamPosition, "", ".",
                                  Entries({{".", 0}, {":", 1}, {"/", 2}, {"-", 3}}));
    KoParams::ApplyStoredValue(sep, "2");
    EXPECT_EQ(sep.GetValue(), "/");
    EXPECT_EQ(KoParams::StoredValue(sep), "2");
    // A position beyond the four entries keeps the value, with message 51.
    KoParams::ApplyStoredValue(sep, "7");
    EXPECT_EQ(sep.GetValue(), "/");
    EXPECT_EQ(sep.GetErrorText(), "Invalid input for parameter 'Separator'!");
    KoParam lost = KoParam::Choice("S", kParamPosition, "", "gone", Entries({{"a", 0}}));
    // A value that is not in the list is stored as -1.
    EXPECT_EQ(KoParams::StoredValue(lost), "-1");

    // An object choice stores the entry's object id; applying "3" finds Lamps and takes its text.
    KoParam list = KoParam::Choice("List", kParamObject, "", "old", Entries({{"Lamps", 3}}));
    KoParams::ApplyStoredValue(list, "3");
    EXPECT_EQ(list.GetValue(), "Lamps");
    EXPECT_EQ(list.GetObject(), 3);
    EXPECT_EQ(KoParams::StoredValue(list), "3");
    // An id not among the choices is kept for later; the text stays.
    KoParams::ApplyStoredValue(list, "12");
    EXPECT_EQ(list.GetValue(), "Lamps");
    EXPECT_EQ(list.GetObject(), 12);
    KoParams::ApplyStoredValue(list, "x");
    // Text that is no number resets the object id to -1.
    EXPECT_EQ(list.GetObject(), -1);
}

}  // namespace
