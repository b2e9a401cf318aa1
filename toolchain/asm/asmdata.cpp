// Data declarations: LOCAL, GLOBAL, DBLOCK and STATUS, in a block for the
// block, outside for the module.
#include <algorithm>
#include <string>

#include "support/hashvalue.h"
#include "support/messages.h"
#include "toolchain/asm/koasm.h"

namespace {

// These are word limits for a block's LOCAL and STATUS areas and for one GLOBAL variable; DBLOCK
// uses dataBlockSize_.
constexpr uint64_t kLocalWords = 256;
constexpr uint64_t kStatusWords = 256;
constexpr uint64_t kGlobalWords = 65536;

}  // namespace

// Each operand declares one variable. Block data get an offset in their area and go into
// blockDataTable_, while module data go into dataTable_ and are written to the object file with
// their initial values.
void KoAsm::InsertData(KoParserCmd& line) {
    const uint32_t area = line.id;
    const uint32_t etyp = line.area == KoParserIds::NoInit ? uint32_t{KoParserIds::NoInit} : 0u;
    // GLOBAL is always module data, and so is any declaration outside a block, which sends LOCAL
    // there to be refused.
    const bool module = area == KoParserIds::Global || !block_.inBlock;
    for (const KoCmdParam& param : line.params) {
        const uint32_t typeWords = KoAsmTypeWords(param.id);
        // A variable has at least one element, and the product is taken in 64 bits; for example,
        // 10 elements of a two-word type take 20 words.
        const uint32_t count = std::max(GetOffset(&param), 1u);
        const uint64_t words = uint64_t{count} * typeWords;
        auto newEntry = [&](uint32_t scope, uint64_t len) {
            auto entry = std::make_unique<KoMapItem>(param.text, ignoreCase_);
            entry->cls = KoParser::TypData;
            entry->scope = scope;
            entry->dgroup = area;
            entry->typ = param.id;
            entry->etyp = etyp;
            entry->len = static_cast<uint32_t>(len);
            return entry;
        };

        bool hasAt = false;
        uint64_t at = 0;
        // An AT value, a constant or a number, gives an absolute offset in the area.
        if (param.atValue) {
            hasAt = true;
            uint32_t value = 0;
            if (param.atValue->id == KoParserIds::Label) {
                if (!FindConst(param.atValue->text, value))
                    Error(kMsgAsmNoConstant, param.atValue->text.c_str(), param.column, -1);
            } else if (param.atValue->id != KoParserIds::Value ||
                       !KoAsmParseNumber(param.atValue->text, value)) {
                Error(kMsgAsmNoConstant, param.atValue->text.c_str(), param.column, -1);
            }
            at = value;
        }
        // Initial values are allowed on GLOBAL only.
        if (area != KoParserIds::Global && !param.subParams.empty()) Error(kMsgAsmInitGlobalOnly, &param);

        if (!module || area == KoParserIds::Local) {
            // Data of the block: LOCAL, and DBLOCK and STATUS inside a block.
            if (!block_.inBlock) Error(kMsgAsmLocalOutsideBlock, &param);
            if (block_.enddSeen) Error(kMsgAsmLocalAfterEndd, &param);
            uint64_t limit = kLocalWords;
            uint32_t* offset = &block_.localOffset;
            uint16_t overflow = kMsgAsmLocalOverflow;
            if (area == KoParserIds::DBlock) {
                limit = dataBlockSize_;
                offset = &block_.dataBlockOffset;
                overflow = kMsgAsmDataBlockOverflow;
            } else if (area == KoParserIds::Status) {
                limit = kStatusWords;
                offset = &block_.statusOffset;
                overflow = kMsgAsmStatusOverflow;
            }
            const std::string key = Fold(param.text);
            if (blockDataTable_.Find(key)) Error(kMsgAsmVariableTwice, &param);
            // An AT placement does not advance the area's running offset. Otherwise, with
            // localOffset at 8 and 4 words, the variable takes 8 and the offset becomes 12; in
            // both cases off plus words must stay within the limit.
            uint64_t off = hasAt ? at : *offset;
            if (off + words > limit) Error(overflow, &param);
            if (!hasAt) {
                *offset += static_cast<uint32_t>(words);
                if (area == KoParserIds::Local) block_.localWords += static_cast<uint32_t>(words);
            }
            auto entry = newEntry(kScopeBlock, words);
            entry->off = static_cast<uint16_t>(off);
            blockDataTable_.Insert(key, std::move(entry));
            continue;
        }

        // Data of the module: GLOBAL anywhere, DBLOCK and STATUS outside a block.
        if (hasAt) Error(kMsgAsmAbsoluteAddress, &param);
        // A variable of zero words is still given one word.
        const uint64_t len = std::max<uint64_t>(words, 1);
        if (area == KoParserIds::Global && len > kGlobalWords) Error(kMsgAsmAreaOverflow, &param);
        if (area == KoParserIds::DBlock && len > dataBlockSize_) Error(kMsgAsmDataBlockOverflow, &param);
        if (area == KoParserIds::Status && len > kStatusWords) Error(kMsgAsmStatusOverflow, &param);

        // Initial values, most significant byte first.
        std::string init;
        if (!param.subParams.empty()) {
            // Fewer initial values than elements are allowed; the remaining elements get no data
            // here.
            if (param.subParams.size() > count) Error(kMsgAsmTooManyInitializers, &param);
            for (const KoCmdParam& sub : param.subParams) {
                const uint32_t value = GetValue(&sub);
                // For example, 0x12345678 is written as bytes 12 34 56 78 for a two-word type and
                // as 56 78 for a one-word type.
                if (typeWords == 2) {
                    init += static_cast<char>(value >> 24);
                    init += static_cast<char>(value >> 16);
                }
                init += static_cast<char>(value >> 8);
                init += static_cast<char>(value);
            }
        }

        auto entry = newEntry(kScopeGlobal, len);
        entry->ie = KoParser::TypExport;
        const std::string key = entry->name;
        // Any other existing entry of that name is a duplicate; a matching import is erased so the
        // new entry takes its place with the same number.
        if (KoMapItem* existing = dataTable_.Find(key)) {
            // A definition of what this module imported takes the import's number.
            if (existing->ie != KoParser::TypImport || !KoMapItem::SameDefinition(*existing, *entry))
                Error(kMsgAsmVariableTwice, &param);
            entry->refNo = existing->refNo;
            dataTable_.Erase(key);
        } else {
            entry->refNo = NextRefNo();
        }
        const uint32_t refNo = entry->refNo;
        dataTable_.Insert(key, std::move(entry));

        // The object records follow this order: begin, export, the optional external type, the
        // initial data, then end.
        Obj().WriteDataBegin(refNo, key.c_str(), static_cast<KoParserIds::ID>(area),
                             static_cast<uint32_t>(len));
        Obj().WriteExport();
        if (etyp != 0) Obj().WriteExtTyp(static_cast<KoParserIds::ID>(etyp), 0);
        if (!init.empty())
            Obj().WriteData(reinterpret_cast<const unsigned char*>(init.data()),
                            static_cast<uint32_t>(init.size()));
        Obj().WriteDataEnd();
    }
}
