// A variable: its section of the variable file, type changes, lazy
// parameters, copies, checks and report lines.
#include "editors/variables/model/kovariable.h"

#include <gtest/gtest.h>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kocolortable.h"
#include "editors/variables/model/kovarstrings.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::kBcd1;
using kotest::kBcd2;
using kotest::kBina;
using kotest::VarProject;

std::vector<std::string> Lines(const KoStringList& list) {
    std::vector<std::string> out;
    for (const auto& line : list)
        out.push_back(line.text);
    return out;
}

TEST(Variable, ANewVariableIsEmpty) {
    KoVariable v;
    EXPECT_EQ(v.GetId(), -1);
    EXPECT_EQ(v.GetDataWord(), -1);
    EXPECT_EQ(v.GetDirection(), kDirAct);
    EXPECT_EQ(v.GetType(), -1);
    EXPECT_EQ(v.GetTypeName(), "???");
    EXPECT_EQ(v.GetSectionName(), "Variable-1");
    EXPECT_EQ(v.GetDataWordCount(), 0);
    EXPECT_EQ(v.GetBitNumber(), -1);
    EXPECT_FALSE(v.UsesDataWord(-1));
    EXPECT_EQ(v.GetVarFileName(), "");
    EXPECT_EQ(v.GetTerminalClass(), 0);
    EXPECT_FALSE(v.LoadParams());
    KoStringList refs;
    EXPECT_TRUE(v.GetTextRefs(&refs));
    EXPECT_EQ(v.GetRecordText(), "No");
    v.SetId(12);  // no table: taken as it is
    EXPECT_EQ(v.GetSectionName(), "Variable12");
}

TEST(Variable, ReadsItsSection) {
    KoMemIniFile ini("");
    ini.ParseIniText(
        "[Variable]\n"
        "Variable7=Speed\n"
        "Variable8=Bad Name!\n"
        "Variable9=\n"
        "[variable7]\nDataword=100\nIO=64\nRecord=1\nColoring=1\nType=4\n"
        "[Variable8]\nIO=96\n"
        "[Variable9]\nType=13\nIO=32\nDataword=$10\n");
    struct Case {
        const char* section;
        bool read;
        int32_t id;
        const char* name;
        int32_t dataWord;
        uint8_t direction;
        const char* type;
    };
    const Case cases[] = {
        {"Var3", false, -1, "", -1, kDirAct, "???"},
        {"Variable99999999999", false, -1, "", -1, kDirAct, "???"},
        // Another case of the prefix; all keys present.
        {"variable7", true, 7, "Speed", 100, kDirSet, "BINA"},
        // No type: BCD1; no data word: 0; the direction masked by BCD1's.
        {"Variable8", true, 8, "Bad_Name_", 0, 0x60, "BCD1"},
        // An empty name gets one; an unknown type allows no direction; a
        // data word that is no decimal number reads as 0.
        {"Variable9", true, 9, "Variable_9", 0, 0, "???"},
        {"Variable", true, 0, "Variable_0", 0, kDirAct, "BCD1"},
    };
    for (const Case& c : cases) {
        KoVariable v;
        EXPECT_EQ(v.ReadIni(&ini, c.section), c.read) << c.section;
        EXPECT_EQ(v.GetId(), c.id) << c.section;
        EXPECT_EQ(v.GetName(), c.name) << c.section;
        EXPECT_EQ(v.GetDataWord(), c.dataWord) << c.section;
        EXPECT_EQ(v.GetDirection(), c.direction) << c.section;
        EXPECT_EQ(v.GetTypeName(), c.type) << c.section;
        EXPECT_EQ(v.IsStored(), c.read) << c.section;
    }
    KoVariable speed;
    ASSERT_TRUE(speed.ReadIni(&ini, "Variable7"));
    // Read as a first type: the flags stay even where the type would drop them.
    EXPECT_TRUE(speed.GetRecord());
    EXPECT_TRUE(speed.GetColoring());
    EXPECT_NE(speed.GetColorTable(), nullptr);
    EXPECT_FALSE(speed.GetParams()->IsLoaded());
    EXPECT_FALSE(speed.ReadIni(nullptr, "Variable7"));
}

TEST(Variable, TypeChanges) {
    VarProject p(16);
    KoVariable* v = p.Add(nullptr, "V", kBina, 0);
    v->SetRecord(true);
    v->SetColoring(true);
    v->SetDirection(0);
    ASSERT_NE(v->GetColorTable(), nullptr);

    // BINA to BCD1: the colour change goes, the data word 0 becomes automatic.
    v->SetType(kBcd1);
    EXPECT_EQ(v->GetTypeName(), "BCD1");
    EXPECT_EQ(v->GetColorTable(), nullptr);
    EXPECT_FALSE(v->GetColoring());
    EXPECT_TRUE(v->GetRecord());  // class 16 logs every type
    EXPECT_EQ(v->GetDirection(), kDirAct);
    EXPECT_EQ(v->GetDataWord(), -1);
    // Filed under its new word.
    EXPECT_EQ(p.table().OverlappingVariables(KoDbItem(-1, 1, -1)), std::vector<KoVariable*>{v});

    // The same type again: a new, unloaded set and nothing else.
    v->SetDataWord(0, true);
    v->GetParams()->CreateDefaults();
    const std::string defaults = v->GetParams()->GetParamLine(0, "|");
    ASSERT_TRUE(v->GetParams()->SetParam(0, "3", -1));
    const std::string set = v->GetParams()->GetParamLine(0, "|");
    ASSERT_NE(set, defaults);
    v->SetType(kBcd1);
    // The set holds nothing of the old one: no values, not loaded, and its
    // defaults are the kind's, not the value set before.
    ASSERT_NE(v->GetParams(), nullptr);
    EXPECT_FALSE(v->GetParams()->IsLoaded());
    EXPECT_EQ(v->GetParams()->ParamCount(), 0);
    ASSERT_TRUE(v->GetParams()->CreateDefaults());
    EXPECT_EQ(v->GetParams()->GetParamLine(0, "|"), defaults);
    EXPECT_EQ(v->GetDataWord(), 0);

    // Class 8 logs nothing: a real change drops the flag.
    VarProject p8(8);
    KoVariable* w = p8.Add(nullptr, "W", kBcd1, 100);
    w->SetRecord(true);
    w->SetType(kBcd2);
    EXPECT_FALSE(w->GetRecord());
    EXPECT_EQ(w->GetDataWord(), 100);
    w->SetType(13);
    EXPECT_EQ(w->GetParams(), nullptr);
    EXPECT_EQ(w->GetDirection(), 0);
    EXPECT_EQ(w->GetDirectionName(), "???");
}

TEST(Variable, WritesItsSectionAndLeavesWhatItDoesNotWrite) {
    VarProject p;
    p.dir.Write("plant.kvf",
                "[Variable7]\nFormat=old\nParam0=3\nRange3=5\nTxtColor4=2\nExtra=kept\n"
                "[Variable9]\nDataword=55\n");
    KoVariable* v = p.Add(nullptr, "Speed", kBina, 100, 7);
    v->SetDirection(kDirSet);
    v->SetRecord(true);
    v->SetColoring(true);
    v->SetChanged(true);
    {
        KoMemIniFile ini(p.VarFile());
        ASSERT_TRUE(v->WriteIni(&ini));
        EXPECT_EQ(ini.ReadString("Variable", "Variable7", ""), "Speed");
        // Parameters never loaded keep their keys; the colour keys are rewritten.
        EXPECT_EQ(kotest::SectionText(ini, "Variable7"),
                  "Format=old|Param0=3|Extra=kept|Dataword=100|IO=64|Record=1|Coloring=1|Type=4|"
                  "TxtColor0=0|BkgndColor0=1");
    }
    EXPECT_TRUE(v->IsStored());
    EXPECT_FALSE(v->IsChanged());

    // Loaded parameters are written with the picture.
    ASSERT_TRUE(v->LoadParams());
    ASSERT_TRUE(v->GetParams()->SetParam(0, "4", -1));
    {
        KoMemIniFile ini(p.VarFile());
        ASSERT_TRUE(v->WriteIni(&ini));
        EXPECT_EQ(ini.ReadString("Variable7", "Format", ""), "9999");
        EXPECT_EQ(ini.ReadString("Variable7", "Param0", ""), "4");
        EXPECT_EQ(ini.ReadString("Variable7", "Param5", ""), "65535");
    }

    // Without data words no "Dataword" is written; an old one stays.
    KoVariable* none = p.Add(nullptr, "None", 13, 0, 9);
    KoMemIniFile ini(p.VarFile());
    ASSERT_TRUE(none->WriteIni(&ini));
    EXPECT_EQ(kotest::SectionText(ini, "Variable9"), "Dataword=55|IO=0|Record=0|Coloring=0|Type=-1");
    EXPECT_FALSE(none->WriteIni(nullptr));
}

TEST(Variable, LoadsItsParametersWhenFirstNeeded) {
    VarProject p;
    p.dir.Write("plant.kvf", "[Variable5]\nType=0\nParam0=2\n[Variable6]\nType=1\nParam0=2\n");
    KoVariable* same = p.Add(nullptr, "Same", kBcd1, 100, 5);
    KoVariable* other = p.Add(nullptr, "Other", kBcd1, 101, 6);
    EXPECT_FALSE(same->GetParams()->IsLoaded());
    ASSERT_TRUE(same->LoadParams());
    EXPECT_EQ(same->GetFormat(), "99");
    // A section of another type holds nothing for this one: the defaults.
    ASSERT_TRUE(other->LoadParams());
    EXPECT_EQ(other->GetFormat(), "9999");

    // Without a variable file nothing is read.
    VarProject empty;
    KoVariable* v = empty.Add(nullptr, "V", kBcd1, 100);
    EXPECT_FALSE(v->LoadParams());
    KoVariable orphan;
    orphan.SetType(kBcd1);
    EXPECT_FALSE(orphan.LoadParams());
}

TEST(Variable, AssignCopiesAllButTheFlags) {
    VarProject p;
    KoVariable* v = p.Add(nullptr, "Speed", kBina, 100, 3);
    v->SetDirection(kDirNarv);
    v->SetColoring(true);
    v->GetParams()->CreateDefaults();
    ASSERT_TRUE(v->GetParams()->SetParam(0, "7", -1));
    ASSERT_TRUE(v->GetColorTable()->SetRange(1, 10));
    v->SetChanged(true);
    v->SetStored(true);

    KoVariable copy;
    copy.Assign(v);
    EXPECT_EQ(copy.GetId(), 3);
    EXPECT_EQ(copy.GetName(), "Speed");
    EXPECT_EQ(copy.GetDataWord(), 100);
    EXPECT_EQ(copy.GetDirection(), kDirNarv);
    EXPECT_EQ(copy.GetType(), kBina);
    EXPECT_TRUE(copy.GetColoring());
    EXPECT_EQ(copy.GetFormat(), "9999999");
    EXPECT_EQ(copy.GetColorTable()->GetRange(1), 10);
    EXPECT_FALSE(copy.IsChanged());
    EXPECT_FALSE(copy.IsStored());
    EXPECT_EQ(copy.GetOwner(), nullptr);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.GetName(), "Speed");
}

TEST(Variable, ChecksPlaceTypeAndDirection) {
    VarProject p(8);
    KoVariable* fine = p.Add(nullptr, "Fine", kBcd2, 254);
    KoVariable* late = p.Add(nullptr, "Late", kBcd2, 255);  // ends after 255
    KoVariable* early = p.Add(nullptr, "Early", kBcd1, 77);
    KoVariable* none = p.Add(nullptr, "None", 13, 0);
    KoStringList list;
    EXPECT_FALSE(fine->Check(&list));
    EXPECT_TRUE(late->Check(&list));
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"Invalid data word position"}));
    list.Clear();
    early->SetDirection(0x60);
    EXPECT_TRUE(early->Check(&list));
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"Invalid data word position",
                                                     "Invalid data direction (SET/ACT/NARV)"}));
    list.Clear();
    EXPECT_TRUE(none->Check(&list));
    EXPECT_EQ(Lines(list),
              (std::vector<std::string>{"Invalid variable type", "Invalid data direction (SET/ACT/NARV)"}));
    EXPECT_FALSE(fine->Check(nullptr));
}

TEST(Variable, ReportLines) {
    VarProject p;
    p.dir.Write("plant.kvf", "[Default]\n");
    KoVariable* v = p.Add(nullptr, "Speed", kBcd1, 100);
    KoStringList list;
    ASSERT_TRUE(v->GetPrintLines(&list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0],
              "Name     : Speed                   Type  : BCD1        Format  : 9999                     ");
    EXPECT_EQ(list[1], "Data Word: 100                     Length: 1           Property: ACT  ");
    EXPECT_EQ(list.Items()[0].object, 1);
    EXPECT_EQ(list.Items()[1].object, 1);

    // Long names are cut; a filled column gets one blank at least.
    KoVariable* longer = p.Add(nullptr, "A_very_long_variable_name_indeed", kBcd2, 78);
    longer->SetDirection(kDirNarv);
    list.Clear();
    ASSERT_TRUE(longer->GetPrintLines(&list));
    EXPECT_EQ(list[0],
              "Name     : A_very_long_variable    Type  : BCD2        Format  : 99999999                 ");
    EXPECT_EQ(list[1], "Data Word: 78                      Length: 2           Property: NARV ");

    list.Clear();
    ASSERT_TRUE(v->GetDataWordPrintLine(&list));
    EXPECT_EQ(list[0], "Name: Speed                         Type: BCD1/ACT      DW: 100/1      Format: 9999     ");
    list.Clear();
    ASSERT_TRUE(longer->GetDataWordPrintLine(&list));
    EXPECT_EQ(list[0], "Name: A_very_long_variable_name_indeed Type: BCD2/NARV  DW: 78/2       Format: 99999999 ");
    EXPECT_FALSE(v->GetPrintLines(nullptr));
    EXPECT_FALSE(v->GetDataWordPrintLine(nullptr));
}

TEST(Variable, NameAndIdThroughTheTable) {
    VarProject p;
    KoVarNode* group = p.Group("G");
    KoVariable* a = p.Add(group, "A", kBcd1, 100, 4);
    KoVariable* b = p.Add(group, "B", kBcd1, 101, 4);  // 4 is taken
    EXPECT_EQ(a->GetId(), 4);
    EXPECT_EQ(b->GetId(), 0);
    KoVarNode* screen = p.doc.Screens().Add(nullptr, "Screen1", kNodeScreen);
    p.doc.Screens().Add(screen, "A", kNodeVariable)->SetVariable(a);
    p.doc.Screens().Add(screen, "A", kNodeVariable)->SetVariable(a);
    p.doc.Variables().Add(nullptr, "A", kNodeVariable)->SetVariable(a);
    a->SetName("Renamed");
    EXPECT_EQ(group->Child(0)->Text(), "Renamed");
    EXPECT_EQ(screen->Child(0)->Text(), "Renamed");
    EXPECT_EQ(screen->Child(1)->Text(), "Renamed");
    EXPECT_EQ(p.doc.Variables().Top(0)->Text(), "Renamed");
    EXPECT_EQ(group->Child(1)->Text(), "B");
    // A new id through the table moves the variable's entries with it.
    b->SetId(9);
    EXPECT_EQ(b->GetId(), 9);
    EXPECT_EQ(p.table().FindById(9), b);
    EXPECT_EQ(p.table().FindById(0), nullptr);
    // A taken id: the next one after the last id given (0, to B).
    b->SetId(4);
    EXPECT_EQ(b->GetId(), 1);
    EXPECT_EQ(p.table().FindBySection("variable1"), b);
}

}  // namespace
