// The palette editor's command line, as the program's first start and the
// hand-over of a later start give it:
//
//   kopaledt [-kovra] [-palette=PALETTE] [-bitmap=BITMAP] [-command=WORD] [FILE.kpf]
//
// "-kovra": started by the integrated environment. PALETTE is a section name
// (Palette<id>) or a file name (with ".") that the companion file's [Files]
// gives the section as identifier; BITMAP a file name (with ".") or an
// identifier that [Files] maps to a file. WORD, upper-cased, is ADAPT (take
// the palette from the bitmap, save, close) or CLOSE (save, close). Only the
// first argument that is no switch names the palette file.
#pragma once

#include <optional>
#include <string>

#include "components/kostringlist.h"

namespace KoPalEdt {

// The environment's commands, run after start-up (the editor's private
// message 2026 with the command as its parameter).
constexpr int kCommandMessage = 2026;
constexpr int kCommandClose = 1;
constexpr int kCommandAdapt = 2;

struct KoPalCmdLine {
    bool environment = false;
    std::string palette;
    std::string command;  // upper-cased
    std::string bitmap;
    std::optional<std::string> file;
};

// Reads the switches and the first file argument.
KoPalCmdLine ParsePaletteCmdLine(const Kovra::KoStringList& lines);

// The command message a command word asks for (kCommandAdapt,
// kCommandClose); 0 for another word.
int CommandOfWord(const std::string& command);

// The section a palette argument names: the identifier [Files] of the
// companion file of `defFile` gives a name holding "."; otherwise the
// argument itself.
std::string CommandPaletteSection(const std::string& defFile, const std::string& palette);

// The full name of the bitmap a bitmap argument names: a name holding "."
// is the file, anything else the file [Files] of the companion file gives
// for it as identifier (empty when none); a name without a folder lies in
// `projectDir`.
std::string CommandBitmapFile(const std::string& defFile, const std::string& projectDir,
                              const std::string& bitmap);

}  // namespace KoPalEdt
