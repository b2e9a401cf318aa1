// The definition file's task sections as the source editor changes them;
// whole-file cases are the kosrc-cli folders in tests/fixtures/source/.
#include <gtest/gtest.h>

#include <functional>

#include "editors/source/model/kosrcdeffile.h"
#include "tests/kit/tempdir.h"

using namespace KoSrcEdt;

namespace {

class SrcDefFileTest : public ::testing::Test {
protected:
    std::string Def(std::string_view text) { return dir_.Write("prj.def", text); }
    std::string Text() const { return dir_.Read("prj.def"); }
    KoTempDir dir_;
};

TEST_F(SrcDefFileTest, IdentifierKindsMatchSectionNamesWithCase) {
    const struct {
        const char* section;
        int kind;
    } cases[] = {{"Screen", 1},  {"Variable", 2}, {"Message", 3}, {"Font", 4}, {"Bitmap", 5},
                 {"Palette", 6}, {"bitmap", 0},   {"Task", 0},    {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(IdentifierKindNumber(c.section), c.kind) << c.section;
}

TEST_F(SrcDefFileTest, ACommentLineSurvivesEveryChange) {
    const std::string def =
        Def("; kept comment\n[DefineTask]\nmain=_t1\n[UseTask]\nStart=_t1\n; "
            "inside\n[Task]\n_t1=3\n[Screen]\nStart=0\n");
    const std::function<bool()> changes[] = {
        [&] { return AddTaskToModule(def, "main", "t2"); },
        [&] { return WriteTaskComment(def, "t2", "second"); },
        [&] { return AddTaskToScreen(def, "Start", "t2"); },
        [&] { return RenameTask(def, "main", "t2", "t3"); },
        [&] { return RemoveTask(def, "main", "t1"); },
        [&] { return RemoveScreenTasks(def, "Start"); },
    };
    for (const auto& change : changes) {
        ASSERT_TRUE(change());
        EXPECT_NE(Text().find("; kept comment\n"), std::string::npos) << Text();
        EXPECT_NE(Text().find("; inside\n"), std::string::npos) << Text();
    }
    EXPECT_EQ(FindTaskModule(def, "t3"), "main");
    EXPECT_EQ(FindTaskModule(def, "t1"), "");
}

TEST_F(SrcDefFileTest, AddingKeepsANumberAndAHeldScreenTaskWritesNothing) {
    const std::string def = Def("[DefineTask]\nmain=_t1\n[UseTask]\nStart=_t12, _t1 \n[Task]\n_t1=7\n");
    ASSERT_TRUE(AddTaskToModule(def, "main", "t1"));
    const std::string before = Text();
    EXPECT_NE(before.find("_t1=7"), std::string::npos);
    EXPECT_TRUE(AddTaskToScreen(def, "Start", "t1"));
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(IsTaskOnScreen(def, "Start", "t1"));
    EXPECT_TRUE(IsTaskOnScreen(def, "Start", "t12"));
    EXPECT_FALSE(IsTaskOnScreen(def, "Start", "t"));
    EXPECT_FALSE(IsTaskOnScreen(def, "Start", "2"));
}

TEST_F(SrcDefFileTest, RemovingWithoutAModuleStillClearsScreensAndKeys) {
    const std::string def =
        Def("[DefineTask]\nmain=_a\n[UseTask]\nStart=_a\nMenu=_a,_b\n[Task]\n_a=1\n[TaskComment]\n_a=x\n");
    ASSERT_TRUE(RemoveTask(def, "", "a"));
    EXPECT_EQ(Text(), "[DefineTask]\nmain=_a\n[UseTask]\nMenu=_b\n[Task]\n[TaskComment]\n");
}

TEST_F(SrcDefFileTest, PreconditionsChangeNothing) {
    const std::string def = Def("[Task]\n_a=1\n");
    Kovra::KoStringList list{"stale"};
    EXPECT_FALSE(AddTaskToModule(def, "", "a"));
    EXPECT_FALSE(AddTaskToModule(def, "main", ""));
    EXPECT_FALSE(RenameTask(def, "main", "a", ""));
    EXPECT_FALSE(WriteTaskComment("", "a", "c"));
    EXPECT_FALSE(ReadScreenTasks(def, "", &list));
    EXPECT_FALSE(ReadTaskNames(def, nullptr));
    EXPECT_FALSE(ReadTaskNames(dir_ / "missing.def", &list));
    EXPECT_FALSE(AddTaskToScreen(dir_ / "missing.def", "Start", "a"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Text(), "[Task]\n_a=1\n");
    EXPECT_FALSE(dir_.Exists("missing.def"));
}

TEST_F(SrcDefFileTest, CreatingOperationsMakeAMissingFile) {
    ASSERT_TRUE(WriteTaskComment(dir_ / "new.def", "a", ""));
    ASSERT_TRUE(AddTaskToModule(dir_ / "new.def", "main", "a"));
    Kovra::KoStringList names;
    ASSERT_TRUE(ReadTaskNames(dir_ / "new.def", &names));
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0], "a");
}

TEST_F(SrcDefFileTest, WhatTheFileCannotHoldChangesNothing) {
    const std::string def = Def("[Task]\n_a=1\n");
    EXPECT_FALSE(WriteTaskComment(def, "a", "two\nlines"));
    EXPECT_FALSE(AddTaskToModule(def, "main", "b\n[Evil]"));
    EXPECT_EQ(Text(), "[Task]\n_a=1\n");
    std::filesystem::create_directory(dir_ / "folder.def");
    Kovra::KoStringList list;
    EXPECT_FALSE(ReadTaskNames(dir_ / "folder.def", &list));
    EXPECT_EQ(FindTaskModule(dir_ / "folder.def", "a"), "");
}

TEST_F(SrcDefFileTest, AFailedWriteIsNoSuccess) {
    // The definition file's name is taken by a folder's entry that cannot be replaced.
    const std::string def = Def("[DefineTask]\nmain=_a\n");
    std::filesystem::create_directory(dir_ / "prj.def.d");
    EXPECT_FALSE(AddTaskToModule(dir_ / "prj.def.d", "main", "b"));
    EXPECT_EQ(Text(), "[DefineTask]\nmain=_a\n");
}

}  // namespace
