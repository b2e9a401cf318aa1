// The palette editor's string table: its messages (1 to 10), captions and
// fixed names. The program installs it at start (ResSetStringTable); the
// model reads its fixed names through PaletteText, so that it works the same
// with another table installed or none.
#pragma once

#include <string>
#include <vector>

#include "components/koresource.h"

namespace KoPalEdt {

// Message and text numbers the model uses.
constexpr int kMsgCreateFile = 1;      // "Unable to create file '%s'!"
constexpr int kMsgOpenFile = 2;        // "Unable to open file '%s'!"
constexpr int kMsgWriteFile = 5;       // "Unable to write the file '%s'!"
constexpr int kMsgBitmapPalette = 10;  // "Unable to open file '%s' or the bitmap ..."
constexpr int kStrDefaultGroup = 160;  // "Default"
constexpr int kStrSystemPalette = 161; // "System_Palette"

// The whole table of the palette editor.
const std::vector<Kovra::KoResString>& PaletteStringTable();

// Text `id` of the installed table, or of the palette editor's own table
// when the installed one lacks it.
std::string PaletteText(int id);

// A name as a message shows it: "???" for an empty one.
std::string ShownName(const std::string& name);

}  // namespace KoPalEdt
