// Rule kinds, the run flag and failed targets.
#include <gtest/gtest.h>

#include <string>

#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"

namespace {

class MakeRuleTest : public MakeTest {};

// A ":" rule runs the next command when the target is absent or a dependency is newer. A missing
// dependency logs 7002 and fails the target, and the run flag still stays set when the target was
// absent. A "?:" rule runs only when the target exists. A "!:" rule needs every dependency
// present, and a missing one skips without a message. With no dependencies, the command runs only
// when the target is absent.
TEST_F(MakeRuleTest, RuleKinds) {
    // Times: 0 means the file is absent.
    const struct {
        const char* rule;
        // Nonzero values become files with that modification time.
        time_t target, dep1, dep2;
        bool run;
        const char* log;  // expected message number, "" for none
        bool targetFailed;
    } cases[] = {
        {"out.obj: a.kas b.kas", 0, 100, 100, true, "", false},
        {"out.obj: a.kas b.kas", 50, 100, 10, true, "", false},
        {"out.obj: a.kas b.kas", 200, 100, 100, false, "", false},
        {"out.obj: a.kas b.kas", 200, 100, 300, true, "", false},
        {"out.obj: a.kas b.kas", 200, 300, 0, true, "", false},  // stops at the first newer
        {"out.obj: a.kas b.kas", 200, 100, 0, false, "7002", true},
        {"out.obj: a.kas b.kas", 0, 0, 100, true, "7002", true},
        {"out.obj: a.kas b.kas", 200, 200, 200, false, "", false},  // equal is not newer
        {"out.obj?: a.kas b.kas", 200, 100, 100, true, "", false},
        {"out.obj?: a.kas b.kas", 0, 100, 0, false, "", false},
        {"out.obj!: a.kas b.kas", 200, 300, 0, false, "", false},
        {"out.obj!: a.kas b.kas", 200, 100, 100, false, "", false},
        {"out.obj!: a.kas b.kas", 200, 100, 300, true, "", false},
        {"out.obj!: a.kas b.kas", 0, 100, 100, true, "", false},
        {"out.obj!: a.kas b.kas", 0, 100, 0, false, "", false},
        {"out.obj:", 200, 0, 0, false, "", false},
        {"out.obj:", 0, 0, 0, true, "", false},
    };
    for (const auto& c : cases) {
        // The backup is removed too, so the rename check sees only this case.
        for (const char* name : {"out.obj", "a.kas", "b.kas", "out.~bj"})
            unlink((dir / name).c_str());
        const struct {
            const char* name;
            time_t time;
        } files[] = {{"out.obj", c.target}, {"a.kas", c.dep1}, {"b.kas", c.dep2}};
        for (const auto& f : files)
            if (f.time) {
                Write(f.name, f.name);
                SetTime(f.name, f.time);
            }
        log->str("");
        KoMake make(nullptr);
        UseProjectPaths(make);
        // The third argument true applies rules on a single line, while false ignores them (see
        // RulesAreIgnoredInSingleLineMode).
        make.Make(c.rule, nullptr, true);
        const std::string where = std::string(c.rule) + " target " + std::to_string(c.target) + " deps " +
                                  std::to_string(c.dep1) + "," + std::to_string(c.dep2);
        EXPECT_EQ(make.runFlag, c.run) << where;
        if (*c.log)
            EXPECT_NE(Log().find(c.log), std::string::npos) << where << ": " << Log();
        else
            EXPECT_EQ(Log(), "") << where;
        // Failed names match regardless of case, so "OUT.OBJ" finds the recorded out.obj.
        EXPECT_EQ(make.IsInvalidDst("OUT.OBJ"), c.targetFailed) << where;
        // A rename can only be checked when the target file existed.
        if (c.targetFailed && c.target) {
            // The failed target's file went to its backup name.
            EXPECT_FALSE(Exists("out.obj")) << where;
            EXPECT_TRUE(Exists("out.~bj")) << where;
        }
    }
}

TEST_F(MakeRuleTest, MissingDependencyMessage) {
    KoMake make(nullptr);
    UseProjectPaths(make);
    EXPECT_FALSE(RunMakeFile(make, "out.obj: missing.kas\n"));
    // The dependency is named as written in the rule, not with a folder.
    EXPECT_EQ(Log(), dir / "t.mak" + " Error 7002: Unable to read the source file!(missing.kas)\n");
}

// Blank, comment and definition lines do not use up a rule. The first rule skips c1 because
// out.obj (time 200) is newer than in.kas (time 100), and c2 then runs with no rule. The second
// rule skips the $(XYZ) line without the 7008 it would give alone, which leaves c3 ungoverned.
TEST_F(MakeRuleTest, RuleGovernsOnlyTheNextCommandLine) {
    Write("in.kas", "in");
    SetTime("in.kas", 100);
    Write("out.obj", "out");
    SetTime("out.obj", 200);
    KoMake make(nullptr);
    EXPECT_TRUE(RunMakeFile(make,
                            "out.obj: in.kas\n"
                            "\n# comment\n@path_lib=lib\n"
                            "$(FILE) /c in.kas c1.kas\n"
                            "$(FILE) /c in.kas c2.kas\n"
                            "out.obj: in.kas\n"
                            "$(XYZ) skipped silently\n"
                            "$(FILE) /c in.kas c3.kas\n"));
    EXPECT_EQ(Log(), "");
    EXPECT_FALSE(Exists("c1.kas"));
    EXPECT_EQ(Read("c2.kas"), "in");
    EXPECT_EQ(Read("c3.kas"), "in");
    EXPECT_TRUE(make.runFlag);
}

TEST_F(MakeRuleTest, RulesAreIgnoredInSingleLineMode) {
    KoMake make(nullptr);
    make.runFlag = true;
    // With rules ignored, missing.kas is never looked at, and the earlier run flag stays as it
    // was.
    EXPECT_TRUE(make.Make("out.obj: missing.kas", nullptr, false));
    EXPECT_TRUE(make.runFlag);
    EXPECT_EQ(Log(), "");
}

TEST_F(MakeRuleTest, RuleWithoutTargetSkipsItsCommand) {
    Write("a.kas", "a");
    KoMake make(nullptr);
    // A rule with no target logs 7004, and the command after it is skipped.
    EXPECT_FALSE(RunMakeFile(make, ": a.kas\n$(FILE) /c a.kas b.kas\n"));
    EXPECT_FALSE(Exists("b.kas"));
    EXPECT_NE(Log().find("Error 7004"), std::string::npos);
}

TEST_F(MakeRuleTest, FailedTargetPropagates) {
    Write("x.obj", "old");
    KoMake make(nullptr);
    UseProjectPaths(make);
    // The copy fails and records out.kas; the rule then fails x.obj and its file.
    EXPECT_FALSE(RunMakeFile(make,
                             "$(FILE) /c missing.kas out.kas\n"
                             "x.obj: OUT.KAS\n"
                             "$(FILE) /c missing.kas never.kas\n"));
    EXPECT_TRUE(make.IsInvalidDst("out.kas"));
    EXPECT_TRUE(make.IsInvalidDst("X.obj"));
    EXPECT_FALSE(make.IsInvalidDst("never.kas"));
    EXPECT_FALSE(make.IsInvalidDst(nullptr));
    EXPECT_FALSE(Exists("x.obj"));
    EXPECT_EQ(Read("x.~bj"), "old");
    // Once failed, every later line of the same object reports false.
    EXPECT_FALSE(make.Make("# fine", nullptr, true));
}

TEST_F(MakeRuleTest, EmptyNameCountsAsFailure) {
    KoMake make(nullptr);
    // A null name is not recorded, while an empty name counts as a failure.
    make.AddErrorDst(nullptr);
    EXPECT_TRUE(make.Result());
    make.AddErrorDst("");
    EXPECT_FALSE(make.Result());
}

// A directory is recorded as failed but keeps its name.
TEST_F(MakeRuleTest, FailedDirectoryNameIsNotMoved) {
    ASSERT_EQ(mkdir((dir / "out.d").c_str(), 0755), 0);
    KoMake make(nullptr);
    make.AddErrorDst("out.d");
    EXPECT_TRUE(make.IsInvalidDst("OUT.D"));
    EXPECT_TRUE(Exists("out.d"));
}

// The stream form sets pathSrc to the make file's folder with a trailing slash, runs the copy
// there and restores the working directory afterwards.
TEST_F(MakeRuleTest, StreamFormRunsInTheMakeFileDirectory) {
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    Write("sub/a.txt", "a");
    Write("sub/s.mak", "$(FILE) /c a.txt b.txt\n");
    KoMake make(nullptr);
    std::ifstream in(dir / "sub/s.mak");
    EXPECT_TRUE(make.Make(in, "sub/s.mak"));
    EXPECT_EQ(Read("sub/b.txt"), "a");
    EXPECT_EQ(make.pathSrc, dir / "sub/");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), dir.path());
}

TEST_F(MakeRuleTest, LineEndsOfEveryKind) {
    Write("a.txt", "a");
    KoMake make(nullptr);
    EXPECT_TRUE(
        RunMakeFile(make, "$(FILE) /c a.txt b.txt\r\n$(FILE) /c a.txt c.txt\r$(FILE) /c a.txt d.txt"));
    EXPECT_TRUE(Exists("b.txt") && Exists("c.txt") && Exists("d.txt"));
}

// An unreadable stream logs 7001 with the given name as prefix and argument. Make() with no
// argument uses makefile.mak.
TEST_F(MakeRuleTest, UnreadableMakeFileIsAFailure) {
    KoMake make(nullptr);
    std::ifstream missing(dir / "none.mak");
    EXPECT_FALSE(make.Make(missing, "none.mak"));
    EXPECT_EQ(Log(), "none.mak Error 7001: Unable to read the file!(none.mak)\n");
    log->str("");
    KoMake other(nullptr);
    EXPECT_FALSE(other.Make());
    EXPECT_EQ(Log(), "makefile.mak Error 7001: Unable to read the file!(makefile.mak)\n");
}

TEST_F(MakeRuleTest, MakeWithoutArgumentsRunsMakefileMak) {
    Write("a.txt", "a");
    // The file is found although its name is written in mixed case.
    Write("MakeFile.MAK", "$(FILE) /c a.txt b.txt\n");
    KoMake make(nullptr);
    EXPECT_TRUE(make.Make());
    EXPECT_TRUE(Exists("b.txt"));
}

// A switch line logs 7001 naming the switch letter, and "/" alone names nothing. An unknown word
// logs 7008 with the word. None of these records a target.
TEST_F(MakeRuleTest, SwitchLinesAndUnknownWordsFailTheBuild) {
    const struct {
        const char* line;
        const char* log;
    } cases[] = {
        {"/x a", " Error 7001: Unable to read the file!(x)\n"},
        {"/", " Error 7001: Unable to read the file!\n"},
        {"$(XYZ) a", " Error 7008: Invalid instruction!($(XYZ))\n"},
        {"foo", " Error 7008: Invalid instruction!(foo)\n"},
    };
    for (const auto& c : cases) {
        log->str("");
        KoMake make(nullptr);
        EXPECT_FALSE(make.Make(c.line, nullptr, true)) << c.line;
        EXPECT_EQ(Log(), c.log) << c.line;
        EXPECT_TRUE(make.failedTargets.empty()) << c.line;
    }
}

}  // namespace
