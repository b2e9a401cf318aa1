// One case folder tests/fixtures/<tool>/<case>/ as the runner reads it: what
// runs, what is set up first and what the run must answer and leave
// (tests/README.md gives the convention).
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/kit/fixture.h"

// What a run may spend (case.limits).
struct KoCaseLimits {
    double seconds = 0;  // CPU time of the program; 0: no limit
    long megabytes = 0;  // its peak memory; 0: no limit
    long disk = 0;       // the size of the work folder's own file system; 0: none
    bool Watched() const { return seconds > 0 || megabytes > 0; }
};

// What is done before the run (case.setup), one word a line.
struct KoCaseSetup {
    // copy PATH [NAME]: shared inputs, written first (a folder's files, or
    // one file under its own name or NAME)
    std::vector<std::pair<std::string, std::string>> copies;
    std::vector<std::string> folders;                   // folder NAME: an empty folder
    std::vector<std::string> fifos;                     // fifo NAME: a FIFO nobody reads or writes
    std::vector<std::pair<mode_t, std::string>> modes;  // mode OCTAL NAME
    std::string startIn;                                // start-in DIR; empty: the work folder
    bool ordinaryUser = false;                          // ordinary-user
    bool endlessInput = false;                          // endless-input
};

struct KoFixtureCase {
    // A make case runs narv32 on case.mak; a command case runs the tool's
    // program with the arguments of args.
    bool make = false;
    std::vector<std::string> args;  // @DIR@ not yet filled in
    KoCaseLimits limits;
    KoCaseSetup setup;
    int status = 0;         // the exit code the run must answer
    std::string stdinPath;  // empty: nothing to read
    // Command cases: standard output and error are compared, a rewritten
    // input needs its backup (unless no-backup), and every file the run
    // leaves is accounted for.
    bool strict = false;
    bool backups = false;
};

// Reads the case; false with `error` set when the folder is no valid case.
bool KoReadFixtureCase(const KoFixture& fixture, KoFixtureCase& out, std::string& error);

// The name a file's backup has: the first character of its extension becomes "~".
std::string KoBackupName(const std::string& path);
