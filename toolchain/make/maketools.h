// The seam between the make engine and the tools it runs: one build step per
// command word, looked up in a registry that each tool's command fills.
//
// A tool's command is a function that gets the make object and the text of
// the line behind its command word (null when the word ended the line). It
// reads its switches and names (KoMake::ReadCommand, KoMake::AddPathToExt),
// creates the tool, makes its call, deletes the tool, and records its output
// with KoMake::AddErrorDst when the call fails. It catches every exception of
// its step, records the output as far as known, calls KoMake::CmdEnd and
// throws the exception on; KoMake::Make logs it. Errors are thrown with
// KoMake::Error.
//
// Registering, from a source file of komake32 that links the tool's library:
//
//     static void PreprocessorCommand(KoMake& make, const char* text) { ... }
//     KO_MAKE_TOOL("$(PRC)", PreprocessorCommand);
//
// or by calling KoMakeRegisterTool("$(PRC)", PreprocessorCommand) before the
// first build. The command's source lives in toolchain/make/ (komake32 links
// the tool libraries, never the other way round), and toolchain/make's
// CMakeLists.txt links the tool's library with ko_tool_link(komake32 ...).
// Test programs link komake32_internal as a whole archive so that such
// registrations are kept. A command word whose tool is not registered gives
// message 7008 with the word and records the step's output as failed.
#pragma once

#include "support/koexport.h"

class KoMake;

// A build step: `text` is the line behind the command word, or null.
using KoMakeTool = void (*)(KoMake& make, const char* text);

// Registers `tool` for one of the twelve command words ("$(PRC)", "$(HDR)",
// "$(CMP)", "$(ASM)", "$(VTC)", "$(TTC)", "$(PTC)", "$(LINK)", "$(LIB)",
// "$(INTERPRET)", "$(FILE)", "$(FIRMWARE)"; case ignored), replacing an earlier
// registration. False, with nothing registered, for any other word.
KO_EXPORT bool KoMakeRegisterTool(const char* word, KoMakeTool tool);

// The tool registered for a command word, or null.
KO_EXPORT KoMakeTool KoMakeFindTool(const char* word);

// The index (0 to 11) of a command word in the order the engine compares
// them, or -1 when it is none of the twelve (case ignored).
KO_EXPORT int KoMakeCommandIndex(const char* word);

#define KO_MAKE_TOOL_CAT2(a, b) a##b
#define KO_MAKE_TOOL_CAT(a, b) KO_MAKE_TOOL_CAT2(a, b)
// Registers a tool when the library holding this line is loaded.
#define KO_MAKE_TOOL(word, tool) \
    static const bool KO_MAKE_TOOL_CAT(koMakeToolRegistered, __LINE__) = KoMakeRegisterTool(word, tool)
