// The contents of the listing and the map. The run opens both files with
// their report headers and closes them with their report ends; the lines in
// between are written here as the run reaches them.
#include <algorithm>
#include <iomanip>
#include <string>

#include "support/koformat.h"
#include "toolchain/asm/asmreports.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/link/parseridnames.h"
#include "toolchain/link/reportheader.h"

namespace {

constexpr size_t kMapNameWidth = 22;
constexpr size_t kMapNameCut = 19;
constexpr size_t kListColumn = 30;

const char* CmdTypeName(unsigned int type) {
    static const char* const names[] = {"",        "Keyword", "Command", "Label",  "Param",
                                        "Import",  "Export",  "Declare", "Data",   "Const",
                                        "Include", "Proc",    "End",     "Define", "Pragma"};
    return type < std::size(names) ? names[type] : "";
}

const char* ScopeName(int scope) {
    switch (scope) {
        case 1:
            return "Block";
        case 2:
            return "Modul";
        case 3:
            return "Global";
        default:
            return "";
    }
}

// Blocks whose symbols and code the reports show.
bool IsReported(uint32_t kind) {
    return kind == KoParserIds::Proc || kind == KoParserIds::Task || kind == KoParserIds::Screen ||
           kind == KoParserIds::Message;
}

// A text with every character outside 32..126 shown as 127.
std::string Printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) c = static_cast<char>(127);
    }
    return out;
}

}  // namespace

std::ostream& PrintCmdType(std::ostream& out, unsigned int type) {
    const std::streamsize width = out.width();
    out.width(7);
    out << CmdTypeName(type);
    out.width(width);
    return out;
}

std::ostream& PrintScope(std::ostream& out, int scope) {
    const std::streamsize width = out.width();
    out.width(7);
    out << ScopeName(scope);
    out.width(width);
    return out;
}

std::ostream& PrintMapHeader(std::ostream& out) {
    return out
           << "NAME                   CLASS   I/E     SCOPE   TYP      ETYP     DGROUP   OFF   LEN   VALUE\n";
}

std::ostream& PrintMapItem(std::ostream& out, const KoMapItem& entry) {
    const char fill = out.fill('.');
    const std::ios::fmtflags flags = out.flags();
    std::string name = entry.name;
    if (name.size() > kMapNameCut) name.resize(kMapNameCut);
    out << std::left << std::setw(static_cast<int>(kMapNameWidth)) << name << " ";
    PrintCmdType(out, entry.cls) << " ";
    PrintCmdType(out, entry.ie) << " ";
    PrintScope(out, static_cast<int>(entry.scope)) << " ";
    PrintParserId(out, static_cast<int>(entry.typ)) << " ";
    PrintParserId(out, static_cast<int>(entry.etyp)) << " ";
    PrintParserId(out, static_cast<int>(entry.dgroup)) << " ";
    out << std::right << std::dec << std::setw(5) << entry.off << " " << std::setw(5) << entry.len << " "
        << std::setw(10) << entry.value << " \n";
    out.flags(flags);
    out.fill(fill);
    return out;
}

std::ostream& PrintMapTable(std::ostream& out, const KoMapTable& table) {
    table.ForEach([&](const KoMapItem& entry) { PrintMapItem(out, entry); });
    return out;
}

std::ostream& PrintListingText(std::ostream& out, const KoLstItem& entry) {
    const std::ios::fmtflags flags = out.flags();
    const char fill = out.fill(' ');
    out << std::left << std::setw(static_cast<int>(kListColumn)) << Printable(entry.source) << " "
        << std::setw(static_cast<int>(kListColumn)) << Printable(entry.comment) << "\n";
    out.fill(fill);
    out.flags(flags);
    return out;
}

// The run starts: no block is listed, no line text gathered yet.
void KoAsm::ListStart() {
    lstLines_.clear();
    lstSource_.clear();
    lstComment_.clear();
    lstWord_ = false;
    lstBlock_ = false;
}

// A token of the source was read (the listing line's source text): a blank
// goes only between two names, numbers or strings; the line end adds nothing.
void KoAsm::ListToken(KoToken::Typ kind, const std::string& text) {
    if (!lstStream_) return;
    if (kind == KoToken::Eof || (kind == KoToken::Symbol && text == "eol")) return;
    const bool word = kind == KoToken::Name || kind == KoToken::Number || kind == KoToken::String;
    if (word && lstWord_) lstSource_ += ' ';
    lstSource_ += text;
    lstWord_ = word;
}

// The rest of a line was skipped after an error: its text is dropped.
void KoAsm::ListLineSkipped() {
    lstSource_.clear();
    lstComment_.clear();
    lstWord_ = false;
}

// A line was handed over, or the run switched its source: `lexer` reads on
// (its comment target receives the next line's comment).
void KoAsm::ListLineDone(KoToken& lexer) {
    lexer.commentTarget = lstStream_ ? &lstComment_ : nullptr;
    // Lines outside a listed block are not listed.
    if (!lstBlock_) {
        lstSource_.clear();
        lstComment_.clear();
        lstWord_ = false;
    }
}

// Code of the block begins at `offset`; `generated` is the mnemonic of an
// instruction the assembler added itself, empty for a line of the source.
// The current entry takes the offset and the gathered text; the next entry
// begins.
void KoAsm::ListCode(uint32_t offset, const std::string& generated) {
    if (!lstStream_ || !lstBlock_ || lstLines_.empty()) return;
    // An instruction the assembler adds gets a line of its own; the text of
    // the source line that caused it (a block's first or last line) keeps
    // its line before it.
    const bool pending = !lstSource_.empty() || !lstComment_.empty() || !lstLines_.back().source.empty();
    if (generated.empty() || pending) {
        KoLstItem& entry = lstLines_.back();
        entry.offset = offset;
        entry.source += lstSource_;
        lstSource_.clear();
        lstWord_ = false;
        if (!lstComment_.empty()) {
            entry.comment = lstComment_;
            lstComment_.clear();
        }
        lstLines_.emplace_back();
    }
    if (!generated.empty()) {
        lstLines_.back() = KoLstItem(offset, generated, std::string());
        lstLines_.emplace_back();
    }
}

// A block began: its headings in the map and the listing. The header line's
// text opens the block's listing.
void KoAsm::ReportBlockBegin() {
    lstBlock_ = false;
    lstLines_.clear();
    if (!IsReported(block_.kind)) {
        lstSource_.clear();
        lstComment_.clear();
        lstWord_ = false;
        return;
    }
    const std::string kind = ParserIdName(block_.kind);
    if (mapStream_) {
        std::ostream& out = *mapStream_;
        WriteReportRule(out);
        out << "*** " << std::setw(8) << kind << ": " << block_.name << " (LOCAL) ***\n";
        WriteReportRule(out);
    }
    if (lstStream_) {
        std::ostream& out = *lstStream_;
        WriteReportRule(out);
        out << "*** " << std::setw(8) << kind << ": " << block_.name << " ***\n";
        WriteReportRule(out);
        lstBlock_ = true;
        lstLines_.emplace_back(0, lstSource_, std::string());
        lstSource_.clear();
        lstWord_ = false;
    }
}

// A block ended and wrote its frames: its symbols and listing lines.
void KoAsm::ReportBlockEnd() {
    if (!IsReported(block_.kind)) return;
    if (mapStream_) {
        std::ostream& out = *mapStream_;
        PrintMapHeader(out);
        WriteReportRule(out);
        PrintMapTable(out, blockConstTable_);
        PrintMapTable(out, labelTable_);
        PrintMapTable(out, blockDataTable_);
        out << "\n\n";
    }
    if (lstStream_ && lstBlock_ && !lstLines_.empty()) {
        std::ostream& out = *lstStream_;
        const std::string& code = block_.code;
        lstLines_.back().offset = static_cast<uint32_t>(code.size());
        for (size_t i = 0; i + 1 < lstLines_.size(); ++i) {
            const KoLstItem& entry = lstLines_[i];
            const size_t begin = std::min<size_t>(entry.offset, code.size());
            const size_t end = std::clamp<size_t>(lstLines_[i + 1].offset, begin, code.size());
            std::string bytes;
            for (size_t k = begin; k < end; ++k)
                bytes += KoHex(static_cast<unsigned char>(code[k]), 2) + " ";
            out << KoDec(entry.offset, 10, '0') << ": " << bytes;
            if (bytes.size() < kListColumn) out << std::string(kListColumn - bytes.size(), ' ');
            PrintListingText(out, entry);
        }
        out << "\n" << std::dec;
    }
    lstLines_.clear();
    lstBlock_ = false;
    lstSource_.clear();
    lstWord_ = false;
}

// The module ended: its symbol tables in the map.
void KoAsm::ReportModuleEnd() {
    if (!mapStream_) return;
    std::ostream& out = *mapStream_;
    auto section = [&](const char* title) {
        WriteReportRule(out);
        out << "*** " << title << " (MODUL) ***\n";
        WriteReportRule(out);
        PrintMapHeader(out);
        WriteReportRule(out);
    };
    section("PROC");
    PrintMapTable(out, procTable_);
    PrintMapTable(out, taskTable_);
    out << "\n\n";
    section("DATA");
    PrintMapTable(out, dataTable_);
    out << "\n\n";
    section("DEFINE");
    PrintMapTable(out, idTable_);
    out << "\n";
}
