/*
 * Replaces `rename` for the whole test program with one that can kill a forked child just before a
 * chosen rename, and can refuse one rename onto a chosen target with EIO in any process. KoRunCut
 * forks. Only the child gets a report pipe and a countdown. The child tells each successful
 * rename's target as one line, and the parent collects these lines into the result.
 * KoRenameRefusal writes file-scope state that every instance shares, so a second refusal
 * overwrites the first one's target.
 */
#include "tests/kit/renamecut.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Set in the child only: where the renames are told, and which one is cut.
int reportFd = -1;
// Example: with a cut of 2, the first rename brings this to 1, the second to 0, and the third
// raises SIGKILL. A value of -1 is never decremented, so it never cuts.
long renamesLeft = -1;

// The target whose next rename is refused (empty: none), and whether one was.
char refusedTarget[4096];
bool refusedOne = false;

using RenameFunction = int (*)(const char*, const char*);

// RTLD_NEXT finds the `rename` that comes after this one in lookup order, which is the C
// library's. The result is looked up once and kept in a function-local static.
RenameFunction SystemRename() {
    static const auto system = reinterpret_cast<RenameFunction>(dlsym(RTLD_NEXT, "rename"));
    return system;
}

// Loops over partial writes. On an error or a zero-length write it gives up, and the rest of the
// line is lost.
void Report(const char* target) {
    const std::string line = std::string(target) + "\n";
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = write(reportFd, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace

// Stands in front of the C library's rename for the whole test program.
extern "C" __attribute__((visibility("default"))) int rename(const char* from, const char* to) {
    // The kill comes before the countdown and before any refusal, so a refused rename still counts
    // toward the cut.
    if (reportFd >= 0 && renamesLeft == 0) raise(SIGKILL);
    if (renamesLeft > 0) --renamesLeft;
    // The target is cleared on a match, so only the first rename onto it fails. A refused rename
    // is never reported.
    if (refusedTarget[0] != '\0' && std::strcmp(refusedTarget, to) == 0) {
        refusedTarget[0] = '\0';
        refusedOne = true;
        errno = EIO;
        return -1;
    }
    const int result = SystemRename()(from, to);
    // Only successful renames are reported, and only in the child, where reportFd is set.
    if (reportFd >= 0 && result == 0) Report(to);
    return result;
}

namespace kotest {

// If pipe or fork fails, the returned run is the default: nothing renamed, not killed, not
// succeeded.
KoCutRun KoRunCut(long cut, const std::function<bool()>& work) {
    KoCutRun run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return run;
    }
    if (pid == 0) {
        close(pipeFds[0]);
        reportFd = pipeFds[1];
        renamesLeft = cut;
        const bool ok = work();
        // No exit handlers: the child leaves as a killed one would.
        _exit(ok ? 0 : 1);
    }
    // The parent must close its write end. Otherwise read would never see end of file after the
    // child dies.
    close(pipeFds[1]);
    std::string told;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        told.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Any text after the last newline is dropped.
    for (size_t start = 0, end; (end = told.find('\n', start)) != std::string::npos; start = end + 1)
        run.renamed.push_back(told.substr(start, end - start));
    return run;
}

KoRenameRefusal::KoRenameRefusal(const std::string& target) {
    refusedOne = false;
    // A target longer than 4095 bytes is cut short, so it can only match the same truncated name.
    const size_t size = std::min(target.size(), sizeof refusedTarget - 1);
    std::memcpy(refusedTarget, target.data(), size);
    refusedTarget[size] = '\0';
}

KoRenameRefusal::~KoRenameRefusal() {
    refusedTarget[0] = '\0';
}

bool KoRenameRefusal::Refused() const {
    return refusedOne;
}

}  // namespace kotest
