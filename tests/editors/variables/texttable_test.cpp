// The text table: lists read from and written to the text-list file, the
// list-id cycle, automatic lists and the names of all lists.
#include "editors/variables/model/kotexttable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kovardocument.h"
#include "tests/kit/tempdir.h"
#include "tests/link/objtestfiles.h"

namespace {

using namespace Kovra;
using namespace KoVarEdt;
using kotest::ReadBytes;
using kotest::WriteBytes;

const std::string kFixtures = std::string(KO_FIXTURES) + "/variables/";

class TextTable : public ::testing::Test {
protected:
    TextTable() { doc_.SetVarFileName(tmp_ / "plant.kvf"); }
    std::string KtfName() const { return tmp_ / "plant.ktf"; }
    void WriteKtf(const std::string& text) {
        WriteBytes(KtfName(), text);
        table().ForgetTextFile();
    }
    KoTextTable& table() { return doc_.GetTextTable(); }

    KoTempDir tmp_;
    KoVarDocument doc_;
};

TEST_F(TextTable, FileNameFollowsTheVariableFile) {
    EXPECT_EQ(table().GetFileName(), KtfName());
    EXPECT_EQ(doc_.GetTextFileName(), KtfName());
    KoVarDocument none;
    EXPECT_EQ(none.GetTextTable().GetFileName(), "");
    KoTextTable orphan(nullptr);
    EXPECT_EQ(orphan.GetFileName(), "");
}

// A hand-written file loads one list and saves it back as written by hand.
TEST_F(TextTable, ReadsAndWritesTheFileInItsOrder) {
    WriteBytes(KtfName(), ReadBytes(kFixtures + "textlists/input.ktf"));
    {
        KoMemIniFile ini(KtfName());
        ASSERT_TRUE(table().ReadDefaults(&ini));
    }
    EXPECT_EQ(table().GetLastTxtLstId(), 0);
    EXPECT_EQ(table().GetHighestTxtLstId(), 255);
    KoTextList* list = table().GetList(3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), 3);
    EXPECT_EQ(list->GetName(), "Lamps");
    EXPECT_FALSE(list->IsAuto());
    std::string texts;
    for (const auto& [id, item] : list->Texts())
        texts += std::to_string(id) + "=" + item.GetText() + ";";
    EXPECT_EQ(texts, "0=Off;1=On;5=five again;10=  standby;");
    EXPECT_EQ(list->GetFormat(-1, -1), "XXXXXXXXXX");
    {
        KoMemIniFile ini(KtfName());
        ASSERT_TRUE(table().WriteIni(&ini));
    }
    EXPECT_EQ(ReadBytes(KtfName()), ReadBytes(kFixtures + "textlists/expected.ktf"));
    EXPECT_TRUE(table().Lists().empty());  // written: the cache is empty
    // Read again, the list is the same.
    list = table().GetList(3);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetText(10), "  standby");
    EXPECT_EQ(list->Count(), 4);
}

TEST_F(TextTable, AutoFlagFromKeyOrName) {
    WriteKtf(
        "[Textlist]\nTextlist1=Auto_Textlist_1\nTextlist2=Auto_Textlist_2\nTextlist3=Plain\n"
        "[Textlist1]\n0=a\n[Textlist2]\nAuto=0\n0=b\n[Textlist3]\nAuto=1\n");
    EXPECT_TRUE(table().GetList(1)->IsAuto());
    EXPECT_FALSE(table().GetList(2)->IsAuto());
    EXPECT_TRUE(table().GetList(3)->IsAuto());
    // A list missing from [Textlist] has no name; written, it takes its section name.
    KoTextList* unnamed = table().GetList(9);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetName(), "");
    unnamed->SetText(0, "x");
    KoMemIniFile ini("");
    ASSERT_TRUE(unnamed->WriteIni(&ini));
    EXPECT_EQ(ini.ReadString("Textlist", "Textlist9", ""), "Textlist9");
}

// Keys of a list section that are no text ids in 0..65535 are passed over.
TEST_F(TextTable, TextIdsOutsideTheRangeAreRefused) {
    WriteKtf(
        "[Textlist4]\n-1=minus\n2.5=half\n70000=big\n1e2=hundred\n+7=seven\n-0=zero\n0x10=hex\nnan=n\ninf=i\n"
        ".5=x\n3.=three\n 8 =eight\n");
    KoTextList* list = table().GetList(4);
    ASSERT_NE(list, nullptr);
    std::string texts;
    for (const auto& [id, item] : list->Texts())
        texts += std::to_string(id) + "=" + item.GetText() + ";";
    EXPECT_EQ(texts, "0=zero;3=three;7=seven;8=eight;100=hundred;");
}

// Texts that a file would change come back as they were.
TEST_F(TextTable, TextsReadBackUnchanged) {
    const std::vector<std::string> texts = {" lead", "trail ",        "'q'",   "\"dq\"", "'",
                                            "\"",    "a\tb",          "",      "=x=",    ";semi",
                                            "[br]",  "mid 'q' \"d\"", "\"open"};
    KoTextList* list = table().GetList(-1);
    ASSERT_NE(list, nullptr);
    const int id = list->GetId();
    for (size_t i = 0; i < texts.size(); ++i)
        list->SetText(static_cast<int>(i), texts[i]);
    list->SetName(" spaced name ");
    list->SetText(99, "line\r\nbreak");
    {
        KoMemIniFile ini(KtfName());
        ASSERT_TRUE(table().WriteIni(&ini));
    }
    KoTextList* read = table().GetList(id);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), " spaced name ");
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(read->GetText(static_cast<int>(i)), texts[i]) << i;
    EXPECT_EQ(read->GetText(99), "line  break");
}

TEST_F(TextTable, WritingAnEmptyListRemovesIt) {
    WriteKtf("[Textlist]\nTextlist5=Old\n[Textlist5]\nGroup=Group0\n0=a\n");
    KoTextList* list = table().GetList(5);
    ASSERT_TRUE(list->DeleteText(0));
    KoMemIniFile ini(KtfName());
    ASSERT_TRUE(table().WriteIni(&ini));
    EXPECT_FALSE(ini.ValueExists("Textlist", "Textlist5"));
    EXPECT_FALSE(ini.SectionExists("Textlist5"));
}

TEST_F(TextTable, AListWithoutIdIsNotWritten) {
    KoTextList stray(&table());
    KoMemIniFile ini("");
    EXPECT_FALSE(stray.WriteIni(&ini));
    EXPECT_FALSE(stray.WriteIni(nullptr));
    EXPECT_FALSE(stray.ReadIni(&ini, -1));
    EXPECT_FALSE(stray.ReadIni(&ini, 65536));
    EXPECT_EQ(stray.GetId(), -1);
    EXPECT_FALSE(stray.ReadIni(nullptr, 4));
    EXPECT_EQ(stray.GetName(), "Textlist4");
}

TEST_F(TextTable, CreateListWithoutFileTakesAFreshId) {
    KoTextList* list = table().CreateList(5, "Motors");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), 1);  // no file: the requested id is not used
    EXPECT_EQ(list->GetName(), "Motors");
    KoTextList* automatic = table().CreateList(-1, "@AUTO");
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(automatic->GetId(), 2);
    EXPECT_EQ(automatic->GetName(), "Auto_Textlist_2");
    EXPECT_TRUE(automatic->IsAuto());
    EXPECT_EQ(table().FindList(2), automatic);
    EXPECT_EQ(table().GetLastTxtLstId(), 2);
}

// Lines and format asked for by id alone come from a list the project holds
// (cached or stored); an id it lacks gives none and makes no list.
TEST_F(TextTable, LinesAndFormatOfAMissingIdMakeNoList) {
    WriteKtf("[Textlist4]\n0=a\n1=bbb\n");
    Kovra::KoStringList lines;
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(table().GetListLines(9, "", ",", &lines), -1);
        EXPECT_EQ(table().GetFormat(9, -1, -1), "");
    }
    EXPECT_TRUE(table().Lists().empty());
    // A stored list not yet cached is served.
    EXPECT_EQ(table().GetListLines(4, "", ",", &lines), 4);
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_EQ(table().GetFormat(4, -1, -1), "XXX");
    // A name still makes a new list.
    const int made = table().GetListLines(-1, "Valves", ",", nullptr);
    EXPECT_GE(made, 0);
    EXPECT_EQ(table().Lists().size(), 2u);
}

TEST_F(TextTable, CreateListOfACachedIdGivesNone) {
    WriteKtf("[Textlist]\nTextlist6=Six\n");
    ASSERT_NE(table().GetList(6), nullptr);
    EXPECT_EQ(table().CreateList(6, ""), nullptr);
    EXPECT_EQ(table().Lists().size(), 1u);
    EXPECT_EQ(table().GetOrCreateList(6, "Other")->GetName(), "Six");
}

TEST_F(TextTable, NewListIdTakesAFreeRequestedId) {
    WriteKtf("[Textlist5]\n0=a\n[Textlist6]\n");
    EXPECT_EQ(table().NewListId(4), 4);
    EXPECT_EQ(table().GetLastTxtLstId(), 0);
    EXPECT_EQ(table().NewListId(6), 6);  // a section without keys is free
    EXPECT_EQ(table().NewListId(5), 1);  // stored: the cycle's next
    EXPECT_EQ(table().GetLastTxtLstId(), 1);
    EXPECT_EQ(table().NewListId(70000), 2);
}

// The ids in use are stored lists of the file.
TEST(TextTableCycle, NewListIdCycle) {
    struct Case {
        int last;
        int highest;
        std::vector<int> used;
        int expected;
        int lastAfter;
    };
    const Case cases[] = {
        {0, 255, {}, 1, 1},
        {255, 255, {}, 256, 256},
        {255, 255, {256}, 2, 2},  // after the highest + 1 the cycle starts again at 2
        {256, 255, {257, 2, 3}, 4, 4},
        {0, 255, {1, 2, 3}, 4, 4},
        {10, 20, {11, 12}, 13, 13},
        {20, 20, {21, 2}, 3, 3},
        {5, 10, {6, 7, 8, 9, 10, 11, 2, 3, 4}, -1, 5},  // the cycle came back to the last id
        // Hand-edited counters still end.
        {0, 3, {1, 2, 3, 4}, -1, 0},
        {70000, 255, {}, 4465, 4465},
        {300, 255, {301}, 2, 2},
        {0, 1, {1}, 2, 2},  // a highest id below 2 counts as the default
    };
    for (const Case& c : cases) {
        KoTempDir tmp;
        KoVarDocument doc;
        doc.SetVarFileName(tmp / "p.kvf");
        std::string ktf;
        for (int id : c.used)
            ktf += "[Textlist" + std::to_string(id) + "]\n0=x\n";
        WriteBytes(tmp / "p.ktf", ktf);
        KoTextTable& t = doc.GetTextTable();
        t.SetLastTxtLstId(c.last);
        t.SetHighestTxtLstId(c.highest);
        EXPECT_EQ(t.NewListId(-1), c.expected) << c.last << "/" << c.highest;
        EXPECT_EQ(t.GetLastTxtLstId(), c.lastAfter) << c.last << "/" << c.highest;
    }
}

// A cached list is in use as well.
TEST_F(TextTable, NewListIdPassesCachedLists) {
    ASSERT_EQ(table().CreateList(-1, "a")->GetId(), 1);
    table().SetLastTxtLstId(0);
    EXPECT_EQ(table().NewListId(-1), 2);
    EXPECT_EQ(table().NewListId(1), 3);
}

TEST_F(TextTable, NewListIdWhenEveryIdIsTaken) {
    table().SetHighestTxtLstId(65535);
    std::string text = "[Textlist]\n";
    for (int id = 0; id <= 65535; ++id)
        text += "[Textlist" + std::to_string(id) + "]\n0=x\n";
    WriteKtf(text);
    EXPECT_EQ(table().NewListId(-1), -1);
    EXPECT_EQ(table().NewListId(7), -1);
    EXPECT_EQ(table().CreateList(-1, "x"), nullptr);
}

TEST_F(TextTable, ListNamesCachedFirstThenStored) {
    WriteKtf(
        "[Textlist]\nVersion=1.0\nTextlist8=Eight\ntextlist2=Two\nTextlistX=bad\nTextlist-3=neg\n"
        "Textlist4=Four\n");
    table().GetList(4)->SetName("Four renamed");
    table().CreateList(-1, "New");  // id 1
    KoStringList names{"kept"};
    ASSERT_TRUE(table().GetListNames(&names));
    EXPECT_EQ(names.Text("|"), "kept|New|Four renamed|Eight|Two|");
    EXPECT_EQ(names.Object(1), 1);
    EXPECT_EQ(names.Object(2), 4);
    EXPECT_EQ(names.Object(3), 8);
    EXPECT_EQ(names.Object(4), 2);
    EXPECT_FALSE(table().GetListNames(nullptr));
    const int count = doc_.GetTextListNames(&names);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(names.Count(), 9);
}

TEST_F(TextTable, FacadeOperations) {
    WriteKtf("[Textlist]\nTextlist3=Lamps\n[Textlist3]\n3=a\n4=b\n5=c\n8=d\n9=e\n");
    EXPECT_EQ(table().InsertText(3, 4), 4);
    EXPECT_EQ(table().GetText(3, 6), "c");
    EXPECT_EQ(table().GetText(3, 4), "");
    EXPECT_EQ(table().GetText(3, 8), "d");
    EXPECT_EQ(table().InsertText(3, 7), -1);
    EXPECT_EQ(table().GetFormat(3, 3, 5), "X");
    EXPECT_EQ(table().GetListName(3), "Lamps");
    KoStringList lines;
    EXPECT_EQ(table().GetListLines(3, "ignored", ",", &lines), 3);
    EXPECT_EQ(lines.Text("|"), "3,a|4,|5,b|6,c|8,d|9,e|");
    // An id without list makes one under the name.
    const int id = table().GetListLines(-1, "Made", ",", nullptr);
    EXPECT_GE(id, 0);
    EXPECT_EQ(table().GetListName(id), "Made");
    EXPECT_TRUE(table().DeleteList(id));
    EXPECT_FALSE(table().DeleteList(id));
}

// The parsed file is kept while the file does not change, and read again
// when it does.
TEST_F(TextTable, ParsedFileFollowsTheDisk) {
    WriteKtf("[Textlist]\nTextlist1=One\n");
    const KoMemIniFile* first = table().TextFile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(table().TextFile(), first);
    KoStringList names;
    table().GetListNames(&names);
    EXPECT_EQ(names.Text("|"), "One|");
    WriteBytes(KtfName(), "[Textlist]\nTextlist1=One\nTextlist2=Two, longer\n");
    names.Clear();
    table().GetListNames(&names);
    EXPECT_EQ(names.Text("|"), "One|Two, longer|");
    std::filesystem::remove(KtfName());
    EXPECT_EQ(table().TextFile(), nullptr);
}

TEST_F(TextTable, CountersReadOnlyWhereMissing) {
    KoMemIniFile ini("");
    ini.WriteString("Default", "LastTxtLstId", "17");
    ini.WriteString("Default", "HighestTxtLstId", "0x20");  // no decimal number
    ASSERT_TRUE(table().ReadDefaults(&ini));
    EXPECT_EQ(table().GetLastTxtLstId(), 17);
    EXPECT_EQ(table().GetHighestTxtLstId(), 255);
    ini.WriteString("Default", "LastTxtLstId", "30");
    ASSERT_TRUE(table().ReadDefaults(&ini));
    EXPECT_EQ(table().GetLastTxtLstId(), 17);  // already known
    EXPECT_FALSE(table().ReadDefaults(nullptr));
}

TEST_F(TextTable, FailedWriteKeepsTheCache) {
    table().CreateList(-1, "Kept")->SetText(0, "x");
    KoMemIniFile ini(KtfName());
    std::filesystem::create_directory(KtfName());  // a folder where the file should go
    EXPECT_FALSE(table().WriteIni(&ini));
    EXPECT_EQ(table().Lists().size(), 1u);
}

}  // namespace
