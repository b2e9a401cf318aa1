// Resource blocks: SCREEN, MESSAGE, TXTLST, VARLST, FONT, BITMAP and PALETTE
// with their first lines, the TEXT, VARIABLE and DEFINE lines that fill them,
// and the frames at their ends.
#include <memory>
#include <string>

#include "support/filenames.h"
#include "support/koerror.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/asm/kobitmapreader.h"
#include "toolchain/link/kocode.h"
#include "toolchain/link/parseridtraits.h"

namespace {

constexpr uint16_t kPaletteItemSize = 6;  // bytes of one palette entry (PalIRGBF)
constexpr size_t kFontNumbers = 7;        // cell geometry and first code of a FONT line
// A FONT line: the identifier, the seven numbers and the file.
static_assert(KoParserIdTraitsOf(KoParserIds::Font).operands == 1 + kFontNumbers + 1);

// The colour entries of a 16-bit variable, in the order of their values.
constexpr const char* kColorCommands[] = {"VarColor0", "VarRange1", "VarColor1", "VarRange2", "VarColor2",
                                          "VarRange3", "VarColor3", "VarRange4", "VarColor4"};

// A COLORS operand is known by its keyword type and id, not by its text; InsertVariable uses it to
// split a type's parameters from its colour entries.
bool IsColors(const KoCmdParam& param) {
    return param.type == KoParser::TypKeyword && param.id == KoParserIds::Colors;
}

// The pointer views the string's buffer and stays valid only while the string lives unchanged, as
// it does through each write call below.
const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

// Narrows an operand to 16 bits for ids, priorities, font numbers and character codes; a value
// above 65535 is reported as a number-format error at that operand.
uint16_t KoAsm::Value16(const KoCmdParam& param) {
    const uint32_t value = GetValue(&param);
    if (value > 65535) Error(kMsgAsmNumberFormat, &param);
    return static_cast<uint16_t>(value);
}

// Registers a global, exported DEFINE symbol in idTable_, keyed by the name as KoMapItem stores it
// under ignoreCase_; a key already present is reported as a duplicate. The reference number is
// read before the entry is moved into the table, then returned for the caller's frames.
uint32_t KoAsm::AddIdentifier(const std::string& name, uint32_t typ, uint32_t value, const std::string& text,
                              int32_t column) {
    auto entry = std::make_unique<KoMapItem>(name, ignoreCase_);
    entry->cls = KoParser::TypDefine;
    entry->ie = KoParser::TypExport;
    entry->scope = kScopeGlobal;
    entry->typ = typ;
    entry->value = value;
    const std::string key = entry->name;
    if (idTable_.Find(key)) Error(kMsgAsmIdTwice, text.c_str(), column, -1);
    entry->refNo = NextRefNo();
    const uint32_t refNo = entry->refNo;
    idTable_.Insert(key, std::move(entry));
    return refNo;
}

// Handles a resource block's first line: the operand count must match the kind's traits, the
// block's identifier is registered, and the kind's begin frame is written. A bitmap is written and
// ended here in full; the other kinds wait for their filling lines and EndResourceBlock.
void KoAsm::InsertBlock(KoParserCmd& line) {
    const uint32_t kind = block_.kind;
    const std::vector<KoCmdParam>& ops = line.params;
    if (ops.size() != KoParserIdTraitsOf(kind).operands)
        Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);
    // Only MESSAGE takes a modifier, and it must be Mono or Multi, which puts monostart or
    // multistart at the start of the message's code; any other kind with a modifier is refused.
    if (kind == KoParserIds::Message) {
        if (block_.modifier == KoParserIds::Mono)
            AddCmdDirect("monostart", nullptr, 0);
        else if (block_.modifier == KoParserIds::Multi)
            AddCmdDirect("multistart", nullptr, 0);
        else
            Error(kMsgAsmIllegalFlag, "MESSAGE", line.column, -1);
    } else if (block_.modifier != 0) {
        Error(kMsgAsmIllegalFlag, line.text.c_str(), line.column, -1);
    }

    // The operands in order: the identifier, then the priority of a message,
    // the seven numbers and the file of a font, the file of a bitmap.
    const uint16_t id = Value16(ops[0]);
    // numbers stays zero except for a message (its priority in numbers[0]) and a font (all seven);
    // file stays empty for every kind but font and bitmap, so path stays empty too.
    uint16_t numbers[kFontNumbers] = {};
    std::string file;
    if (kind == KoParserIds::Message) numbers[0] = Value16(ops[1]);
    if (kind == KoParserIds::Font) {
        for (size_t i = 0; i < kFontNumbers; ++i)
            numbers[i] = Value16(ops[1 + i]);
        file = GetString(&ops.back());
    }
    if (kind == KoParserIds::Bitmap) file = GetString(&ops.back());

    // The identifier takes the block id as its value, so a SCREEN with id 12 exports its name with
    // value 12.
    const uint32_t refNo = AddIdentifier(line.text, kind, id, line.text, line.column);
    const char* name = line.text.c_str();
    // A picture's file lies beside the source unless its name has a folder.
    const std::string path = file.empty() ? file : KoResolvePath(SetPath(file.c_str(), sourceName_.c_str()));
    switch (kind) {
        case KoParserIds::Screen:
            Obj().WriteScrBegin(refNo, id, name);
            Obj().WriteExport();
            break;
        case KoParserIds::Message:
            Obj().WriteMsgBegin(refNo, id, numbers[0], name);
            Obj().WriteExport();
            break;
        case KoParserIds::TxtLst:
            textTable_.Clear();
            Obj().WriteTxtBegin(refNo, id, name);
            Obj().WriteExport();
            break;
        case KoParserIds::VarLst:
            Obj().WriteVarBegin(refNo, id, name);
            Obj().WriteExport();
            break;
        case KoParserIds::Palette:
            Obj().WritePaletteBegin(refNo, id, kPaletteItemSize, name);
            Obj().WriteExport();
            break;
        // The reader is kept in font_ so that the block's DEFINE lines can cut character ranges
        // from it; EndResourceBlock drops it. The charset flag is 1 for any bit count other than
        // 1.
        case KoParserIds::Font: {
            auto font =
                std::make_unique<KoBitmapReader>(wide_, numbers[0], numbers[1], numbers[2], numbers[3],
                                                 numbers[4], numbers[5], numbers[6], path);
            if (!font->Good()) Error(font->ErrorCode(), file.c_str(), ops.back().column, -1);
            const uint16_t bits = font->BitCount();
            font_ = std::move(font);
            Obj().WriteCharsetBegin(refNo, id, bits != 1 ? 1 : 0, bits, numbers[0], numbers[1], name);
            break;
        }
        case KoParserIds::Bitmap: {
            // A bitmap is complete in its first line.
            const KoBitmapReader bitmap(wide_, path);
            // On a failed read the block is closed without writing its frames before the error is
            // reported.
            if (!bitmap.Good()) {
                EndBlock(line, false);
                Error(bitmap.ErrorCode(), line.text.c_str(), line.column, -1);
            }
            Obj().WriteCharsetBegin(refNo, id, 1, bitmap.BitCount(), static_cast<uint16_t>(bitmap.Width()),
                                    static_cast<uint16_t>(bitmap.Height()), name);
            // The whole picture goes out as one frame of a single cell at code 32, and the block
            // ends at once with its frames, so no DEFINE lines follow a bitmap.
            Obj().WriteCharFrameBegin(32, 1, "bmp");
            Obj().WriteData(Bytes(bitmap.Data()), static_cast<uint32_t>(bitmap.Data().size()));
            Obj().WriteCharFrameEnd();
            EndBlock(line, true);
            break;
        }
        default:
            Error(kMsgAsmInvalidInstruction, name, line.column, -1);
    }
}

// Writes a resource block's end according to the frame its kind begins with: screen or message
// code, the texts of a text list sorted by id, or the palette entries gathered in block_.code;
// fonts and variable lists only close. With write false nothing is written.
void KoAsm::EndResourceBlock(bool write) {
    if (write) {
        switch (KoParserIdTraitsOf(block_.kind).frame) {
            case KoObjData::ScreenBegin:
                Obj().WriteCode(Bytes(block_.code), static_cast<uint32_t>(block_.code.size()));
                Obj().WriteScrEnd();
                break;
            case KoObjData::MessageBegin:
                Obj().WriteCode(Bytes(block_.code), static_cast<uint32_t>(block_.code.size()));
                Obj().WriteMsgEnd();
                break;
            case KoObjData::TextBegin:
                textTable_.Output(Obj());
                Obj().WriteTxtEnd();
                break;
            case KoObjData::VariableBegin:
                Obj().WriteVarEnd();
                break;
            case KoObjData::CharsetBegin:
                Obj().WriteCharsetEnd();
                break;
            case KoObjData::PaletteBegin:
                Obj().WriteData(Bytes(block_.code), static_cast<uint32_t>(block_.code.size()));
                Obj().WritePaletteEnd();
                break;
            default:
                break;
        }
    }
    // The text table and font reader are released whether or not the block was written, so nothing
    // carries into the next block.
    textTable_.Clear();
    font_.reset();
}

// Dispatches by keyword and the open block's kind: TEXT only in TXTLST, VARIABLE only in VARLST,
// DEFINE only in FONT or PALETTE; any other pairing, such as TEXT inside a VARLST, ends as an
// invalid instruction.
void KoAsm::InsertDefine(KoParserCmd& line) {
    const std::string word = KeywordWord(line.id);
    if (!block_.inBlock) Error(kMsgAsmOutsideBlock, word.c_str(), line.column, -1);
    const uint32_t kind = block_.kind;
    switch (line.id) {
        case KoParserIds::Text:
            if (kind != KoParserIds::TxtLst) break;
            InsertText(line);
            return;
        case KoParserIds::Variable:
            if (kind != KoParserIds::VarLst) break;
            InsertVariable(line);
            return;
        case KoParserIds::Define:
            if (kind == KoParserIds::Font) {
                InsertFontRange(line);
                return;
            }
            if (kind == KoParserIds::Palette) {
                InsertPaletteEntry(line);
                return;
            }
            break;
        default:
            break;
    }
    Error(kMsgAsmInvalidInstruction, word.c_str(), line.column, -1);
}

// The symbol is named after the block, as in TEXTS.Hello, so equal names in different lists do not
// collide; the id is checked on its own, as two names may not share one id within a list.
void KoAsm::InsertText(KoParserCmd& line) {
    if (line.params.size() != 2) Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);
    const uint16_t id = Value16(line.params[0]);
    const std::string text = GetString(&line.params[1]);
    const uint32_t refNo =
        AddIdentifier(block_.name + "." + line.text, KoParserIds::Text, id, line.text, line.column);
    if (!textTable_.Insert(refNo, id, line.text, text))
        Error(kMsgAsmIdTwice, line.params[0].text.c_str(), line.params[0].column, -1);
}

// Encodes one VARLST variable: the first operand names a type from the variable-type table, the
// second is X, the rest are the type's parameters, optionally followed by COLORS and colour
// entries. The bytes go out as one VAR frame, and the name is kept for the definition file.
void KoAsm::InsertVariable(KoParserCmd& line) {
    const std::vector<KoCmdParam>& ops = line.params;
    const uint32_t refNo =
        AddIdentifier(block_.name + "." + line.text, KoParserIds::Variable, 0, line.text, line.column);
    if (ops.empty()) Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);
    const KoCmdItem* type = FindVar(ops[0].text);
    if (!type) Error(kMsgAsmVariableType, &ops[0]);
    bool colors = false;
    for (const KoCmdParam& op : ops)
        if (IsColors(op)) colors = true;
    // The operands after the type, the attribute X first, are the type's
    // parameters; with colours, more follow.
    const size_t after = ops.size() - 1;
    // Without COLORS the operand count after the type must equal the type's count exactly; with
    // COLORS it must reach at least that count, as colour entries follow.
    if (after < 1 || (colors ? after < type->count : after != type->count))
        Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);
    if (!code_) Error(kMsgAsmInvalidInstruction, "AddCmdDirect", line.column, -1);
    const char* command = type->name.c_str();

    // The type code: the first one or two bytes of the type's command, low byte first.
    code_->Reset();
    try {
        code_->EncodeString(command, 0, "", false, 0);
    } catch (const KoError& e) {
        RaiseEncoderError(e, ops[0].column);
    }
    const std::string head = code_->Output();
    uint32_t typeCode = 0;
    if (head.size() == 1) typeCode = static_cast<unsigned char>(head[0]);
    if (head.size() == 2)
        typeCode = static_cast<unsigned char>(head[0]) |
                   static_cast<uint32_t>(static_cast<unsigned char>(head[1])) << 8;
    const uint32_t x = GetValue(&ops[1]);
    // X's low byte is merged into the type code and its upper bits kept in high: a code of 0x0120
    // with X 0x0305 gives typeCode 0x0125 and high 0x0300. internal holds only when the low five
    // bits are all ones.
    typeCode |= x & 0xFF;
    const uint32_t high = x & ~uint32_t{0xFF};
    const bool internal = (typeCode & 0x1F) == 0x1F;

    std::string bytes;
    // Encodes one value of the type's command with -n as its count and id as tag, appending the
    // bytes; encoder errors become messages at the given column.
    auto encode = [&](int n, uint32_t value, short id, int32_t column) {
        code_->Reset();
        try {
            code_->EncodeLongs(command, static_cast<short>(-n), 1, &value, id);
        } catch (const KoError& e) {
            RaiseEncoderError(e, column);
        }
        bytes += code_->Output();
    };

    size_t k = 2;  // the operand after X
    if (wide_) {
        // Each letter of the type gives one parameter (a double word two),
        // tagged by its number; the type word follows the first.
        const bool bcd = type->name.find("bcd") != std::string::npos;
        const short textBase = type->name == "msglist" ? 117 : 98;
        int n = 1;
        // i walks the type's letters and n the parameter numbers; a 'd' operand takes two numbers,
        // so n runs ahead of i, and the loop stops at the last letter or the last operand.
        for (size_t i = 0; k < ops.size() && i < type->count; ++k) {
            const KoCmdParam& op = ops[k];
            if (IsColors(op)) Error(kMsgAsmParamCount, &op);
            const char letter = i < type->types.size() ? type->types[i] : 0;
            if (letter == 'c') {
                code_->Reset();
                try {
                    code_->EncodeString(command, static_cast<short>(-n), op.text.c_str(), true,
                                        static_cast<short>(textBase + i));
                } catch (const KoError& e) {
                    RaiseEncoderError(e, op.column);
                }
                bytes += code_->Output();
            } else if (letter == 'd') {
                const uint32_t v = GetValue(&op);
                // A double word is split into two words: with bcd, 123456789 gives 12345 and 6789;
                // otherwise 0x00012345 gives 0x0001 and 0x2345.
                encode(n, bcd ? v / 10000 : v >> 16, -1, op.column);
                encode(n + 1, bcd ? v % 10000 : v & 0xFFFF, -1, op.column);
                ++n;
            } else {
                encode(n, GetValue(&op), -1, op.column);
            }
            // After the first parameter the type word follows as parameter 2, or for internal
            // variables as parameters 2 and 3 (low byte with high, then the upper byte), and i
            // skips the letter the type keeps for X.
            if (n == 1) {
                if (internal) {
                    encode(2, (typeCode & 0xFF) | high, -1, ops[1].column);
                    encode(3, typeCode >> 8, -1, ops[1].column);
                    n = 3;
                } else {
                    encode(2, typeCode | high, -1, ops[1].column);
                    n = 2;
                }
                ++i;  // the letter of X
            }
            ++n;
            ++i;
        }
        // The colour entries after COLORS: colours and the limits between them.
        if (k < ops.size()) {
            if (!IsColors(ops[k])) Error(kMsgAsmParamCount, &ops[k]);
            ++k;
            for (size_t c = 0; k < ops.size(); ++k, ++c) {
                if (c >= std::size(kColorCommands) || IsColors(ops[k])) Error(kMsgAsmParamCount, &ops[k]);
                const uint32_t value = GetValue(&ops[k]);
                code_->Reset();
                try {
                    code_->EncodeLongs(kColorCommands[c], 1, 1, &value, 0);
                } catch (const KoError& e) {
                    RaiseEncoderError(e, ops[k].column);
                }
                bytes += code_->Output();
            }
        }
    } else {
        // Every operand is a value; the type word, its bytes swapped for the
        // terminal's internal variables, is the second parameter.
        const uint32_t typeWord = internal ? ((typeCode & 0xFF) << 8) | (typeCode >> 8) : typeCode;
        int n = 1;
        for (; k < ops.size(); ++k) {
            if (IsColors(ops[k])) Error(kMsgAsmInvalidInstruction, &ops[k]);
            encode(n, GetValue(&ops[k]), 0, ops[k].column);
            // The type word always lands as parameter 2: after the first operand, or alone when X
            // is the last operand.
            if (n == 1) encode(++n, typeWord, 0, ops[1].column);
            ++n;
        }
        if (n == 1) encode(2, typeWord, 0, ops[1].column);
    }
    code_->Reset();
    // WriteVarData takes a 16-bit length, so the encoding must not exceed 65535 bytes.
    if (bytes.size() > 65535) Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);
    Obj().WriteVarData(refNo, line.text.c_str(), Bytes(bytes), static_cast<uint16_t>(bytes.size()));

    // The definition file gets the variable's name (without its "@" suffix)
    // when the run ends well.
    if (!defFile_.empty()) {
        // Speed@2 is recorded as Speed; a name without @ is kept whole.
        std::string key = line.text;
        const size_t at = key.rfind('@');
        if (at != std::string::npos) key.resize(at);
        definedVariables_.push_back(key);
    }
}

// Cuts the inclusive range first..last from the font loaded at the block's first line and writes
// it as one character frame named by the line; 32..127 gives 96 cells.
void KoAsm::InsertFontRange(KoParserCmd& line) {
    if (line.params.size() != 2) Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);
    const uint16_t first = Value16(line.params[0]);
    const uint16_t last = Value16(line.params[1]);
    if (last < first) Error(kMsgAsmIllegalParam, line.params[1].text.c_str(), line.params[1].column, -1);
    if (!font_) return;  // the font could not be loaded (reported at the block's first line)
    // Counted in 32 bits because 0..65535 gives 65536 cells, one more than the frame's 16-bit
    // count holds.
    const uint32_t count = uint32_t{last} - first + 1;
    if (count > 65535 || !font_->CutCells(first, last))
        Error(font_->Good() ? kMsgAsmIllegalParam : font_->ErrorCode(), line.text.c_str(), line.column, -1);
    Obj().WriteCharFrameBegin(first, static_cast<uint16_t>(count), line.text.c_str());
    Obj().WriteData(Bytes(font_->Data()), static_cast<uint32_t>(font_->Data().size()));
    Obj().WriteCharFrameEnd();
}

// Takes the five numbers in the order the palette converter writes them (index, red, green, blue,
// flags) and encodes them through PalIRGBF into block_.code, which EndResourceBlock writes as the
// palette's data.
void KoAsm::InsertPaletteEntry(KoParserCmd& line) {
    if (line.params.size() != 5) Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);
    uint32_t values[5];
    for (size_t i = 0; i < 5; ++i)
        values[i] = GetValue(&line.params[i]);
    AddCmdDirect("PalIRGBF", values, 5);
}
