// The variable page without widgets: the row layouts and their codes, the
// rows and the header line, the value box's key filter, the reading of a
// data word and the edits with their checks and undo items.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "editors/variables/model/kovarpageedit.h"
#include "editors/variables/model/kovarpagerows.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace KoVarEdt;
using kotest::VarProject;

// A one-character string of the row delimiter, used to build the expected row texts.
const std::string kD(1, kRowDelimiter);

// Builds a row in the form the page uses: label, value and hint, split by the delimiter.
std::string Join(const std::string& a, const std::string& b, const std::string& c) {
    return a + kD + b + kD + c;
}

// For every layout, RowCode and CodeRow are inverses over rows 0 to 9. The untyped layout skips
// codes 1, 2, 3 and 5, class 8 skips 3 and 5, and class 16 matches the full layout for these rows.
TEST(VarPageRows, LayoutsMapRowsToCodesAndBack) {
    const struct {
        int layout;
        std::vector<int> codes;  // rows 0..9
    } cases[] = {
        {kLayoutAll, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {kLayoutUntyped, {0, 4, 6, 7, 8, 9, 10, 11, 12, 13}},
        {kLayoutClass8, {0, 1, 2, 4, 6, 7, 8, 9, 10, 11}},
        {kLayoutClass16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        for (int row = 0; row < static_cast<int>(c.codes.size()); ++row) {
            const int code = c.codes[static_cast<size_t>(row)];
            EXPECT_EQ(RowCode(c.layout, row), code) << c.layout << " row " << row;
            EXPECT_EQ(CodeRow(c.layout, code), row) << c.layout << " code " << code;
        }
    }
    // A negative row, or a layout number outside the known ones such as 4, gives -1.
    EXPECT_EQ(RowCode(kLayoutAll, -1), -1);
    EXPECT_EQ(RowCode(4, 0), -1);
    // A property the layout does not show maps to no row of it.
    EXPECT_LT(CodeRow(kLayoutUntyped, kCodeDataWord), 0);
}

// Untyped variables get their own layout, and typed ones the full layout; with the second argument
// true, the project's class picks the class-8 or class-16 layout.
TEST(VarPageRows, TheLayoutFollowsTypeMainWindowAndClass) {
    KoVariable untyped;
    KoVariable typed;
    typed.SetType(kotest::kBina);
    EXPECT_EQ(ChooseRowLayout(&untyped, false, 16), kLayoutUntyped);
    EXPECT_EQ(ChooseRowLayout(&typed, false, 16), kLayoutAll);
    EXPECT_EQ(ChooseRowLayout(&typed, true, 16), kLayoutClass16);
    EXPECT_EQ(ChooseRowLayout(&typed, true, 8), kLayoutClass8);
}

TEST(VarPageRows, AnUntypedVariableShowsNameAndType) {
    VarProject p;
    KoVariable* v = p.Add(p.Group("G"), "Spare", -1, -1, 1);
    const std::vector<std::string> rows = PageRows(*v, ChooseRowLayout(v, true, 16));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], Join("Name", "Spare", "Variable Identifier"));
    EXPECT_EQ(rows[1], Join("Type", "???", "Variable Type"));
    EXPECT_EQ(HeaderTypeText(*v), "???");
    EXPECT_EQ(HeaderDescription(*v), "Select a variable type for this variable!");
}

TEST(VarPageRows, ABinaOnClass16HasTwelveRows) {
    VarProject p(16);
    KoVariable* v = p.Add(p.Group("G"), "Flow", kotest::kBina, 200, 1);
    const std::vector<std::string> rows = PageRows(*v, ChooseRowLayout(v, true, 16));
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0], Join("Name", "Flow", "Variable Identifier"));
    EXPECT_EQ(rows[1], Join("Data Word", "200", "Start Address in Data Block"));
    EXPECT_EQ(rows[2], Join("Property", "ACT", "Variable Data Direction"));
    EXPECT_EQ(rows[3], Join("Plotter", "No", "Log Variable Value"));
    EXPECT_EQ(rows[4], Join("Type", "BINA", "Variable Type"));
    EXPECT_EQ(rows[5], Join("Color Change", "No", "Define Text and Background Colors"));
    EXPECT_EQ(rows[6], Join("Integer places", "5", "Number of integer places (1...10)"));
    // The header joins the type, the count of data words and the largest value; the 99999 matches
    // the five integer places shown in the Integer places row.
    EXPECT_EQ(HeaderTypeText(*v), "BINA / 1 DW / 99999");
    // RowParts splits a row at the delimiter back into its three parts.
    EXPECT_EQ(RowParts(rows[6]),
              (std::vector<std::string>{"Integer places", "5", "Number of integer places (1...10)"}));
}

// Class 8 drops the plotter and colour rows, so Type moves up to row 3 and Integer places to row
// 4, which leaves ten rows instead of twelve.
TEST(VarPageRows, ABinaOnClass8HasNoPlotterOrColourRows) {
    VarProject p(8);
    KoVariable* v = p.Add(p.Group("G"), "Flow", kotest::kBina, 200, 1);
    const std::vector<std::string> rows = PageRows(*v, ChooseRowLayout(v, true, 8));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(RowParts(rows[3])[0], "Type");
    EXPECT_EQ(rows[4], Join("Integer places", "5", "Number of integer places (1...10)"));
    for (const std::string& row : rows) {
        EXPECT_NE(RowParts(row)[0], "Plotter");
        EXPECT_NE(RowParts(row)[0], "Color Change");
    }
}

TEST(VarPageRows, PropertiesATypeLacksShowDashes) {
    VarProject p(8);
    KoVariable* v = p.Add(p.Group("G"), "Flow", kotest::kBcd1, 200, 1);
    // Class 8 allows no plotter logging; BCD1 no colour change.
    EXPECT_EQ(RowParts(RowText(*v, kCodePlotter))[1], "---");
    EXPECT_EQ(RowParts(RowText(*v, kCodeColoring))[1], "---");
    // A parameter code beyond the type's parameters yields an empty row.
    EXPECT_EQ(RowText(*v, kCodeFirstParam + 99), "");
}

// The name box takes typed text as an identifier, and the data word box as a number; the type box
// is a drop-down of more than five types; the colour box lists Yes first with object 1. For BCD1,
// which has no colour change, the box does not open.
TEST(VarPageRows, TheValueBoxByProperty) {
    VarProject p(16);
    KoVariable* v = p.Add(p.Group("G"), "Flow", kotest::kBina, 200, 1);
    KoValueBox name = ValueBoxFor(*v, kCodeName, 16);
    EXPECT_TRUE(name.opens && name.typed && !name.dropDown);
    EXPECT_EQ(name.kind, kValueIdentifier);
    KoValueBox word = ValueBoxFor(*v, kCodeDataWord, 16);
    EXPECT_TRUE(word.opens);
    EXPECT_EQ(word.kind, kValueNumber);
    KoValueBox type = ValueBoxFor(*v, kCodeType, 16);
    EXPECT_TRUE(type.opens && type.dropDown && !type.typed);
    EXPECT_GT(type.items.Count(), 5);
    KoValueBox coloring = ValueBoxFor(*v, kCodeColoring, 16);
    ASSERT_EQ(coloring.items.Count(), 2);
    EXPECT_EQ(coloring.items[0], "Yes");
    EXPECT_EQ(coloring.items.Object(0), 1);

    KoVariable* bcd = p.Add(p.Group("H"), "Count", kotest::kBcd1, 210, 2);
    EXPECT_FALSE(ValueBoxFor(*bcd, kCodeColoring, 16).opens);
}

// For numbers, a sign passes only in an empty box, digits pass, letters are refused, and backspace
// and return pass. Identifiers take an underscore first but no leading digit, and never '-'; the
// list box takes no typing. The other kinds are checked here only with the keys shown.
TEST(VarPageRows, TheKeyFilter) {
    const struct {
        int kind;
        bool empty;
        char32_t key;
        bool passes;
    } cases[] = {
        {kValueNumber, true, '-', true},
        {kValueNumber, false, '-', false},
        {kValueNumber, true, '+', true},
        {kValueNumber, false, '7', true},
        {kValueNumber, true, 'a', false},
        {kValueNumber, false, '\b', true},
        {kValueNumber, false, '\r', true},
        {kValueIdentifier, true, '_', true},
        {kValueIdentifier, true, '1', false},
        {kValueIdentifier, false, '1', true},
        {kValueIdentifier, false, '-', false},
        {kValueList, false, ' ', false},
        {5, true, 'x', true},
        {6, true, '9', false},
        {3, true, '-', true},
        {0, false, '#', true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueKeyPasses(c.kind, c.empty, c.key), c.passes)
            << c.kind << " " << c.empty << " " << static_cast<int>(c.key);
}

// Only an optional sign followed by decimal digits is read, with no grouping, spaces or second
// sign. Anything else, and anything past INT_MAX such as 2147483648, gives -1, the same value that
// asks for automatic placement.
TEST(VarPageRows, DataWordsAreReadWithoutTheLocale) {
    const struct {
        const char* text;
        int32_t word;
    } cases[] = {
        {"100", 100},       {"+7", 7},   {"-1", -1},  {"-5", -5},
        {"", -1},           {"abc", -1}, {"12a", -1}, {"2147483647", INT_MAX},
        {"2147483648", -1}, {"1 2", -1}, {"+-3", -1}, {"+", -1},
        {"1,000", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDataWord(c.text), c.word) << c.text;
}

// A class-16 project: Level (BINB, 2 words) at 100 and Flow (BINA) at 200.
struct EditProject : VarProject {
    // Replaces the overlap question with a lambda that records the upper text, the first
    // overlapping name and the lower text, joined by '|', and returns answer, which is No unless a
    // test sets it.
    EditProject() {
        group = Group("Tank");
        level = Add(group, "Level", kotest::kBinb, 100, 1);
        flow = Add(group, "Flow", kotest::kBina, 200, 2);
        edit.SetOverlapQuestion(
            [this](const std::string& upper, const Kovra::KoStringList& names, const std::string& lower) {
                asked.push_back(upper + "|" + (names.Count() ? names[0] : std::string()) + "|" + lower);
                return answer;
            });
    }
    // Count of undo items; each accepted edit is expected to add one.
    size_t Undos() { return doc.GetUndoStack().Count(); }
    KoVarNode* group = nullptr;
    KoVariable* level = nullptr;
    KoVariable* flow = nullptr;
    KoVarPageEdit edit{&doc};
    std::vector<std::string> asked;
    int answer = Kovra::kIdNo;
};

// The hint added to each data-word refusal and to the overlap question.
const char* const kAutoHint =
    "You must enter -1 for the data word if you want to\nsearch for a free area in the data block "
    "automatically!";

// Level is two words long, so 511 would end at 512, past the block's last word on class 16; 77
// lies in front of the first data word, 78. In each case, the word stays 100 and no undo item is
// made.
TEST(VarPageEdit, DataWordsOutsideTheBlockAreRefused) {
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"511",
         std::string("Value too high for data word!\nThis variable does not fit into the data block!\n\n") +
             kAutoHint},
        {"77", std::string("Value too low for data word!\n\n") + kAutoHint},
        // The range's end would wrap past the largest number.
        {"2147483647",
         std::string("Value too high for data word!\nThis variable does not fit into the data block!\n\n") +
             kAutoHint},
    };
    for (const auto& c : cases) {
        EditProject p;
        EXPECT_FALSE(p.edit.Apply(*p.level, kCodeDataWord, c.text, -1, false)) << c.text;
        ASSERT_EQ(p.view.boxes.size(), 1u) << c.text;
        EXPECT_EQ(p.view.boxes[0], c.message);
        EXPECT_EQ(p.level->GetDataWord(), 100);
        EXPECT_EQ(p.Undos(), 0u);
    }
}

// The auto answer ignores the typed 101 and places Flow at the first free word, 78. The single
// undo item records the name and the kind of change, and undoing it brings back 200.
TEST(VarPageEdit, AnOverlapAsksAndAutoPlacesTheVariable) {
    EditProject p;
    p.answer = kAnswerAuto;
    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeDataWord, "101", -1, false));
    ASSERT_EQ(p.asked.size(), 1u);
    EXPECT_EQ(p.asked[0], std::string("This data word is already used by the following variables:|Level|") +
                              "Do you still want to use the data word?\n\n" + kAutoHint);
    EXPECT_EQ(p.flow->GetDataWord(), 78);
    ASSERT_EQ(p.Undos(), 1u);
    EXPECT_EQ(p.doc.GetUndoStack().Top()->subKind, kChangeDataWord);
    EXPECT_EQ(p.doc.GetUndoStack().Top()->text, "Flow");
    EXPECT_TRUE(p.flow->IsChanged());
    p.doc.EditUndo();
    EXPECT_EQ(p.flow->GetDataWord(), 200);
}

// No refuses the overlapping word; Yes takes 101, which shares a word with Level at 100..101, so a
// query on 101 that leaves Level out finds Flow there.
TEST(VarPageEdit, OverlapAnswersNoAndYes) {
    EditProject p;
    EXPECT_FALSE(p.edit.Apply(*p.flow, kCodeDataWord, "101", -1, false));
    EXPECT_EQ(p.flow->GetDataWord(), 200);
    EXPECT_EQ(p.Undos(), 0u);
    p.answer = Kovra::kIdYes;
    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeDataWord, "101", -1, false));
    EXPECT_EQ(p.flow->GetDataWord(), 101);
    EXPECT_EQ(p.Undos(), 1u);
    // The table files the variable under its new word.
    EXPECT_EQ(p.table().GetOverlapping(KoDbItem(101, 1, -1), nullptr, p.level), 1);
}

// "-1" places the variable without asking, and so does "x1", because text that is not a number
// reads as -1.
TEST(VarPageEdit, MinusOnePlacesLikeAuto) {
    EditProject p;
    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeDataWord, "-1", -1, false));
    EXPECT_EQ(p.flow->GetDataWord(), 78);
    EXPECT_EQ(p.Undos(), 1u);
    EXPECT_TRUE(p.asked.empty());
    // Text that is no number places it too.
    EditProject q;
    EXPECT_TRUE(q.edit.Apply(*q.flow, kCodeDataWord, "x1", -1, false));
    EXPECT_EQ(q.flow->GetDataWord(), 78);
}

// Shrinking the block to 78..79 and moving Level there leaves no free place. Apply still returns
// true and records an undo item, but shows the full-block box and leaves Flow at 200.
TEST(VarPageEdit, AFullDataBlockKeepsTheWordAndStillRecords) {
    EditProject p;
    p.table().SetLastDataWord(79);
    p.level->SetDataWord(78, true);
    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeDataWord, "-1", -1, false));
    ASSERT_EQ(p.view.boxes.size(), 1u);
    EXPECT_EQ(p.view.boxes[0], "There are no more free positions for this variable in the data block!");
    EXPECT_EQ(p.flow->GetDataWord(), 200);
    EXPECT_EQ(p.Undos(), 1u);
}

// Entering the word the variable already has is no change: Apply returns false, with no box and no
// undo item.
TEST(VarPageEdit, TheCurrentWordRecordsNothing) {
    EditProject p;
    EXPECT_FALSE(p.edit.Apply(*p.flow, kCodeDataWord, "200", -1, false));
    EXPECT_EQ(p.Undos(), 0u);
    EXPECT_TRUE(p.view.boxes.empty());
}

// A name already in use brings a box proposing another name: No refuses it, and Yes takes the
// proposal, renaming the tree node too. A free name such as Rate is taken without a box, so the
// count stays at two.
TEST(VarPageEdit, ANameInUseProposesAnother) {
    EditProject p;
    p.view.answers = {Kovra::kIdNo};
    EXPECT_FALSE(p.edit.Apply(*p.flow, kCodeName, "Level", -1, false));
    ASSERT_EQ(p.view.boxes.size(), 1u);
    EXPECT_EQ(
        p.view.boxes[0].rfind("The identifier 'Level' already exists or\ncontains special characters and "
                              "has been changed to '",
                              0),
        0u);
    EXPECT_EQ(p.flow->GetName(), "Flow");
    EXPECT_EQ(p.Undos(), 0u);

    p.view.answers = {Kovra::kIdYes};
    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeName, "Level", -1, false));
    EXPECT_NE(p.flow->GetName(), "Level");
    EXPECT_NE(p.flow->GetName(), "Flow");
    EXPECT_EQ(p.group->Child(1)->Text(), p.flow->GetName());
    EXPECT_EQ(p.Undos(), 1u);

    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeName, "Rate", -1, false));
    EXPECT_EQ(p.flow->GetName(), "Rate");
    EXPECT_EQ(p.view.boxes.size(), 2u);
}

// List properties take the picked object, not the text. Picking the value already set returns
// false, and with nothing picked the type stays as it is, so only three edits are recorded.
TEST(VarPageEdit, ListPropertiesTakeThePickedObject) {
    EditProject p;
    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeColoring, "Yes", 1, true));
    EXPECT_TRUE(p.flow->GetColoring());
    EXPECT_FALSE(p.edit.Apply(*p.flow, kCodeColoring, "Yes", 1, true));
    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeDirection, "SET", kDirSet, true));
    EXPECT_EQ(p.flow->GetDirection(), kDirSet);
    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeType, "BCD1", kotest::kBcd1, true));
    EXPECT_EQ(p.flow->GetType(), kotest::kBcd1);
    // Nothing picked: nothing changes.
    EXPECT_FALSE(p.edit.Apply(*p.flow, kCodeType, "BINA", 0, false));
    ASSERT_EQ(p.Undos(), 3u);
    EXPECT_EQ(p.doc.GetUndoStack().Top()->subKind, kChangeType);
}

TEST(VarPageEdit, ARefusedParameterShowsItsError) {
    EditProject p;
    PageRows(*p.flow, kLayoutClass16);  // the page shows the rows first
    // 99 is refused with an error box and no undo item, while 7 is accepted and shown in the row.
    EXPECT_FALSE(p.edit.Apply(*p.flow, kCodeFirstParam, "99", -1, false));
    ASSERT_EQ(p.view.boxes.size(), 1u);
    EXPECT_FALSE(p.view.boxes[0].empty());
    EXPECT_EQ(p.Undos(), 0u);
    EXPECT_TRUE(p.edit.Apply(*p.flow, kCodeFirstParam, "7", -1, false));
    EXPECT_EQ(RowParts(RowText(*p.flow, kCodeFirstParam))[1], "7");
    EXPECT_EQ(p.doc.GetUndoStack().Top()->subKind, kChangeParam);
}

// A page edit without a document checks no range, overlap or name, shows no box, and records no
// undo item.
TEST(VarPageEdit, WithoutDocumentTheWordIsTakenUnchecked) {
    EditProject p;
    KoVarPageEdit bare;
    EXPECT_TRUE(bare.Apply(*p.flow, kCodeDataWord, "5000", -1, false));
    EXPECT_EQ(p.flow->GetDataWord(), 5000);
    EXPECT_TRUE(bare.Apply(*p.flow, kCodeName, "Level", -1, false));
    EXPECT_EQ(p.flow->GetName(), "Level");
    EXPECT_EQ(p.Undos(), 0u);
    EXPECT_TRUE(p.view.boxes.empty());
}

}  // namespace
