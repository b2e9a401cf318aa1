// A build of one source: the make file the editor writes beside it (one of
// four templates by the source's extension and the terminal's code width),
// the development shell's argument list, and the message-log line read back
// into its parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editors/source/model/kosrcexpand.h"

namespace KoSrcEdt {

// The four templates, each line ending in a line feed.
enum class KoMakeTemplate { Full8, Full16, Assembler8, Assembler16 };
std::string_view MakeTemplateText(KoMakeTemplate which);
// Assembler sources (".kas" in any case) take the assembler-only template;
// code width 8 builds 8-bit code ("/e"), any other width 16-bit ("/x").
KoMakeTemplate ChooseMakeTemplate(const std::string& source, int codeWidth);

// The make file of a build of context.sourcePath with the definition file
// context.defFile: its name (the source's folder, the definition file's
// name, ".mak"), its text and the shell's arguments.
struct KoMakePlan {
    bool ok = false;
    std::string makeFile;
    std::string text;
    std::vector<std::string> arguments;  // {"-visible=false", "-make=<make file>"}
    std::string logFile;                 // message.log beside the make file
};

// The plan of a build. Names the make file cannot hold refuse it (ok false):
// a double quote or a control character anywhere, a blank in the source's
// own name, no source or no definition file. A folder or definition file
// whose name holds a blank is written double-quoted.
KoMakePlan PlanMakeFile(const KoExpandContext& context, int codeWidth);

// Writes the plan's make file; an existing file is kept as its "~" backup.
bool WriteMakeFile(const KoMakePlan& plan);

// The file a message of a build names (`message`, the file field of its
// line). Trailing blanks are no part of the name (the assembler writes one
// before "["); a name of blanks only gives none (empty). A name with a folder
// is taken as it is; a relative one is first looked for from the folder of
// the log that was read, where the build ran. A bare name is looked for where the build read its
// sources: in the folder of the log that was read (`logFile`), then along the
// source and header folders ("@path_src=", "@path_hdr=", in the order of the
// file) of the build's make file (`makeFile`, none when empty or
// unreadable), then in the project folder, which is the answer when the file
// is nowhere.
std::string MessageSourcePath(const std::string& message, const std::string& logFile,
                              const std::string& makeFile, const std::string& projectDir);

// One line of the message log read back: "file[line,column] Error code: text".
class XLogInfo {
public:
    explicit XLogInfo(std::string_view line);

    std::string file;     // empty: the line names no file
    int32_t line = 1;     // line number
    uint16_t column = 1;  // column counted from 1 (the column written plus 1)
    uint16_t code = 0;    // message number
    std::string text;     // message text after the number
    uint8_t kind = 0;     // 0 no marker, 1 error, 2 warning
};

}  // namespace KoSrcEdt
