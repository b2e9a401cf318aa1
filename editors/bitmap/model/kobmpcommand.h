// The bitmap editor's command interface: the arguments of the program's
// own start, or of a second start handed over, read into the record of the
// last command call. Two ways of starting:
//
//   kobmpedt FILE ...                 the developer: each argument that is no
//                                     switch is a file to open
//   kobmpedt -kovra -def=FILE.DEF [-file=NAME] [-command=EDIT|CREATE|ASSIST]
//            [-editor=BITMAP] [-width=N] [-height=N] [-bitspixel=N] [-colors=N]
//                                     the integrated environment
//
// Switches begin with "-" (a leading "/" is an absolute path); names are
// compared without regard to case, values keep their case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/kostringlist.h"

namespace KoBmpEdt {

// The record of the last command call (the main window's TSettings).
struct TSettings {
    // Set by ASSIST; the assistant reads and clears it.
    bool AssistRequested = false;
    // The last call held "-kovra".
    bool LaunchedByEnvironment = false;
    std::string editor;   // upper-cased; "BITMAP" when absent
    std::string command;  // upper-cased; "EDIT" when absent
    std::string file;     // completed with the definition file's directory
    std::string def;      // the project definition file, completed with the file's directory
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitspixel = 0;
    int32_t colors = 0;
};

// The most a bitmap may have outside launcher mode.
constexpr int32_t kUnlimited = 2147483647;

// What a call asks the main window to do.
enum class KoBmpCommand {
    kNone,       // another editor or command, or nothing to do
    kOpenFiles,  // open `files` in order (a start without "-kovra")
    kCreate,     // a new bitmap of width x height x bitspixel, saved under file when given
    kAssist,     // the assistant
    kEdit,       // open file (nothing when it is empty)
};

struct KoBmpCommandCall {
    KoBmpCommand command = KoBmpCommand::kNone;
    std::vector<std::string> files;
    // A command word the bitmap editor does not have (command kNone).
    bool unknownWord = false;
};

// Reads the arguments into `settings` and answers what to do. A call
// without "-kovra" sets the limits to kUnlimited x kUnlimited x 32 and keeps
// the other fields; a call with it replaces all of them. The terminal model
// of the definition file decides the numbers left 0: 240 x 126, 1 bit, 2
// colours for the 8-bit terminals, else 640 x 480, 8 bits, 222 colours.
KoBmpCommandCall ParseCommand(const Kovra::KoStringList& args, TSettings& settings);

// The colours a created bitmap gets: colors, or 222 at 8 bits and 2 at any
// other depth when it is 0.
int32_t CreateColorCount(const TSettings& settings);

// "name=value" arguments as numbers: decimal, 0 when empty, no number or out
// of range.
int32_t CommandNumber(const std::string& text);

}  // namespace KoBmpEdt
