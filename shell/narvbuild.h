// One build of the shell: a fresh message log, one KoMake, then a make file
// or one make line. Batch mode and the window's build commands both run
// their builds through these functions, so they run the same engine alike.
#pragma once

#include <string>

// Runs the make file `makePath` with a fresh message log at `logPath`; true
// when no target failed and the log could be written. A make file that is
// the log itself is refused before the log is made (message 7001 goes where
// messages go without a log) and both files stay as they are.
bool NarvBuildMakeFile(const std::string& makePath, const std::string& logPath);

// Runs one make line with a fresh message log at `logPath`. `path` names a
// file whose directory all path variables take (the window passes the
// source, batch mode the log); true when no target failed and the log could
// be written.
bool NarvBuildLine(const std::string& line, const std::string& path, const std::string& logPath);
