// The assembler's symbol entries and the tables that hold them, and the
// assembler's number rule and type sizes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/symbolmap.h"

// One symbol of a module: a constant, label, datum, parameter, function or
// resource identifier, as the statement handlers fill it.
class KoMapItem {
public:
    KoMapItem() {}
    // An entry for `name`, lower-cased when `lowerCase`, hashed; all else 0.
    KoMapItem(std::string_view name, bool lowerCase);

    // Whether two entries define the same thing: class, dgroup, typ, etyp,
    // len, off and value equal (a repeated identical declaration).
    static bool SameDefinition(const KoMapItem& a, const KoMapItem& b);

    std::string name;       // lower-cased when the run ignores case
    std::string signature;  // of a function, e.g. "(Word,DWord:2)"; empty otherwise
    uint32_t cls = 0;       // line type that made it: 3 Label, 8 Data, 11 Proc, 13 Define
    uint32_t ie = 0;        // 0 none, 5 Import, 6 Export, 7 Declare
    uint32_t refNo = 0;     // the module reference number; 0 when none
    uint32_t scope = 0;     // 1 Block, 2 Modul, 3 Global
    uint32_t dgroup = 0;    // memory area (parser ID 1-4, 16 Param); 0 for non-data
    uint32_t typ = 0;       // type (parser ID)
    uint32_t etyp = 0;      // extended type of a data declaration (52 NoInit) or 0
    uint32_t len = 0;       // words of data, or the parameter words of a function
    uint16_t off = 0;       // offset in the memory area, code offset of a label
    uint32_t value = 0;     // value of a constant or identifier
    bool used = false;      // an instruction operand referred to it
    uint32_t hash = 0;      // hashValue of the name
};

// A symbol table: one entry per name, names as given (the run folds them).
using KoMapTable = KoSymbolMap<std::unique_ptr<KoMapItem>>;

// Scopes of an entry.
enum KoAsmScope : uint32_t { kScopeBlock = 1, kScopeModul = 2, kScopeGlobal = 3 };

// The number rule of the assembler: "$" selects base 16, "%" base 2, else
// decimal; the whole text must be digits of the base; empty is 0; a value
// beyond 32 bits is 4294967295. False when the text is malformed.
bool KoAsmParseNumber(std::string_view text, uint32_t& value);

// The size of a type (parser ID) in 16-bit words: Word 1, DWord, PWord and
// PDWord 2, any other 0.
uint32_t KoAsmTypeWords(uint32_t typ);
