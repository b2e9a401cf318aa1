// The fixture-folder runner: runs one case folder tests/fixtures/<tool>/<case>/
// through the real narv32 in batch mode and compares what the build leaves
// with what the folder expects (tests/README.md gives the convention).
// Usage: ko_fixture_run NARV32 CASE_FOLDER WORK_FOLDER
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/textfile.h"
#include "tests/kit/fixture.h"

extern char** environ;

namespace {

// The clock of every run and the times every input file gets, so that
// reports and checksum lists are the same on every machine.
constexpr const char* kEpoch = "SOURCE_DATE_EPOCH=1700000000";  // 14/11/2023 22:13:20 UTC
constexpr time_t kInputModified = 1614834367;                   // 04/03/2021 05:06:07 UTC
constexpr time_t kInputAccessed = 1614834368;

int failures = 0;

void Fail(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

// Shows both texts when they differ.
void Compare(const std::string& what, const std::string& expected, const std::string& got,
             const std::string& work) {
    if (KoFixtureMatch(expected, got, work)) return;
    Fail(what + " differs");
    std::printf("--- expected (@DIR@ is %s) ---\n%s--- got ---\n%s---\n", work.c_str(), expected.c_str(),
                got.c_str());
}

// Runs narv32 in `work` without a display; its exit code, or -1.
int RunNarv(const std::string& narv, const std::string& work) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (var.rfind("DISPLAY=", 0) == 0 || var.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            var.rfind("SOURCE_DATE_EPOCH=", 0) == 0)
            continue;
        env.push_back(var);
    }
    env.emplace_back(kEpoch);
    std::vector<char*> envp;
    for (std::string& var : env)
        envp.push_back(var.data());
    envp.push_back(nullptr);
    std::string path = "-path=" + work + "/";
    std::string make = "-make=case.mak";
    std::string batch = "-visible=false";
    std::string program = narv;
    char* argv[] = {program.data(), batch.data(), path.data(), make.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, narv.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ko_fixture_run NARV32 CASE_FOLDER WORK_FOLDER\n");
        return 2;
    }
    const std::string narv = std::filesystem::absolute(argv[1]).string();
    const KoFixture fixture(std::filesystem::absolute(argv[2]).lexically_normal().string());
    const std::string work = std::filesystem::absolute(argv[3]).lexically_normal().string();

    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    std::filesystem::create_directories(work, ec);
    if (ec || !fixture.Has("case.mak") || !fixture.WriteInputs(work)) {
        std::printf("FAIL: cannot set up %s from %s (a case needs case.mak)\n", work.c_str(), argv[2]);
        return 1;
    }
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
        const struct timespec times[2] = {{kInputAccessed, 0}, {kInputModified, 0}};
        utimensat(AT_FDCWD, entry.path().c_str(), times, 0);
    }
    if (chdir(work.c_str()) != 0) return 1;

    const int rc = RunNarv(narv, work);
    const bool mustFail = fixture.MustFail();
    if (rc != (mustFail ? 1 : 0))
        Fail("narv32 answered " + std::to_string(rc) + ", expected " +
             (mustFail ? "1 (the case must fail)" : "0"));

    std::string log;
    if (!KoReadWholeFile(work + "/message.log", log)) Fail("no message.log");
    Compare("message.log", mustFail ? fixture.ExpectedLog() : std::string(), log, work);

    for (const std::string& name : fixture.ExpectedOutputs()) {
        std::string got;
        if (!KoReadWholeFile(work + "/" + name, got)) {
            Fail("no output " + name);
            continue;
        }
        Compare(name, fixture.ExpectedOutput(name), got, work);
    }
    if (failures == 0) std::printf("case %s passed\n", argv[2]);
    return failures == 0 ? 0 : 1;
}
