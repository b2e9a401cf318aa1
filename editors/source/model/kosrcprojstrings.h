// The source editor's texts of its project tree and small dialogs in the
// program's string table. A program installs them with its other texts.
#pragma once

#include <string>
#include <vector>

#include "components/koresource.h"

namespace KoSrcEdt {

#define KO_SRCPROJSTR(name, id, text) constexpr int name = id;
#include "editors/source/model/kosrcprojstrings.inc"
#undef KO_SRCPROJSTR

// These entries of the string table.
const std::vector<Kovra::KoResString>& SourceProjectStrings();

// The text of an entry from the program's table, else from these entries.
std::string ProjText(int id);
// That text with its "%s" filled by `arg`; "???" stands for an empty one.
std::string ProjFormat(int id, const std::string& arg);

}  // namespace KoSrcEdt
