// Edit Copy and Edit Paste of the project trees: the variable block, the
// group copy in every format, pasting within a project and into another one
// with its text lists, Undo of a paste, and blocks that cannot be read.
#include <gtest/gtest.h>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kocolortable.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovartreerules.h"
#include "tests/editors/variables/testvarview.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::Lines;
using kotest::TestVarView;

// Prints the tree in ForEach order, one space per ancestor, each node's text, "#id" for text lists
// and "|" after each. A project with group Pumps and variable Speed prints "other.prj| Pumps|
// Speed|".
std::string Shape(const KoVarTree& tree) {
    std::string out;
    tree.ForEach([&](KoVarNode* n) {
        for (KoVarNode* p = n->GetParent(); p; p = p->GetParent())
            out += ' ';
        out += n->GetText();
        if (n->GetKind() == kNodeTextList) out += "#" + std::to_string(n->GetListId());
        out += "|";
    });
    return out;
}

// The source project: group Motors with a BINA variable with colours and a
// TEXT variable on list 3 "Motor".
const char* const kSourceVariables =
    "[Default]\nVersion=1.0\nVarLastId=2\n\n"
    "[Group]\nVersion=1.0\nGroup0=Motors\n\n"
    "[Variable]\nVersion=1.0\nVariable1=Speed\nVariable2=State\n\n"
    "[Variable1]\nGroup=Group0\nDataword=100\nIO=32\nRecord=0\nColoring=1\nType=4\n"
    "Range1=10\nTxtColor0=0\nBkgndColor0=1\nTxtColor1=2\nBkgndColor1=3\n"
    "Format=999.99\nParam0=3\nParam1=2\nParam2=0\nParam3=65535\nParam4=0\nParam5=65535\n\n"
    "[Variable2]\nGroup=Group0\nDataword=101\nIO=64\nRecord=1\nColoring=0\nType=8\n"
    "Format=XXXXXXX\nParam0=3\nParam1=3\nParam2=10\nParam3=11\n";
// List 3 "Motor" holds texts 10 and 11. State's Param1 of 3 refers to it, and a paste must carry
// it across.
const char* const kSourceTexts =
    "[Default]\nVersion=1.0\nLastTxtLstId=3\nHighestTxtLstId=255\n\n"
    "[Group]\nVersion=1.0\nGroup0=Lists\n\n"
    "[Textlist]\nVersion=1.0\nTextlist3=Motor\n\n"
    "[Textlist3]\nGroup=Group0\nAuto=0\n10=Off\n11=Running\n";

// The other project: group Pumps with its own Speed (id 1) and a list 3 of
// other texts.
const char* const kOtherVariables =
    "[Default]\nVersion=1.0\nVarLastId=1\n\n"
    "[Group]\nVersion=1.0\nGroup0=Pumps\n\n"
    "[Variable]\nVersion=1.0\nVariable1=Speed\n\n"
    "[Variable1]\nGroup=Group0\nDataword=200\nIO=32\nRecord=0\nColoring=0\nType=0\n";
// Uses id 3 as well, but for another list with other texts. A paste from the source project
// therefore cannot reuse id 3 and must import Motor under a new id.
const char* const kOtherTexts =
    "[Default]\nVersion=1.0\nLastTxtLstId=3\nHighestTxtLstId=255\n\n"
    "[Group]\nVersion=1.0\nGroup0=Lists\n\n"
    "[Textlist]\nVersion=1.0\nTextlist3=Alarms\n\n"
    "[Textlist3]\nGroup=Group0\nAuto=0\n0=Low\n1=High\n";

// Writes the files into a fresh temporary folder and opens the variable file; a null texts
// argument leaves out the text file.
struct Project {
    Project(const std::string& name, const char* variables, const char* texts) {
        dir.Write(name + ".kvf", variables);
        if (texts) dir.Write(name + ".ktf", texts);
        EXPECT_TRUE(doc.OpenFile(dir / (name + ".kvf"), true));
    }
    // Shows the tree and selects its first node with that text. ASSERT_NE returns only from this
    // helper, so the test goes on after recording the failure.
    void Focus(KoTreeView tree, const std::string& text) {
        view.view = static_cast<int>(tree);
        view.selected = doc.Tree(tree).FindFirst([&](const KoVarNode* n) { return n->GetText() == text; });
        ASSERT_NE(view.selected, nullptr) << text;
    }
    // Gives "(none)" for a format that is not on the clipboard, so a missing format shows up as a
    // mismatch.
    std::string Clip(int format) const { return view.clipboardPort.GetText(format).value_or("(none)"); }

    // The folder comes first, and view is declared before doc because doc is built with a pointer
    // to it.
    KoTempDir dir;
    TestVarView view;
    KoVarDocument doc{&view};
};

TEST(VarClip, CopyingAGroupGivesItsBlocks) {
    Project source("plant", kSourceVariables, kSourceTexts);
    source.Focus(KoTreeView::Groups, "Motors");
    ASSERT_TRUE(source.doc.EditCopy());
    // Each variable block lists id, name, data word, type, IO, record and coloring. A Colors block
    // follows only for Speed, whose Coloring is 1. State, a TEXT variable, carries its whole list
    // in a Reference block, so that another project can rebuild it.
    const std::string expected =
        "{{Project: " + source.dir.path() + "/plant.prj\r\n"
        "{{Group: Motors\r\n"
        "{{Variable:\r\n1\r\nSpeed\r\n100\r\n4\r\n32\r\n0\r\n1\r\n"
        "{{Colors:\r\n0\r\n10\r\n0\r\n0\r\n0\r\n4294967295\r\n"
        "0\r\n2\r\n0\r\n0\r\n0\r\n1\r\n3\r\n1\r\n1\r\n1\r\nColors}}\r\n"
        "{{Params:\r\n3\r\n2\r\n0\r\n65535\r\n0\r\n65535\r\nParams}}\r\n"
        "Variable}}\r\n"
        "{{Variable:\r\n2\r\nState\r\n101\r\n8\r\n64\r\n1\r\n0\r\n"
        "{{Params:\r\n3\r\n3\r\n10\r\n11\r\nParams}}\r\n"
        "{{Reference:\r\n{{Textlist: Motor, 3\r\n10,Off\r\n11,Running\r\nTextlist}}\r\nReference}}\r\n"
        "Variable}}\r\n"
        "Group}}\r\n"
        "Project}}\r\n";
    // CSV and plain text carry one summary line per variable under a group header; only the
    // separator differs.
    EXPECT_EQ(source.Clip(kCfVariable), expected);
    EXPECT_EQ(source.Clip(kCfCsv), "Group: Motors\r\nSpeed,100,BINA,ACT,999.99\r\nState,101,TEXT,SET,XXXXXXX\r\n");
    EXPECT_EQ(source.Clip(kCfText),
              "Group: Motors\r\nSpeed\t100\tBINA\tACT\t999.99\r\nState\t101\tTEXT\tSET\tXXXXXXX\r\n");
    // A group of the Groups tree offers no text-list format.
    EXPECT_FALSE(source.view.clipboardPort.HasFormat(kCfTextList));
    // Copying changes nothing.
    EXPECT_TRUE(source.doc.GetUndoStack().Empty());
}

// A list group copies to the text-list format, with CSV and plain text besides, but not to the
// variable format.
TEST(VarClip, CopyFromOtherTrees) {
    Project source("plant", kSourceVariables, kSourceTexts);
    source.Focus(KoTreeView::Texts, "Lists");
    ASSERT_TRUE(source.doc.EditCopy());
    EXPECT_EQ(source.Clip(kCfTextList), "{{Project: " + source.dir.path() +
                                             "/plant.prj\r\n{{Group: Lists\r\n{{Textlist: Motor, 3\r\n10,Off\r\n"
                                             "11,Running\r\nTextlist}}\r\nGroup}}\r\nProject}}\r\n");
    EXPECT_EQ(source.Clip(kCfCsv), "Group: Lists\r\nTextlist: Motor\r\n10,Off\r\n11,Running\r\n");
    EXPECT_EQ(source.Clip(kCfText), "Group: Lists\r\nTextlist: Motor\r\n10\tOff\r\n11\tRunning\r\n");
    EXPECT_FALSE(source.view.clipboardPort.HasFormat(kCfVariable));

    // The Variables tree gives "CSV" and plain text only; the project root
    // names itself.
    source.Focus(KoTreeView::Variables, "plant.prj");
    // The project root of the Variables tree gives a "Project:" header with the file name only,
    // not the full path.
    ASSERT_TRUE(source.doc.EditCopy());
    EXPECT_EQ(source.Clip(kCfCsv),
              "Project: plant.prj\r\nSpeed,100,BINA,ACT,999.99\r\nState,101,TEXT,SET,XXXXXXX\r\n");
    EXPECT_FALSE(source.view.clipboardPort.HasFormat(kCfVariable));
    EXPECT_FALSE(source.view.clipboardPort.HasFormat(kCfTextList));
}

// A name holding a comma is quoted in CSV. In plain text it is quoted with a tab in the comma's
// place. An empty format leaves a trailing separator, and an unknown format adds no line.
TEST(VarClip, CsvQuotesItsItems) {
    KoVariable v;
    v.SetType(0x0);
    v.SetName("Odd,name");
    v.SetDataWord(7, false);
    KoStringList lines;
    v.CopyLines(&lines, kCfCsv);
    v.CopyLines(&lines, kCfText);
    v.CopyLines(&lines, 0x1234);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"\"Odd,name\",7,BCD1,ACT,", "\"Odd\tname\"\t7\tBCD1\tACT\t"}));
}

TEST(VarClip, PastingIntoAnotherProjectImportsItsTextList) {
    Project source("plant", kSourceVariables, kSourceTexts);
    source.Focus(KoTreeView::Groups, "Motors");
    ASSERT_TRUE(source.doc.EditCopy());

    Project other("other", kOtherVariables, kOtherTexts);
    // Each Project has its own view, so the copied block is moved over by hand.
    other.view.clipboardPort.Put(kCfVariable, source.Clip(kCfVariable));
    other.Focus(KoTreeView::Groups, "Pumps");
    ASSERT_TRUE(other.doc.EditPaste());
    EXPECT_TRUE(other.doc.foreignProject);
    // Motors comes in as a new group beside Pumps, not inside it. Speed becomes Speed_1 because
    // the project already has a Speed.
    EXPECT_EQ(Shape(other.doc.Groups()), "other.prj| Pumps|  Speed| Motors|  Speed_1|  State|");

    // The list comes under a new id, its node under "Default".
    EXPECT_EQ(Shape(other.doc.Texts()), "other.prj| Default|  Motor#4| Lists|  Alarms#3|");
    const KoTextList* imported = other.doc.GetTextTable().FindList(4);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->GetName(), "Motor");
    EXPECT_EQ(imported->GetText(10), "Off");
    // The imported list does not touch the project's own list 3.
    EXPECT_EQ(other.doc.GetTextTable().GetText(3, 0), "Low");  // the own list 3 stays

    // The variables: free ids, unique names, the TEXT variable on list 4.
    KoVariable* speed = FindVariableNode(&other.doc.Groups(), "Speed_1")->GetVariable();
    KoVariable* state = FindVariableNode(&other.doc.Groups(), "State")->GetVariable();
    // The other project's last id is 1, so the pasted variables get 2 and 3 and drop their source
    // ids.
    EXPECT_EQ(speed->GetId(), 2);
    EXPECT_EQ(state->GetId(), 3);
    EXPECT_EQ(speed->GetDataWord(), 100);
    EXPECT_TRUE(speed->GetColoring());
    EXPECT_EQ(speed->GetColorTable()->GetRange(1), 10);
    EXPECT_EQ(speed->GetColorTable()->GetBkgndColor(1), 3);
    EXPECT_EQ(speed->GetFormat(), "999.99");
    EXPECT_EQ(state->GetDirection(), kDirSet);
    EXPECT_TRUE(state->GetRecord());
    KoStringList refs;
    // The references give the list's new id, its name and the ids of its texts.
    ASSERT_TRUE(state->GetTextRefs(&refs));
    EXPECT_EQ(Lines(refs), (std::vector<std::string>{"4", "Motor", "10", "11"}));
    EXPECT_EQ(state->GetFormat(), "XXXXXXX");
    // Its texts are those of the imported list, so the data-block test finds
    // nothing wrong with it.
    EXPECT_EQ(state->GetParams()->Param(2).GetValue(), "10: Off");
    KoStringList errors;
    EXPECT_FALSE(state->Check(&errors)) << errors.Text();
    EXPECT_EQ(other.view.selected, FindVariableNode(&other.doc.Groups(), "Speed_1") ? other.view.selected : nullptr);

    // Saved, the pasted list and variables are in the files.
    ASSERT_TRUE(other.doc.SaveFile(other.doc.GetVarFileName(), true));
    KoMemIniFile ktf(other.dir / "other.ktf");
    EXPECT_EQ(ktf.ReadString("Textlist", "Textlist4", ""), "Motor");
    EXPECT_EQ(ktf.ReadString("Textlist4", "11", ""), "Running");
    KoMemIniFile kvf(other.dir / "other.kvf");
    // Variable3 is State, id 3; its Param1 now holds the new list id 4.
    EXPECT_EQ(kvf.ReadString("Variable3", "Param1", ""), "4");

    // Pasted a second time, the list is found equal and no other is made.
    other.Focus(KoTreeView::Groups, "Motors");
    // This time Motors is focused. The list is matched with the one already imported, so State_1
    // refers to 4 and no list #5 appears.
    ASSERT_TRUE(other.doc.EditPaste());
    EXPECT_EQ(Shape(other.doc.Texts()), "other.prj| Default|  Motor#4| Lists|  Alarms#3|");
    KoVariable* again = FindVariableNode(&other.doc.Groups(), "State_1")->GetVariable();
    ASSERT_TRUE(again->GetTextRefs(&refs));
    EXPECT_EQ(refs[0], "4");
}

TEST(VarClip, PastingIntoTheSameProjectKeepsTheList) {
    Project source("plant", kSourceVariables, kSourceTexts);
    source.Focus(KoTreeView::Groups, "State");
    ASSERT_TRUE(source.doc.EditCopy());
    // Copying State alone and pasting it at once, with State still selected.
    ASSERT_TRUE(source.doc.EditPaste());
    EXPECT_FALSE(source.doc.foreignProject);
    EXPECT_EQ(Shape(source.doc.Groups()), "plant.prj| Motors|  Speed|  State|  State_1|");
    KoVariable* pasted = FindVariableNode(&source.doc.Groups(), "State_1")->GetVariable();
    // The source's last id is 2, so the copy gets 3; the list id stays 3 because the list belongs
    // to this project.
    EXPECT_EQ(pasted->GetId(), 3);
    KoStringList refs;
    ASSERT_TRUE(pasted->GetTextRefs(&refs));
    EXPECT_EQ(refs[0], "3");
    EXPECT_EQ(pasted->GetParams()->Param(3).GetValue(), "11: Running");
    KoStringList errors;
    EXPECT_FALSE(pasted->Check(&errors)) << errors.Text();
    EXPECT_EQ(Shape(source.doc.Texts()), "plant.prj| Lists|  Motor#3|");

    // Undo takes the paste back whole.
    ASSERT_EQ(source.doc.GetUndoStack().Count(), 1);
    source.doc.EditUndo();
    EXPECT_EQ(Shape(source.doc.Groups()), "plant.prj| Motors|  Speed|  State|");
    EXPECT_EQ(source.doc.GetVariableTable().Count(), 2);
}

// Speed is focused this time, not a group. Undo takes away the variables and list 4, but the
// Default group node made for the import stays, empty.
TEST(VarClip, UndoOfAForeignPasteRemovesTheImportedList) {
    Project source("plant", kSourceVariables, kSourceTexts);
    source.Focus(KoTreeView::Groups, "Motors");
    ASSERT_TRUE(source.doc.EditCopy());
    Project other("other", kOtherVariables, kOtherTexts);
    other.view.clipboardPort.Put(kCfVariable, source.Clip(kCfVariable));
    other.Focus(KoTreeView::Groups, "Speed");
    ASSERT_TRUE(other.doc.EditPaste());
    other.doc.EditUndo();
    EXPECT_EQ(Shape(other.doc.Groups()), "other.prj| Pumps|  Speed|");
    EXPECT_EQ(Shape(other.doc.Texts()), "other.prj| Default| Lists|  Alarms#3|");
    EXPECT_EQ(other.doc.GetTextTable().FindList(4), nullptr);
    EXPECT_EQ(other.doc.GetVariableTable().Count(), 1);
    EXPECT_TRUE(other.doc.GetUndoStack().Empty());
}

TEST(VarClip, PasteChoosesItsFormatByTree) {
    Project p("other", kOtherVariables, kOtherTexts);
    // The Screens tree takes nothing.
    p.view.clipboardPort.Put(kCfVariable, "{{Group: G\r\n");
    p.view.view = static_cast<int>(KoTreeView::Screens);
    p.view.selected = p.doc.Screens().FirstNode();
    EXPECT_FALSE(p.doc.EditPaste());
    // The Groups tree takes only the variable format.
    p.view.clipboardPort.Clear();
    // CSV alone is refused in the Groups tree, and nothing is pushed for Undo.
    p.view.clipboardPort.Put(kCfCsv, "Speed,100,BINA,ACT,\r\n");
    p.Focus(KoTreeView::Groups, "Pumps");
    EXPECT_FALSE(p.doc.EditPaste());
    EXPECT_TRUE(p.doc.GetUndoStack().Empty());

    // The Texts tree: "CSV" lines make one list with all of them.
    p.Focus(KoTreeView::Texts, "Alarms");
    ASSERT_TRUE(p.doc.EditPaste());
    EXPECT_EQ(Shape(p.doc.Texts()), "other.prj| Lists|  Alarms#3|  Text List_1#4|");
    EXPECT_EQ(p.doc.GetTextTable().GetText(4, 0), "Speed,100,BINA,ACT,");
    // Plain text when there is nothing better.
    p.view.clipboardPort.Clear();
    // "7\tSeven" sets text 7. "Eight", with no id, gets 0. The new node becomes the selection.
    p.view.clipboardPort.Put(kCfText, "7\tSeven\r\nEight\r\n");
    ASSERT_TRUE(p.doc.EditPaste());
    KoVarNode* made = p.view.selected;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetText(), "Text List_2");
    EXPECT_EQ(p.doc.GetTextTable().GetText(made->GetListId(), 7), "Seven");
    EXPECT_EQ(p.doc.GetTextTable().GetText(made->GetListId(), 0), "Eight");
    // The text format: each block a list, groups as they come.
    p.view.clipboardPort.Put(kCfTextList,
                             "{{Project: elsewhere.prj\r\n{{Group: More\r\n{{Textlist: Alarms, 3\r\n0,x\r\nTextlist}}\r\n"
                             "{{Textlist: Blank\r\nTextlist}}\r\nGroup}}\r\nProject}}\r\n");
    p.Focus(KoTreeView::Texts, "Lists");
    ASSERT_TRUE(p.doc.EditPaste());
    EXPECT_EQ(Shape(p.doc.Texts()),
              "other.prj| Lists|  Alarms#3|  Text List_1#4|  Text List_2#5| More|  Alarms_1#6|  Blank#7|");
    EXPECT_EQ(p.doc.GetTextTable().GetText(6, 0), "x");
}

TEST(VarClip, BlocksThatCannotBeReadUseNoLines) {
    Project p("other", kOtherVariables, kOtherTexts);
    p.Focus(KoTreeView::Groups, "Speed");
    // A cut-off block (its data word line is the next block's head), a type
    // the terminal does not offer, a type that is no number, then a good
    // block whose end line is missing.
    p.view.clipboardPort.Put(kCfVariable,
                             "{{Variable:\r\n5\r\nShort\r\n"
                             "{{Variable:\r\n6\r\nWeight\r\n80\r\n4127\r\n32\r\n0\r\n0\r\n{{Params:\r\nParams}}\r\n"
                             "{{Variable:\r\n7\r\nOdd\r\n80\r\nbig\r\n32\r\n0\r\n0\r\nVariable}}\r\n"
                             "{{Variable:\r\n99999\r\nGood\r\n-7\r\n0\r\n400\r\n2\r\n0\r\n{{Params:\r\n2\r\n");
    ASSERT_TRUE(p.doc.EditPaste());
    // Of the four blocks only Good is made; the unreadable ones create nothing.
    EXPECT_EQ(Shape(p.doc.Groups()), "other.prj| Pumps|  Speed|  Good|");
    KoVariable* good = FindVariableNode(&p.doc.Groups(), "Good")->GetVariable();
    EXPECT_EQ(good->GetId(), 2);          // 99999 is no id
    EXPECT_EQ(good->GetDataWord(), -1);   // below -1: placed automatically
    // 400 is 0x190, so 0x90 is kept.
    EXPECT_EQ(good->GetDirection(), 0x90);  // the low byte, which the check reports
    // A record value of 2 still reads as set.
    EXPECT_TRUE(good->GetRecord());
    EXPECT_EQ(good->GetParams()->Param(0).GetValue(), "2");
    EXPECT_FALSE(good->GetParams()->IsLoaded());  // its block never ended
    // One undo group holds what was made.
    ASSERT_EQ(p.doc.GetUndoStack().Count(), 1);
    p.doc.EditUndo();
    EXPECT_EQ(Shape(p.doc.Groups()), "other.prj| Pumps|  Speed|");

    // Nothing readable: the group is pushed all the same, empty.
    p.view.clipboardPort.Put(kCfVariable, "{{Variable:\r\n");
    ASSERT_TRUE(p.doc.EditPaste());
    EXPECT_EQ(p.doc.GetUndoStack().Count(), 1);
    // The group pushed for the unreadable block holds no nested actions.
    EXPECT_FALSE(p.doc.GetUndoStack().Items().back()->HasNested());
}

// The block is added after the lines already there. The direction is written as 128, followed by
// record and coloring, and no format line is written.
TEST(VarClip, AVariableBlockAlone) {
    KoVariable v;
    v.SetId(9);
    v.SetName("Level");
    v.SetType(0x1);
    v.SetDataWord(120, false);
    v.SetDirection(kDirNarv);
    v.GetParams()->CreateDefaults();
    v.GetParams()->SetParam(0, "6", -1);
    KoStringList lines{"before"};
    v.CopyLines(&lines, kOwnClipFormat);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"before", "{{Variable:", "9", "Level", "120", "1", "128", "0",
                                                      "0", "{{Params:", "6", "0", "99999999", "Params}}",
                                                      "Variable}}", }));
    KoVariable copy;
    // Reading from index 1, the result is the 14 lines used, from the head to "Variable}}".
    EXPECT_EQ(copy.PasteLines(&lines, 1, nullptr, kCfVariable), 14);
    EXPECT_EQ(copy.GetId(), 9);
    EXPECT_EQ(copy.GetName(), "Level");
    EXPECT_EQ(copy.GetDirection(), kDirNarv);
    // The block has no format line, so the format comes from the pasted params.
    EXPECT_EQ(copy.GetFormat(), "999999");
    // Index 0 is "before" and index 8 is a plain value, neither a block head. CSV is not pasted,
    // and a null list gives 0 as well.
    EXPECT_EQ(copy.PasteLines(&lines, 0, nullptr, kCfVariable), 0);
    EXPECT_EQ(copy.PasteLines(&lines, 1, nullptr, kCfCsv), 0);
    EXPECT_EQ(copy.PasteLines(&lines, 8, nullptr, kCfVariable), 0);
    EXPECT_EQ(copy.PasteLines(nullptr, 1, nullptr, kCfVariable), 0);
}

}  // namespace
