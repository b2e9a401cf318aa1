// The fixture-folder runner: runs one case folder tests/fixtures/<tool>/<case>/
// through the real narv32 in batch mode and compares what the build leaves
// with what the folder expects (tests/README.md gives the convention).
// Usage: ko_fixture_run NARV32 CASE_FOLDER WORK_FOLDER
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

// What a case may spend (case.limits): CPU seconds and peak memory of narv32.
struct Limits {
    double seconds = 0;  // 0: no limit
    long megabytes = 0;  // 0: no limit
};

Limits ReadLimits(const KoFixture& fixture) {
    Limits limits;
    std::istringstream in(fixture.Read("case.limits"));
    std::string word;
    while (in >> word) {
        if (word == "seconds")
            in >> limits.seconds;
        else if (word == "megabytes")
            in >> limits.megabytes;
    }
    return limits;
}

// The resident memory of a running process, from /proc; 0 when unknown.
long ResidentMegabytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// How the run went.
struct RunResult {
    int exitCode = -1;  // -1: no normal end
    double cpuSeconds = 0;
    long peakMegabytes = 0;
    bool killed = false;  // ran past the wall-clock bound
};

// Runs narv32 in `work` without a display. With a memory limit the address
// space is bounded as `ulimit -v` does, except under AddressSanitizer, whose
// shadow memory needs the whole address space; the peak resident memory is
// measured either way.
RunResult RunNarv(const std::string& narv, const std::string& work, const Limits& limits) {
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

    RunResult result;
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
#ifndef __SANITIZE_ADDRESS__
        if (limits.megabytes > 0) {
            const rlim_t bytes = static_cast<rlim_t>(limits.megabytes) << 20;
            const rlimit as{bytes, bytes};
            setrlimit(RLIMIT_AS, &as);
        }
#endif
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    // A case with limits that hangs, or grows far past its memory, is stopped
    // long before the test's own timeout or the machine's memory.
    const bool watch = limits.seconds > 0 || limits.megabytes > 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, watch ? WNOHANG : 0, &usage);
        if (done == pid) break;
        if (done < 0) return result;
        const long resident = ResidentMegabytes(pid);
        if (std::chrono::steady_clock::now() > deadline ||
            (limits.megabytes > 0 && resident > 4 * limits.megabytes)) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            result.killed = true;
            result.peakMegabytes = resident;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    result.peakMegabytes = std::max(result.peakMegabytes, usage.ru_maxrss / 1024);
    if (!result.killed && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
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
    if (ec || !(fixture.Has("case.mak") || fixture.Has("case.mak.hex") || fixture.Has("case.mak.repeat")) ||
        !fixture.WriteInputs(work)) {
        std::printf("FAIL: cannot set up %s from %s (a case needs case.mak)\n", work.c_str(), argv[2]);
        return 1;
    }
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
        const struct timespec times[2] = {{kInputAccessed, 0}, {kInputModified, 0}};
        utimensat(AT_FDCWD, entry.path().c_str(), times, 0);
    }
    if (chdir(work.c_str()) != 0) return 1;

    const Limits limits = ReadLimits(fixture);
    const RunResult run = RunNarv(narv, work, limits);
    const int rc = run.exitCode;
    if (limits.seconds > 0 || limits.megabytes > 0)
        std::printf("narv32 took %.2f s of CPU time and %ld MB at its peak\n", run.cpuSeconds,
                    run.peakMegabytes);
    if (run.killed) Fail("narv32 was stopped: still running after 30 s or far past its memory");
    if (limits.seconds > 0 && run.cpuSeconds > limits.seconds)
        Fail("narv32 took " + std::to_string(run.cpuSeconds) + " s of CPU time, the case allows " +
             std::to_string(limits.seconds));
    if (limits.megabytes > 0 && run.peakMegabytes > limits.megabytes)
        Fail("narv32 took " + std::to_string(run.peakMegabytes) + " MB at its peak, the case allows " +
             std::to_string(limits.megabytes));
    const bool mustFail = fixture.MustFail();
    if (rc != (mustFail ? 1 : 0))
        Fail("narv32 answered " + std::to_string(rc) + ", expected " +
             (mustFail ? "1 (the case must fail)" : "0"));

    // A build that succeeds with warnings lists its log among the expected outputs.
    const std::vector<std::string> outputs = fixture.ExpectedOutputs();
    const bool logExpected = std::find(outputs.begin(), outputs.end(), "message.log") != outputs.end();
    std::string log;
    if (!KoReadWholeFile(work + "/message.log", log)) Fail("no message.log");
    if (!logExpected) Compare("message.log", mustFail ? fixture.ExpectedLog() : std::string(), log, work);

    for (const std::string& name : outputs) {
        std::string got;
        if (!KoReadWholeFile(work + "/" + name, got)) {
            Fail("no output " + name);
            continue;
        }
        Compare(name, fixture.ExpectedOutput(name), got, work);
    }
    // A failed step leaves nothing stale under its output's name.
    const std::vector<std::string> gone = fixture.GoneNames();
    for (const std::string& name : gone) {
        struct stat st {};
        if (lstat((work + "/" + name).c_str(), &st) == 0) Fail(name + " is still there");
    }
    // No tool writes over a file it reads: every input the case does not
    // expect to change still holds its bytes.
    for (const std::string& input : fixture.Inputs()) {
        const std::string name = KoFixture::InputName(input);
        if (std::find(outputs.begin(), outputs.end(), name) != outputs.end()) continue;
        if (std::find(gone.begin(), gone.end(), name) != gone.end()) continue;
        std::string got;
        if (!KoReadWholeFile(work + "/" + name, got))
            Fail("input " + name + " is gone");
        else if (got != fixture.Read(input))
            Fail("input " + name + " was changed");
    }
    if (failures == 0) std::printf("case %s passed\n", argv[2]);
    return failures == 0 ? 0 : 1;
}
