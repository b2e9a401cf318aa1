// The variable editor program's string table: the model's texts
// (kovarstrings.inc) and the window's (kovaredtstrings.inc).
#pragma once

#include <vector>

#include "components/koresource.h"

namespace KoVarEdt {

// The names of the window's texts.
#define KO_VAREDTSTR(name, id, text) constexpr int name = id;
#include "editors/variables/qt/kovaredtstrings.inc"
#undef KO_VAREDTSTR

// The whole table of the program: the model's entries, then the window's.
const std::vector<Kovra::KoResString>& VarEditorStringTable();

}  // namespace KoVarEdt
