// Runs a case's program: its command line, standard streams, current folder,
// clock and limits, and what it spent.
#pragma once

#include <string>
#include <vector>

#include "tests/fixturerun/casefolder.h"

struct KoRunRequest {
    std::string program;
    std::vector<std::string> args;
    std::string folder;     // the current folder of the run
    std::string stdinPath;  // empty: nothing to read
    bool endlessInput = false;
    std::string outPath, errPath;  // where standard output and error go
    std::string clock;             // SOURCE_DATE_EPOCH
    KoCaseLimits limits;
    long fileMegabytes = 0;  // no file may grow past this; 0: no limit
    bool ordinaryUser = false;
};

// How long a watched run may go on in all, whatever it spends: below the
// tests' own timeout.
constexpr int kWallSeconds = 100;

struct KoRunResult {
    int exitCode = -1;  // -1: no normal end
    double cpuSeconds = 0;
    long peakMegabytes = 0;
    bool killed = false;  // stopped: far past its CPU time or memory, or past kWallSeconds
};

// Runs the program without a display. With a memory limit the address space
// is bounded as `ulimit -v` does, except under AddressSanitizer, whose shadow
// memory needs the whole address space; the peak resident memory is measured
// either way.
KoRunResult KoRunProgram(const KoRunRequest& request);

// Runs the program with the work folder on a file system of `megabytes` of
// its own (a private mount), so that a full disk can be met; where the
// system lets no test mount one, no file may grow past half of that. The
// folder holds what the run left afterwards.
KoRunResult KoRunOnOwnDisk(KoRunRequest request, const std::string& work, long megabytes);
