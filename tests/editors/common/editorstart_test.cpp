/*
 * These tests cover the startup helpers shared by the editors: the profile of each editor kind,
 * the single-instance key drawn from the project folder on the command line, turning file
 * arguments into absolute paths, and reading the common switches. Option names are compared
 * without case throughout.
 */
#include "editors/common/koeditorstart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/kit/tempdir.h"

namespace {

using Kovra::KoStringList;

// Each editor kind has its own program name, key prefix, window title and watch interval in
// milliseconds.
TEST(EditorStart, Profiles) {
    struct Case {
        KoEditorKind kind;
        const char* program;
        const char* prefix;
        const char* title;
        int watchMs;
    };
    const Case cases[] = {
        {KoEditorKind::Variables, "kovaredt", "KoNarvEdit", "KOVRA Variable Editor", 1000},
        {KoEditorKind::Bitmap, "kobmpedt", "KoBmpEdt", "KOVRA Bitmap Editor", 2000},
        {KoEditorKind::Source, "kosrcedt", "KoNarvEdit", "KOVRA NARV Editor", 1000},
        {KoEditorKind::Palette, "kopaledt", "KoNarvEdit", "KOVRA Palette Editor", 1000},
    };
    for (const Case& c : cases) {
        const KoEditorProfile& p = KoEditorProfileOf(c.kind);
        EXPECT_STREQ(p.program, c.program);
        EXPECT_STREQ(p.prefix, c.prefix);
        EXPECT_STREQ(p.title, c.title);
        EXPECT_EQ(p.watchMs, c.watchMs);
    }
}

// The key text is the project folder, taken from -def= or else from the last file argument,
// followed by "/...". With neither it is "..." alone.
TEST(EditorStart, InstanceKey) {
    KoTempDir dir;
    const std::string proj = dir / "My Proj";
    mkdir(proj.c_str(), 0700);
    std::ofstream(proj + "/x.def") << "[Define]\n";
    // The key text as the file system spells the folder, the key mangled.
    std::string mangled;
    for (char c : proj + "/...")
        mangled += c == '/' ? '.' : c == ' ' ? '_' : c;
    struct Case {
        KoStringList args;
        std::string keyText;
    };
    const Case cases[] = {
        {{"-def=" + proj + "/x.def"}, proj + "/..."},
        {{"-DEF=" + proj + "/X.DEF"}, proj + "/..."},               // spelt otherwise, found as stored
        {{"-def=" + proj + "/missing.def"}, proj + "/..."},         // a missing file keeps its name
        {{"-kovra", proj + "/a.kvf"}, proj + "/..."},               // the file argument
        {{dir.path() + "/b.kvf", proj + "/a.kvf"}, proj + "/..."},  // the last one counts
        {{proj + "/a.kvf", "-def=" + dir.path() + "/p.def"}, dir.path() + "/..."},  // -def wins
        {{"-kovra", "-command=adapt"}, "..."},
        {{}, "..."},
    };
    for (const Case& c : cases) {
        const KoInstanceKey key = KoMakeInstanceKey("KoNarvEdit", "def", c.args);
        EXPECT_EQ(key.keyText, c.keyText) << c.args.Text(" ");
    }
    const KoInstanceKey key = KoMakeInstanceKey("KoNarvEdit", "def", {"-def=" + proj + "/x.def"});
    EXPECT_EQ(key.key, mangled + "KoNarvEdit");
    // With no arguments the key text is "...", so the key is those dots followed by the prefix.
    EXPECT_EQ(KoMakeInstanceKey("KoBmpEdt", "def", {}).key, "...KoBmpEdt");
    // Without an option name the command line is not read.
    const KoInstanceKey bare = KoMakeInstanceKey("KoBmpEdt", "", {"-def=" + proj + "/x.def"});
    EXPECT_EQ(bare.key, "KoBmpEdt");
    EXPECT_EQ(bare.keyText, "");
    // Any option name reads "def".
    EXPECT_EQ(KoMakeInstanceKey("KoBmpEdt", "project", {"-def=" + proj + "/x.def"}).keyText, proj + "/...");
}

// Relative file names and -def= or -file= values are joined to the start folder and normalised, so
// "../c.ksc" against /w/p gives /w/c.ksc. An empty value and options with a longer name are left
// as they are.
TEST(EditorStart, FileNamesAreMadeAbsoluteAgainstTheStartFolder) {
    struct Case {
        std::vector<std::string> args, expected;
    };
    const Case cases[] = {
        {{"a.kvf", "src/b.bmp", "../c.ksc", "/abs/d.kvf", "./e.kvf"},
         {"/w/p/a.kvf", "/w/p/src/b.bmp", "/w/c.ksc", "/abs/d.kvf", "/w/p/e.kvf"}},
        {{"-kovra", "-command=edit", "-screen=main", "-def=p.def", "-DEF=", "-width=10"},
         {"-kovra", "-command=edit", "-screen=main", "-def=/w/p/p.def", "-DEF=", "-width=10"}},
        // A bare -file= is taken from the folder of -def=, and the other way round.
        {{"-def=/proj/p.def", "-file=logo.bmp"}, {"-def=/proj/p.def", "-file=logo.bmp"}},
        {{"-file=src/logo.bmp", "-def=p.def"}, {"-file=/w/p/src/logo.bmp", "-def=p.def"}},
        {{"-Def=p.def", "-FILE=logo.bmp"}, {"-Def=/w/p/p.def", "-FILE=/w/p/logo.bmp"}},
        // A bare source beside a -def= with a folder stays a name of that project folder.
        {{"-kovra", "-def=/proj/p.def", "new.kcs", "src/x.kcs"},
         {"-kovra", "-def=/proj/p.def", "new.kcs", "/w/p/src/x.kcs"}},
        {{"-definitely=x", "-filex=y"}, {"-definitely=x", "-filex=y"}},
    };
    for (const Case& c : cases) {
        KoStringList args;
        for (const std::string& a : c.args)
            args.Add(a);
        // Gives the item texts as a vector so the whole result compares in one step.
        const auto lines = [](const KoStringList& list) {
            std::vector<std::string> result;
            for (const KoStringList::Item& item : list)
                result.push_back(item.text);
            return result;
        };
        EXPECT_EQ(lines(KoAbsoluteArguments(args, "/w/p")), c.expected) << c.args[0];
        // Without a known folder nothing changes.
        EXPECT_EQ(lines(KoAbsoluteArguments(args, "")), c.args) << c.args[0];
    }
}

TEST(EditorStart, KeyMangling) {
    // Colons go, separators become dots and blanks underscores.
    const KoInstanceKey key = KoMakeInstanceKey("P", "def", {"-def=/A B:C\\D/p.def"});
    // In the key text a backslash becomes a slash and the colon stays. The key drops the colon and
    // then turns separators into dots and blanks into underscores.
    EXPECT_EQ(key.keyText, "/A B:C/D/...");
    EXPECT_EQ(key.key, ".A_BC.D....P");
    // The title gets " - " and the key text only when the key text is not empty.
    EXPECT_EQ(KoInstanceTitle("KOVRA Variable Editor", key.keyText), "KOVRA Variable Editor - /A B:C/D/...");
    EXPECT_EQ(KoInstanceTitle("KOVRA Variable Editor", ""), "KOVRA Variable Editor");
}

// Switch names match without case and the command is upper-cased. The later, non-empty -Def= gives
// the project. Arguments that do not start with a dash are files, and unknown switches such as
// -palette= are skipped.
TEST(EditorStart, CommonSwitches) {
    const KoCommonSwitches s = KoReadCommonSwitches(
        {"-KOVRA", "x.kpf", "-def=", "-Def=/p/a.def", "-command=adapt", "/p/y.kpf", "-palette=P"});
    EXPECT_TRUE(s.kovra);
    EXPECT_EQ(s.def, "/p/a.def");
    EXPECT_EQ(s.command, "ADAPT");
    EXPECT_EQ(s.files, (std::vector<std::string>{"x.kpf", "/p/y.kpf"}));  // a leading "/" is a path
    // Names that merely share a prefix, like "-kovr" and "-commandx", match no switch.
    const KoCommonSwitches none = KoReadCommonSwitches({"-kovr", "-commandx=1"});
    EXPECT_FALSE(none.kovra);
    EXPECT_EQ(none.command, "");
    EXPECT_TRUE(none.files.empty());
}

}  // namespace
