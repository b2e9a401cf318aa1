// The build steps of the make library, one per built command word, named in
// the command table of maketools.cpp.
#pragma once

class KoMake;

// "$(PRC)": runs the preprocessor on one source.
void KoMakePreprocessorCommand(KoMake& make, const char* text);

// "$(HDR)": writes the generated header of a project definition file.
void KoMakeHeaderCommand(KoMake& make, const char* text);

// "$(CMP)": runs the NARV-C compiler on one source.
void KoMakeCompilerCommand(KoMake& make, const char* text);

// "$(ASM)": assembles one source into an object file.
void KoMakeAsmCommand(KoMake& make, const char* text);

// "$(VTC)", "$(TTC)", "$(PTC)": convert a variable, text-list or palette file
// into assembler source.
void KoMakeVariableCommand(KoMake& make, const char* text);
void KoMakeTextCommand(KoMake& make, const char* text);
void KoMakePaletteCommand(KoMake& make, const char* text);

// "$(LINK)": links modules into a download image (link mode), or joins images.
void KoMakeLinkCommand(KoMake& make, const char* text);

// "$(LIB)": adds, removes, replaces and extracts the modules of a library.
void KoMakeLibCommand(KoMake& make, const char* text);

// "$(INTERPRET)": lists a download image or an object file as text.
void KoMakeInterpretCommand(KoMake& make, const char* text);

// "$(FILE)": copy, delete, rename, back up or touch files.
void KoMakeFileCommand(KoMake& make, const char* text);

// "$(FIRMWARE)": wraps a firmware file into a firmware image.
void KoMakeFirmwareCommand(KoMake& make, const char* text);

// The command at `index` of the command table when its tool is not built
// in: records the step's output as failed, as far as the line names it, and
// throws 7008 with the table's word.
[[noreturn]] void KoMakeUnbuiltTool(KoMake& make, int index, const char* text);
