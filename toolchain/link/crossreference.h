// The cross-reference file of a link (".crf"): the reference tree that the
// fixup stage writes while it walks the items, and the cross reference
// written after the image: identifiers, data items with their addresses,
// procedures and tasks with their program numbers, and the totals.
//
// Table fields: numbers are decimal, right-aligned and filled with "0"
// (an Id 5 in 5 columns is 00005); names are left-aligned and filled with
// "." (Task....); kinds are the parser IDs' display names; the flag field is
// "IEDUW" with "." for each flag that is clear.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class KoLinkItem;
class KoLinkRun;

// Reference tree lines (numbers plain, kind names blank-padded to 8).
// "*name:Kind     0:[L:l P:p]" for a top-level item.
void KoWriteTreeItem(std::ostream& out, const KoLinkItem& item);
// "   |" `depth` times, then "-name:Kind     depth:[L:l P:p]"; with `repeat`,
// " (see above)" after it: the item's references are listed further up.
void KoWriteTreeReference(std::ostream& out, const KoLinkItem& item, uint32_t depth, bool repeat = false);
// "   |->[L:l P:p]" and an empty line: the end of a top-level item.
void KoWriteTreeEnd(std::ostream& out, uint32_t localData, uint32_t parameterData);

// Heading lines of the three tables.
std::ostream& WriteIdHeading(std::ostream& out);
std::ostream& WriteGlobalDataHeading(std::ostream& out);
std::ostream& WriteTaskHeading(std::ostream& out);
// One row when the item is of the table's kinds (and, for global data, of
// the extended kind `extendedKind`); nothing otherwise. The stream's fill,
// width and adjustment are kept.
std::ostream& WriteIdRow(std::ostream& out, const KoLinkItem& item, const std::string& moduleName);
std::ostream& WriteGlobalDataRow(std::ostream& out, const KoLinkItem& item, const std::string& moduleName,
                                 uint32_t extendedKind);
std::ostream& WriteTaskRow(std::ostream& out, const KoLinkItem& item, const std::string& moduleName);

// Writes the sections ID, GLOBAL DATA, TASK/PROC and INFO of the run.
void KoBuildCrossReference(KoLinkRun& run, std::ostream& out);
