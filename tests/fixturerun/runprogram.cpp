// Starts a case's program and waits for it.
#include "tests/fixturerun/runprogram.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/fixturerun/workfolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The resident memory of a running process, from /proc; 0 when unknown.
long ResidentMegabytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// The CPU time a running process has spent so far, from /proc; 0 when unknown.
double CpuSecondsSoFar(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t name = text.rfind(')');  // the name may hold blanks
    if (name == std::string::npos) return 0;
    std::istringstream fields(text.substr(name + 1));
    std::string skip;
    for (int field = 3; field <= 13; ++field)
        fields >> skip;
    unsigned long user = 0, system = 0;
    if (!(fields >> user >> system)) return 0;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double CpuSeconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The environment without a display and with the case's clock.
std::vector<std::string> Environment(const std::string& clock) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (var.rfind("DISPLAY=", 0) == 0 || var.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            var.rfind("SOURCE_DATE_EPOCH=", 0) == 0)
            continue;
        env.push_back(var);
    }
    env.push_back("SOURCE_DATE_EPOCH=" + clock);
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: standard streams, folder, user and limits, then the program.
[[noreturn]] void StartChild(const KoRunRequest& request, int in, int out, int err, char** argv,
                             char** envp) {
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (chdir(request.folder.c_str()) != 0) _exit(126);
    if (request.ordinaryUser && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 || setuid(kOrdinaryUser) != 0))
        _exit(126);
#ifndef __SANITIZE_ADDRESS__
    if (request.limits.megabytes > 0) {
        const rlim_t bytes = static_cast<rlim_t>(request.limits.megabytes) << 20;
        const rlimit as{bytes, bytes};
        setrlimit(RLIMIT_AS, &as);
    }
#endif
    if (request.fileMegabytes > 0) {
        // A write past the limit fails instead of ending the program.
        signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = static_cast<rlim_t>(request.fileMegabytes) << 20;
        const rlimit size{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &size);
    }
    execve(argv[0], argv, envp);
    _exit(127);
}

// Maps the user and group of the runner to the superuser of a fresh user
// namespace, which may then mount a file system of its own.
bool MapToOwnNamespace() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream uidMap("/proc/self/uid_map");
    uidMap << "0 " << uid << " 1";
    uidMap.close();
    std::ofstream gidMap("/proc/self/gid_map");
    gidMap << "0 " << gid << " 1";
    gidMap.close();
    return uidMap.good() && gidMap.good() && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

KoRunResult KoRunProgram(const KoRunRequest& request) {
    std::vector<std::string> env = Environment(request.clock);
    std::vector<std::string> args{request.program};
    args.insert(args.end(), request.args.begin(), request.args.end());
    std::vector<char*> envp = Pointers(env);
    std::vector<char*> argv = Pointers(args);

    KoRunResult result;
    const char* input = request.endlessInput        ? "/dev/zero"
                        : request.stdinPath.empty() ? "/dev/null"
                                                    : request.stdinPath.c_str();
    const int in = open(input, O_RDONLY | O_CLOEXEC);
    const int out = open(request.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(request.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = in < 0 || out < 0 || err < 0 ? -1 : fork();
    if (pid == 0) StartChild(request, in, out, err, argv.data(), envp.data());
    for (int fd : {in, out, err})
        if (fd >= 0) close(fd);
    if (pid < 0) return result;

    // A case with limits that spends far more CPU time than it may, grows far
    // past its memory or hangs is stopped long before the test's own timeout
    // or the machine's memory. CPU time counts, not the clock on the wall: a
    // busy machine slows a run without making it fail.
    const bool watch = request.limits.Watched();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWallSeconds);
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, watch ? WNOHANG : 0, &usage);
        if (done == pid) break;
        if (done < 0) return result;
        const long resident = ResidentMegabytes(pid);
        const double seconds = request.limits.seconds;
        if (std::chrono::steady_clock::now() > deadline ||
            (seconds > 0 && CpuSecondsSoFar(pid) > 2 * seconds) ||
            (request.limits.megabytes > 0 && resident > 4 * request.limits.megabytes)) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            result.killed = true;
            result.peakMegabytes = resident;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.cpuSeconds = CpuSeconds(usage);
    result.peakMegabytes = std::max(result.peakMegabytes, usage.ru_maxrss / 1024);
    if (!result.killed && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

KoRunResult KoRunOnOwnDisk(KoRunRequest request, const std::string& work, long megabytes) {
    // The mount lives as long as the helper's namespace: the helper moves the
    // inputs onto it, runs the program and copies what it left out again.
    const std::string hold = work + ".disk";
    std::error_code ec;
    fs::remove_all(hold, ec);
    const pid_t helper = fork();
    if (helper == 0) {
        const auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
        const bool own = MapToOwnNamespace();
        if (own) {
            const std::string size = "size=" + std::to_string(megabytes) + "m,mode=755";
            fs::rename(work, hold, ec);
            if (ec || !fs::create_directory(work, ec) ||
                mount("none", work.c_str(), "tmpfs", 0, size.c_str()) != 0)
                _exit(125);
            fs::copy(hold, work, options, ec);
            fs::remove_all(hold, ec);
            KoPinTimes(work);
            std::printf("the work folder is a file system of %ld MB of its own\n", megabytes);
        } else {
            request.fileMegabytes = std::max(1L, megabytes / 2);
            std::printf("no file system of its own: no file may grow past %ld MB\n", request.fileMegabytes);
        }
        std::fflush(stdout);
        const KoRunResult run = KoRunProgram(request);
        if (own && fs::create_directory(hold, ec)) fs::copy(work, hold, options, ec);
        _exit(run.exitCode < 0 ? 255 : run.exitCode);
    }
    KoRunResult result;
    int status = 0;
    rusage usage{};
    if (helper < 0 || wait4(helper, &status, 0, &usage) != helper) return result;
    if (fs::is_directory(hold, ec)) {
        fs::remove_all(work, ec);
        fs::rename(hold, work, ec);
    }
    result.cpuSeconds = CpuSeconds(usage);
    result.peakMegabytes = usage.ru_maxrss / 1024;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 255) result.exitCode = WEXITSTATUS(status);
    return result;
}
