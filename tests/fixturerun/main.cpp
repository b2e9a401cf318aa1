// The fixture-folder runner: runs one case folder tests/fixtures/<tool>/<case>/
// (a make file through the real narv32 in batch mode, or a command line of
// the tool's program) and compares what the run answers and leaves with what
// the folder expects (tests/README.md gives the convention).
// Usage: ko_fixture_run [-clock=SECONDS] PROGRAM CASE_FOLDER WORK_FOLDER
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/fixturerun/casecheck.h"
#include "tests/fixturerun/runprogram.h"

namespace {

// The clock of every run unless the tool's cases ask for another: 14/11/2023 22:13:20 UTC.
constexpr const char* kClock = "1700000000";

// The command line with the work folder filled in.
std::vector<std::string> Arguments(const KoFixtureCase& plan, const std::string& work) {
    if (plan.make) return {"-visible=false", "-path=" + work + "/", "-make=case.mak"};
    std::vector<std::string> args = plan.args;
    for (std::string& arg : args)
        for (size_t pos; (pos = arg.find("@DIR@")) != std::string::npos;)
            arg.replace(pos, 5, work);
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    std::string clock = kClock;
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], "-clock=", 7) == 0) clock = argv[first++] + 7;
    if (argc - first != 3) {
        std::fprintf(stderr, "usage: ko_fixture_run [-clock=SECONDS] PROGRAM CASE_FOLDER WORK_FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string program = fs::absolute(argv[first]).string();
    const KoFixture fixture(fs::absolute(argv[first + 1]).lexically_normal().string());
    const std::string work = fs::absolute(argv[first + 2]).lexically_normal().string();

    KoFixtureCase plan;
    std::string error;
    std::error_code ec;
    KoRestoreModes(work);
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec) error = "cannot make " + work;
    if (!error.empty() || !KoReadFixtureCase(fixture, plan, error) ||
        !KoPrepareWork(fixture, plan, work, error)) {
        std::printf("FAIL: cannot set up %s from %s: %s\n", work.c_str(), fixture.Dir().c_str(),
                    error.c_str());
        return 1;
    }
    // Read before the times are set: a read may change the access time.
    const KoTree before = KoReadTree(work);
    KoPinTimes(work);
    if (!KoApplyModes(plan, work, error)) {
        std::printf("FAIL: %s\n", error.c_str());
        return 1;
    }

    KoRunRequest request;
    request.program = program;
    request.args = Arguments(plan, work);
    request.folder = plan.setup.startIn.empty() ? work : (fs::path(work) / plan.setup.startIn).string();
    request.stdinPath = plan.stdinPath;
    request.endlessInput = plan.setup.endlessInput;
    request.outPath = work + ".out";
    request.errPath = work + ".err";
    request.clock = clock;
    request.limits = plan.limits;
    request.ordinaryUser = plan.setup.ordinaryUser;
    const KoRunResult run =
        plan.limits.disk > 0 ? KoRunOnOwnDisk(request, work, plan.limits.disk) : KoRunProgram(request);
    KoRestoreModes(work);

    KoCaseCheck check(fixture, plan, work);
    const KoCaseLimits& limits = plan.limits;
    if (limits.Watched())
        std::printf("the program took %.2f s of CPU time and %ld MB at its peak\n", run.cpuSeconds,
                    run.peakMegabytes);
    if (run.killed)
        check.Fail("the program was stopped: far past its CPU time or memory, or still running after " +
                   std::to_string(kWallSeconds) + " s");
    if (limits.seconds > 0 && run.cpuSeconds > limits.seconds)
        check.Fail("the program took " + std::to_string(run.cpuSeconds) + " s of CPU time, the case allows " +
                   std::to_string(limits.seconds));
    if (limits.megabytes > 0 && run.peakMegabytes > limits.megabytes)
        check.Fail("the program took " + std::to_string(run.peakMegabytes) +
                   " MB at its peak, the case allows " + std::to_string(limits.megabytes));
    check.ExitCode(run.exitCode);
    check.Streams(request.outPath, request.errPath);
    check.MessageLog();
    check.Outputs();
    check.GoneAndMade();
    check.Inputs(before);
    if (check.Failures() == 0) std::printf("case %s passed\n", fixture.Dir().c_str());
    return check.Failures() == 0 ? 0 : 1;
}
