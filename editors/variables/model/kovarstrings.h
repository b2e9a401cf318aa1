// The texts of the variable model in the program's string table: type and
// parameter names and descriptions, choices, default names and the messages
// of the parameter checks. A program installs them with its own texts.
#pragma once

#include <vector>

#include "components/koresource.h"

namespace KoVarEdt {

// The names of the model's texts.
#define KO_VARSTR(name, id, text) constexpr int name = id;
#include "editors/variables/model/kovarstrings.inc"
#undef KO_VARSTR

// The model's entries of the string table.
const std::vector<Kovra::KoResString>& KoVarModelStrings();

// Installs the model's entries as the whole string table (tests, tools).
void KoInstallVarModelStrings();

}  // namespace KoVarEdt
