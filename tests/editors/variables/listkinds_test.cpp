// The kinds that refer to text lists: TEXT and TEXT16 with their list and
// texts, BITMAP and BITMAP16 with their automatic references and the font
// editor's commands.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kokindfactories.h"
#include "editors/variables/model/koreflist.h"
#include "editors/variables/model/kovariable.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::Lines;
using kotest::VarProject;

// Same codes as the TEXT, TEXT16, BITMAP and BITMAP16 rows of the kinds table.
constexpr KOVARTYPE kText = 0x8;
constexpr KOVARTYPE kText16 = 0x9;
constexpr KOVARTYPE kBitmap = 0x10008;
constexpr KOVARTYPE kBitmap16 = 0x10009;

// A project with a Texts root and the text lists of a .ktf.
struct ListProject : VarProject {
    // The project node is the root under which a newly made text list gets its Default node.
    ListProject() { doc.Texts().Add(nullptr, "plant.prj", kNodeProject); }
    void WriteTexts(const std::string& text) { dir.Write("plant.ktf", text); }
    void WriteVariables(const std::string& text) { dir.Write("plant.kvf", text); }
};

// List 3 is named Motor; list 4 has texts but no name in [Textlist]. The longest text of list 4,
// bbbbbbb, has seven characters, as does Running in list 3.
const char* const kMotorList =
    "[Textlist]\nTextlist3=Motor\n\n[Textlist3]\nAuto=0\n10=Off\n11=Running\n\n"
    "[Textlist4]\nAuto=0\n0=a\n1=bbbbbbb\n\n";

// A new TEXT variable has no list and no texts chosen, so Check returns true with one error for
// each of them; the picture stays empty and the bit is 0.
TEST(TextKinds, ANewTextVariableDoesNotValidate) {
    ListProject p;
    KoVariable* v = p.Add(p.Group("G"), "Label", kText, 100);
    // The variable page lists the parameters.
    EXPECT_EQ(v->GetParams()->GetParamLine(1, "|"), "Text list||Text list with predefined texts");
    KoStringList errors;
    EXPECT_TRUE(v->Check(&errors));
    EXPECT_EQ(Lines(errors), (std::vector<std::string>{"The selection for parameter 'Text list' is invalid!",
                                                       "The selection for parameter 'Text bit=0' is invalid!",
                                                       "The selection for parameter 'Text bit=1' is invalid!"}));
    EXPECT_EQ(v->GetFormat(), "");
    EXPECT_EQ(v->GetBitNumber(), 0);
}

TEST(TextKinds, ATypedNameMakesANewList) {
    ListProject p;
    p.WriteTexts(kMotorList);
    KoVariable* v = p.Add(p.Group("G"), "Label", kText, 100);
    KoParams* set = v->GetParams();
    KoStringList choices;
    ASSERT_TRUE(set->CreateDefaults());
    // kEditListOrNew lets the user type a name that matches no list, which makes a new list.
    EXPECT_EQ(set->GetParamChoices(1, &choices), kEditListOrNew);
    EXPECT_EQ(Lines(choices), (std::vector<std::string>{"Motor"}));

    // With object -1 the name Valves matches no list, so a list is made with a fresh id and the
    // parameter's object is set to that id.
    ASSERT_TRUE(set->SetParam(1, "Valves", -1));
    const int32_t id = set->Param(1).GetObject();
    EXPECT_GE(id, 1);
    EXPECT_NE(id, 3);
    ASSERT_NE(p.doc.GetTextTable().FindList(id), nullptr);
    EXPECT_EQ(p.doc.GetTextTable().FindList(id)->GetName(), "Valves");
    // Its node stands under "Default" in the Texts tree.
    EXPECT_EQ(kotest::Shape(p.doc.Texts()), "plant.prj| Default|  Valves|");
    EXPECT_EQ(set->GetParamChoices(1, &choices), kEditListOrNew);
    // The new list is offered before the lists read from the file.
    EXPECT_EQ(Lines(choices), (std::vector<std::string>{"Valves", "Motor"}));

    // Picking a list passes its id and makes none.
    const size_t lists = p.doc.GetTextTable().Lists().size();
    // An id given with the name selects that list, so no list is made.
    ASSERT_TRUE(set->SetParam(1, "Motor", 3));
    EXPECT_EQ(p.doc.GetTextTable().Lists().size(), lists);
    EXPECT_EQ(set->GetParamChoices(2, &choices), kEditList);
    // Text choices show the key of each text before the text.
    EXPECT_EQ(Lines(choices), (std::vector<std::string>{"10: Off", "11: Running"}));
    ASSERT_TRUE(set->SetParam(2, "10: Off", 10));
    set->GetParamChoices(3, &choices);
    ASSERT_TRUE(set->SetParam(3, "11: Running", 11));
    // The picture is as wide as the longest chosen text: Off has three characters and Running
    // seven, so the picture is seven X.
    EXPECT_EQ(v->GetFormat(), std::string(7, 'X'));
    KoStringList errors;
    EXPECT_FALSE(v->Check(&errors)) << errors.Text();
}

// In the file Param0 is the bit, Param1 the list id, and Param2 and Param3 the text keys for bit 0
// and bit 1; TEXT16 stores only its list id.
TEST(TextKinds, TextsAreReadOnceTheListIsKnown) {
    ListProject p;
    p.WriteTexts(kMotorList);
    p.WriteVariables(
        "[Variable]\nVariable1=Label\nVariable2=Big\n\n"
        "[Variable1]\nDataword=100\nIO=32\nType=8\nParam0=5\nParam1=3\nParam2=10\nParam3=11\n\n"
        "[Variable2]\nDataword=101\nIO=32\nType=9\nParam0=4\n\n");
    p.Reload();
    KoVariable* label = p.table().FindById(1);
    KoVariable* big = p.table().FindById(2);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(big, nullptr);
    // The bit comes from the file before the parameters are built.
    EXPECT_FALSE(label->GetParams()->HasParams());
    EXPECT_EQ(label->GetBitNumber(), 5);
    EXPECT_EQ(big->GetBitNumber(), -1);

    ASSERT_TRUE(label->LoadParams());
    KoParams* set = label->GetParams();
    EXPECT_EQ(set->Param(1).GetValue(), "Motor");
    EXPECT_EQ(set->Param(2).GetValue(), "10: Off");
    EXPECT_EQ(set->Param(3).GetObject(), 11);
    EXPECT_EQ(set->GetParamLine(3, "|"), "Text bit=1|11: Running|Text that is output if bit=1");
    EXPECT_EQ(label->GetFormat(), "XXXXXXX");
    KoStringList refs;
    EXPECT_TRUE(label->GetTextRefs(&refs));
    // References are the list id and name, followed by the key of each chosen text.
    EXPECT_EQ(Lines(refs), (std::vector<std::string>{"3", "Motor", "10", "11"}));

    // TEXT16: the longest text of its list.
    ASSERT_TRUE(big->LoadParams());
    EXPECT_EQ(big->GetFormat(), "XXXXXXX");
    EXPECT_TRUE(big->GetTextRefs(&refs));
    // List 4 has no name in [Textlist], so its name comes back empty; its longest text, bbbbbbb,
    // gives seven X.
    EXPECT_EQ(Lines(refs), (std::vector<std::string>{"4", ""}));

    // A renamed list shows its new name in the next line.
    p.doc.GetTextTable().FindList(3)->SetName("Drive");
    EXPECT_EQ(set->GetParamLine(1, "|"), "Text list|Drive|Text list with predefined texts");
}

// While no parameters are built, the bit is read from the variable file on each call: 12 is kept,
// while 16 and a missing Param0 give 0, as does a set with no owner.
TEST(TextKinds, BitNumberWithoutParameters) {
    ListProject p;
    KoVariable* v = p.Add(p.Group("G"), "Label", kText, 100, 7);
    EXPECT_EQ(v->GetBitNumber(), 0);  // no variable file
    p.WriteVariables("[Variable7]\nType=8\nParam0=12\n");
    EXPECT_EQ(v->GetBitNumber(), 12);
    p.WriteVariables("[Variable7]\nType=8\nParam0=16\n");  // no bit of a word
    EXPECT_EQ(v->GetBitNumber(), 0);
    p.WriteVariables("[Variable7]\nType=8\n");
    EXPECT_EQ(v->GetBitNumber(), 0);
    EXPECT_EQ(CreateParams(nullptr, kText)->GetBitNumber(), 0);
}

// A map from text list 3 to 7 moves the list parameter's id and shows the new list's name, while
// the chosen text key 10 stays; a map without list 3 and a null map change nothing.
TEST(TextKinds, ReferencesFollowPastedLists) {
    for (const KOVARTYPE code : {kText, kText16}) {
        SCOPED_TRACE(code);
        ListProject p;
        p.WriteTexts(kMotorList);
        KoVariable* v = p.Add(p.Group("G"), "Label", code, 100);
        KoParams* set = v->GetParams();
        ASSERT_TRUE(set->CreateDefaults());
        const int list = code == kText ? 1 : 0;
        ASSERT_TRUE(set->SetParam(list, "Motor", 3));
        if (code == kText) {
            KoStringList texts;
            set->GetParamChoices(2, &texts);
            ASSERT_TRUE(set->SetParam(2, "10: Off", 10));
        }
        p.doc.GetTextTable().CreateList(7, "Motor_1");

        KoRefList map;
        map.Add({kRefTextList, 3, kRefNewList}, 7);
        set->RenumberReferences(&map);
        EXPECT_EQ(set->Param(list).GetObject(), 7);
        EXPECT_EQ(set->Param(list).GetValue(), "Motor_1");
        if (code == kText) {
            EXPECT_EQ(set->Param(2).GetObject(), 10);
        }

        KoRefList other;
        other.Add({kRefTextList, 4, kRefNewList}, 9);
        set->RenumberReferences(&other);
        set->RenumberReferences(nullptr);
        EXPECT_EQ(set->Param(list).GetObject(), 7);
    }
}

TEST(TextKinds, PastedTextsShowTheirListsTexts) {
    ListProject p;
    p.WriteTexts(kMotorList);
    // A TEXT variable copied in this project, its list with it.
    const auto block = [](const char* list, const char* head) {
        // The block holds the variable's header, four parameters (bit 1, the list, and keys 11 and
        // 10) and a reference section carrying the list and its texts.
        return KoStringList{"{{Variable:", "5", "Label", "100", "8", "32", "0", "0",
                            "{{Params:", "1", list, "11", "10", "Params}}",
                            "{{Reference:", head, "10,Off", "Textlist}}", "Reference}}", "Variable}}"};
    };
    const KoStringList lines = block("3", "{{Textlist: Motor, 3");
    KoVariable v;
    ASSERT_EQ(v.PasteLines(&lines, 0, &p.table(), kCfVariable), lines.Count());
    // Text values are filled in from the project's list 3, so key 11 shows Running although the
    // block carries only 10,Off.
    EXPECT_EQ(v.GetParams()->Param(2).GetValue(), "11: Running");
    EXPECT_EQ(v.GetParams()->Param(3).GetValue(), "10: Off");
    KoStringList errors;
    EXPECT_FALSE(v.Check(&errors)) << errors.Text();
    // A list the project does not hold is not made to show its texts.
    const KoStringList missing = block("40", "{{Textlist: Gone, 40");
    KoVariable w;
    ASSERT_EQ(w.PasteLines(&missing, 0, &p.table(), kCfVariable), missing.Count());
    // The paste does not create the unknown list 40, yet the variable keeps its id.
    EXPECT_EQ(p.doc.GetTextTable().FindList(40), nullptr);
    EXPECT_EQ(w.GetParams()->Param(1).GetObject(), 40);
}

TEST(TextKinds, ReferenceLinesCarryTheList) {
    ListProject p;
    p.WriteTexts(kMotorList);
    KoVariable* v = p.Add(p.Group("G"), "Label", kText16, 100);
    KoStringList lines;
    // Asking for reference lines with no list chosen returns false and makes no list.
    EXPECT_FALSE(v->GetReferenceLines(&lines));  // no list chosen
    EXPECT_EQ(p.doc.GetTextTable().Lists().size(), 0u);
    ASSERT_TRUE(v->GetParams()->CreateDefaults());
    ASSERT_TRUE(v->GetParams()->SetParam(0, "Motor", 3));
    EXPECT_TRUE(v->GetReferenceLines(&lines));
    // Each text of the list appears as key,text between the list's header and its closing marker.
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"{{Reference:", "{{Textlist: Motor, 3", "10,Off",
                                                      "11,Running", "Textlist}}", "Reference}}"}));
    // A list the project does not hold is not made by a copy.
    lines.Clear();
    // Id 40 is not in the project, so no reference lines are written and no list is made.
    ASSERT_TRUE(v->GetParams()->SetParam(0, "Gone", 40));
    EXPECT_FALSE(v->GetReferenceLines(&lines));
    EXPECT_EQ(p.doc.GetTextTable().FindList(40), nullptr);
}

TEST(BitmapKinds, ANewBitmapVariable) {
    ListProject p;
    KoVariable* v = p.Add(p.Group("G"), "Picture", kBitmap, 100);
    KoParams* set = v->GetParams();
    // A new BITMAP shows @AUTO for its text and symbol lists and numbered bitmap names; only
    // parameter 0, the bit, can be edited.
    EXPECT_EQ(set->GetParamLine(1, "|"), "Text list|@AUTO|Automatic text list");
    EXPECT_EQ(set->GetParamLine(2, "|"), "Bitmap bit=0|Bitmap_1|Bitmap that is output if bit=0");
    EXPECT_EQ(set->GetParamLine(3, "|"), "Bitmap bit=1|Bitmap_2|Bitmap that is output if bit=1");
    EXPECT_EQ(set->GetParamLine(4, "|"), "Symbol list|@AUTO|Automatic symbol list");
    EXPECT_TRUE(set->IsParamEditable(0));
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(set->IsParamEditable(i)) << i;
    EXPECT_EQ(v->GetFormat(), ".");
    KoStringList errors;
    // Check returns true, so a new BITMAP variable still reports errors.
    EXPECT_TRUE(v->Check(&errors));
    // No definition file: no fonts to choose.
    KoStringList fonts;
    // The choices for parameter 4 come from the definition file, which is absent here, so none are
    // offered.
    EXPECT_EQ(set->GetParamChoices(4, &fonts), kEditList);
    EXPECT_EQ(fonts.Count(), 0);
}

TEST(BitmapKinds, FontsComeFromTheDefinitionFile) {
    ListProject p;
    p.dir.Write("plant.def", "[Font]\nBig=3\nSmall=x\n");
    KoVariable* v = p.Add(p.Group("G"), "Picture", kBitmap16, 100);
    KoStringList fonts;
    ASSERT_TRUE(v->GetParams()->CreateDefaults());
    v->GetParams()->GetParamChoices(1, &fonts);
    // The [Font] keys become choices; a numeric value becomes the object, while x gives -1.
    ASSERT_EQ(Lines(fonts), (std::vector<std::string>{"Big", "Small"}));
    EXPECT_EQ(fonts.Object(0), 3);
    EXPECT_EQ(fonts.Object(1), -1);
    // The bitmap page sets any reference with its id.
    EXPECT_TRUE(v->GetParams()->SetParam(1, "Big", 3));
    EXPECT_TRUE(v->GetParams()->SetParam(0, "Auto_Textlist_9", 9));
    KoStringList refs;
    EXPECT_TRUE(v->GetTextRefs(&refs));
    // References list the text list's id and name, then the font's id and name.
    EXPECT_EQ(Lines(refs), (std::vector<std::string>{"9", "Auto_Textlist_9", "3", "Big"}));
}

// A copy stores only numbers: bit 7, list id 5, text keys 0 and 1, and font id 3. On paste the bit
// and the keys come back, but the list and the font return as @AUTO with id -1.
TEST(BitmapKinds, PastedVariablesGetAutomaticReferences) {
    auto set = CreateParams(nullptr, kBitmap);
    ASSERT_TRUE(set->CreateDefaults());
    ASSERT_TRUE(set->SetParam(0, "7", -1));
    ASSERT_TRUE(set->SetParam(1, "Auto_Textlist_5", 5));
    ASSERT_TRUE(set->SetParam(2, "0: One", 0));
    ASSERT_TRUE(set->SetParam(3, "1: Two", 1));
    ASSERT_TRUE(set->SetParam(4, "Font1", 3));
    KoStringList lines;
    set->CopyLines(&lines, kOwnClipFormat);
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"{{Params:", "7", "5", "0", "1", "3", "Params}}"}));
    auto pasted = CreateParams(nullptr, kBitmap);
    EXPECT_EQ(pasted->PasteLines(&lines, 0, kOwnClipFormat), 7);
    EXPECT_EQ(pasted->GetBitNumber(), 7);
    EXPECT_EQ(pasted->Param(2).GetObject(), 0);
    EXPECT_EQ(pasted->Param(3).GetObject(), 1);
    for (const int i : {1, 4}) {
        EXPECT_EQ(pasted->Param(i).GetValue(), "@AUTO");
        EXPECT_EQ(pasted->Param(i).GetObject(), -1);
    }
}

TEST(BitmapKinds, CommandsForTheFontEditor) {
    ListProject p;
    // List 6 holds twelve texts, p0 to p11.
    p.WriteTexts("[Textlist]\nTextlist6=Pics\n\n[Textlist6]\n" + [] {
        std::string texts;
        for (int i = 0; i < 12; ++i)
            texts += std::to_string(i) + "=p" + std::to_string(i) + "\n";
        return texts;
    }());
    KoVariable* two = p.Add(p.Group("G"), "Two", kBitmap, 100);
    KoVariable* many = p.Add(p.Group("G"), "Many", kBitmap16, 101);
    // A set without its parameters writes the action alone.
    two->QueueAddCommand(p.VarFile());
    ASSERT_TRUE(two->GetParams()->CreateDefaults());
    ASSERT_TRUE(two->GetParams()->SetParam(4, "Small", 2));
    two->QueueAddCommand(p.VarFile());
    two->QueueSizeCommand(p.VarFile());  // never for BITMAP
    ASSERT_TRUE(many->GetParams()->CreateDefaults());
    ASSERT_TRUE(many->GetParams()->SetParam(0, "Pics", 6));
    many->QueueAddCommand(p.VarFile());
    many->QueueSizeCommand(p.VarFile());
    many->QueueDeleteCommand(p.VarFile());
    // Commands are numbered in queue order, and Commands counts them. Param1 and Param2 are the id
    // and name of parameter 4 for BITMAP and of parameter 1 for BITMAP16; for BITMAP16 Param3 is
    // 12, the twelve texts of list 6. Delete carries no Param3.
    EXPECT_EQ(p.dir.Read("command.ini"),
              "[Header]\nCommands=5\n\n"
              "[Command1]\nEditor=Font\nAction=Add\n\n"
              "[Command2]\nEditor=Font\nAction=Add\nParam1=2\nParam2=Small\nParam3=2\n\n"
              "[Command3]\nEditor=Font\nAction=Add\nParam1=-1\nParam2=@AUTO\nParam3=12\n\n"
              "[Command4]\nEditor=Font\nAction=Size\nParam1=-1\nParam2=@AUTO\nParam3=12\n\n"
              "[Command5]\nEditor=Font\nAction=Delete\nParam1=-1\nParam2=@AUTO\n\n");
    // Without a variable nothing is queued.
    KoTempDir other;
    // A set with no owner belongs to no variable, so no command file is written.
    CreateParams(nullptr, kBitmap)->QueueAddCommand(other / "x.kvf");
    EXPECT_FALSE(other.Exists("command.ini"));
    // The command file sits beside the variable file; a bare file name gives the current folder.
    EXPECT_EQ(CommandFileName("plant.kvf"), "./command.ini");
}

// A command the font editor cannot be given (a folder holds its file's name)
// is lost: the project is saved all the same, and the save says so.
TEST(BitmapKinds, ACommandThatCannotBeQueuedIsSaid) {
    ListProject p;
    KoVariable* two = p.Add(p.Group("G"), "Two", kBitmap, 100);
    ASSERT_TRUE(two->GetParams()->CreateDefaults());
    // A folder named command.ini makes writing the command file fail.
    ASSERT_EQ(mkdir((p.dir / "command.ini").c_str(), 0755), 0);
    EXPECT_FALSE(two->QueueAddCommand(p.VarFile()));
    // The save still succeeds, with one message box naming the file that could not be written, and
    // the variable counts as stored.
    EXPECT_TRUE(p.doc.SaveFile(p.VarFile(), false));
    ASSERT_EQ(p.view.boxes.size(), 1u);
    EXPECT_EQ(p.view.boxes[0], "Unable to write the file '" + p.dir / "command.ini" + "'!");
    EXPECT_TRUE(two->IsStored());
    EXPECT_TRUE(p.dir.Exists("plant.kvf"));
}

// Queuing for a BITMAP16 without a list makes no automatic list and sends Param3=0.
TEST(BitmapKinds, AnAutomaticListIsNeverMadeForACount) {
    ListProject p;
    KoVariable* many = p.Add(p.Group("G"), "Many", kBitmap16, 101);
    ASSERT_TRUE(many->GetParams()->CreateDefaults());
    many->QueueAddCommand(p.VarFile());
    EXPECT_EQ(p.doc.GetTextTable().Lists().size(), 0u);
    EXPECT_EQ(kotest::Shape(p.doc.Texts()), "plant.prj|");
    EXPECT_NE(p.dir.Read("command.ini").find("Param3=0\n"), std::string::npos);
}

}  // namespace
