/*
 * Formats the link's cross-reference file: the reference-tree lines that the fixup walk writes per
 * top item and per reference, and the closing sections ID, GLOBAL DATA, TASK/PROC and INFO that
 * KoBuildCrossReference writes from the run's item table and counters. Every table row is a
 * leading number column followed by the shared Tail columns, so the heading strings only line up
 * while kKindWidth and kModuleWidth keep their values. The row writers filter by kind themselves
 * and write nothing for other items, which lets the builder hand them every item of the table. The
 * counters the builder prints must already have been filled by the data layout and the fixup walk.
 */
#include "toolchain/link/crossreference.h"

#include "support/koformat.h"
#include "toolchain/link/koparserid.h"
#include "toolchain/link/linkrun.h"
#include "toolchain/link/parseridnames.h"
#include "toolchain/link/reportheader.h"

namespace {

// Width of both kind columns: "TYP      " in the headings is 8 letters plus the blank that
// follows, so a change here shifts every later column against its heading.
constexpr int kKindWidth = 8;
// With the blank after it this gives the 16 columns of "MODUL           " in the headings.
constexpr int kModuleWidth = 15;

// A number right-aligned in `width` columns, filled with "0".
std::string Number(uint32_t value, int width) {
    // Example: Number(5, 5) gives "00005", the Id column of a row.
    return KoDec(value, width, '0');
}

// A text left-aligned in `width` columns, filled with "."; a longer one whole.
std::string Dotted(std::string text, int width) {
    // Example: Dotted("Task", 8) gives "Task....". A longer text is not cut, so its row's later
    // columns move right.
    if (text.size() < static_cast<size_t>(width)) text.resize(static_cast<size_t>(width), '.');
    return text;
}

std::string Kind(uint32_t kind) {
    // The kind columns use the parser ID's display name, dotted to 8 columns.
    return Dotted(ParserIdName(kind), kKindWidth);
}

std::string Flags(const KoLinkItem& item) {
    // The letters follow the order "IEDUW" of the legend under the TASK/PROC table, one column
    // each.
    std::string flags;
    flags += item.Has(KoLinkItem::kImported) ? 'I' : '.';
    flags += item.Has(KoLinkItem::kExported) ? 'E' : '.';
    flags += item.Has(KoLinkItem::kDefined) ? 'D' : '.';
    flags += item.Has(KoLinkItem::kUsed) ? 'U' : '.';
    flags += item.Has(KoLinkItem::kWritten) ? 'W' : '.';
    return flags;
}

// Kind, extended kind, flags, module and name: the columns every table ends with.
std::string Tail(const KoLinkItem& item, const std::string& moduleName) {
    // Kind 8, blank, kind 8, blank, flags 5, blank, module 15, blank: the name always starts 40
    // columns after the row's leading number and its blank, and is not padded.
    return Kind(item.kind) + " " + Kind(item.extendedKind) + " " + Flags(item) + " " +
           Dotted(moduleName, kModuleWidth) + " " + item.name;
}

bool IsIdentifierKind(uint32_t kind) {
    // The range test relies on the numeric order of KoParserIds: every ID that lies between Screen
    // and Variable is listed in the ID table too.
    return (kind >= KoParserIds::Screen && kind <= KoParserIds::Variable) || kind == KoParserIds::Font ||
           kind == KoParserIds::Bitmap || kind == KoParserIds::Palette;
}

bool IsData(uint32_t kind) {
    // The three kinds that the GLOBAL DATA table lists, each with its address and size.
    return kind == KoParserIds::Global || kind == KoParserIds::DBlock || kind == KoParserIds::Status;
}

void Title(std::ostream& out, const char* title) {
    // A section title stands between two rules.
    WriteReportRule(out);
    out << title << '\n';
    WriteReportRule(out);
}

// The tree's kind column: the display name padded with blanks.
std::string TreeKind(uint32_t kind) {
    // Unlike the table columns, the tree pads with blanks, e.g. "Task    " for an 8-column kind.
    std::string name = ParserIdName(kind);
    if (name.size() < static_cast<size_t>(kKindWidth)) name.resize(static_cast<size_t>(kKindWidth), ' ');
    return name;
}

std::string Sizes(uint32_t localData, uint32_t parameterData) {
    // Plain decimal figures, e.g. Sizes(12, 4) gives "[L:12 P:4]".
    return "[L:" + KoDec(localData) + " P:" + KoDec(parameterData) + "]";
}

}  // namespace

void KoWriteTreeItem(std::ostream& out, const KoLinkItem& item) {
    // A top item always shows depth 0; its references start at depth 1.
    out << "*" << item.name << ":" << TreeKind(item.kind) << " 0:" << Sizes(item.allocL, item.allocP) << '\n';
}

void KoWriteTreeReference(std::ostream& out, const KoLinkItem& item, uint32_t depth, bool repeat) {
    // Each level adds "   |": a reference at depth 2 starts with "   |   |-".
    for (uint32_t i = 0; i < depth; ++i)
        out << "   |";
    out << "-" << item.name << ":" << TreeKind(item.kind) << " " << depth << ":"
        << Sizes(item.allocL, item.allocP);
    if (repeat) out << " (see above)";
    out << '\n';
}

void KoWriteTreeEnd(std::ostream& out, uint32_t localData, uint32_t parameterData) {
    // The empty line written after the totals separates one top item from the next.
    out << "   |->" << Sizes(localData, parameterData) << '\n' << '\n';
}

std::ostream& WriteIdHeading(std::ostream& out) {
    // Column starts match WriteIdRow: 5-digit Id and blank, then the 40 columns of Tail.
    return out << "ID    TYP      ETYP     I/E   MODUL           NAME" << '\n';
}

std::ostream& WriteGlobalDataHeading(std::ostream& out) {
    return out << "START LENGTH TYP      ETYP     I/E   MODUL           NAME" << '\n';
}

std::ostream& WriteTaskHeading(std::ostream& out) {
    // "LENGTH      " is 12 columns: the 10-digit length and the two blanks WriteTaskRow puts after
    // it.
    return out << "NR    LENGTH      TYP      ETYP     I/E   MODUL           NAME" << '\n';
}

std::ostream& WriteIdRow(std::ostream& out, const KoLinkItem& item, const std::string& moduleName) {
    // Only identifier kinds are listed; any other item leaves the stream untouched.
    if (!IsIdentifierKind(item.kind)) return out;
    return out << Number(item.id, 5) << " " << Tail(item, moduleName) << '\n';
}

std::ostream& WriteGlobalDataRow(std::ostream& out, const KoLinkItem& item, const std::string& moduleName,
                                 uint32_t extendedKind) {
    // The extended kind must match exactly, so the caller asks once per area, and data items of
    // any other extended kind appear in no row.
    if (!IsData(item.kind) || item.extendedKind != extendedKind) return out;
    // Address in 5 digits and size in 6, matching "START " and "LENGTH " of the heading.
    return out << Number(item.address, 5) << " " << Number(item.size, 6) << " " << Tail(item, moduleName)
               << '\n';
}

std::ostream& WriteTaskRow(std::ostream& out, const KoLinkItem& item, const std::string& moduleName) {
    if (item.kind != KoParserIds::Proc && item.kind != KoParserIds::Task) return out;
    // A negative number means the walk never numbered the program; the column then shows five dots
    // instead of digits.
    const std::string number = item.number < 0 ? "....." : Number(static_cast<uint32_t>(item.number), 5);
    return out << number << " " << Number(item.dataLength, 10) << "  " << Tail(item, moduleName) << '\n';
}

void KoBuildCrossReference(KoLinkRun& run, std::ostream& out) {
    // The builder reads the table and the counters of the data layout and of the fixup walk.
    const KoItemTable& table = run.table;
    const KoLinkCodeCounters& code = run.code;
    const KoLinkStatistics& s = run.statistics;

    Title(out, "*** ID ***");
    WriteIdHeading(out);
    WriteReportRule(out);
    // The ID table follows the table's registered identifiers in the order Ids() yields them; an
    // entry whose index At does not resolve is skipped.
    for (const KoIdItem& entry : table.Ids())
        if (const KoLinkItem* item = table.At(static_cast<size_t>(entry.index)))
            WriteIdRow(out, *item, KoModuleNameOf(item->module));
    // The highest Ids come from the data layout and, for variables, also from the numbering during
    // the walk.
    out << '\n' << "HIGHEST ID:" << '\n';
    out << "  Screen  : " << Number(code.highestScreen, 5) << '\n';
    out << "  Message : " << Number(code.highestMessage, 5) << '\n';
    out << "  Text    : " << Number(code.highestTextList, 5) << '\n';
    out << "  Variable: " << Number(code.highestVariable, 5) << '\n';
    out << "  Charset : " << Number(code.highestCharset, 5) << '\n';
    out << "  Palette : " << Number(code.highestPalette, 5) << '\n';
    out << '\n';

    Title(out, "*** GLOBAL DATA ***");
    WriteGlobalDataHeading(out);
    WriteReportRule(out);
    // Initialised globals (extended kind 0) are listed first, then the NoInit ones, which matches
    // their addresses, since NoInit addresses start after the initialised area.
    for (uint32_t extended : {uint32_t{0}, uint32_t{KoParserIds::NoInit}})
        for (size_t i = 0; i < table.Size(); ++i)
            WriteGlobalDataRow(out, *table.At(i), KoModuleNameOf(table.At(i)->module), extended);
    // The totals of the four data areas as the data layout counted them.
    out << '\n' << "USED MEMORY:" << '\n';
    out << "  Global (INIT)  : " << Number(run.data.globalInit, 5) << '\n';
    out << "  Global (NOINIT): " << Number(run.data.globalNoInit, 5) << '\n';
    out << "  Status         : " << Number(run.data.status, 5) << '\n';
    out << "  DBlock         : " << Number(run.data.dataBlock, 5) << '\n';
    out << '\n';

    Title(out, "*** TASK/PROC ***");
    WriteTaskHeading(out);
    WriteReportRule(out);
    // Procedures and tasks in table order, whether or not the walk numbered them.
    for (size_t i = 0; i < table.Size(); ++i)
        WriteTaskRow(out, *table.At(i), KoModuleNameOf(table.At(i)->module));
    // Legend for the flag column of all three tables.
    out << '\n' << "I/E:  I:Import  E:Export  D:Definition  U:Use  W:Write to BIN-File" << '\n' << '\n';

    Title(out, "*** INFO ***");
    // The lambda writes label and 10-digit figure but no line end, so each call is followed by its
    // own newline.
    const auto value = [&](const char* label, uint32_t v) { out << label << Number(v, 10); };
    out << "CODE" << '\n';
    value("  USED               : ", code.codeUsed);
    out << '\n';
    value("  TOTAL              : ", code.codeTotal);
    out << '\n' << '\n' << "TASK/PROC" << '\n';
    value("  TASK/PROC USED     : ", s.tasksWritten);
    out << '\n';
    value("  MAX SIMULTANEOUS   : ", s.maxFixups);
    out << '\n';
    value("  MAX NESTING        : ", s.maxNesting);
    out << '\n' << '\n' << "GLOBAL DATA" << '\n';
    value("  USED INIT          : ", run.data.globalInit);
    out << '\n';
    value("  USED NOINIT        : ", run.data.globalNoInit);
    out << '\n';
    // Both areas together, the same sum the image's memory configuration gets.
    value("  USED TOTAL         : ", run.data.globalInit + run.data.globalNoInit);
    out << '\n' << '\n' << "STACK" << '\n';
    value("  MAX LOCAL DATA     : ", s.maxLocalData);
    out << '\n';
    value("  MAX PARAMETER DATA : ", s.maxParameterData);
    // The stack figures are the largest of any top item's walk, and the total adds the two maxima.
    out << '\n';
    // The report end ends the last line.
    value("  MAX USED TOTAL     : ", s.maxLocalData + s.maxParameterData);
}
