// The parameter-set engine: lazy defaults, the variable file's Param keys,
// the "{{Params:" clipboard block, the page's lines and choices and the
// checks, for every kind the kinds table builds.
#include "editors/variables/model/koparams.h"

#include <gtest/gtest.h>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kokindparams.h"
#include "editors/variables/model/kovarkinds.h"
#include "editors/variables/model/kovartypes.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;

// A variable of a project of class 8 or 16 whose values are loaded from an
// in-memory variable file on request.
class TestOwner : public KoParamsOwner {
public:
    // The value GetTerminalClass reports; SupportsRecord depends on it.
    int terminalClass = 16;
    // Counts calls to LoadParams, so a test can see when the set asked its owner to load values.
    int loads = 0;
    int GetTerminalClass() const override { return terminalClass; }
    bool LoadParams() override {
        ++loads;
        // Loading always fails, so this owner never supplies values.
        return false;
    }
};

// Every kind that the table builds.
std::vector<const KoKindDef*> BuiltKinds() {
    // Only rows of KindTable that have a create function are collected.
    std::vector<const KoKindDef*> kinds;
    for (const KoKindDef& kind : KindTable()) {
        if (kind.create) kinds.push_back(&kind);
    }
    return kinds;
}

// A value of each parameter other than its default, valid for its limits;
// choices that come from the project (none without one) keep their default.
void SetOtherValues(KoParams& set) {
    for (int i = 0; i < set.ParamCount(); ++i) {
        const KoParam& p = set.Param(i);
        // Value types from kParamChoice up are skipped when their list is missing or empty,
        // because no other value could be chosen.
        if (p.GetValueType() >= kParamChoice && (!p.GetChoices() || p.GetChoices()->Count() == 0)) continue;
        std::string text;
        switch (p.GetValueType()) {
            case kParamInteger:
                // The maximum, or the minimum if the value already is the maximum. For example,
                // Digits at 4 of 1...4 gets "1".
                text = std::to_string(p.GetValue() == std::to_string(p.GetMaximum()) ? p.GetMinimum()
                                                                                     : p.GetMaximum());
                break;
            case kParamYesNo:
                // Flips the flag and passes it as the text SetParam parses.
                text = p.GetValue() == "1" ? "No" : "Yes";
                break;
            case kParamText:
                // The surrounding blanks belong to the value and must come back unchanged.
                text = " free text ";
                break;
            default:
                // Choices get the text of their last entry.
                text = p.ChoiceText(p.GetChoices() ? p.GetChoices()->Count() - 1 : 0);
                break;
        }
        // An ASSERT inside a void helper only returns from the helper; the calling test keeps
        // running.
        ASSERT_TRUE(set.SetParam(i, text, -1)) << GetTypeName(set.GetType()) << " " << i << " " << text;
    }
}

// Value texts in parameter order, used to compare two sets.
std::vector<std::string> Values(const KoParams& set) {
    std::vector<std::string> values;
    for (int i = 0; i < set.ParamCount(); ++i)
        values.push_back(set.Param(i).GetValue());
    return values;
}

TEST(Params, FactoryMakesEmptyUnloadedSets) {
    // The factory returns null for these codes.
    EXPECT_EQ(CreateParams(nullptr, 13), nullptr);
    EXPECT_EQ(CreateParams(nullptr, -1), nullptr);
    ASSERT_FALSE(BuiltKinds().empty());
    for (const KoKindDef* kind : BuiltKinds()) {
        auto set = CreateParams(nullptr, kind->code);
        ASSERT_NE(set, nullptr) << kind->name;
        EXPECT_EQ(set->GetType(), kind->code);
        // A new set has no parameters, is not loaded and has no error.
        EXPECT_FALSE(set->HasParams()) << kind->name;
        EXPECT_FALSE(set->IsLoaded()) << kind->name;
        EXPECT_EQ(set->GetLastError(), "");
    }
}

// Every kind's parameters survive the variable file, written to disk and
// read again, and the clipboard block.
TEST(Params, EveryKindRoundTripsThroughFileAndClipboard) {
    KoTempDir tmp;
    const std::string file = tmp / "p.kvf";
    for (const KoKindDef* kind : BuiltKinds()) {
        SCOPED_TRACE(kind->name);
        auto set = CreateParams(nullptr, kind->code);
        if (!set->CreateDefaults()) {
            // Only the setup's defaults need its project's setup.ini.
            EXPECT_EQ(kind->code, 0xFF1F);
            continue;
        }
        // Values other than the defaults, so a round trip that only restored the defaults would
        // fail.
        SetOtherValues(*set);
        const std::vector<std::string> expected = Values(*set);
        {
            // This ini is written and flushed with UpdateFile in its own block. A new KoMemIniFile
            // on the same path then reads what was written.
            KoMemIniFile ini(file);
            ini.Clear();
            ASSERT_TRUE(set->WriteIni(&ini, "Variable1"));
            ASSERT_TRUE(ini.UpdateFile());
        }
        KoMemIniFile ini(file);
        auto read = CreateParams(nullptr, kind->code);
        ASSERT_TRUE(read->ReadIni(&ini, "Variable1"));
        // A successful ReadIni marks the set loaded.
        EXPECT_TRUE(read->IsLoaded());
        EXPECT_EQ(Values(*read), expected);

        KoStringList lines{"before"};
        set->CopyLines(&lines, kOwnClipFormat);
        // CopyLines appends after the existing line. The result is "before", the start marker, one
        // line per parameter and the end marker, which is the count plus 3.
        EXPECT_EQ(lines.Count(), set->ParamCount() + 3);
        EXPECT_EQ(lines[1], "{{Params:");
        EXPECT_EQ(lines[lines.Count() - 1], "Params}}");
        auto pasted = CreateParams(nullptr, kind->code);
        // Pasting from the start marker at index 1 returns the lines used: both markers plus one
        // line per parameter.
        EXPECT_EQ(pasted->PasteLines(&lines, 1, kOwnClipFormat), set->ParamCount() + 2);
        EXPECT_TRUE(pasted->IsLoaded());
        EXPECT_EQ(Values(*pasted), expected);
    }
}

TEST(Params, DefaultsComeFirstWhereNeeded) {
    auto set = CreateParams(nullptr, 0x0);
    // GetParamLine creates the defaults when there are none. The set then has parameters but still
    // counts as not loaded.
    EXPECT_EQ(set->GetParamLine(0, "|"), "Digits|4|Number of digits to output (1...4)");
    EXPECT_TRUE(set->HasParams());
    EXPECT_FALSE(set->IsLoaded());
    EXPECT_EQ(set->GetParamLine(3, "|"), "");  // one past the last parameter
    EXPECT_EQ(set->GetParamLine(-1, "|"), "");

    auto fresh = CreateParams(nullptr, 0x0);
    // Without defaults the count is 0, choices fall back to an edit field, and SetParam fails and
    // leaves the set unloaded.
    EXPECT_EQ(fresh->ParamCount(), 0);
    EXPECT_EQ(fresh->GetParamChoices(0, nullptr), kEditField);
    EXPECT_FALSE(fresh->SetParam(0, "3", -1));
    EXPECT_FALSE(fresh->IsLoaded());
}

TEST(Params, SetParamKeepsTheErrorAndLoadsTheSet) {
    auto set = CreateParams(nullptr, 0x0);
    ASSERT_TRUE(set->CreateDefaults());
    EXPECT_FALSE(set->SetParam(0, "0", -1));
    EXPECT_TRUE(set->IsLoaded());  // also when refused
    // The set's last error is the refused parameter's message, and a later success clears it.
    EXPECT_EQ(set->GetLastError(), "Invalid input for parameter 'Digits'!\nThe value is outside 1...4");
    EXPECT_EQ(set->Param(0).GetValue(), "4");
    EXPECT_TRUE(set->SetParam(0, "2", -1));
    EXPECT_EQ(set->GetLastError(), "");
    // Index 3 lies past the three parameters.
    EXPECT_FALSE(set->SetParam(3, "2", -1));
}

TEST(Params, ChoicesAndEditStyles) {
    // This kind has six parameters, indexes 0 to 5.
    auto set = CreateParams(nullptr, 0x4);
    ASSERT_TRUE(set->CreateDefaults());
    KoStringList list{"stale"};
    // An integer parameter gets an edit field, and the list passed in is cleared first.
    EXPECT_EQ(set->GetParamChoices(0, &list), kEditField);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(set->GetParamChoices(9, &list), kEditField);
    EXPECT_EQ(set->GetParamType(1), kParamInteger);
    // For an index past the last parameter, the type is 0, the parameter is not editable, and
    // SetParamEditable returns false.
    EXPECT_EQ(set->GetParamType(6), 0);
    EXPECT_TRUE(set->IsParamEditable(5));
    EXPECT_FALSE(set->IsParamEditable(6));
    EXPECT_TRUE(set->SetParamEditable(5, false));
    EXPECT_FALSE(set->IsParamEditable(5));
    EXPECT_FALSE(set->SetParamEditable(6, true));
}

// A kind without parameters: loaded by ReadIni, a two-line block, no keys.
TEST(Params, KindWithoutParameters) {
    // The kind has no params array, so its set has no parameters at all.
    const KoKindDef none{
        .code = 0x901F, .name = "PLAIN", .descriptionId = 821, .words = 1, .create = CreateKindParams};
    KoKindParams set(nullptr, none);
    KoMemIniFile ini("");
    ini.WriteString("Variable4", "Param0", "1");
    ini.WriteString("Variable4", "Param1", "2");
    ini.WriteString("Variable4", "Type", "36895");
    // The Param keys in the file are not used. ReadIni still marks the set loaded, and HasParams
    // returns true.
    ASSERT_TRUE(set.ReadIni(&ini, "Variable4"));
    EXPECT_TRUE(set.IsLoaded());
    EXPECT_TRUE(set.HasParams());
    KoStringList lines;
    set.CopyLines(&lines, kOwnClipFormat);
    // Text puts the separator after every line, so this block holds only the two markers.
    EXPECT_EQ(lines.Text("|"), "{{Params:|Params}}|");
    // WriteIni removes the old Param keys and leaves other keys, such as Type, in place.
    ASSERT_TRUE(set.WriteIni(&ini, "Variable4"));
    EXPECT_FALSE(ini.ValueExists("Variable4", "Param0"));
    EXPECT_FALSE(ini.ValueExists("Variable4", "Param1"));
    EXPECT_TRUE(ini.ValueExists("Variable4", "Type"));
    KoStringList errors;
    // Validate returns false here without adding any message.
    EXPECT_FALSE(set.Validate(&errors));
    EXPECT_EQ(errors.Count(), 0);
}

// A kind with a parameter of each value type keeps all of them through the
// file, quotes, blanks and line breaks included.
TEST(Params, EveryValueTypeThroughTheFile) {
    // The third field is the object id; the separators get 0, 1 and 2.
    static constexpr KoChoiceDef kSeparators[] = {{".", 0, 0}, {":", 0, 1}, {"/", 0, 2}};
    // The entry with no text is listed as "Default" by GetParamChoices below.
    static constexpr KoChoiceDef kLists[] = {{"Lamps", 0, 3}, {nullptr, 164, 9}};
    static constexpr KoParamDef kDefs[] = {
        {.nameId = 909,
         .descriptionId = 1109,
         .valueType = kParamInteger,
         .value = 2,
         .minimum = 0,
         .maximum = 15},
        {.nameId = 931, .descriptionId = 1133, .valueType = kParamText, .text = "A/Q"},
        {.nameId = 928, .descriptionId = 1130, .valueType = kParamYesNo, .value = 1},
        {.nameId = 929,
         .descriptionId = 1131,
         .valueType = kParamChoice,
         .text = ":",
         .choices = kSeparators},
        {.nameId = 922,
         .descriptionId = 1123,
         .valueType = kParamPosition,
         .text = ".",
         .choices = kSeparators},
        {.nameId = 910,
         .descriptionId = 1110,
         .valueType = kParamObject,
         .text = "",
         .choices = kLists,
         .editable = false},
    };
    // A kind built here from kDefs; KoKindParams makes the set from it directly, without
    // CreateParams.
    const KoKindDef kind{.code = 0x801F,
                         .name = "MIXED",
                         .descriptionId = 819,
                         .words = 1,
                         .params = kDefs,
                         .create = CreateKindParams};
    KoKindParams set(nullptr, kind);
    ASSERT_TRUE(set.CreateDefaults());
    // A Yes/No parameter with value 1 shows Yes, and its description ends in "(Yes/No)".
    EXPECT_EQ(set.GetParamLine(2, "|"),
              "Plain text|Yes|Output display filter as short text (otherwise as number) (Yes/No)");
    EXPECT_EQ(set.GetParamLine(5, "|"), "Text list||Text list with predefined texts");
    // The definition's editable = false makes the object list read-only on the page.
    EXPECT_FALSE(set.IsParamEditable(5));
    KoStringList choices;
    // A Yes/No parameter also offers a two-entry list, while a text parameter gets an edit field.
    EXPECT_EQ(set.GetParamChoices(5, &choices), kEditList);
    EXPECT_EQ(choices.Text(","), "Lamps,Default,");
    EXPECT_EQ(choices.Object(1), 9);
    EXPECT_EQ(set.GetParamChoices(2, &choices), kEditList);
    EXPECT_EQ(choices.Text(","), "Yes,No,");
    EXPECT_EQ(set.GetParamChoices(1, &choices), kEditField);

    // A text with quotes, blanks at both ends and a CR LF inside.
    ASSERT_TRUE(set.SetParam(1, " \"quoted\" \r\nfilter ", -1));
    ASSERT_TRUE(set.SetParam(2, "no", -1));
    ASSERT_TRUE(set.SetParam(4, "/", -1));
    // "default" matches the Default entry regardless of case and is taken with object id 9.
    ASSERT_TRUE(set.SetParam(5, "default", 9));
    KoMemIniFile out("");
    ASSERT_TRUE(set.WriteIni(&out, "Variable3"));
    // Stored forms: Yes/No as 0, a choice by its text, a position by its index and an object list
    // by its object id.
    EXPECT_EQ(out.ReadString("Variable3", "Param2", ""), "0");
    EXPECT_EQ(out.ReadString("Variable3", "Param3", ""), ":");
    EXPECT_EQ(out.ReadString("Variable3", "Param4", ""), "2");
    EXPECT_EQ(out.ReadString("Variable3", "Param5", ""), "9");
    KoMemIniFile in("");
    // The values go through FormatIniText and ParseIniText, so they also pass through the file's
    // text form.
    in.ParseIniText(out.FormatIniText());
    KoKindParams read(nullptr, kind);
    ASSERT_TRUE(read.ReadIni(&in, "Variable3"));
    // CR and LF come back as two blanks, next to the blank that was already before them.
    EXPECT_EQ(read.Param(1).GetValue(), " \"quoted\"   filter ");
    EXPECT_EQ(read.Param(2).GetValue(), "0");
    EXPECT_EQ(read.Param(4).GetValue(), "/");
    // The object id 9 restores the entry's own text, "Default".
    EXPECT_EQ(read.Param(5).GetValue(), "Default");
    EXPECT_EQ(read.Param(5).GetObject(), 9);
    KoStringList errors;
    // Validate returns false for the read set.
    EXPECT_FALSE(read.Validate(&errors));
    // A free text made empty leaves no older value behind in the file.
    ASSERT_TRUE(set.SetParam(1, "", -1));
    ASSERT_TRUE(set.WriteIni(&out, "Variable3"));
    EXPECT_FALSE(out.ValueExists("Variable3", "Param1"));
}

TEST(Params, ReadIniWithoutFileKeepsDefaults) {
    // ReadIni without a file keeps the defaults, returns true and marks the set loaded.
    auto set = CreateParams(nullptr, 0x1);
    ASSERT_TRUE(set->ReadIni(nullptr, ""));
    EXPECT_TRUE(set->IsLoaded());
    EXPECT_EQ(set->Param(0).GetValue(), "8");
    KoMemIniFile ini("");
    ini.WriteString("Variable2", "Param0", "abc");  // no number: Digits stays
    ini.WriteString("Variable2", "Param2", "");     // empty: default stays
    auto read = CreateParams(nullptr, 0x1);
    ASSERT_TRUE(read->ReadIni(&ini, "Variable2"));
    EXPECT_EQ(read->Param(0).GetValue(), "8");
    // The refused key leaves an error text on that parameter.
    EXPECT_NE(read->Param(0).GetErrorText(), "");
    EXPECT_EQ(read->Param(2).GetValue(), "99999999");
    // WriteIni fails without a file, without a section name, or when the set has no parameters.
    EXPECT_FALSE(set->WriteIni(nullptr, "Variable2"));
    EXPECT_FALSE(set->WriteIni(&ini, ""));
    auto empty = CreateParams(nullptr, 0x1);
    EXPECT_FALSE(empty->WriteIni(&ini, "Variable2"));  // no parameters yet
}

TEST(Params, WriteIniRemovesKeysBeyondTheParameters) {
    KoMemIniFile ini("");
    for (int i = 0; i < 6; ++i)
        ini.WriteString("Variable1", "Param" + std::to_string(i), "7");
    ini.WriteString("Variable1", "Format", "9999");
    auto set = CreateParams(nullptr, 0x0);  // three parameters
    ASSERT_TRUE(set->CreateDefaults());
    ASSERT_TRUE(set->WriteIni(&ini, "Variable1"));
    KoStringList keys;
    ini.ReadSection("Variable1", &keys);
    // Param3 to Param5 are removed; Format and the order of the remaining keys stay.
    EXPECT_EQ(keys.Text(","), "Param0,Param1,Param2,Format,");
    EXPECT_EQ(ini.ReadString("Variable1", "Param0", ""), "4");
}

TEST(Params, PasteLinesBlocks) {
    // Each case gives the lines, the index of the start marker, the lines used, the loaded flag
    // and the value of Digits afterwards.
    struct Case {
        std::vector<std::string> lines;
        int index;
        int used;
        bool loaded;
        const char* digits;
    };
    // For example, the first case uses all five lines and sets Digits to 3. The start marker may
    // carry text after its colon. The last three cases start on the end marker, past the end, or
    // below zero; each uses no line and leaves Digits at 4.
    const Case cases[] = {
        {{"{{Params:", "3", "1", "2", "Params}}"}, 0, 5, true, "3"},
        {{"x", "{{Params: BCD1", "2", "Params}}", "y"}, 1, 3, true, "2"},
        // Lines beyond the parameters are passed over.
        {{"{{Params:", "1", "0", "9", "5", "6", "Params}}"}, 0, 7, true, "1"},
        // No end marker: every line to the end, and the set stays unloaded.
        {{"{{Params:", "2", "0"}, 0, 3, false, "2"},
        {{"Params}}"}, 0, 0, false, "4"},
        {{"{{Params:"}, 1, 0, false, "4"},
        {{"{{Params:"}, -1, 0, false, "4"},
    };
    for (const Case& c : cases) {
        KoStringList lines;
        for (const std::string& l : c.lines)
            lines.Add(l);
        auto set = CreateParams(nullptr, 0x0);
        EXPECT_EQ(set->PasteLines(&lines, c.index, kOwnClipFormat), c.used) << lines.Text("|");
        EXPECT_EQ(set->IsLoaded(), c.loaded) << lines.Text("|");
        EXPECT_EQ(set->Param(0).GetValue(), c.digits) << lines.Text("|");
    }
    auto set = CreateParams(nullptr, 0x0);
    // A null list uses no line.
    EXPECT_EQ(set->PasteLines(nullptr, 0, kOwnClipFormat), 0);
    KoStringList out;
    set->CopyLines(&out, 1);  // only the own format carries the block
    EXPECT_EQ(out.Count(), 0);
}

TEST(Params, ValidateCollectsErrorsAndLoadsFirst) {
    TestOwner owner;
    auto set = CreateParams(&owner, 0x0);
    KoStringList errors{"earlier line"};
    EXPECT_TRUE(set->Validate(&errors));  // lines already there count too
    EXPECT_EQ(owner.loads, 1);            // no parameters yet: the variable loads them
    EXPECT_EQ(errors.Count(), 1);
    // Without an error list, Validate returns false.
    EXPECT_FALSE(set->Validate(nullptr));
}

TEST(Params, AssignCopiesParametersAndLoadedFlag) {
    auto a = CreateParams(nullptr, 0x6);
    ASSERT_TRUE(a->CreateDefaults());
    ASSERT_TRUE(a->SetParam(0, "3", -1));
    auto b = CreateParams(nullptr, 0x6);
    // Assign copies the values and the loaded flag.
    b->Assign(*a);
    EXPECT_TRUE(b->IsLoaded());
    EXPECT_EQ(Values(*b), Values(*a));
    auto empty = CreateParams(nullptr, 0x6);
    // After assigning an empty set, b has zero parameters and is not loaded, yet HasParams stays
    // true, so HasParams is not the same as a non-zero count.
    b->Assign(*empty);
    EXPECT_FALSE(b->IsLoaded());
    EXPECT_TRUE(b->HasParams());
    EXPECT_EQ(b->ParamCount(), 0);
}

TEST(Params, RecordNeedsTerminalClass16) {
    TestOwner owner;
    auto set = CreateParams(&owner, 0x4);
    // The owner reports class 16 by default; class 8, or no owner at all, turns the record support
    // off.
    EXPECT_TRUE(set->SupportsRecord());
    owner.terminalClass = 8;
    EXPECT_FALSE(set->SupportsRecord());
    EXPECT_FALSE(CreateParams(nullptr, 0x4)->SupportsRecord());
}

}  // namespace
