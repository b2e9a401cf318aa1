// The list view's lines and the source position a message line leads to.
#include "shell/narvloglines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/kit/tempdir.h"

namespace {

// Load splits at CR LF, CR or LF and cuts a long line into pieces of 499 bytes. The 1000 x's
// become 499, 499 and 2, which gives seven lines in all. The "-EOF-" marker follows as entry 7, so
// EntryCount is the line count plus one. Loading never marks the list dirty.
TEST(KoLogLinesTest, LoadKeepsEveryByteOfLongLines) {
    KoLogLines list;
    list.Load("a\r\nb\rc\n" + std::string(1000, 'x') + "\nlast");
    ASSERT_EQ(list.Lines().size(), 7u);
    EXPECT_EQ(list.Lines()[2], "c");
    EXPECT_EQ(list.Lines()[3].size(), 499u);
    EXPECT_EQ(list.Lines()[4].size(), 499u);
    EXPECT_EQ(list.Lines()[5], "xx");
    EXPECT_EQ(list.Entry(7), "-EOF-");
    EXPECT_EQ(list.EntryCount(), 8u);
    EXPECT_FALSE(list.Dirty());
}

// With no lines, the marker is the only entry. Copy, Delete and ClearAll then refuse and leave the
// list clean.
TEST(KoLogLinesTest, EmptyLogHoldsOnlyTheMarker) {
    KoLogLines list;
    list.Load("");
    EXPECT_EQ(list.EntryCount(), 1u);
    EXPECT_EQ(list.Entry(0), "-EOF-");
    EXPECT_FALSE(list.Copy(0));
    EXPECT_FALSE(list.Delete(0));
    EXPECT_FALSE(list.ClearAll());
    EXPECT_FALSE(list.Dirty());
}

// Paste and Insert put the new lines before the given entry and return the index just past them.
// For example, Paste(3, "three") into zero, one, two inserts at 3 and returns 4. Paste with -1
// inserts at the top. The marker can't be copied or deleted: after Delete(0), entry 3 is the
// marker. Text ends each line with LF, and a cleared list gives an empty text.
TEST(KoLogLinesTest, Edits) {
    KoLogLines list;
    list.Load("one\ntwo\n");
    EXPECT_EQ(list.Copy(1).value(), "two");
    EXPECT_FALSE(list.Copy(2));            // the marker
    EXPECT_EQ(list.Paste(-1, "zero"), 1);  // before the first when none is selected
    EXPECT_EQ(list.Paste(3, "three"), 4);  // before the marker
    EXPECT_EQ(list.Text(), "zero\none\ntwo\nthree\n");
    EXPECT_TRUE(list.Dirty());
    EXPECT_TRUE(list.Delete(0));
    EXPECT_FALSE(list.Delete(3));
    EXPECT_EQ(list.Insert(1, "inserted"), 2);
    EXPECT_EQ(list.Text(), "one\ninserted\ntwo\nthree\n");
    EXPECT_EQ(list.Paste(0, "a\nb"), 2);  // lines of the clipboard become entries
    EXPECT_EQ(list.Lines()[1], "b");
    EXPECT_TRUE(list.ClearAll());
    EXPECT_EQ(list.Text(), "");  // a commit after Clear All writes an empty file
    EXPECT_EQ(list.EntryCount(), 1u);
}

// The file name is what comes before "[", with any folder dropped, whether it uses backslashes or
// slashes. It is placed in the log's folder, /p. "[line,column]" gives both numbers, while
// "[line]" gives column 0. An entry without a name and brackets gives no target.
TEST(NarvJumpTargetTest, SourcesAreLookedForInTheLogsDirectory) {
    const struct {
        const char* entry;
        const char* path;  // empty: no target
        int line, column;
    } cases[] = {
        {"C:\\other\\a.kcs[12,5] Error 4000: Could not allocate memory!", "/p/a.kcs", 12, 5},
        {"/elsewhere/b.kas[3,0] Warning 10: x", "/p/b.kas", 3, 0},
        {"main.kcs[7] Error 1: text", "/p/main.kcs", 7, 0},
        {"main.kcs[2,0] stop", "/p/main.kcs", 2, 0},
        {"Error 7008: Invalid instruction!($(XYZ))", "", 0, 0},
        {"just text", "", 0, 0},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        const auto jump = NarvJumpTarget("/p/message.log", c.entry);
        if (!*c.path) {
            EXPECT_FALSE(jump) << c.entry;
            continue;
        }
        ASSERT_TRUE(jump) << c.entry;
        EXPECT_EQ(jump->path, c.path) << c.entry;
        EXPECT_EQ(jump->line, c.line) << c.entry;
        EXPECT_EQ(jump->column, c.column) << c.entry;
    }
}

// Only @path_src and @path_hdr count, in any letter case. A relative value is joined to the make
// file's folder, a trailing slash is added and backslashes become slashes. The value ends at a
// blank unless it is quoted, and each folder appears once. Blanks around "=" make the line no
// assignment. The empty, "/x", "a=b" and "#c" values, comments and other lines give no folder.
TEST(NarvMakeSourceFoldersTest, SourceAndHeaderVariablesOnly) {
    const struct {
        const char* text;
        std::vector<std::string> folders;
    } cases[] = {
        {"@path_src=src\n@path_hdr=inc\n@path_tmp=tmp\n", {"/p/src/", "/p/inc/"}},
        {"@PATH_SRC=/abs/s/\r\n@Path_Hdr=sub\\inc more\n", {"/abs/s/", "/p/sub/inc/"}},
        {"@path_src=src\n@path_hdr=src\n", {"/p/src/"}},  // each folder once
        {"  @path_src=\"my src\"\n", {"/p/my src/"}},
        {"@path_src = src\n", {}},  // a command word to the build driver, not an assignment
        {"@path_src=\n@path_src=/x\n@path_src=a=b\n@path_src=#c\n", {}},
        {"# @path_src=src\n$(CMP) main.kcs\nsrc/a.kcs: x\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NarvMakeSourceFolders("/p/demo.mak", c.text), c.folders) << c.text;
}

TEST(NarvMakeSourceFoldersTest, ProjectFoldersAreTheMakeFilesAndEveryPathVariables) {
    // The make file's folder comes first, then the folder of every @path_ variable, in order and
    // each once. "." is /p/, which is already listed, and @other is ignored.
    EXPECT_EQ(NarvMakeProjectFolders("/p/demo.mak", "@path_src=src\n@path_tmp=tmp\n@path_dst=/abs/out\n"
                                                    "@path_lib=src\n@path_hdr=.\n@other=x\n"),
              (std::vector<std::string>{"/p/", "/p/src/", "/p/tmp/", "/abs/out/"}));
}

// The search order is the make file's source and header folders, then the log's folder. When the
// file is found nowhere, the target is still the name in the log's folder, as gone.kcs shows.
TEST(NarvJumpTargetTest, FileNamedWithoutFolderIsFoundAlongTheMakeFilesPaths) {
    KoTempDir dir;
    std::filesystem::create_directories(dir / "src");
    std::filesystem::create_directories(dir / "inc");
    std::filesystem::create_directories(dir / "other");
    dir.Write("demo.mak", "@path_src=src\n@path_hdr=inc\n@path_tmp=other\n$(CMP) main.kcs\n");
    dir.Write("src/main.kcs", "int a;\n");
    dir.Write("src/both.kcs", "\n");
    dir.Write("both.kcs", "\n");
    dir.Write("inc/narv.kch", "\n");
    dir.Write("other/tmp.kcs", "\n");
    dir.Write("beside.kcs", "\n");
    const std::string log = dir / "message.log";
    const struct {
        const char* entry;
        std::string path;
    } cases[] = {
        {"main.kcs[3,2] Error 4102: syntax error", dir / "src/main.kcs"},
        {"C:\\elsewhere\\MAIN.KCS[3,2] Error 4102: x", dir / "src/main.kcs"},  // folder dropped, case found
        {"narv.kch[1] Error 1: x", dir / "inc/narv.kch"},
        {"both.kcs[1] Error 1: x", dir / "src/both.kcs"},  // the make file's folders come first
        {"beside.kcs[1] Error 1: x", dir / "beside.kcs"},
        {"tmp.kcs[1] Error 1: x", dir / "tmp.kcs"},  // only source and header folders count
        {"gone.kcs[1] Error 1: x", dir / "gone.kcs"},
        // The assembler writes a blank before "["; a name has no trailing blanks.
        {"src/main.kcs [3,2] Error 3031: x", dir / "src/main.kcs"},
        {"beside.kcs  [1] Error 1: x", dir / "beside.kcs"},
    };
    for (const auto& c : cases) {
        const auto jump = NarvJumpTarget(log, c.entry);
        ASSERT_TRUE(jump) << c.entry;
        EXPECT_EQ(jump->path, c.path) << c.entry;
    }
}

// Only a regular file beside the log is read as a make file. A folder named x.mak and a .txt file
// are not, so main.kcs falls back to the log's folder. Once a .mk2 file is there, its @path_src
// leads to src.
TEST(NarvJumpTargetTest, OnlyMakeFilesBesideTheLogCount) {
    KoTempDir dir;
    std::filesystem::create_directories(dir / "src");
    std::filesystem::create_directories(dir / "log");
    dir.Write("demo.mak", "@path_src=src\n");
    dir.Write("src/main.kcs", "\n");
    // A folder named like a make file and a text file are no make files.
    std::filesystem::create_directories(dir / "log/x.mak");
    dir.Write("log/notes.txt", "@path_src=../src\n");
    const auto jump = NarvJumpTarget(dir / "log/message.log", "main.kcs[1] Error 1: x");
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->path, dir / "log/main.kcs");
    // A make file of another extension beside the log leads there.
    dir.Write("log/second.mk2", "@path_src=../src\n");
    const auto found = NarvJumpTarget(dir / "log/message.log", "main.kcs[1] Error 1: x");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, dir / "src/main.kcs");
}

}  // namespace
