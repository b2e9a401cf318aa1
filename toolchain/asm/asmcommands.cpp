// Instructions: operands by their parameter-type letters, the encoding of the
// instruction into the block's code, its fixups, and the patch pass's second
// encoding.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/koerror.h"
#include "support/messages.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/link/kocode.h"

namespace {

// The bytes a fixup of this location patches.
uint32_t LocationWidth(KoObjData::Location loc) {
    // Const8 and Data8 fixups patch one byte and Const32 four; every other location counts as two
    // bytes, and InsertCmd uses this width both to check a field and to place the fixup at its
    // end.
    switch (loc) {
        case KoObjData::Const8:
        case KoObjData::Data8:
            return 1;
        case KoObjData::Const32:
            return 4;
        default:
            return 2;
    }
}

// These five parser ids act as a prefix on an 's' or 'l' operand, so Operand stores them in
// `prefix` and returns 0 instead of treating them as an operand.
bool IsModifier(uint32_t id) {
    return id == KoParserIds::DWord || id == KoParserIds::Low || id == KoParserIds::High ||
           id == KoParserIds::Offset || id == KoParserIds::Ptr;
}

// One counted operand of an instruction.
struct Counted {
    // The value Operand returned for the operand; a string operand ('c') counts here with 0.
    uint32_t value = 0;
    // InsertCmd uses this index to report an encoder error of this value at the operand's column.
    size_t param = 0;  // index in the saved line
    // This flag is false for operands counted after a string operand, since the string encoding
    // replaced `bytes` and these values have no encoded field.
    bool hasFixup = false;
    // Set by `encode` as offsets into the instruction's bytes; a fixup is written over the last
    // LocationWidth bytes before fieldEnd.
    size_t fieldStart = 0;  // its bytes in the instruction's encoding
    size_t fieldEnd = 0;
};

}  // namespace

// `index` counts words from the start of the variable and must lie below entry.len; the address is
// entry.off plus index, kept to 16 bits. For example, off 0x10 and index 3 give address 0x13 and
// fixup offset 3, and a fixup is requested only when SetMemTyp returns true.
uint32_t KoAsm::DataAddress(const KoCmdParam& param, const KoMapItem& entry, bool own, uint64_t index,
                            Fixup& fixup) {
    if (index >= entry.len) Error(kMsgAsmInvalidOffset, &param);
    fixup.offset = static_cast<uint32_t>(index);
    uint32_t address = static_cast<uint32_t>(index) + entry.off;
    if (SetMemTyp(&param, &entry, address, own)) {
        fixup.needed = true;
        fixup.refNo = entry.refNo;
    }
    return address & 0xFFFF;
}

// This returns the value of one operand by its type letter and fills in its fixup. `prefix`
// carries a modifier from one call to the next: the modifier's call stores it and returns 0, and
// the next operand consumes it and clears it. `patch` is set when the value is known only in the
// patch pass, and `usedEntry` is the table entry InsertCmd marks as used.
uint32_t KoAsm::Operand(char letter, const KoCmdParam& param, Fixup& fixup, uint32_t& prefix, bool& patch,
                        KoMapItem*& usedEntry) {
    const uint32_t id = param.id;
    usedEntry = nullptr;
    fixup.param = &param;
    switch (letter) {
        case 'b':
        case 'w':
        case 'd': {
            // The location follows the field width, and the OFFSET and identifier cases below
            // change it.
            fixup.loc = letter == 'b'   ? KoObjData::Const8
                        : letter == 'w' ? KoObjData::Const16
                                        : KoObjData::Const32;
            fixup.ref = KoObjData::RefValue;
            // LOW, HIGH and OFFSET modify the next numeric operand; a second modifier before the
            // first one is consumed is refused.
            if (id == KoParserIds::Low || id == KoParserIds::High || id == KoParserIds::Offset) {
                if (prefix) Error(kMsgAsmOneModifier, &param);
                prefix = id;
                return 0;
            }
            if (id == KoParserIds::DWord || id == KoParserIds::PWord || id == KoParserIds::PDWord)
                Error(kMsgAsmDwordModifier, &param);
            uint32_t value = 0;
            if (id == KoParserIds::Value) {
                if (!KoAsmParseNumber(param.text, value)) Error(kMsgAsmNumberFormat, &param);
            } else if (prefix == KoParserIds::Offset) {
                if (id != KoParserIds::Label) Error(kMsgAsmNumberExpected, &param);
                bool own = false;
                KoMapItem* entry = FindData(&param, own);
                fixup.loc = letter == 'b'   ? KoObjData::Data8
                            : letter == 'w' ? KoObjData::Data16
                                            : KoObjData::Data32;
                prefix = 0;
                usedEntry = entry;
                return DataAddress(param, *entry, own,
                                   uint64_t{GetOffset(&param)} * KoAsmTypeWords(entry->typ), fixup);
            } else if (id == KoParserIds::Label) {
                KoMapItem* entry = FindConst(&param, value);
                if (!entry) {
                    // Only in the first pass may a name starting with '@' be missing; it is
                    // encoded as 0 and flagged for the patch pass, where it must then be found.
                    if (block_.patchMode || param.text.empty() || param.text[0] != '@')
                        Error(kMsgAsmNoConstant, &param);
                    // A generated name of the block, known at its end.
                    value = 0;
                    patch = true;
                } else {
                    usedEntry = entry;
                    // Whatever the letter, the field gets 0 here and a two-byte RefId fixup; a
                    // one-byte field cannot hold it and is refused.
                    if (entry->typ != 0) {
                        // An identifier number: the linker writes it into two bytes.
                        if (letter == 'b') Error(kMsgAsmIllegalParam, &param);
                        value = 0;
                        fixup.needed = true;
                        fixup.loc = KoObjData::Const16;
                        fixup.ref = KoObjData::RefId;
                        fixup.refNo = entry->refNo;
                        fixup.offset = 0;
                    }
                }
            } else {
                Error(kMsgAsmNumberExpected, &param);
            }
            // LOW keeps the low 16 bits and HIGH the upper ones, so 0x12345678 gives 0x5678 or
            // 0x1234.
            if (prefix == KoParserIds::Low)
                value &= 0xFFFF;
            else if (prefix == KoParserIds::High)
                value >>= 16;
            prefix = 0;
            return value;
        }
        case 's':
        case 'l': {
            // 's' and 'l' take the address of a data variable; Data16 is the default and the
            // variable's type may widen it to Data32.
            fixup.loc = KoObjData::Data16;
            fixup.ref = KoObjData::RefAdr;
            if (IsModifier(id)) {
                if (prefix) Error(kMsgAsmOneModifier, &param);
                prefix = id;
                return 0;
            }
            // After PTR, a constant or number stands for the address itself and no data variable
            // is looked up.
            if (prefix == KoParserIds::Ptr) {
                uint32_t value = 0;
                if (id == KoParserIds::Label) {
                    KoMapItem* entry = FindConst(&param, value);
                    if (!entry) Error(kMsgAsmNoConstant, &param);
                    usedEntry = entry;
                } else if (id == KoParserIds::Value) {
                    if (!KoAsmParseNumber(param.text, value)) Error(kMsgAsmNumberFormat, &param);
                } else {
                    Error(kMsgAsmNumberExpected, &param);
                }
                prefix = 0;
                return value;
            }
            if (id != KoParserIds::Label) Error(kMsgAsmNoAddress, &param);
            bool own = false;
            KoMapItem* entry = FindData(&param, own);
            const bool twoWords = KoAsmTypeWords(entry->typ) == 2;
            // For a one-word variable, LOW, HIGH and OFFSET are refused, 'l' requires DWORD and
            // uses Data32, and 's' refuses DWORD.
            if (entry->typ == KoParserIds::Word) {
                if (prefix == KoParserIds::Low || prefix == KoParserIds::High ||
                    prefix == KoParserIds::Offset)
                    Error(kMsgAsmIllegalModifier, &param);
                if (letter == 'l') {
                    if (prefix != KoParserIds::DWord) Error(kMsgAsmVariableType, &param);
                    fixup.loc = KoObjData::Data32;
                } else if (prefix == KoParserIds::DWord) {
                    Error(kMsgAsmVariableType, &param);
                }
            } else if (twoWords) {
                // A two-word variable on a 16-bit operand needs LOW or HIGH to pick one word; on
                // 'l' it is addressed whole with Data32.
                if (letter == 's') {
                    if (prefix != KoParserIds::Low && prefix != KoParserIds::High)
                        Error(kMsgAsmVariableType, &param);
                } else {
                    fixup.loc = KoObjData::Data32;
                }
            } else if (letter == 'l') {
                fixup.loc = KoObjData::Data32;
            }
            uint64_t index = GetOffset(&param);
            // The high word of a 32-bit datum comes first.
            if (twoWords) index = index * 2 + (prefix == KoParserIds::Low ? 1 : 0);
            prefix = 0;
            usedEntry = entry;
            return DataAddress(param, *entry, own, index, fixup);
        }
        case 'o': {
            // A jump offset is the label's code offset minus block_.codeOffset, kept to 16 bits.
            fixup.loc = KoObjData::Offset16;
            fixup.ref = KoObjData::RefValue;
            if (id != KoParserIds::Label) Error(kMsgAsmNoLabel, &param);
            // In the first pass the label may lie ahead, so 0 is encoded and the line is flagged
            // for the patch pass. In that pass, InsertCmd treats codeOffset as the end of the
            // first encoding, so a label at 0x20 and an end at 0x30 give 0xFFF0.
            if (!block_.patchMode) {
                patch = true;
                return 0;
            }
            const KoMapItem* label = labelTable_.Find(Fold(param.text));
            if (!label) Error(kMsgAsmNoLabel, &param);
            return (label->off - block_.codeOffset) & 0xFFFF;
        }
        case 'p': {
            fixup.loc = KoObjData::Proc16;
            fixup.ref = KoObjData::RefValue;
            // Procedures are searched before tasks, and either kind is reached only through a
            // Proc16 fixup with the value 0.
            if (id != KoParserIds::Label) Error(kMsgAsmNoFunction, &param);
            const std::string name = Fold(param.text);
            KoMapItem* function = procTable_.Find(name);
            if (!function) function = taskTable_.Find(name);
            if (!function) Error(kMsgAsmNoFunction, &param);
            // The block's parameter area grows to the largest len of any function it calls.
            block_.paramAreaWords = std::max(block_.paramAreaWords, function->len);
            fixup.needed = true;
            fixup.refNo = function->refNo;
            fixup.offset = 0;
            usedEntry = function;
            return 0;
        }
        default:
            Error(kMsgAsmInvalidInstruction, &param);
    }
}

void KoAsm::InsertCmd(KoParserCmd& line) {
    if (!block_.inBlock) Error(kMsgAsmOutsideBlock, line.text.c_str(), line.column, -1);
    const std::string key = KoAsmLower(line.text);
    const KoCmdItem* cmd = FindCmd(key);
    // Only a command entry with id 0 is an instruction; any other entry is treated as unknown, so
    // a macro of that name is tried.
    if (cmd && cmd->id != 0) cmd = nullptr;
    KoMacroItem* macro = cmd ? nullptr : FindMacro(key);
    if (!cmd && !macro) Error(kMsgAsmInvalidInstruction, line.text.c_str(), line.column, -1);
    if (macro) {
        CallMacro(line, macro);
        return;
    }
    if (!code_) Error(kMsgAsmInvalidInstruction, line.text.c_str(), line.column, -1);

    // A count of 255 marks a variable operand list: every operand takes the first type letter and
    // is encoded on its own as it is read.
    const bool variable = cmd->count == 255;
    const char* name = cmd->name.c_str();
    // The line as encoded: its operands after macro substitution.
    KoParserCmd saved(static_cast<const KoCmdParam&>(line));
    saved.params.reserve(line.params.size());  // operands and fixups refer to its elements
    std::vector<Counted> counted;
    std::vector<Fixup> fixups;
    std::vector<KoMapItem*> usedEntries;
    std::string bytes;  // the instruction's encoding
    bool asString = false;
    bool patch = false;
    uint32_t prefix = 0;

    // Encodes the command and `values` as its first parameters into `bytes`;
    // each value's field is noted in `fields`.
    auto encode = [&](const uint32_t* values, size_t n, size_t first) {
        code_->Reset();
        try {
            code_->EncodeLongs(name, 0, 0, nullptr, 0);
        } catch (const KoError& e) {
            RaiseEncoderError(e, line.column);
        }
        const size_t base = bytes.size();
        for (size_t k = 0; k < n; ++k) {
            const size_t start = code_->Count();
            try {
                code_->EncodeLongs(name, static_cast<short>(-static_cast<int>(k + 1)), 1, &values[k], 0);
            } catch (const KoError& e) {
                RaiseEncoderError(e, saved.params[counted[first + k].param].column);
            }
            counted[first + k].fieldStart = base + start;
            counted[first + k].fieldEnd = base + code_->Count();
        }
        bytes += code_->Output();
    };

    size_t i = 0;  // position in the letters
    for (const KoCmdParam& original : line.params) {
        saved.params.push_back(original);
        KoCmdParam& param = saved.params.back();
        // A formal parameter of a macro stands for the operand it is bound to.
        for (int depth = 0; depth < macroDepth_ && !replaceTable_.Empty(); ++depth) {
            const KoReplaceItem* bound = replaceTable_.Find(param.text);
            if (!bound || !bound->replacement) break;
            param.id = bound->replacement->id;
            param.text = bound->replacement->text;
            param.column = bound->replacement->column;
            param.terms = bound->replacement->terms;
        }
        const KoCmdParam& operand = param;

        // A fixed command advances through its letters one operand at a time, so an operand beyond
        // the last letter is a count error.
        char letter = 0;
        if (variable)
            letter = cmd->types.empty() ? 0 : cmd->types[0];
        else if (i < cmd->types.size())
            letter = cmd->types[i];
        else
            Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);

        // Only the first string operand is encoded, and it replaces `bytes`. Later string operands
        // count as 0, and asString stops all further value encoding.
        if (letter == 'c') {
            if (!asString) {
                std::string text = operand.text;
                KoToken::DecodeEscapes(text);
                code_->Reset();
                try {
                    code_->EncodeString(name, 1, text.c_str(), false, 0);
                } catch (const KoError& e) {
                    RaiseEncoderError(e, operand.column);
                }
                bytes = code_->Output();
                asString = true;
            }
            counted.push_back({0, saved.params.size() - 1});
            if (!variable) ++i;
            continue;
        }

        Fixup fixup;
        KoMapItem* used = nullptr;
        const uint32_t value = Operand(letter, operand, fixup, prefix, patch, used);
        // A modifier is neither counted nor given a fixup; it waits in `prefix` for the next
        // operand.
        if (prefix) continue;  // a modifier of the next operand
        counted.push_back({value, saved.params.size() - 1, !asString});
        fixups.push_back(fixup);
        usedEntries.push_back(used);
        // Variable commands append each operand's encoding as it arrives, while fixed ones are
        // encoded together after the loop.
        if (variable && !asString) {
            const uint32_t one[1] = {value};
            encode(one, 1, counted.size() - 1);
        }
        if (!variable) ++i;
    }
    // The count excludes modifiers, so "OFFSET x" counts as one operand.
    CheckNumParam(line, cmd, static_cast<int>(counted.size()));
    if (!asString && !variable) {
        std::vector<uint32_t> values;
        for (const Counted& c : counted)
            values.push_back(c.value);
        encode(values.data(), values.size(), 0);
    }
    // Entries are marked used only once every operand has been accepted.
    for (KoMapItem* used : usedEntries)
        if (used) used->used = true;

    if (block_.patchMode) {
        // The bytes of the first encoding, which end at the patch's offset,
        // are replaced; the instruction must keep its length.
        const uint32_t end = block_.codeOffset;
        const uint32_t length = block_.patchLength;
        // For example, end 0x30 and length 4 replace bytes 0x2C..0x2F; a second encoding of a
        // different length is refused.
        if (bytes.size() != length || end < length || end > block_.code.size())
            Error(kMsgAsmInvalidOffset, line.text.c_str(), line.column, -1);
        block_.code.replace(end - length, length, bytes);
        return;
    }

    // Fixups are checked before the code grows, so that a refused
    // instruction leaves nothing behind.
    const uint32_t before = block_.codeOffset;
    // Each written fixup needs a field at least as wide as its location.
    for (size_t k = counted.size(); k-- > 0;) {
        if (!counted[k].hasFixup || !fixups[k].needed) continue;
        if (counted[k].fieldEnd - counted[k].fieldStart < LocationWidth(fixups[k].loc))
            Error(kMsgAsmIllegalParam, fixups[k].param);
    }
    block_.code += bytes;
    ListCode(before, std::string());
    // codeOffset becomes the instruction's end, which a patch record stores as its offset.
    block_.codeOffset = static_cast<uint32_t>(block_.code.size());
    for (size_t k = counted.size(); k-- > 0;) {
        if (!counted[k].hasFixup || !fixups[k].needed) continue;
        // The fixup covers the field's last bytes; with the instruction starting at 0x100,
        // fieldEnd 5 and width 2, it lands at 0x103.
        const uint32_t position =
            before + static_cast<uint32_t>(counted[k].fieldEnd) - LocationWidth(fixups[k].loc);
        Obj().WriteFixup(position, fixups[k].loc, fixups[k].ref, fixups[k].offset, fixups[k].refNo);
    }
    // The record keeps the end offset, the length and the substituted line, which the patch-mode
    // branch above encodes again; `saved` is moved out here.
    if (patch) {
        KoPatchItem item(block_.codeOffset, std::make_unique<KoParserCmd>(std::move(saved)));
        item.length = static_cast<uint32_t>(bytes.size());
        patches_.push_back(std::move(item));
    }
}

// The name and all `count` values are encoded in one call and appended without fixups or patches,
// and the listing shows the name.
void KoAsm::AddCmdDirect(const char* name, const uint32_t* values, uint16_t count) {
    if (!code_) Error(kMsgAsmInvalidInstruction, "AddCmdDirect", -1, -1);
    code_->Reset();
    try {
        code_->EncodeLongs(name, 1, count, values, 0);
    } catch (const KoError& e) {
        RaiseEncoderError(e, -1);
    }
    const uint32_t before = static_cast<uint32_t>(block_.code.size());
    block_.code += code_->Output();
    ListCode(before, std::string("  ") + (name ? name : ""));
    block_.codeOffset = static_cast<uint32_t>(block_.code.size());
}
