// The bitmap editor's string table (kobmpstrings.inc): its messages, menu
// texts, hints and dialog captions. The program installs it at start
// (ResSetStringTable); BitmapText falls back on the editor's own table, so
// the model works the same with another table installed or none.
#pragma once

#include <string>
#include <vector>

#include "components/koresource.h"

namespace KoBmpEdt {

// The names of the texts.
#define KO_BMPSTR(name, id, text) constexpr int name = id;
#include "editors/bitmap/model/kobmpstrings.inc"
#undef KO_BMPSTR

// The whole table of the bitmap editor.
const std::vector<Kovra::KoResString>& BitmapStringTable();

// Text `id` of the installed table, or of the bitmap editor's own table when
// the installed one lacks it.
std::string BitmapText(int id);

// A name as a message shows it: "???" for an empty one.
std::string ShownName(const std::string& name);

}  // namespace KoBmpEdt
