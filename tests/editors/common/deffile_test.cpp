/*
 * These tests cover the read-only lookups in a project definition file and in its companion file,
 * using a fixture project. A missing file, an empty name or a null list gives false, -1 or an
 * empty string, and a list handed in is left untouched on failure. The file name is matched
 * without regard to case, and a name without a folder is read from the current directory.
 */
#include "editors/common/kodeffile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "editors/common/koinifile.h"
#include "tests/kit/tempdir.h"

namespace {

using Kovra::KoStringList;

// Holds the fixture project folder; kDef is its definition file.
const std::string kDir = std::string(KO_FIXTURES) + "/deffile/project/";
const std::string kDef = kDir + "proj.def";

// Puts each item in brackets, so an empty item still shows as "[]".
std::string Items(const KoStringList& list) {
    std::string text;
    for (const KoStringList::Item& item : list)
        text += "[" + item.text + "]";
    return text;
}

// Shows each item with its object number, which holds the parsed value of the entry.
std::string Entries(const KoStringList& list) {
    std::string text;
    for (const KoStringList::Item& item : list)
        text += item.text + "=" + std::to_string(item.object) + " ";
    return text;
}

// The extension is replaced, or appended when the name has none; the dot in the folder "x.y" does
// not count.
TEST(DefFile, Names) {
    EXPECT_EQ(CompanionFileName("/p/My Proj/proj.def"), "/p/My Proj/proj.kft");
    EXPECT_EQ(VariableFileName("/p/My Proj/proj.def"), "/p/My Proj/proj.kvf");
    EXPECT_EQ(CompanionFileName("/p/x.y/proj"), "/p/x.y/proj.kft");
}

// ReadProjectDefine returns -1 for a value made of letters, a missing key, a define number it does
// not know, a missing file and an empty name.
TEST(DefFile, Defines) {
    struct Case {
        std::string file;
        int define;
        int32_t value;
    };
    const Case cases[] = {
        {kDef, kDefineTerminal, 310},
        {kDef, kDefineFirmware, 12},
        {kDef, kDefineNarv, -1},    // letters
        {kDef, kDefineStdlib, -1},  // missing key
        {kDef, 0, -1},
        {kDef, 5, -1},
        {kDir + "missing.def", kDefineTerminal, -1},
        {kDir + "PROJ.DEF", kDefineTerminal, 310},  // another spelling of the same file
        {"", kDefineTerminal, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadProjectDefine(c.file, c.define), c.value) << c.file << " " << c.define;
}

// Of the models tried, 200, 210, 300 and 310 count as 8-bit terminals and 750, -1, 0, 220 and 700
// do not.
TEST(DefFile, TerminalModels) {
    for (int32_t model : {200, 210, 300, 310})
        EXPECT_TRUE(IsEightBitTerminal(model)) << model;
    for (int32_t model : {750, -1, 0, 220, 700})
        EXPECT_FALSE(IsEightBitTerminal(model)) << model;
}

// Each call starts from a list holding "old", so a successful read shows that it replaced the list
// rather than adding to it.
TEST(DefFile, UseVariable) {
    struct Case {
        const char* screen;
        const char* items;
    };
    const Case cases[] = {
        {"Main", "[Variable1][Variable2][][Variable7]"},
        {"main", "[Variable1][Variable2][][Variable7]"},  // keys compare without case
        {"Setup", ""},                                    // empty value
        {"Nowhere", ""},                                  // missing key
        {"Alarm", "[][Variable3]"},                       // a leading comma gives an empty first item
        {"Trailing", "[Variable4]"},                      // nothing after the last comma
    };
    for (const Case& c : cases) {
        KoStringList list{"old"};
        EXPECT_TRUE(ReadUseVariable(kDef, c.screen, &list)) << c.screen;
        EXPECT_EQ(Items(list), c.items) << c.screen;
    }
    KoStringList untouched{"old"};
    EXPECT_FALSE(ReadUseVariable(kDef, "", &untouched));
    EXPECT_FALSE(ReadUseVariable(kDir + "missing.def", "Main", &untouched));
    EXPECT_FALSE(ReadUseVariable(kDef, "Main", nullptr));
    EXPECT_EQ(Items(untouched), "[old]");
}

// Kind numbers 0 and 7 have no section. A value that is not an integer becomes -1, as with Broken
// and Alarm. A missing section is still a success, with an empty list.
TEST(DefFile, KindEntries) {
    EXPECT_EQ(FileKindSection(kKindScreen), "Screen");
    EXPECT_EQ(FileKindSection(kKindPalette), "Palette");
    EXPECT_EQ(FileKindSection(0), "");
    EXPECT_EQ(FileKindSection(7), "");

    KoStringList list{"old"};
    EXPECT_TRUE(ReadFileKindEntries(kDef, kKindFont, &list));
    EXPECT_EQ(Entries(list), "Small=0 Medium=1 Large=3 Broken=-1 ");
    EXPECT_TRUE(ReadFileKindEntries(kDef, kKindScreen, &list));
    EXPECT_EQ(Entries(list), "Main=0 Setup=1 Alarm=-1 ");
    EXPECT_TRUE(ReadFileKindEntries(kDef, kKindMessage, &list));  // no such section
    EXPECT_EQ(list.Count(), 0);

    KoStringList untouched{"old"};
    EXPECT_FALSE(ReadFileKindEntries(kDef, 7, &untouched));
    EXPECT_FALSE(ReadFileKindEntries(kDir + "missing.def", kKindFont, &untouched));
    EXPECT_FALSE(ReadFileKindEntries(kDef, kKindFont, nullptr));
    EXPECT_EQ(Items(untouched), "[old]");
}

// LookupCompanionFile maps an identifier to its file and compares letter case exactly.
// LookupFileIdentifier goes the other way: it drops the folder, whether written with / or \,
// compares without case, and finds nothing for a name that ends in a separator.
TEST(DefFile, CompanionLookups) {
    EXPECT_EQ(LookupCompanionFile(kDef, "Logo"), "logo.bmp");
    EXPECT_EQ(LookupCompanionFile(kDef, "logo"), "LOGO2.bmp");  // letter case counts
    EXPECT_EQ(LookupCompanionFile(kDef, "LOGO"), "");
    EXPECT_EQ(LookupCompanionFile(kDef, "@Main"), "Main.kas");
    EXPECT_EQ(LookupCompanionFile(kDef, ""), "");
    EXPECT_EQ(LookupCompanionFile(kDir + "missing.def", "Logo"), "");

    EXPECT_EQ(LookupFileIdentifier(kDef, "C:\\x\\MAIN.KAS"), "@Main");  // directory dropped, case aside
    EXPECT_EQ(LookupFileIdentifier(kDef, "/elsewhere/Logo.BMP"), "Logo");
    EXPECT_EQ(LookupFileIdentifier(kDef, "arrow.bmp"), "Arrow");
    EXPECT_EQ(LookupFileIdentifier(kDef, "none.bmp"), "");
    EXPECT_EQ(LookupFileIdentifier(kDef, ""), "");
    EXPECT_EQ(LookupFileIdentifier(kDef, "/elsewhere/"), "");
    EXPECT_EQ(LookupFileIdentifier(kDir + "missing.def", "arrow.bmp"), "");
}

// The number and kind select the first identifier with that number, and its companion file is
// returned; Medium has the number 1 but no file, so the answer is empty.
TEST(DefFile, FileOfKindNumber) {
    EXPECT_EQ(FileOfKindNumber(kDef, 5, kKindBitmap), "logo.bmp");
    EXPECT_EQ(FileOfKindNumber(kDef, 7, kKindBitmap), "arrow.bmp");  // the first identifier with the number
    EXPECT_EQ(FileOfKindNumber(kDef, 1, kKindFont), "");             // no file for Medium
    EXPECT_EQ(FileOfKindNumber(kDef, 9, kKindBitmap), "");
    EXPECT_EQ(FileOfKindNumber(kDef, 5, 7), "");
    EXPECT_EQ(FileOfKindNumber(kDir + "missing.def", 5, kKindBitmap), "");
}

// The search goes up from start, skipping the numbers the kind's entries hold. Font holds 0, 1, 3
// and -1, so a start of 0 or -1 gives 2 and a start of 3 gives 4. With no entries, a negative
// start gives 0.
TEST(DefFile, FirstFreeNumber) {
    struct Case {
        std::string file;
        int kind;
        int32_t start;
        int32_t free;
    };
    const Case cases[] = {
        {kDef, kKindFont, 0, 2},  // 0, 1 and 3 are taken
        {kDef, kKindFont, 4, 4},
        {kDef, kKindFont, 3, 4},
        {kDef, kKindFont, -1, 2},  // a value that is no integer takes -1
        {kDef, kKindScreen, -1, 2},
        {kDef, kKindMessage, 0, 0},       // an empty section
        {kDef, kKindFont, 65535, 65535},  // nothing below 65535 from there
        {kDir + "missing.def", kKindFont, -5, 0},
        {kDir + "missing.def", kKindFont, 6, 6},
        {kDef, 7, 3, 3},
        {kDef, 7, -3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstFreeNumber(c.file, c.kind, c.start), c.free)
            << c.file << " " << c.kind << " " << c.start;
}

// When every number from start up to 65534 is taken, the start itself comes back, 100 here, even
// though it is taken; 99 is simply free.
TEST(DefFile, EveryNumberTaken) {
    KoTempDir dir;
    std::string text = "[Palette]\n";
    for (int n = 100; n < 65535; ++n)
        text += "P" + std::to_string(n) + "=" + std::to_string(n) + "\n";
    std::ofstream(dir / "full.def") << text;
    EXPECT_EQ(FirstFreeNumber(dir / "full.def", kKindPalette, 100), 100);
    EXPECT_EQ(FirstFreeNumber(dir / "full.def", kKindPalette, 99), 99);
}

TEST(DefFile, NameWithoutDirectoryIsInTheCurrentDirectory) {
    KoTempDir dir;
    std::ofstream(dir / "here.def") << "[Define]\n__TERMINAL__=200\n";
    std::ofstream(dir / "here.kft") << "[Files]\nx.bmp=X\n";
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder is changed for the test and set back at the end; a failed EXPECT does not
    // return, so the reset still runs.
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(ReadProjectDefine("here.def", kDefineTerminal), 200);
    EXPECT_EQ(LookupCompanionFile("here.def", "X"), "x.bmp");
    std::filesystem::current_path(before);
}

// After the four reads the copied definition file keeps its time, and the folder still counts two
// entries, so no file was written or added.
TEST(DefFile, NothingIsWritten) {
    KoTempDir dir;
    std::filesystem::copy(kDir, dir.path(), std::filesystem::copy_options::recursive);
    const auto before = std::filesystem::last_write_time(dir / "proj.def");
    KoStringList list;
    ReadFileKindEntries(dir / "proj.def", kKindFont, &list);
    ReadUseVariable(dir / "proj.def", "Main", &list);
    FirstFreeNumber(dir / "proj.def", kKindFont, 0);
    FileOfKindNumber(dir / "proj.def", 5, kKindBitmap);
    EXPECT_EQ(std::filesystem::last_write_time(dir / "proj.def"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// Blanks and tabs go everywhere, even inside an item. A run of commas becomes one, and trailing
// commas are dropped. A leading run stays as a single comma, keeping an empty first item, and a
// list of blanks and commas only becomes empty.
TEST(CommaList, Clean) {
    struct Case {
        const char* text;
        const char* clean;
    };
    const Case cases[] = {
        {"a, b ,,c", "a,b,c"},
        {"a , b,,,c,", "a,b,c"},
        {",,a,b", ",a,b"},  // a run at the start stays one comma
        {",a", ",a"},
        {"a,,,", "a"},
        {"\ta b\t,c", "ab,c"},  // blanks inside an item go too
        {"", ""},
        {" , , ", ""},
        {"Variable1", "Variable1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanCommaList(c.text), c.clean) << "'" << c.text << "'";
}

}  // namespace
