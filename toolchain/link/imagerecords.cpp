// The records of a link image: start, comment and tool information, the
// resources of the items, configuration, information. Members of
// KoImageWriter (imagewriter.h), which frames every block.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/koclock.h"
#include "support/koformat.h"
#include "support/messages.h"
#include "toolchain/link/imageblocks.h"
#include "toolchain/link/imagewriter.h"
#include "toolchain/link/koparserid.h"
#include "toolchain/link/linkerror.h"
#include "toolchain/link/linkrun.h"
#include "toolchain/link/objframefields.h"
#include "toolchain/link/objpayload.h"
#include "toolchain/link/reportheader.h"

namespace {

// Kind word written ahead of the project number in the start block.
constexpr uint16_t kProjectKind = 0x5250;  // "PR"

// The forms of 8-bit variables whose texts go out with them.
constexpr uint32_t kFormTwoTexts = 8;  // shown by two texts of a list
constexpr uint32_t kFormTextList = 9;  // shown by the texts of a list
constexpr uint32_t kFormMask = 0x1F;

// Points into the string's own storage, so the pointer holds only while the string lives
// unchanged.
const uint8_t* BytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Reads a big-endian 16-bit value: bytes 0x01 0x02 give 0x0102.
uint16_t Big16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// A 16-bit variable whose tagged value "c" (two bytes) begins with 0 is left
// out of the image.
bool VariableLeftOut(const uint8_t* data, uint32_t length) {
    // Walks the data as tagged values, each an identifier, a 16-bit length and that many bytes,
    // and stops at the first value whose length overruns the data. For example, 'c' 00 02 00 07 is
    // a two-byte value starting with 0, so the variable is left out. pos never passes length, so
    // length - pos cannot wrap.
    uint32_t pos = 0;
    while (length - pos >= kTagSize) {
        const uint32_t valueLength = Big16(data + pos + 1);
        if (valueLength > length - pos - kTagSize) break;
        if (data[pos] == 'c' && valueLength == 2 && data[pos + kTagSize] == 0) return true;
        pos += kTagSize + valueLength;
    }
    return false;
}

}  // namespace

// ---- comments and names ----

void KoImageWriter::AddComment8(const char* text, size_t length) {
    // Writes nothing for 16-bit images or when comments are off; otherwise it writes a "// " line
    // of raw bytes with no block header.
    if (run_.target16 || !run_.comments) return;
    // A comment header is not zero-terminated: with a length, exactly that many characters.
    const std::string body = !text ? std::string() : length ? std::string(text, length) : std::string(text);
    const std::string line = "// " + body + "\n";
    // The length handed to WriteBin is capped at 65535 bytes.
    WriteBin(kBlockRaw, BytesOf(line), static_cast<uint16_t>(std::min<size_t>(line.size(), UINT16_MAX)),
             nullptr, 0);
}

// Written as tagged value 'A' of parameter 1 of CommonLH; the image dump prints 'A' and 'B' values
// as text. An empty name adds nothing.
void KoImageWriter::AddObjectName16(KoCode& encoder, const std::string& name) {
    if (name.empty()) return;
    encoder.EncodeString("CommonLH", 1, name.c_str(), true, 'A');
}

// Written as tagged value 'B', and only when comments are on. Line feeds in the text are kept, and
// the dump lists each further line indented.
void KoImageWriter::AddComment16(KoCode& encoder, const std::string& text) {
    if (!run_.comments || text.empty()) return;
    encoder.EncodeString("CommonLH", 2, text.c_str(), true, 'B');
}

// Appends to the run's shared block encoder, so it belongs between a record's Reset and its
// WriteHead. A null item adds nothing.
void KoImageWriter::AddItemName16(const KoLinkItem* item) {
    if (!item) return;
    AddObjectName16(*run_.blockEncoder, item->name);
    AddComment16(*run_.blockEncoder, KoItemComment(*item));
}

// Numbers 0 to 3 give fixed lines; any other number gives the build line, stamped with the current
// time.
std::string KoImageWriter::ToolInfoLine(int line) const {
    switch (line) {
        case 0:
            return "TOOL: NARV Linker";
        case 1:
            return std::string("VERSION: ") + kKoToolVersion;
        case 2:
            return "FILE: " + run_.imageFile;
        case 3:
            return run_.target16 ? "FORMAT: VELTRA 7xx" : "FORMAT: VOQ 03X/VELTRA 2X0/3X0";
        default:
            return "BUILD: " + KoFormatDateTime(KoNow());
    }
}

// ---- administrative records ----

void KoImageWriter::WriteProjectStart(const KoLinkItem* item, uint16_t number) {
    // Clearing the writer's counters first makes a start block begin a new image. The record holds
    // the kind and the project number, then a zero size.
    ResetCounters();
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    const unsigned short values[2] = {kProjectKind, number};
    record.EncodeWords("StartLH", 1, 2, values, kTagged);
    // The image's size, patched in when the image is complete.
    const unsigned short size[1] = {0};
    record.EncodeWords("StartLH", 4, 1, size, kTagged);
    AddItemName16(item);
    WriteHead(kBlock16Start, nullptr, 0);
}

// An 8-bit comment block carries only its text, untagged, and run_.imageSum starts again from zero
// with it. A 16-bit one carries the number, the text, a zero block count, the item's name and, as
// comment 'B', the five tool lines joined by line feeds.
void KoImageWriter::WriteComment(const KoLinkItem* item, uint16_t number, const char* text) {
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    if (!run_.target16) {
        run_.imageSum = 0;
        record.EncodeString("CommentLH", 1, text ? text : "", true, kUntagged);
        WriteHead(kBlock8Comment, nullptr, 0);
        return;
    }
    const unsigned short values[1] = {number};
    record.EncodeWords("CommentLH", 1, 1, values, kTagged);
    record.EncodeString("CommentLH", 2, text ? text : "", false, kTagged);
    // The blocks used, patched in when the image is complete.
    const unsigned short blocks[1] = {0};
    record.EncodeWords("CommentLH", 3, 1, blocks, kTagged);
    AddItemName16(item);
    std::string info;
    for (int line = 0; line < 5; ++line)
        info += (line ? "\n" : "") + ToolInfoLine(line);
    AddComment16(record, info);
    WriteHead(kBlock16Comment, nullptr, 0);
}

// For 8-bit images each tool line becomes its own "// " raw line. The build line gets an extra
// line feed, so a blank line follows the group.
void KoImageWriter::WriteToolInfo() {
    if (run_.target16 || !run_.comments) return;
    for (int line = 0; line < 4; ++line)
        AddComment8(ToolInfoLine(line).c_str(), 0);
    AddComment8((ToolInfoLine(4) + "\n").c_str(), 0);
}

// An 8-bit information block holds the text and seven untagged words: hour, minute, second, month,
// day, year and a zero slot. tm_mon counts from 0 and tm_year from 1900, hence the additions. A
// 16-bit block holds the text, a date string, five 32-bit sizes and a comment repeating them. The
// stack size is the largest local data plus the largest parameter data.
void KoImageWriter::WriteInfo(const KoLinkItem* item, const char* text, std::time_t when) {
    const std::tm t = KoLocalTime(when);
    const KoLinkStatistics& s = run_.statistics;
    const uint32_t stack = s.maxLocalData + s.maxParameterData;
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    if (!run_.target16) {
        record.EncodeString("InfoLH", 1, text ? text : "", false, kUntagged);
        const unsigned short values[7] = {static_cast<unsigned short>(t.tm_hour),
                                          static_cast<unsigned short>(t.tm_min),
                                          static_cast<unsigned short>(t.tm_sec),
                                          static_cast<unsigned short>(t.tm_mon + 1),
                                          static_cast<unsigned short>(t.tm_mday),
                                          static_cast<unsigned short>(t.tm_year + 1900),
                                          0};  // the image sum, stored when the image is complete
        record.EncodeWords("InfoLH", 2, 7, values, kUntagged);
        WriteHead(kBlock8Info, nullptr, 0);
        return;
    }
    // The format gives 19 characters when the fields are in range, so this buffer has room to
    // spare; snprintf would cut any longer result.
    char date[96];
    std::snprintf(date, sizeof date, "%02i/%02i/%04i-%02i:%02i:%02i", t.tm_mday, t.tm_mon + 1,
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    record.EncodeString("InfoLH", 1, text ? text : "", false, kTagged);
    record.EncodeString("InfoLH", 2, date, false, kTagged);
    const uint32_t sizes[5] = {run_.data.globalInit, run_.data.globalNoInit, stack, s.maxFixups,
                               s.maxNesting};
    record.EncodeLongs("InfoLH", 3, 5, sizes, kTagged);
    AddItemName16(item);
    AddComment16(record, "INIT:" + KoDec(run_.data.globalInit) + " NOINIT:" + KoDec(run_.data.globalNoInit) +
                             " STACK:" + KoDec(stack) + "\nMAXTASKPERSCREEN:" + KoDec(s.maxFixups) +
                             " MAXNESTING:" + KoDec(s.maxNesting));
    WriteHead(kBlock16Info, nullptr, 0);
}

// 8-bit only: a comment line with the three sizes, then raw commands. The initial-data size always
// goes out; the other two go out only when not zero.
void KoImageWriter::WriteMemConfig(uint32_t initSize, uint32_t noInitSize, uint32_t stackSize) {
    if (run_.target16) return;
    AddComment8(
        ("INIT:" + KoDec(initSize) + " NOINIT:" + KoDec(noInitSize) + " STACK:" + KoDec(stackSize)).c_str(),
        0);
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    const uint32_t init[1] = {initSize}, noInit[1] = {noInitSize}, stack[1] = {stackSize};
    record.EncodeLongs("SetInitSize", 1, 1, init, kUntagged);
    if (noInitSize) record.EncodeLongs("SetNoInitSize", 1, 1, noInit, kUntagged);
    if (stackSize) record.EncodeLongs("SetStackSize", 1, 1, stack, kUntagged);
    WriteHead(kBlockRaw, nullptr, 0);
}

// 8-bit only: both commands always go out, after a comment line holding their values.
void KoImageWriter::WriteTaskConfig(uint32_t tasksPerScreen, uint32_t nesting) {
    if (run_.target16) return;
    AddComment8(("MAXTASKPERSCREEN:" + KoDec(tasksPerScreen) + " MAXNESTING:" + KoDec(nesting)).c_str(), 0);
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    const uint32_t tasks[1] = {tasksPerScreen}, depth[1] = {nesting};
    record.EncodeLongs("SetTaskPerScreen", 1, 1, tasks, kUntagged);
    record.EncodeLongs("SetMaxNesting", 1, 1, depth, kUntagged);
    WriteHead(kBlockRaw, nullptr, 0);
}

// ---- resources ----

void KoImageWriter::WriteResource(char type16, char letter8, const char* section, const uint16_t* values,
                                  unsigned short count, const KoLinkItem* item, const uint8_t* data,
                                  uint32_t length) {
    // The common path of resource blocks. The values become parameter 1 of the section, tagged and
    // followed by the item's name in 16-bit images, untagged in 8-bit ones. The block takes the
    // type character or letter of the image's format.
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    record.EncodeWords(section, 1, count, values, run_.target16 ? kTagged : kUntagged);
    if (run_.target16) AddItemName16(item);
    WriteHead(run_.target16 ? type16 : letter8, data, length);
}

void KoImageWriter::WriteProgram(const KoLinkItem* item, uint16_t number, const uint8_t* data,
                                 uint32_t length) {
    const uint16_t values[1] = {number};
    WriteResource(kBlock16Program, kBlock8Program, "ProgramLH", values, 1, item, data, length);
}

void KoImageWriter::WriteScreen(const KoLinkItem* item, uint16_t number, const uint8_t* data,
                                uint32_t length) {
    const uint16_t values[1] = {number};
    WriteResource(kBlock16Screen, kBlock8Screen, "ScreenLH", values, 1, item, data, length);
}

void KoImageWriter::WriteMessage(const KoLinkItem* item, uint16_t number, const uint8_t* data,
                                 uint32_t length) {
    // The priority comes from the item's begin frame only when that frame is a message begin;
    // otherwise it is 0.
    uint16_t priority = 0;
    if (item && item->beginFrame && item->beginFrame->type == KoObjData::MessageBegin)
        priority = static_cast<uint16_t>(KoDecodeFrame(*item->beginFrame).pri);
    const uint16_t values[2] = {number, priority};
    WriteResource(kBlock16Message, kBlock8Message, "MessageLH", values, 2, item, data, length);
}

void KoImageWriter::WritePalette(const KoLinkItem* item, uint16_t number, const uint8_t* data,
                                 uint32_t length) {
    uint32_t itemSize = 0;
    if (item && item->beginFrame && item->beginFrame->type == KoObjData::PaletteBegin)
        itemSize = KoDecodeFrame(*item->beginFrame).itemSize;
    // 8-bit images have no palettes: the block type is refused there.
    if (!run_.target16) KoLinkFail(kMsgLinkFrameType, "WriteBin8", run_.imageFile);
    // The second value is the entry count: 48 bytes with an item size of 3 give 16, and an item
    // size of 0 gives 0.
    const uint16_t values[2] = {number, static_cast<uint16_t>(itemSize ? length / itemSize : 0)};
    WriteResource(kBlock16Palette, kBlock16Palette, "PaletteLH", values, 2, item, data, length);
}

uint32_t KoImageWriter::WriteCharset(const KoLinkItem* item, uint16_t number, const uint8_t* data,
                                     uint32_t length) {
    // Returns the number of characters written, or 0 when the item has no begin frame or the frame
    // counts no characters; nothing is written then. A one-character set is taken off the
    // single-sign frames still to come before its blocks are placed.
    if (!item || !item->beginFrame) return 0;
    const KoCharFrameHead head = KoReadCharFrameHead(*item->beginFrame);
    const uint32_t count = head.num;
    if (count == 0) return 0;
    KoLinkCharsetCounters& sets = run_.charsets;
    KoLinkStatistics& blocks = run_.statistics;
    if (count == 1) --sets.singleSignFrames;

    if (run_.target16) {
        // A set of several characters has bit 0 of its info cleared, while a single character
        // keeps it as read. The whole set goes out in one block, yet the block and set counters
        // move by its character count.
        const uint16_t info = static_cast<uint16_t>(count > 1 ? head.info & ~1u : head.info);
        const uint16_t values[7] = {number, head.code, info, head.bitsPixel, head.num, head.cx, head.cy};
        WriteResource(kBlock16Charset, kBlock8Charset, "CharsetLH", values, 7, item, data, length);
        blocks.blocksFree -= static_cast<int32_t>(count);
        blocks.blocksUsed += static_cast<int32_t>(count);
        sets.free -= static_cast<int32_t>(count);
        sets.used += static_cast<int32_t>(count);
    } else {
        // The characters are spread over blocks so that the sets still to
        // come find room in the blocks and character sets left.
        const uint32_t bytesEach = length / count;
        uint32_t left = count;
        uint32_t code = head.code;
        uint32_t offset = 0;
        while (left > 0) {
            // Each block takes the characters still to come divided, rounding up, by the blocks
            // left after one is reserved for each single-sign frame. Take 100 signs to come, 2
            // single-sign frames and 12 free: a set of 25 goes out as 10 (100/10), then 12
            // (100/9), then the 3 left, since a share of 13 exceeds them. signs drops only after
            // the loop.
            const int64_t available = std::min(blocks.blocksFree, sets.free);
            uint32_t take = left;
            if (sets.singleSignFrames < available && sets.signs > 0) {
                const int64_t room = available - sets.singleSignFrames;
                const int64_t share = (int64_t{sets.signs} + room - 1) / room;
                if (share > 0 && share <= left) take = static_cast<uint32_t>(share);
            }
            const uint16_t values[6] = {number,    static_cast<uint16_t>(code),
                                        head.info, static_cast<uint16_t>(take),
                                        head.cx,   head.cy};
            KoCode& record = *run_.blockEncoder;
            record.Reset();
            record.EncodeWords("CharsetLH", 1, 6, values, kUntagged);
            WriteHead(kBlock8Charset, data + offset, take * bytesEach);
            // The first character code of each block follows the last code of the block before it.
            code += take;
            offset += take * bytesEach;
            left -= take;
            --blocks.blocksFree;
            ++blocks.blocksUsed;
            --sets.free;
            ++sets.used;
        }
    }
    sets.signs -= static_cast<int32_t>(count);
    return count;
}

// Reads the item's payload from the run's temporary store. From its TEXT frame it takes the 16-bit
// number and the second string, skipping a 32-bit value before them and a string between. False
// for a null item or a failed read.
bool KoImageWriter::GetTextItem(const KoLinkItem* item, uint16_t& number, std::string& text) {
    if (!item) return false;
    std::vector<unsigned char> bytes(item->dataLength);
    if (item->dataLength && !run_.temp.Read(item->dataPosition, item->dataLength, bytes.data())) return false;
    // The payload of the item's TEXT frame.
    KoPayloadReader in(bytes.data(), bytes.size());
    in.U32();
    number = in.U16();
    in.Str();
    text = in.Str();
    return true;
}

// Appends to the shared encoder without a Reset, so the records of all the texts of a list collect
// there for WriteText. An item whose text cannot be read is not marked written.
void KoImageWriter::WriteText16(KoLinkItem* item) {
    uint16_t number = 0;
    std::string text;
    if (!GetTextItem(item, number, text)) return;
    KoCode& record = *run_.blockEncoder;
    const uint16_t values[2] = {number, static_cast<uint16_t>(text.size())};
    record.EncodeWords("TextLh", 1, 2, values, kUntagged);
    record.EncodeString("TextLh", 3, text.c_str(), false, kUntagged);
    item->Set(KoLinkItem::kWritten);
}

void KoImageWriter::WriteText(const KoLinkItem* item, uint16_t number, const uint8_t* data, uint32_t length) {
    // 8-bit texts go out with the variables that show them.
    if (!run_.target16) return;
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    if (item)
        for (const auto& text : item->children)
            if (text->kind == KoParserIds::Text) WriteText16(text.get());
    // The list's own data, then a record per text.
    std::string body(reinterpret_cast<const char*>(data), data ? length : 0);
    body += record.Output();
    const uint16_t values[1] = {number};
    WriteResource(kBlock16TextList, kBlock8TextList, "TextlistLH", values, 1, item, BytesOf(body),
                  static_cast<uint32_t>(body.size()));
}

// An 8-bit text goes out as its own text-list block naming the variable, the text's position and
// the text.
void KoImageWriter::WriteText08(uint16_t number, uint16_t index, const std::string& text) {
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    const uint16_t variable[1] = {number}, position[1] = {index};
    record.EncodeWords("TextlistLH", 1, 1, variable, kUntagged);
    record.EncodeWords("TextLh", 1, 1, position, kUntagged);
    record.EncodeString("TextLh", 2, text.c_str(), false, kUntagged);
    WriteHead(kBlock8TextList, nullptr, 0);
}

void KoImageWriter::WriteVariable(const KoLinkItem* item, uint16_t number, const uint8_t* data,
                                  uint32_t length) {
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    const uint16_t values[1] = {number};
    // The 16-bit head is the tagged number, the variable's data and the item's name, in that
    // order. The name needs a fresh encoder, so the first part is taken out before the Reset.
    if (run_.target16) {
        if (VariableLeftOut(data, length)) return;
        // The variable's data belongs to the head, before its name.
        record.EncodeWords("VariableLH", 1, 1, values, kTagged);
        std::string head = record.Output();
        head.append(reinterpret_cast<const char*>(data), data ? length : 0);
        record.Reset();
        AddItemName16(item);
        head += record.Output();
        WriteHeadBytes(kBlock16Variable, head, nullptr, 0);
        return;
    }
    record.EncodeWords("VariableLH", 1, 1, values, kUntagged);
    // The form is the low five bits of the second data byte. Form 8 needs at least 8 bytes; all
    // but the last five are written, and its list id is in byte 3, so a 10-byte variable writes 5
    // bytes. Form 9 needs at least 3; all but the last byte are written, and its list id is in
    // byte 2.
    const uint32_t form = length >= 2 ? data[1] & kFormMask : 0;
    if (form == kFormTwoTexts && length >= 8) {
        WriteHead(kBlock8Variable, data, length - 5);
        WriteVariableTexts(number, form, data[3], data, length);
    } else if (form == kFormTextList && length >= 3) {
        WriteHead(kBlock8Variable, data, length - 1);
        WriteVariableTexts(number, form, data[2], data, length);
    } else {
        WriteHead(kBlock8Variable, data, length);
    }
}

void KoImageWriter::WriteVariableTexts(uint16_t number, uint32_t form, uint16_t listId, const uint8_t* data,
                                       uint32_t length) {
    // Nothing is written when the list id names no list. With optimised text lists, a repeat of a
    // list and form writes an AssignTxtLst raw command pairing this variable with the first one,
    // in place of the texts.
    const KoIdItem* entry = run_.table.FindId(KoParserIds::TxtLst, listId);
    const KoLinkItem* list = entry ? run_.table.At(static_cast<size_t>(entry->index)) : nullptr;
    if (!list) return;
    if (run_.optimisedTextLists) {
        // The first variable of a list and form writes its texts; the others
        // are assigned to it.
        KoTxt2VarData key;
        key.values[0] = list->index;
        key.values[1] = static_cast<int32_t>(form);
        key.values[3] = number;
        const auto [first, added] = run_.textListAssignments.insert(key);
        if (!added) {
            KoCode& record = *run_.blockEncoder;
            record.Reset();
            const uint16_t values[2] = {number, static_cast<uint16_t>(first->values[3])};
            record.EncodeWords("AssignTxtLst", 1, 2, values, kUntagged);
            WriteHead(kBlockRaw, nullptr, 0);
            return;
        }
    }
    // Form 8 names two texts by the big-endian numbers in bytes 4-5 and 6-7; they are read only
    // when those bytes exist.
    const uint16_t firstText = length >= 8 ? Big16(data + 4) : 0;
    const uint16_t secondText = length >= 8 ? Big16(data + 6) : 0;
    for (const auto& text : list->children) {
        uint16_t textNumber = 0;
        std::string content;
        if (text->kind != KoParserIds::Text || !GetTextItem(text.get(), textNumber, content)) continue;
        bool written = false;
        // Form 9 writes every text of the list under its own number. Form 8 writes only the two
        // named texts, at positions 0 and 1, and a text named twice goes out twice.
        if (form == kFormTextList) {
            WriteText08(number, textNumber, content);
            written = true;
        }
        if (form == kFormTwoTexts && textNumber == firstText) {
            WriteText08(number, 0, content);
            written = true;
        }
        if (form == kFormTwoTexts && textNumber == secondText) {
            WriteText08(number, 1, content);
            written = true;
        }
        if (written) text->Set(KoLinkItem::kWritten);
    }
}
