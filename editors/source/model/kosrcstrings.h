// The source editor's string table (kosrcstrings.inc): its messages and
// captions. The program installs it at start (ResSetStringTable); the
// windows read their texts through SourceText, so that they work the same
// with another table installed or none.
#pragma once

#include <string>
#include <vector>

#include "components/koresource.h"

namespace KoSrcEdt {

// The names of the texts.
#define KO_SRCSTR(name, id, text) constexpr int name = id;
#include "editors/source/model/kosrcstrings.inc"
#undef KO_SRCSTR

// The whole table of the source editor.
const std::vector<Kovra::KoResString>& SourceStringTable();
// Text `id` of the installed table, or of the source editor's own table
// when the installed one lacks it.
std::string SourceText(int id);
// The text of id with its one "%s" filled ("???" for an empty argument).
std::string SourceFormat(int id, const std::string& arg);

}  // namespace KoSrcEdt
