// The shell's start-up: the command line, the builds it runs and the exit
// code of batch mode. No window is involved here.
#pragma once

#include <string>
#include <vector>

// The place of file `b` in the directory that `a` names: an existing `a` is a
// directory or a file as the file system says; otherwise a trailing separator
// or a name without extension means a directory. The directory part of `b`
// is never used.
std::string NarvPlace(const std::string& a, const std::string& b);

// True when an argument "-visible=" has a value beginning with "false".
bool NarvBatchMode(const std::vector<std::string>& args);

// What the command line's builds left behind.
struct NarvStartup {
    bool visible = true;       // cleared by "-visible=false"
    bool lastResult = true;    // the last build had no failed target
    bool allSucceeded = true;  // no build of the command line failed
    int builds = 0;            // builds run
    std::string logPath;       // message log of the last build
    std::string makePath;      // make file of the last "-make=", or the last "-command=" line

    // 0 when no build failed (or none ran), 1 otherwise.
    int ExitCode() const { return allSucceeded ? 0 : 1; }
};

// Scans the arguments in order ("-visible=", "-path=", "-make=", "-command=")
// and runs each build as its argument comes, with a fresh "message.log".
NarvStartup NarvRunCommandLine(const std::vector<std::string>& args);
