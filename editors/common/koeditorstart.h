// The rules every editor starts by, without windows: each editor's instance
// prefix, title and watch period, the instance key of a start, and the
// switches the integrated environment gives every editor:
//
//   -kovra            started by the environment: project mode, the watch on
//                     the environment's frame runs
//   -def=FILE         the project definition file; its directory names the project
//   -command=WORD     a command to run after start-up (upper-cased)
//   FILE              any argument not starting with "-": a file of the project
//
// Further switches and command words belong to each editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/kostringlist.h"
#include "support/koexport.h"

enum class KoEditorKind { Variables, Bitmap, Source, Palette };

struct KoEditorProfile {
    const char* program;  // the program file
    const char* prefix;   // instance prefix: editors of one prefix share a project's key
    const char* title;    // the application title
    int watchMs;          // period of the watch on the environment's frame
};

// KoVarEdt, KoBmpEdt, KoSrcEdt and KoPalEdt.
KO_EXPORT const KoEditorProfile& KoEditorProfileOf(KoEditorKind kind);

struct KoInstanceKey {
    // The project directory and "..." ("..." without a path; empty without
    // an option name), shown in the application title.
    std::string keyText;
    // The key text with ":" removed, "\" and "/" made ".", blanks made "_",
    // followed by the prefix; the prefix alone without an option name.
    std::string key;
};

// The key of a start with `args`: the project is the directory of the
// "-def=" value, else of the last argument that is no switch; its long form
// names it. An empty option name skips the command line. (The option name
// is only tested for being empty: the switch read is always "def".)
KO_EXPORT KoInstanceKey KoMakeInstanceKey(std::string_view prefix, std::string_view optionName,
                                          const Kovra::KoStringList& args);

// The command line with its file names absolute against `folder` (the
// starting process's folder): every argument that is no switch, and the
// values of "-def=" and "-file=". A bare "-def=" or "-file=" name stays as
// typed when the other of the two names a folder, since the editor takes
// the bare one from that folder; so does a bare file argument beside a
// "-def=" with a folder. Absolute names, switches and an empty
// folder leave an argument as it is.
KO_EXPORT Kovra::KoStringList KoAbsoluteArguments(const Kovra::KoStringList& args, const std::string& folder);

// The application title while an instance runs for a key: title, " - " and
// the key text; the title alone for an empty key text.
KO_EXPORT std::string KoInstanceTitle(std::string_view title, std::string_view keyText);

struct KoCommonSwitches {
    bool kovra = false;              // "-kovra" given
    std::string def;                 // value of "-def="
    std::string command;             // value of "-command=", upper-cased
    std::vector<std::string> files;  // arguments that are no switches, in order
};

// The common switches of a command line (names compared without regard to case).
KO_EXPORT KoCommonSwitches KoReadCommonSwitches(const Kovra::KoStringList& lines);
