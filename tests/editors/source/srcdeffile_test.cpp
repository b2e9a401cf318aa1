// The definition file's task sections as the source editor changes them;
// whole-file cases are the kosrc-cli folders in tests/fixtures/source/.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "editors/source/model/kosrcdeffile.h"
#include "support/kofilelock.h"
#include "support/kooutputfile.h"
#include "tests/kit/tempdir.h"

using namespace KoSrcEdt;

namespace {

// Fixture giving each test its own temporary folder with one definition file, prj.def; Def writes
// it and returns its path, and Text reads the bytes back so a test can compare them after a
// change.
class SrcDefFileTest : public ::testing::Test {
protected:
    std::string Def(std::string_view text) { return dir_.Write("prj.def", text); }
    std::string Text() const { return dir_.Read("prj.def"); }
    KoTempDir dir_;
};

// Only the six section names, spelled with this exact case, map to the kinds 1 to 6; a lower-case
// "bitmap", the "Task" section and an empty name all give 0.
TEST_F(SrcDefFileTest, IdentifierKindsMatchSectionNamesWithCase) {
    const struct {
        const char* section;
        int kind;
    } cases[] = {{"Screen", 1},  {"Variable", 2}, {"Message", 3}, {"Font", 4}, {"Bitmap", 5},
                 {"Palette", 6}, {"bitmap", 0},   {"Task", 0},    {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(IdentifierKindNumber(c.section), c.kind) << c.section;
}

// The six changes run on one file, each starting from what the one before left: t2 is added to
// main and to Start, renamed to t3, then t1 is removed and Start's list cleared. The comment
// before the first section and the one inside [UseTask] must outlive every step.
TEST_F(SrcDefFileTest, ACommentLineSurvivesEveryChange) {
    const std::string def =
        Def("; kept comment\n[DefineTask]\nmain=_t1\n[UseTask]\nStart=_t1\n; "
            "inside\n[Task]\n_t1=3\n[Screen]\nStart=0\n");
    // std::function lets one array hold lambdas that capture def by reference; each answers
    // whether its change succeeded.
    const std::function<bool()> changes[] = {
        [&] { return AddTaskToModule(def, "main", "t2"); },
        [&] { return WriteTaskComment(def, "t2", "second"); },
        [&] { return AddTaskToScreen(def, "Start", "t2"); },
        [&] { return RenameTask(def, "main", "t2", "t3"); },
        [&] { return RemoveTask(def, "main", "t1"); },
        [&] { return RemoveScreenTasks(def, "Start"); },
    };
    for (const auto& change : changes) {
        // ASSERT ends the loop at the first failing change, because every later change works on
        // the file it leaves.
        ASSERT_TRUE(change());
        EXPECT_NE(Text().find("; kept comment\n"), std::string::npos) << Text();
        EXPECT_NE(Text().find("; inside\n"), std::string::npos) << Text();
    }
    // After the rename main holds t3, while t1 was removed from main, so its lookup answers an
    // empty module name.
    EXPECT_EQ(FindTaskModule(def, "t3"), "main");
    EXPECT_EQ(FindTaskModule(def, "t1"), "");
}

TEST_F(SrcDefFileTest, AddingKeepsANumberAndAHeldScreenTaskWritesNothing) {
    // Start's list has spaces around its entries, and t1 already has the number 7 in [Task].
    const std::string def = Def("[DefineTask]\nmain=_t1\n[UseTask]\nStart=_t12, _t1 \n[Task]\n_t1=7\n");
    // Adding a task that the module already holds keeps its number 7 rather than writing a new
    // one.
    ASSERT_TRUE(AddTaskToModule(def, "main", "t1"));
    const std::string before = Text();
    EXPECT_NE(before.find("_t1=7"), std::string::npos);
    // Start already lists _t1, so the add reports success yet leaves the bytes exactly as before.
    EXPECT_TRUE(AddTaskToScreen(def, "Start", "t1"));
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(IsTaskOnScreen(def, "Start", "t1"));
    // Entries match whole names after the underscore: t12 and t1 are found, but neither the prefix
    // "t" nor the tail "2" of "_t12" is.
    EXPECT_TRUE(IsTaskOnScreen(def, "Start", "t12"));
    EXPECT_FALSE(IsTaskOnScreen(def, "Start", "t"));
    EXPECT_FALSE(IsTaskOnScreen(def, "Start", "2"));
}

// An empty module name still takes the task off every screen list and drops its [Task] and
// [TaskComment] keys, while [DefineTask] keeps main=_a. Start's line, which held only _a, goes
// away entirely, and Menu keeps _b.
TEST_F(SrcDefFileTest, RemovingWithoutAModuleStillClearsScreensAndKeys) {
    const std::string def =
        Def("[DefineTask]\nmain=_a\n[UseTask]\nStart=_a\nMenu=_a,_b\n[Task]\n_a=1\n[TaskComment]\n_a=x\n");
    ASSERT_TRUE(RemoveTask(def, "", "a"));
    EXPECT_EQ(Text(), "[DefineTask]\nmain=_a\n[UseTask]\nMenu=_b\n[Task]\n[TaskComment]\n");
}

// Each call breaks one precondition: an empty module, task, new name, file name or screen, a null
// list, or a missing file. None may write the file, create the missing one or touch the list,
// which still holds its one stale entry.
TEST_F(SrcDefFileTest, PreconditionsChangeNothing) {
    const std::string def = Def("[Task]\n_a=1\n");
    Kovra::KoStringList list{"stale"};
    EXPECT_FALSE(AddTaskToModule(def, "", "a"));
    EXPECT_FALSE(AddTaskToModule(def, "main", ""));
    EXPECT_FALSE(RenameTask(def, "main", "a", ""));
    EXPECT_FALSE(WriteTaskComment("", "a", "c"));
    EXPECT_FALSE(ReadScreenTasks(def, "", &list));
    EXPECT_FALSE(ReadTaskNames(def, nullptr));
    // Reading a missing file fails rather than answering an empty list.
    EXPECT_FALSE(ReadTaskNames(dir_ / "missing.def", &list));
    // Adding to a screen does not create a missing file, unlike the two calls of the next test.
    EXPECT_FALSE(AddTaskToScreen(dir_ / "missing.def", "Start", "a"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Text(), "[Task]\n_a=1\n");
    EXPECT_FALSE(dir_.Exists("missing.def"));
}

// WriteTaskComment and AddTaskToModule both create new.def when it is absent, and an empty comment
// is accepted. The task name reads back without its underscore.
TEST_F(SrcDefFileTest, CreatingOperationsMakeAMissingFile) {
    ASSERT_TRUE(WriteTaskComment(dir_ / "new.def", "a", ""));
    ASSERT_TRUE(AddTaskToModule(dir_ / "new.def", "main", "a"));
    Kovra::KoStringList names;
    ASSERT_TRUE(ReadTaskNames(dir_ / "new.def", &names));
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0], "a");
}

// A value holding a line break could start a new line or section in the file, so both calls fail
// and the bytes stay as written.
TEST_F(SrcDefFileTest, WhatTheFileCannotHoldChangesNothing) {
    const std::string def = Def("[Task]\n_a=1\n");
    EXPECT_FALSE(WriteTaskComment(def, "a", "two\nlines"));
    EXPECT_FALSE(AddTaskToModule(def, "main", "b\n[Evil]"));
    EXPECT_EQ(Text(), "[Task]\n_a=1\n");
    // A folder under a .def name is no readable file: the read fails and the module lookup answers
    // empty.
    std::filesystem::create_directory(dir_ / "folder.def");
    Kovra::KoStringList list;
    EXPECT_FALSE(ReadTaskNames(dir_ / "folder.def", &list));
    EXPECT_EQ(FindTaskModule(dir_ / "folder.def", "a"), "");
}

TEST_F(SrcDefFileTest, AFailedWriteIsNoSuccess) {
    // The definition file's name is taken by a folder's entry that cannot be replaced.
    const std::string def = Def("[DefineTask]\nmain=_a\n");
    std::filesystem::create_directory(dir_ / "prj.def.d");
    // The path names a folder, so the write cannot put a file there and the call must answer
    // false.
    EXPECT_FALSE(AddTaskToModule(dir_ / "prj.def.d", "main", "b"));
    // The real definition file beside that folder keeps its bytes.
    EXPECT_EQ(Text(), "[DefineTask]\nmain=_a\n");
}

// A project with a module, three screens, a task listed twice on a screen
// and a comment line.
constexpr const char* kTasks =
    "; project tasks\n"
    "[Screen]\nMain=1\nAlarm=2\nService=3\n\n"
    "[UseTask]\nMain=_t12, _t1 ,_t1\nAlarm=_t2\n\n"
    "[Task]\n_t1=4\n_t2=-1\n_t12=-1\n\n"
    "[TaskComment]\n_t1=one\n\n"
    "[DefineTask]\nmain=_t12,_t1,_t2\n";

// The writes that one insert of the code assistant stands for, each a
// read-change-write of its own, in the order the assistant made them.
void InsertStepByStep(const std::string& def, const KoTaskInsert& insert) {
    // The previous task's module is looked up first, so a task that no module holds is renamed
    // with an empty module name.
    if (!insert.previousTask.empty())
        RenameTask(def, FindTaskModule(def, insert.previousTask), insert.previousTask, insert.task);
    // Each tick is compared with the screen's current list, so only a real difference leads to a
    // write.
    for (const KoScreenTick& tick : insert.screens) {
        const bool on = IsTaskOnScreen(def, tick.screen, insert.task);
        if (tick.ticked && !on)
            AddTaskToScreen(def, tick.screen, insert.task);
        else if (!tick.ticked && on)
            RemoveTaskFromScreen(def, tick.screen, insert.task);
    }
    // The comment is written even when it is empty; that is how the fourth case gains the key
    // "_t3=" in [TaskComment].
    WriteTaskComment(def, insert.task, insert.comment);
    // The module step comes last, so a new task lands at the end of the module's list, as
    // main=_t12,_t1,_t2,_t5 shows in the first case.
    if (!insert.module.empty()) AddTaskToModule(def, insert.module, insert.task);
}

// Each case runs the steps on one copy and InsertTask on another, both starting from the same
// bytes, and both copies must end in the same text. Renaming t1 to t7 also renames both duplicates
// on Main and drops _t1=4 and the comment "one".
TEST_F(SrcDefFileTest, AnInsertIsOneWriteThatLeavesWhatItsStepsLeft) {
    const struct {
        const char* name;
        const char* before;  // null: no file
        KoTaskInsert insert;
        const char* after;
        int writes;  // 0 or 1
        bool whole;  // InsertTask's answer: Whole, else LeftOut
    } cases[] = {
        {"a new task with its module and comment",
         kTasks,
         {.task = "t5",
          .previousTask = "",
          .screens = {{"Alarm", true}, {"Main", false}, {"Service", true}},
          .comment = "five",
          .module = "main"},
         "; project tasks\n"
         "[Screen]\nMain=1\nAlarm=2\nService=3\n\n"
         "[UseTask]\nMain=_t12, _t1 ,_t1\nAlarm=_t2,_t5\nService=_t5\n\n"
         "[Task]\n_t1=4\n_t2=-1\n_t12=-1\n_t5=-1\n\n"
         "[TaskComment]\n_t1=one\n_t5=five\n\n"
         "[DefineTask]\nmain=_t12,_t1,_t2,_t5\n",
         1,
         true},
        {"a renamed task put on another screen",
         kTasks,
         {.task = "t7",
          .previousTask = "t1",
          .screens = {{"Alarm", true}, {"Main", true}, {"Service", false}},
          .comment = "seven",
          .module = "main"},
         "; project tasks\n"
         "[Screen]\nMain=1\nAlarm=2\nService=3\n\n"
         "[UseTask]\nMain=_t12,_t7,_t7\nAlarm=_t2,_t7\n\n"
         "[Task]\n_t2=-1\n_t12=-1\n_t7=-1\n\n"
         "[TaskComment]\n_t7=seven\n\n"
         "[DefineTask]\nmain=_t12,_t7,_t2\n",
         1,
         true},
        {"an edited task under its name, ticked and unticked",
         kTasks,
         {.task = "t1",
          .previousTask = "t1",
          .screens = {{"Alarm", true}, {"Main", false}},
          .comment = "one",
          .module = "main"},
         "; project tasks\n"
         "[Screen]\nMain=1\nAlarm=2\nService=3\n\n"
         "[UseTask]\nMain=_t12,_t1\nAlarm=_t2,_t1\n\n"
         "[Task]\n_t2=-1\n_t12=-1\n_t1=-1\n\n"
         "[TaskComment]\n_t1=one\n\n"
         "[DefineTask]\nmain=_t12,_t1,_t2\n",
         1,
         true},
        {"an edited task no module holds, a source without a module",
         kTasks,
         {.task = "t3", .previousTask = "t3", .screens = {{"Main", true}}, .comment = "", .module = ""},
         "; project tasks\n"
         "[Screen]\nMain=1\nAlarm=2\nService=3\n\n"
         "[UseTask]\nMain=_t12,_t1,_t1,_t3\nAlarm=_t2\n\n"
         "[Task]\n_t1=4\n_t2=-1\n_t12=-1\n\n"
         "[TaskComment]\n_t1=one\n_t3=\n\n"
         "[DefineTask]\nmain=_t12,_t1,_t2\n",
         1,
         true},
        {"a missing file",
         nullptr,
         {.task = "t1",
          .previousTask = "t0",
          .screens = {{"Main", true}},
          .comment = "one",
          .module = "main"},
         "[TaskComment]\n_t1=one\n\n"
         "[DefineTask]\nmain=_t1\n\n"
         "[Task]\n_t1=-1\n",
         1,
         true},
        {"the same comment again",
         kTasks,
         {.task = "t1",
          .previousTask = "",
          .screens = {{"Main", true}, {"Alarm", false}},
          .comment = "one",
          .module = "main"},
         kTasks,
         1,
         true},
        {"nothing to change but a comment the file cannot hold",
         kTasks,
         {.task = "t1",
          .previousTask = "",
          .screens = {{"Main", true}, {"Alarm", false}},
          .comment = "two\nlines",
          .module = "main"},
         kTasks,
         0,
         false},
        {"a comment the file cannot hold, the rest made",
         kTasks,
         {.task = "t5",
          .previousTask = "",
          .screens = {{"Alarm", true}},
          .comment = "a\nb",
          .module = "main"},
         "; project tasks\n"
         "[Screen]\nMain=1\nAlarm=2\nService=3\n\n"
         "[UseTask]\nMain=_t12, _t1 ,_t1\nAlarm=_t2,_t5\n\n"
         "[Task]\n_t1=4\n_t2=-1\n_t12=-1\n_t5=-1\n\n"
         "[TaskComment]\n_t1=one\n\n"
         "[DefineTask]\nmain=_t12,_t1,_t2,_t5\n",
         1,
         false},
        // A name from a hand-made task block that no key can hold: only the
        // screen lists, whose values can, take it.
        {"a task name no key can hold",
         kTasks,
         {.task = "a=b", .previousTask = "t2", .screens = {{"Main", true}}, .comment = "x", .module = "main"},
         "; project tasks\n"
         "[Screen]\nMain=1\nAlarm=2\nService=3\n\n"
         "[UseTask]\nMain=_t12,_t1,_t1,_a=b\nAlarm=_t2\n\n"
         "[Task]\n_t1=4\n_t2=-1\n_t12=-1\n\n"
         "[TaskComment]\n_t1=one\n\n"
         "[DefineTask]\nmain=_t12,_t1,_t2\n",
         1,
         false},
    };
    // One comment write to a fresh file measures how many syncs a single write makes, so later
    // counts are compared in whole writes rather than a fixed number.
    const uint64_t calibration = KoOutputFile::SyncCount();
    ASSERT_TRUE(WriteTaskComment(dir_ / "calibration.def", "a", "b"));
    const uint64_t syncsPerWrite = KoOutputFile::SyncCount() - calibration;
    // A zero here would make the cases with no write and with one write look alike.
    ASSERT_GT(syncsPerWrite, 0u);

    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // ++n numbers each pair of copies, so the first case uses 1-steps.def and 1.def.
        const std::string steps = dir_ / (std::to_string(++n) + "-steps.def");
        const std::string def = dir_ / (std::to_string(n) + ".def");
        // A null before writes neither copy, so both paths start missing, as the "a missing file"
        // case needs.
        if (c.before) {
            dir_.Write(std::to_string(n) + "-steps.def", c.before);
            dir_.Write(std::to_string(n) + ".def", c.before);
        }
        // The return values of the steps are ignored; their file is the reference that InsertTask
        // must match.
        InsertStepByStep(steps, c.insert);
        EXPECT_EQ(dir_.Read(std::to_string(n) + "-steps.def"), c.after);

        const unsigned long locks = KoFileLock::TakenCount();
        const uint64_t syncs = KoOutputFile::SyncCount();
        // "The same comment again" changes nothing yet still writes once and answers Whole. A
        // two-line comment with nothing else to change writes nothing and answers LeftOut.
        EXPECT_EQ(InsertTask(def, c.insert), c.whole ? KoInsertResult::Whole : KoInsertResult::LeftOut);
        // Every insert here takes exactly one lock, including the cases that write nothing.
        EXPECT_EQ(KoFileLock::TakenCount() - locks, 1u);
        EXPECT_EQ(KoOutputFile::SyncCount() - syncs, static_cast<uint64_t>(c.writes) * syncsPerWrite);
        EXPECT_EQ(dir_.Read(std::to_string(n) + ".def"), c.after);
    }
}

// An empty file name or an empty task answers NotWritten before any lock is taken, and the file
// keeps kTasks.
TEST_F(SrcDefFileTest, AnInsertWithoutAFileNameOrTaskWritesNothing) {
    const std::string def = Def(kTasks);
    const unsigned long locks = KoFileLock::TakenCount();
    EXPECT_EQ(InsertTask(
                  "", {.task = "t5", .previousTask = "", .screens = {}, .comment = "five", .module = "main"}),
              KoInsertResult::NotWritten);
    EXPECT_EQ(
        InsertTask(
            def,
            {.task = "", .previousTask = "", .screens = {{"Main", false}}, .comment = "x", .module = "main"}),
        KoInsertResult::NotWritten);
    EXPECT_EQ(KoFileLock::TakenCount(), locks);
    EXPECT_EQ(Text(), kTasks);
}

// A file that takes no write is told apart from a change left out: the
// insert answers NotWritten and the file keeps its bytes and its time, also
// when a change of the insert is one the file cannot hold.
TEST_F(SrcDefFileTest, AnInsertTheFileCannotTakeIsNotWritten) {
    const KoTaskInsert insert = {.task = "t5",
                                 .previousTask = "t1",
                                 .screens = {{"Alarm", true}},
                                 .comment = "five",
                                 .module = "main"};
    KoTaskInsert leftOut = insert;
    leftOut.comment = "a\nb";
    const struct {
        const char* name;
        KoTaskInsert insert;
    } cases[] = {{"the whole insert", insert}, {"an insert with a comment the file cannot hold", leftOut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string def = Def(kTasks);
        // Making the file read-only makes the write fail. The stat before and after then shows
        // that the file was neither replaced nor touched.
        ASSERT_EQ(chmod(def.c_str(), 0444), 0);
        struct stat before {};
        ASSERT_EQ(stat(def.c_str(), &before), 0);
        EXPECT_EQ(InsertTask(def, c.insert), KoInsertResult::NotWritten);
        struct stat after {};
        ASSERT_EQ(stat(def.c_str(), &after), 0);
        EXPECT_EQ(Text(), kTasks);
        // The same inode shows that no new file was moved onto the name, and the equal seconds and
        // nanoseconds show that the file was not written in place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // Making the file writable again lets the same insert be retried on the unchanged bytes.
        ASSERT_EQ(chmod(def.c_str(), 0644), 0);
        // Once the file can be written, the same insert goes in.
        EXPECT_EQ(InsertTask(def, c.insert),
                  c.insert.comment == "five" ? KoInsertResult::Whole : KoInsertResult::LeftOut);
        // In both cases t5 ends up in main; the comment the file cannot hold does not keep out the
        // rest of the insert.
        EXPECT_EQ(FindTaskModule(def, "t5"), "main");
    }
}

}  // namespace
