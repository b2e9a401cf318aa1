// The file command: copy, delete, rename, backup and touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"

namespace {

class MakeFileCommandTest : public MakeTest {};

// One make line run alone in a fresh project, with the files it must leave behind.
struct FileCase {
    const char* line;
    const char* error;  // expected log line behind "<mak> Error ", "" for none
    std::vector<std::pair<const char*, const char*>> after;  // name, content ("<missing>" when absent)
    const char* failed;                                      // recorded target, or null
};

// Each case gets its own folder holding a.kas "A", e.kas "E", noext "N" and an empty folder sub,
// so no case sees another's outputs.
TEST_F(MakeFileCommandTest, Table) {
    const FileCase cases[] = {
        {"$(FILE) /c a.kas b.kas", "", {{"b.kas", "A"}, {"a.kas", "A"}}, nullptr},
        {"$(FILE) a.kas b.kas", "", {{"b.kas", "A"}}, nullptr},
        {"$(file) /C a.kas sub/b.kas", "", {{"sub/b.kas", "A"}}, nullptr},
        // An existing destination is neither replaced nor moved away.
        {"$(FILE) /c a.kas e.kas",
         "7005: Write error on file!($(FILE) /c src dst)",
         {{"e.kas", "E"}, {"e.~as", "<missing>"}},
         "e.kas"},
        {"$(FILE) /c missing.kas b.kas",
         "7005: Write error on file!($(FILE) /c src dst)",
         {{"b.kas", "<missing>"}},
         "b.kas"},
        // The input is never its own output.
        {"$(FILE) /c a.kas ./a.kas",
         "7004: Invalid number of parameters!($(FILE) /c src dst)",
         {{"a.kas", "A"}, {"a.~as", "<missing>"}},
         "./a.kas"},
        {"$(FILE) /c a.kas", "7004: Invalid number of parameters!($(FILE) /c src dst)", {}, nullptr},
        {"$(FILE) /c a.kas b.kas c.kas",
         "7004: Invalid number of parameters!(c.kas)",
         {{"b.kas", "<missing>"}},
         "b.kas"},
        {"$(FILE) /r a.kas c.kas", "", {{"a.kas", "<missing>"}, {"c.kas", "A"}}, nullptr},
        {"$(FILE) /r a.kas e.kas",
         "7005: Write error on file!($(FILE) /r src dst)",
         {{"a.kas", "A"}, {"e.kas", "E"}, {"e.~as", "<missing>"}},
         "e.kas"},
        {"$(FILE) /r a.kas A.KAS",
         "7004: Invalid number of parameters!($(FILE) /r src dst)",
         {{"a.kas", "A"}},
         "A.KAS"},
        {"$(FILE) /r a.kas", "7004: Invalid number of parameters!($(FILE) /r src dst)", {}, nullptr},
        {"$(FILE) /d a.kas", "", {{"a.kas", "<missing>"}}, nullptr},
        {"$(FILE) /d missing.kas", "", {}, nullptr},
        {"$(FILE) /d a.kas e.kas",
         "7004: Invalid number of parameters!($(FILE) /d src)",
         {{"a.kas", "A"}, {"e.kas", "E"}, {"e.~as", "<missing>"}},
         "e.kas"},
        {"$(FILE) /t a.kas", "", {{"a.kas", "<missing>"}, {"a.~as", "A"}}, nullptr},
        {"$(FILE) /t missing.kas", "7005: Write error on file!($(FILE) /t src)", {}, nullptr},
        {"$(FILE) /t noext", "7005: Write error on file!($(FILE) /t src)", {{"noext", "N"}}, nullptr},
        {"$(FILE) /t", "7004: Invalid number of parameters!($(FILE) /t src)", {}, nullptr},
        {"$(FILE) /u missing.kas", "", {{"missing.kas", "<missing>"}}, nullptr},
        {"$(FILE) /u", "7004: Invalid number of parameters!($(FILE) /u src)", {}, nullptr},
        {"$(FILE) /q a.kas b.kas", "7003: Invalid parameter!(q)", {{"b.kas", "<missing>"}}, nullptr},
        {"$(FILE) /c /d a.kas", "", {{"a.kas", "<missing>"}}, nullptr},
        {"$(FILE) /d /c a.kas b.kas", "", {{"b.kas", "A"}}, nullptr},
        {"$(FILE) \"a.kas\" \"my b.kas\"", "", {{"my b.kas", "A"}}, nullptr},
    };
    for (const auto& c : cases) {
        KoTempDir project;
        // Relative names in the line then resolve inside this case's folder.
        ASSERT_EQ(chdir(project.path().c_str()), 0);
        std::ofstream(project / "a.kas") << "A";
        std::ofstream(project / "e.kas") << "E";
        std::ofstream(project / "noext") << "N";
        mkdir((project / "sub").c_str(), 0755);
        // The log stream is shared by all cases and is emptied before each run.
        log->str("");
        KoMake make(nullptr);
        // This name prefixes every expected error line, as in "t.mak Error 7005: ...".
        make.makeFileName = "t.mak";
        const bool ok = make.Make(c.line, nullptr, true);
        // Success means exactly that no error is expected. For example, "/d missing.kas" expects
        // none, so deleting an absent file succeeds.
        EXPECT_EQ(ok, *c.error == 0) << c.line;
        EXPECT_EQ(Log(), *c.error ? std::string("t.mak Error ") + c.error + "\n" : "") << c.line;
        for (const auto& [name, content] : c.after) {
            std::string actual;
            // An unreadable or absent file compares as "<missing>", which matches the table's
            // marker.
            if (!KoReadWholeFile(project / name, actual)) actual = "<missing>";
            EXPECT_EQ(actual, content) << c.line << ": " << name;
        }
        if (c.failed) {
            EXPECT_TRUE(make.IsInvalidDst(c.failed)) << c.line;
        }
        // At most one target is recorded per case. Failing cases with a null name, such as "/q" or
        // a copy with one name, must record none.
        EXPECT_EQ(make.failedTargets.size(), c.failed ? 1u : 0u) << c.line;
        // Returns to the fixture's folder so that the next case and later tests do not start
        // inside this case's folder.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
}

TEST_F(MakeFileCommandTest, CopyKeepsTheSourceTimeAndUseCompletion) {
    Write("src/a.kas", "");
    ASSERT_EQ(mkdir((dir / "src").c_str(), 0755), 0);
    Write("src/a.kas", "A");
    SetTime("src/a.kas", 1000);
    KoMake make(nullptr);
    // After this setting, "a.kas" is found as src/a.kas, and the copy also lands in src.
    EXPECT_TRUE(make.Make("@path_src=src", nullptr, true));
    EXPECT_TRUE(make.Make("$(FILE) /c a.kas copy.kas", nullptr, true));
    EXPECT_EQ(Read("src/copy.kas"), "A");
    // The copy carries the source's time of 1000 s rather than the time of the copy.
    EXPECT_EQ(MTime("src/copy.kas"), 1000);
    // Completion and the case-insensitive lookup together.
    EXPECT_TRUE(make.Make("$(FILE) /c A.KAS other.txt", nullptr, true));
    // Here the ".txt" destination is found in the project folder and not in src.
    EXPECT_EQ(Read("other.txt"), "A");
}

TEST_F(MakeFileCommandTest, TouchSetsTheTimeToNow) {
    Write("a.kas", "A");
    SetTime("a.kas", 1000);
    KoMake make(nullptr);
    // 1000 s lies far in the past, so any time the touch sets is later.
    EXPECT_TRUE(make.Make("$(FILE) /u a.kas", nullptr, true));
    EXPECT_GT(MTime("a.kas"), 1000);
}

TEST_F(MakeFileCommandTest, RepeatedCopyAfterBackup) {
    Write("a.kas", "A");
    Write("b.kas", "old");
    KoMake make(nullptr);
    // "/t" first moves b.kas to b.~as, as in the table's "/t a.kas" case. The copy then finds no
    // destination in its way, unlike the copy onto e.kas, which fails with 7005.
    EXPECT_TRUE(RunMakeFile(make, "$(FILE) /t b.kas\n$(FILE) /c a.kas b.kas\n"));
    EXPECT_EQ(Read("b.~as"), "old");
    EXPECT_EQ(Read("b.kas"), "A");
}

}  // namespace
