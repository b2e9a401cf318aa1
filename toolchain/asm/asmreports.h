// Lines of the assembler's listing and map: map columns of a symbol entry
// and the text columns of a listing line.
#pragma once

#include <ostream>

#include "support/koexport.h"
#include "toolchain/asm/asmrecords.h"
#include "toolchain/asm/asmsymbols.h"

// The line-type name (1 "Keyword" ... 14 "Pragma") in a field of 7.
KO_EXPORT std::ostream& PrintCmdType(std::ostream& out, unsigned int type);
// The scope name (1 "Block", 2 "Modul", 3 "Global") in a field of 7.
KO_EXPORT std::ostream& PrintScope(std::ostream& out, int scope);
// The map's column heading and a line end.
KO_EXPORT std::ostream& PrintMapHeader(std::ostream& out);
// One map line of `entry`, filled with dots.
KO_EXPORT std::ostream& PrintMapItem(std::ostream& out, const KoMapItem& entry);
// One map line per entry of `table`, in the table's order.
KO_EXPORT std::ostream& PrintMapTable(std::ostream& out, const KoMapTable& table);
// The source and comment columns of a listing line.
KO_EXPORT std::ostream& PrintListingText(std::ostream& out, const KoLstItem& entry);
