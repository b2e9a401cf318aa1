// The build steps the make library runs itself (inside komake32 only).
#pragma once

class KoMake;

// "$(FILE)": copy, delete, rename, back up or touch files.
void KoMakeFileCommand(KoMake& make, const char* text);

// A command word whose tool is not built in: records the step's output as
// failed, as far as the line names it, and throws 7008 with `word`.
[[noreturn]] void KoMakeUnbuiltTool(KoMake& make, const char* word, const char* text);
