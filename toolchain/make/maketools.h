// The seam between the make engine and the tools it runs: one explicit table
// of the twelve command words (maketools.cpp), each with the build step that
// runs its tool, and the step protocol every step follows.
//
// A build step is a function that gets the make object and the text of the
// line behind its command word (null when the word ended the line). It runs
// inside KoMakeRunStep: reads its switches and names (KoMake::AddPathToExt
// completes them), creates the tool, makes its call, deletes the tool, and
// records its output with KoMake::AddErrorDst when the call fails. Errors are
// thrown with KoMake::Error; KoMake::Make logs them.
//
// The table is plain data in the make library, so a program that links the
// static archive finds every built step without further linker switches.
// A word whose row holds no step gives message 7008 and records the step's
// output as failed. How to add a row is described at the table.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "support/koexport.h"
#include "support/kooutputfile.h"
#include "toolchain/make/komake.h"

// A build step: `text` is the line behind the command word, or null.
using KoMakeTool = void (*)(KoMake& make, const char* text);

// The command words in the order the engine compares them.
enum KoMakeCommandId {
    kCmdPrc,
    kCmdHdr,
    kCmdCmp,
    kCmdAsm,
    kCmdVtc,
    kCmdTtc,
    kCmdPtc,
    kCmdLink,
    kCmdLib,
    kCmdInterpret,
    kCmdFile,
    kCmdFirmware,
    kCmdCount
};

// The index (a KoMakeCommandId) of a command word, or -1 when it is none of
// the twelve (case ignored).
KO_EXPORT int KoMakeCommandIndex(const char* word);

// The build step of a command index (a KoMakeCommandId); null when its tool
// is not built or the index is none of the twelve.
KO_EXPORT KoMakeTool KoMakeStepAt(int index);

// The build step of a command word; null when its tool is not built or the
// word is none of the twelve.
KO_EXPORT KoMakeTool KoMakeFindTool(const char* word);

// Puts `tool` in the place of a command word's step for this process (a test
// or a program that brings a step of its own); null takes the step out.
// False, with nothing changed, for any other word.
KO_EXPORT bool KoMakeRegisterTool(const char* word, KoMakeTool tool);

// The step protocol: reads the switches (each first letter must be in
// `letters`, else 7003) and at most `slotCount` arguments (7004) into `cmd`, runs
// `body` and frees the line buffer. When anything throws, `recordFailure`
// records the step's output as far as it is known, the line buffer is freed
// and the exception goes on to KoMake::Make, which logs it.
template <class Body, class Record>
void KoMakeRunStep(KoMake& make, const char* text, const char* letters, size_t slotCount, KoMakeCommand& cmd,
                   Body&& body, Record&& recordFailure) {
    try {
        make.ReadCommand(text, letters, slotCount, cmd);
        body();
        make.CmdEnd();
    } catch (...) {
        recordFailure();
        make.CmdEnd();
        throw;
    }
}

// The instruction-definition file a tool is given: the make object's, or
// null for the kit's defaults.
inline const char* KoMakeConfigName(const KoMake& make) {
    return make.configName.empty() ? nullptr : make.configName.c_str();
}

// The names of a "+"-joined list (module or image names; empty parts are
// skipped), each completed with its own extension.
std::vector<std::string> KoMakeListNames(KoMake& make, const char* list);

// Writes `bytes` to the file `name` (found as the kit finds files) through
// KoOutputFile, so the file of that name stays as it was unless the write
// succeeds; 7005 with `name` when it fails.
// A generated header is intermediate; a joined image waits for the disk.
void KoMakeWriteOutput(KoMake& make, const char* name, const std::string& bytes,
                       KoDurability durability = KoDurability::kSynced);

// Opens the make file `name` for reading (found as the kit finds files); a
// missing file or one that is no plain file leaves `in` failed. Nothing is
// created.
void KoMakeOpenRead(const char* name, std::ifstream& in);
