// The linker's keys and the source editor's task edits change the same
// definition file at the same time, each reading it whole and renaming a new
// file over it: run side by side for 50 rounds, neither loses an edit, and a
// file of the user's named like a lock file beside it stays as it was.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "editors/common/koinifile.h"
#include "editors/source/model/kosrcdeffile.h"
#include "tests/kit/tempdir.h"
#include "toolchain/link/linkdeffile.h"

namespace {

constexpr int kRounds = 50;

// The linker's writes of one link per round: a task number and an [Info] key.
bool LinkerRounds(const std::string& def) {
    bool ok = true;
    for (int i = 0; i < kRounds; ++i) {
        KoLinkDefFile file;
        file.SetName(def);
        const std::string n = std::to_string(i);
        ok = file.WriteTaskNumber("L" + n, static_cast<uint32_t>(i)) && ok;
        ok = file.WriteInfo(("Link" + n).c_str(), "done " + n) && ok;
        ok = file.FlushWrites() && ok;
    }
    return ok;
}

// The source editor adds one task per round to a module.
bool EditorRounds(const std::string& def) {
    bool ok = true;
    for (int i = 0; i < kRounds; ++i)
        ok = KoSrcEdt::AddTaskToModule(def, "main", "t" + std::to_string(i)) && ok;
    return ok;
}

void ExpectEveryEdit(const std::string& def) {
    const KoMemIniFile ini(def);
    std::string modules = ini.ReadString("DefineTask", "main", "");
    for (int i = 0; i < kRounds; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(ini.ReadString("Task", "L" + n, "missing"), n);
        EXPECT_EQ(ini.ReadString("Info", "Link" + n, "missing"), "done " + n);
        EXPECT_EQ(ini.ReadString("Task", "_t" + n, "missing"), "-1");
        EXPECT_NE(("," + modules + ",").find(",_t" + n + ","), std::string::npos) << n;
    }
    EXPECT_EQ(ini.ReadString("Project", "Name", ""), "demo");
}

const char kStart[] = "; the demo project\n[Project]\nName=demo\n[DefineTask]\nmain=\n[Task]\n";

TEST(DefinitionFileWriters, TwoProcessesKeepEveryEdit) {
    KoTempDir dir;
    const std::string def = dir.Write("demo.def", kStart);
    dir.Write("demo.def.lock", "the user's own");
    const pid_t linker = fork();
    ASSERT_GE(linker, 0);
    if (linker == 0) _exit(LinkerRounds(def) ? 0 : 1);
    const bool edited = EditorRounds(def);
    int status = 0;
    ASSERT_EQ(waitpid(linker, &status, 0), linker);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(edited);
    ExpectEveryEdit(def);
    EXPECT_EQ(dir.Read("demo.def.lock"), "the user's own");
    EXPECT_FALSE(dir.Exists(".demo.def.kolock"));
}

TEST(DefinitionFileWriters, TwoThreadsKeepEveryEdit) {
    KoTempDir dir;
    const std::string def = dir.Write("demo.def", kStart);
    bool linked = false;
    std::thread linker([&] { linked = LinkerRounds(def); });
    const bool edited = EditorRounds(def);
    linker.join();
    EXPECT_TRUE(linked);
    EXPECT_TRUE(edited);
    ExpectEveryEdit(def);
}

}  // namespace
