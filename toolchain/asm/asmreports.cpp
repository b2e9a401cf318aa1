// The contents of the listing and the map. The run opens both files with
// their report headers and closes them with their report ends; the lines in
// between are written here as the run reaches them.
#include <string>

#include "toolchain/asm/koasm.h"

// A token of the source was read (the listing line's source text).
void KoAsm::ListToken(KoToken::Typ, const std::string&) {}

// The rest of a line was skipped after an error.
void KoAsm::ListLineSkipped() {}

// A line was handed over, or the run switched its source: `lexer` reads on
// (its comment target receives the next line's comment).
void KoAsm::ListLineDone(KoToken&) {}

// Code of the block begins at `offset`; `generated` is the mnemonic of an
// instruction the assembler added itself, empty for a line of the source.
void KoAsm::ListCode(uint32_t, const std::string&) {}

// A block began: its headings in the map and the listing.
void KoAsm::ReportBlockBegin() {}

// A block ended and wrote its frames: its symbols and listing lines.
void KoAsm::ReportBlockEnd() {}

// The module ended: its symbol tables in the map.
void KoAsm::ReportModuleEnd() {}
