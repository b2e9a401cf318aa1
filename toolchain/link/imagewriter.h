// Writing a download image block by block: the framing of both formats
// (WriteBin) with the block counters and the 8-bit image sum of the run, the
// records of a link (start, comment, tool information, the resources,
// configuration, information, stop) and of a firmware image. The record
// heads are encoded with the run's block encoder, the frames with its
// block-frame encoder, both over the linker's instruction-definition file
// (see imageblocks.h for the layouts).
//
// Record heads of 16-bit images are tagged values ("a" for parameter 1, ...),
// followed by the object name ("A") and, with comments wanted, a comment
// ("B"); 8-bit heads are the plain values. Resource records:
//
//   record       16-bit  head (section: values)           8-bit
//   program      "5"     ProgramLH: number                 "R" (old framing)
//   screen       "1"     ScreenLH: number                  "F"
//   message      "2"     MessageLH: number, priority       "E"
//   charset      "4"     CharsetLH: number, first code,    "T", split over blocks,
//                        Info, BitsPixel, characters,      without BitsPixel
//                        Cx, Cy
//   text list    "3"     TextlistLH: number; data: the     (texts go out with
//                        list's data, then a TextLh record  their variables as "U")
//                        per text
//   variable     "7"     VariableLH: number, the data      "V"
//   palette      "6"     PaletteLH: number, entries        -
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>

class KoCode;
class KoLinkItem;
class KoLinkRun;

class KoImageWriter {
public:
    // Record values: tagged ('a' for parameter 1 and so on) or plain.
    static constexpr short kTagged = -1;
    static constexpr short kUntagged = 0;

    KoImageWriter(KoLinkRun& run, std::ostream& image) : run_(run), image_(image) {}

    // Writes one block of `type` (a 16-bit type character or an 8-bit letter;
    // '@' for bytes without a block header) with its head and data. 9006 for a
    // type the target's format does not have.
    void WriteBin(char type, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                  uint32_t dataLength);
    void WriteBin16(char type, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                    uint32_t dataLength);
    void WriteBin8(char letter, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                   uint32_t dataLength);
    // Program blocks of 8-bit images, in the old 16-bit framing.
    void WriteOldBin16(char letter, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                       uint32_t dataLength);

    // The start block of a project image; resets the block and character-set
    // counters. 16-bit images only.
    void WriteProjectStart(const KoLinkItem* item, uint16_t number);
    // The comment block: the project number and `text`, in 16-bit images with
    // the tool information as comment. An 8-bit image's sum starts here.
    void WriteComment(const KoLinkItem* item, uint16_t number, const char* text);
    // 8-bit images with comments: the tool information as comment lines.
    void WriteToolInfo();
    // The information block with the date and time `when` and the run's sizes.
    void WriteInfo(const KoLinkItem* item, const char* text, std::time_t when);
    // 8-bit images: the memory and task configuration commands.
    void WriteMemConfig(uint32_t initSize, uint32_t noInitSize, uint32_t stackSize);
    void WriteTaskConfig(uint32_t tasksPerScreen, uint32_t nesting);

    // One resource of `item` (null for a generated one) with its number and
    // data (the data after the item's comment header).
    void WriteProgram(const KoLinkItem* item, uint16_t number, const uint8_t* data, uint32_t length);
    void WriteScreen(const KoLinkItem* item, uint16_t number, const uint8_t* data, uint32_t length);
    void WriteMessage(const KoLinkItem* item, uint16_t number, const uint8_t* data, uint32_t length);
    void WriteText(const KoLinkItem* item, uint16_t number, const uint8_t* data, uint32_t length);
    void WriteVariable(const KoLinkItem* item, uint16_t number, const uint8_t* data, uint32_t length);
    void WritePalette(const KoLinkItem* item, uint16_t number, const uint8_t* data, uint32_t length);
    // A character frame; returns its number of characters.
    uint32_t WriteCharset(const KoLinkItem* item, uint16_t number, const uint8_t* data, uint32_t length);
    // One 8-bit text block: the variable's number, the text's index, the text.
    void WriteText08(uint16_t number, uint16_t index, const std::string& text);
    // Appends the text record of a text item to the block encoder's output.
    void WriteText16(KoLinkItem* item);
    // The number and text of a text item; false for none.
    bool GetTextItem(const KoLinkItem* item, uint16_t& number, std::string& text);

    // 8-bit images with comments: "// ", the first `length` characters of
    // `text` (all of it for 0) and a line feed, as raw bytes.
    void AddComment8(const char* text, size_t length);
    // The object name and the comment of a 16-bit record head.
    void AddObjectName16(KoCode& encoder, const std::string& name);
    void AddComment16(KoCode& encoder, const std::string& text);

    // The start block of a firmware image with its key; resets the block and
    // character-set counters.
    void WriteFirmwareStart(uint16_t number, const char* key);
    // One firmware part: `number` is its offset in the firmware file.
    void WriteFirmware(uint32_t number, const uint8_t* data, uint32_t length);
    // The stop block.
    void WriteStop();

private:
    // Counts one block of the terminal's memory.
    void CountBlock();
    // Resets the block and character-set counters for a new image.
    void ResetCounters();
    // Writes bytes to the image, adding them to the 8-bit image sum when asked.
    void Put(const uint8_t* bytes, size_t n, bool imageSum);
    void PutEncoded(const KoCode& encoder, bool imageSum);
    // Encodes and writes a block's 16-bit sum.
    void PutBcc(uint16_t sum, bool imageSum);
    // Writes the block encoder's output as the head of a block.
    void WriteHead(char type, const uint8_t* data, uint32_t dataLength);
    void WriteHeadBytes(char type, const std::string& head, const uint8_t* data, uint32_t dataLength);
    // Encodes the head of a resource record (its values, and in 16-bit images
    // the item's name and comment) and writes the block.
    void WriteResource(char type16, char letter8, const char* section, const uint16_t* values,
                       unsigned short count, const KoLinkItem* item, const uint8_t* data, uint32_t length);
    // The name and comment of an item in a 16-bit head.
    void AddItemName16(const KoLinkItem* item);
    // 8-bit variables shown by texts: the text blocks of their text list, or
    // the assignment to the first variable that had them.
    void WriteVariableTexts(uint16_t number, uint32_t form, uint16_t listId, const uint8_t* data,
                            uint32_t length);
    // The tool information lines.
    std::string ToolInfoLine(int line) const;

    KoLinkRun& run_;
    std::ostream& image_;
};
