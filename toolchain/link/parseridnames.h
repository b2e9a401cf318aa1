// Display names of the assembler parser's identifier values in reports.
#pragma once

#include <ostream>
#include <string>

#include "support/koexport.h"
#include "toolchain/link/koparserid.h"

// The display name of a parser ID; empty for values without one.
KO_EXPORT std::string ParserIdName(unsigned int id);
// Writes the display name in a field 8 characters wide; a longer name is not cut.
KO_EXPORT std::ostream& PrintParserId(std::ostream& out, int id);
