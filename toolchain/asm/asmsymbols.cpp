// Symbol entries, the number rule, constants and data addresses.
#include "toolchain/asm/asmsymbols.h"

#include "support/hashvalue.h"
#include "support/koformat.h"
#include "support/messages.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/link/parseridtraits.h"

namespace {

// The highest offset of each memory area and its address page.
struct Area {
    // The limit is inclusive, so an offset equal to it still fits. The page is added to form the
    // address, e.g. Local offset 10 becomes 0xF00A.
    uint32_t limit;
    uint32_t page;
};

}  // namespace

// The hash is taken of the stored, possibly lower-cased name, since name is initialised before
// hash.
KoMapItem::KoMapItem(std::string_view itemName, bool lowerCase)
    : name(lowerCase ? KoAsmLower(itemName) : std::string(itemName)), hash(hashValue(name)) {}

// Name, signature, ie, refNo, scope, used and hash are not compared.
bool KoMapItem::SameDefinition(const KoMapItem& a, const KoMapItem& b) {
    return a.cls == b.cls && a.dgroup == b.dgroup && a.typ == b.typ && a.etyp == b.etyp && a.len == b.len &&
           a.off == b.off && a.value == b.value;
}

// Digits accumulate as v = v*base + digit: "$1F" gives 1 then 31, and "%101" gives 5. A bare
// prefix yields 0.
bool KoAsmParseNumber(std::string_view text, uint32_t& value) {
    uint32_t base = 10;
    if (!text.empty() && text[0] == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (!text.empty() && text[0] == '%') {
        base = 2;
        text.remove_prefix(1);
    }
    uint64_t v = 0;
    for (char c : text) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        // For example, '2' after '%' or 'A' without '$' makes the text malformed.
        if (digit >= base) return false;
        v = v * base + digit;
        // Capping at 2^32 keeps the next step within 64 bits, so later digits cannot wrap back
        // into range.
        if (v > 0xFFFFFFFFu) v = 0x100000000u;  // saturated; stays beyond 32 bits
    }
    value = v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
    return true;
}

uint32_t KoAsmTypeWords(uint32_t typ) {
    return KoParserIdTraitsOf(typ).words;
}

std::string KoAsm::Fold(std::string_view name) const {
    return ignoreCase_ ? KoAsmLower(name) : std::string(name);
}

uint32_t KoAsm::GetValue(const KoCmdParam* param) {
    if (!param) Error(kMsgAsmNumberExpected, param);
    // Block constants are searched first, so they shadow module constants of the same name.
    if (param->id == KoParserIds::Label) {
        const std::string name = Fold(param->text);
        if (const KoMapItem* entry = blockConstTable_.Find(name)) return entry->value;
        if (const KoMapItem* entry = idTable_.Find(name)) return entry->value;
        Error(kMsgAsmNoConstant, param);
    }
    if (param->id == KoParserIds::Value) {
        uint32_t value = 0;
        if (!KoAsmParseNumber(param->text, value)) Error(kMsgAsmNumberFormat, param);
        return value;
    }
    Error(kMsgAsmNumberExpected, param);
}

std::string KoAsm::GetString(const KoCmdParam* param) {
    if (!param || param->id != KoParserIds::String) Error(kMsgAsmIllegalParam, param);
    return param->text;
}

// Terms apply strictly left to right, with no precedence, in 32-bit unsigned arithmetic: "+2" then
// "*3" give 6, and "-1" alone wraps to 4294967295.
uint32_t KoAsm::GetOffset(const KoCmdParam* param, std::string* text) {
    if (text) text->clear();
    uint32_t result = 0;
    if (!param) return result;
    for (const KoCmdParam::Offset& term : param->terms) {
        uint32_t operand = 0;
        if (term.id == KoParserIds::Label) {
            const std::string name = Fold(term.text);
            const KoMapItem* entry = blockConstTable_.Find(name);
            if (!entry) entry = idTable_.Find(name);
            if (!entry) Error(kMsgAsmNoConstant, term.text.c_str(), param->column, -1);
            operand = entry->value;
        } else if (!KoAsmParseNumber(term.text, operand)) {
            Error(kMsgAsmNumberFormat, term.text.c_str(), param->column, -1);
        }
        switch (term.op) {
            case KoParserIds::Minus:
                result -= operand;
                break;
            case KoParserIds::Mul:
                result *= operand;
                break;
            case KoParserIds::Div:
                // Division by zero has no value: the offset is refused.
                if (operand == 0) Error(kMsgAsmInvalidOffset, term.text.c_str(), param->column, -1);
                result /= operand;
                break;
            default:  // "+" and the opening bracket
                result += operand;
                break;
        }
    }
    // Only a result of 2 or more gets a text form, e.g. ":6"; 0 and 1 leave the text empty.
    if (text && result >= 2) *text = ":" + KoDec(result);
    return result;
}

KoMapItem* KoAsm::FindConst(const std::string& name, uint32_t& value) {
    const std::string key = Fold(name);
    KoMapItem* entry = blockConstTable_.Find(key);
    if (!entry) entry = idTable_.Find(key);
    // An unknown name is no error here: the value is 0 and the result is null.
    value = entry ? entry->value : 0;
    return entry;
}

KoMapItem* KoAsm::FindConst(const KoCmdParam* param, uint32_t& value) {
    value = 0;
    if (!param) return nullptr;
    uint32_t base = 0;
    KoMapItem* entry = FindConst(param->text, base);
    // Offset terms are added even for an unknown name: an unknown name with "+4" yields null and a
    // value of 4.
    value = base + GetOffset(param);
    return entry;
}

// Block data wins over module data. The own flag marks a block entry, which SetMemTyp uses to
// choose the parameter page.
KoMapItem* KoAsm::FindData(const KoCmdParam* param, bool& own) {
    own = false;
    if (!param) Error(kMsgAsmNoAddress, param);
    const std::string name = Fold(param->text);
    if (KoMapItem* entry = blockDataTable_.Find(name)) {
        // Before ENDD, only the block's parameters may be addressed.
        if (!block_.enddSeen && entry->dgroup != KoParserIds::Param) Error(kMsgAsmLocalBeforeEndd, param);
        own = true;
        return entry;
    }
    if (KoMapItem* entry = dataTable_.Find(name)) return entry;
    Error(kMsgAsmNoAddress, param);
}

bool KoAsm::SetMemTyp(const KoCmdParam* param, const KoMapItem* entry, uint32_t& address, bool own) {
    if (!entry) return false;
    Area area{};
    switch (entry->dgroup) {
        case KoParserIds::Local:
            area = {255, 0xF000};
            break;
        case KoParserIds::Global:
            area = {65535, 0};
            break;
        case KoParserIds::DBlock:
            area = {dataBlockSize_ - 1, 0xE000};
            break;
        case KoParserIds::Status:
            area = {255, 0xDF00};
            break;
        case KoParserIds::Param:
            area = {255, own ? 0xFE00u : 0xFF00u};
            break;
        default:
            // An entry outside the five data groups leaves the address unchanged.
            return false;
    }
    // The limit is checked before the page is added: Status offset 300 is refused, while offset 16
    // becomes 0xDF10.
    if (address > area.limit) Error(kMsgAsmAreaOverflow, param);
    address += area.page;
    // True only for module or global entries outside the parameter area.
    return (entry->scope == kScopeModul || entry->scope == kScopeGlobal) &&
           entry->dgroup != KoParserIds::Param;
}

void KoAsm::CheckNumParam(const KoParserCmd& line, const KoCmdItem* command, int count) {
    if (!command) return;
    // A command count of 255 accepts any count up to 255; any other count must match exactly.
    if (command->count == 255 ? count > 255 : count != command->count)
        Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);
}

void KoAsm::InsertConst(KoParserCmd& line) {
    // Only a labelled line defines a constant; other lines are ignored.
    if (line.id != KoParserIds::Label) return;
    const KoCmdParam* number = line.params.empty() ? nullptr : &line.params.front();
    uint32_t value = 0;
    if (!number || number->id != KoParserIds::Value || !KoAsmParseNumber(number->text, value)) {
        if (number)
            Error(kMsgAsmNumberFormat, number);
        else
            Error(kMsgAsmNumberFormat, line.text.c_str(), line.column, -1);
    }
    auto entry = std::make_unique<KoMapItem>(line.text, ignoreCase_);
    entry->cls = KoParser::TypDefine;
    // Inside a block the constant goes to the block table, otherwise to the module table, matching
    // the lookup order of GetValue.
    entry->scope = block_.inBlock ? kScopeBlock : kScopeModul;
    entry->value = value;
    KoMapTable& table = block_.inBlock ? blockConstTable_ : idTable_;
    const std::string key = entry->name;
    auto [held, added] = table.Insert(key, std::move(entry));
    // Repeating a constant with the same value is accepted and the first entry is kept; a
    // different value is refused.
    if (!added && held->value != value) Error(kMsgAsmConstRedefined, line.text.c_str(), line.column, -1);
}
