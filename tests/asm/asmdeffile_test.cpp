// The keys a run leaves in the definition file and its companion, and how
// later runs of the module change them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/koprofile.h"
#include "tests/asm/asmtestkit.h"

namespace {

// A module that defines `tasks` (names as written).
std::string ModuleWithTasks(const std::vector<std::string>& tasks) {
    // Emits one TASK NOALLOCP line and one END line per name, in the given order, so {"_a", "_b"}
    // yields four lines: _a TASK NOALLOCP, _a END, _b TASK NOALLOCP, _b END.
    std::string source;
    for (const std::string& task : tasks)
        source += task + " TASK NOALLOCP\n" + task + " END\n";
    // An empty list would leave the source empty, so one constant definition is returned instead:
    // the module still assembles but defines no task.
    return source.empty() ? "x EQU #1\n" : source;
}

// Each test gets its own KoAsmBench, whose directory holds every file the runs read and write.
class AsmDefFileTest : public testing::Test {
protected:
    // Every run names proj.def as the definition file and prog.obj as the object; `module` is the
    // source's name, which is the module's key in proj.kft.
    KoAsmResult Assemble(const char* module, const std::vector<std::string>& tasks) {
        KoAsmOptions options;
        options.definition = "proj.def";
        return bench.Run(module, ModuleWithTasks(tasks).c_str(), "prog.obj", options);
    }
    std::string Value(const char* file, const char* section, const char* key) {
        KoProfile profile(section, (bench.dir / file).c_str());
        return profile.GetString(key, "<none>");
    }
    KoAsmBench bench;
};

TEST_F(AsmDefFileTest, FirstRunWritesTheModuleAndItsTasks) {
    ASSERT_TRUE(Assemble("prog.kas", {"_a", "_b"}).ok);
    // The companion file maps the module's name to its identifier; here the '.' became '_' and an
    // '@' was put in front.
    EXPECT_EQ(bench.dir.Read("proj.kft"), "[Files]\nprog.kas=@prog_kas\n");
    // The module's tasks are joined by commas in source order under its identifier, and each new
    // task gets -1 in [Task], which is its unnumbered value.
    EXPECT_EQ(bench.dir.Read("proj.def"), "[DefineTask]\n@prog_kas=_a,_b\n\n[Task]\n_a=-1\n_b=-1\n");
}

TEST_F(AsmDefFileTest, LaterRunsFollowTheTasksOfTheModule) {
    ASSERT_TRUE(Assemble("prog.kas", {"_a", "_b"}).ok);
    {
        // The linker numbers the tasks meanwhile.
        KoProfile task("Task", (bench.dir / "proj.def").c_str());
        task.WriteString("_b", "5");
        task.WriteString("_other", "3");
    }
    // A task removed: its key goes; the task kept is unnumbered again.
    ASSERT_TRUE(Assemble("prog.kas", {"_b"}).ok);
    EXPECT_EQ(Value("proj.def", "Task", "_a"), "<none>");
    EXPECT_EQ(Value("proj.def", "Task", "_b"), "-1");
    // _other was never listed by this module, so the run leaves it alone.
    EXPECT_EQ(Value("proj.def", "Task", "_other"), "3");
    EXPECT_EQ(Value("proj.def", "DefineTask", "@prog_kas"), "_b");
    // A task renamed.
    ASSERT_TRUE(Assemble("prog.kas", {"_c"}).ok);
    EXPECT_EQ(Value("proj.def", "Task", "_b"), "<none>");
    EXPECT_EQ(Value("proj.def", "Task", "_c"), "-1");
    EXPECT_EQ(Value("proj.def", "DefineTask", "@prog_kas"), "_c");
    // No task left: the module's entry goes as well.
    ASSERT_TRUE(Assemble("prog.kas", {}).ok);
    EXPECT_EQ(Value("proj.def", "Task", "_c"), "<none>");
    // Once the list is empty, the @prog_kas key is removed rather than left blank.
    EXPECT_EQ(Value("proj.def", "DefineTask", "@prog_kas"), "<none>");
    EXPECT_EQ(Value("proj.def", "Task", "_other"), "3");
}

TEST_F(AsmDefFileTest, AModuleRenamedIsAnotherModule) {
    ASSERT_TRUE(Assemble("prog.kas", {"_a"}).ok);
    ASSERT_TRUE(Assemble("main.kas", {"_a"}).ok);
    EXPECT_EQ(Value("proj.kft", "Files", "prog.kas"), "@prog_kas");
    EXPECT_EQ(Value("proj.kft", "Files", "main.kas"), "@main_kas");
    EXPECT_EQ(Value("proj.def", "DefineTask", "@prog_kas"), "_a");
    EXPECT_EQ(Value("proj.def", "DefineTask", "@main_kas"), "_a");
    EXPECT_EQ(Value("proj.def", "Task", "_a"), "-1");
}

TEST_F(AsmDefFileTest, IdentifiersAreUniqueAndKept) {
    ASSERT_TRUE(Assemble("prog-1.kas", {"_a"}).ok);
    ASSERT_TRUE(Assemble("prog_1.kas", {"_b"}).ok);
    ASSERT_TRUE(Assemble("prog 1.kas", {"_c"}).ok);
    // '-', '_' and ' ' all become '_', so the three names collide; the later ones get _2 and _3 in
    // the order they first ran.
    EXPECT_EQ(Value("proj.kft", "Files", "prog-1.kas"), "@prog_1_kas");
    EXPECT_EQ(Value("proj.kft", "Files", "prog_1.kas"), "@prog_1_kas_2");
    EXPECT_EQ(Value("proj.kft", "Files", "prog 1.kas"), "@prog_1_kas_3");
    EXPECT_EQ(Value("proj.def", "DefineTask", "@prog_1_kas"), "_a");
    EXPECT_EQ(Value("proj.def", "DefineTask", "@prog_1_kas_2"), "_b");
    // A second run keeps what is stored, also one written by the project's set-up.
    ASSERT_TRUE(Assemble("prog_1.kas", {"_b"}).ok);
    // The stored identifier is reused, not derived again.
    EXPECT_EQ(Value("proj.kft", "Files", "prog_1.kas"), "@prog_1_kas_2");
    bench.dir.Write("proj.kft", "[Files]\nMAIN.KAS=@start\n");
    ASSERT_TRUE(Assemble("main.kas", {"_m"}).ok);
    // main.kas found the upper-case key MAIN.KAS, so the names matched despite their case, and the
    // stored identifier was taken as written.
    EXPECT_EQ(Value("proj.def", "DefineTask", "@start"), "_m");
    // The companion file is not rewritten when it already holds the module's key.
    EXPECT_EQ(bench.dir.Read("proj.kft"), "[Files]\nMAIN.KAS=@start\n");
}

TEST_F(AsmDefFileTest, BlanksInAnEarlierTaskListDoNotMatter) {
    bench.dir.Write("proj.def", "[DefineTask]\n@prog_kas=_a , _b\n[Task]\n_a=1\n_b=2\n");
    // With no tasks, both _a and _b must still be found in the stored list despite the blanks, and
    // their keys removed.
    ASSERT_TRUE(Assemble("prog.kas", {}).ok);
    // The profile functions keep a section whose last key went.
    EXPECT_EQ(bench.dir.Read("proj.def"), "[DefineTask]\n[Task]\n");
}

TEST_F(AsmDefFileTest, AFailedRunOrARunWithoutDefinitionFileWritesNothing) {
    bench.dir.Write("proj.def", "[Task]\n_old=1\n");
    KoAsmOptions options;
    options.definition = "proj.def";
    // moveAD without operands is an error, and neither profile file may change afterwards.
    EXPECT_FALSE(bench.Run("prog.kas", "_a TASK NOALLOCP\n_a END\nmoveAD\n", "prog.obj", options).ok);
    EXPECT_EQ(bench.dir.Read("proj.def"), "[Task]\n_old=1\n");
    EXPECT_FALSE(bench.dir.Exists("proj.kft"));
    // 3064 is a failure too.
    EXPECT_FALSE(bench.Run("prog.kas", "DECLARE f:PROC\n_a TASK NOALLOCP\n_a END\n", "prog.obj", options).ok);
    EXPECT_EQ(bench.dir.Read("proj.def"), "[Task]\n_old=1\n");
    // A successful run without a definition option writes neither file.
    EXPECT_TRUE(bench.Run("prog.kas", "_a TASK NOALLOCP\n_a END\n").ok);
    EXPECT_EQ(bench.dir.Read("proj.def"), "[Task]\n_old=1\n");
    EXPECT_FALSE(bench.dir.Exists("proj.kft"));
}

TEST_F(AsmDefFileTest, AFileThatCannotBeWrittenFailsTheRun) {
    // A directory under the definition file's name makes that file unwritable.
    std::filesystem::create_directory(bench.dir / "proj.def");
    KoAsmResult result = Assemble("prog.kas", {"_a"});
    EXPECT_FALSE(result.ok);
    // Error 3052 names the file and the section that could not be written.
    EXPECT_EQ(result.log,
              std::vector<std::string>{"@DIR@/prog.kas[2,0] Error 3052: Unable to access the file!(Modul: "
                                       "@DIR@/proj.def [DefineTask])"});
    EXPECT_TRUE(bench.dir.Exists("prog.~bj"));
    EXPECT_FALSE(bench.dir.Exists("prog.obj"));

    // The companion file was written before the error, as its key was.
    EXPECT_EQ(bench.dir.Read("proj.kft"), "[Files]\nprog.kas=@prog_kas\n");
    std::filesystem::remove(bench.dir / "proj.def");
    std::filesystem::remove(bench.dir / "proj.kft");
    // Now the companion file is the one that cannot be written; the error names it and its [Files]
    // section.
    std::filesystem::create_directory(bench.dir / "proj.kft");
    result = Assemble("prog.kas", {"_a"});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.log, std::vector<std::string>{"@DIR@/prog.kas[2,0] Error 3052: Unable to access the file!(Modul: "
                                                   "@DIR@/proj.kft [Files])"});
}

}  // namespace
