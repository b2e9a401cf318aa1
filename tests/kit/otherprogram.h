// Another program that changes a file while a test's document holds it: a
// shell in a process of its own, so that nothing of the test's own process
// (its caches, its clock) takes part in the write.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// Runs `/bin/sh -c script` with `args` as $1, $2, ...; true when it ended
// with status 0.
inline bool KoRunShell(const char* script, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>("/bin/sh"), const_cast<char*>("-c"), const_cast<char*>(script),
                            const_cast<char*>("sh")};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Another program writes `text` into `path`: into a new file beside it that
// it moves onto the name, as editors and tools save, or in place (`inPlace`).
// Tests give each text another length than the one before: the file
// system's clock is coarse.
inline bool KoOtherProgramWrites(const std::string& path, const std::string& text, bool inPlace = false) {
    return KoRunShell(
        inPlace ? "printf '%s' \"$1\" > \"$2\"" : "printf '%s' \"$1\" > \"$2.new\" && mv \"$2.new\" \"$2\"",
        {text, path});
}

// Another program saves the bytes of `source` as `path`, the same way.
inline bool KoOtherProgramCopies(const std::string& source, const std::string& path) {
    return KoRunShell("cp \"$1\" \"$2.new\" && mv \"$2.new\" \"$2\"", {source, path});
}
