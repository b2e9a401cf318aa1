// The palette editor's string table (kopalstrings.inc): its messages,
// captions and fixed names. The program installs it at start
// (ResSetStringTable); the model reads its fixed names through PaletteText,
// so that it works the same with another table installed or none.
#pragma once

#include <string>
#include <vector>

#include "components/koresource.h"

namespace KoPalEdt {

// The names of the texts.
#define KO_PALSTR(name, id, text) constexpr int name = id;
#include "editors/palette/model/kopalstrings.inc"
#undef KO_PALSTR

// The whole table of the palette editor.
const std::vector<Kovra::KoResString>& PaletteStringTable();

// Text `id` of the installed table, or of the palette editor's own table
// when the installed one lacks it.
std::string PaletteText(int id);

// A name as a message shows it: "???" for an empty one.
std::string ShownName(const std::string& name);

}  // namespace KoPalEdt
