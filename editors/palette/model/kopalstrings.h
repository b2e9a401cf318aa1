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

// The actions' tool tips: ids the table holds no text for, so that an
// action shows one only when an installed table has it.
constexpr int kStrHintFileNew = 200;
constexpr int kStrHintFileOpen = 201;
constexpr int kStrHintFileSave = 202;
constexpr int kStrHintFilePrint = 203;
constexpr int kStrHintEditUndo = 204;
constexpr int kStrHintEditNewItem = 205;
constexpr int kStrHintEditCut = 206;
constexpr int kStrHintEditCopy = 207;
constexpr int kStrHintEditPaste = 208;
constexpr int kStrHintEditDelete = 209;

// The whole table of the palette editor.
const std::vector<Kovra::KoResString>& PaletteStringTable();

// Text `id` of the installed table, or of the palette editor's own table
// when the installed one lacks it.
std::string PaletteText(int id);

// The caption of the message box's button that answers `answer` (kIdOk ...
// kIdNo); empty for another answer.
std::string PaletteButtonText(int answer);

// A name as a message shows it: "???" for an empty one.
std::string ShownName(const std::string& name);

}  // namespace KoPalEdt
