// Writing a download image block by block: the framing of both formats
// (WriteBin) with the block counters and the 8-bit image sum of the run, and
// the records of a firmware image. The record heads are encoded with the
// run's block encoder, the frames with its block-frame encoder, both over the
// linker's instruction-definition file (see imageblocks.h for the layouts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

class KoCode;
class KoLinkRun;

class KoImageWriter {
public:
    KoImageWriter(KoLinkRun& run, std::ostream& image) : run_(run), image_(image) {}

    // Writes one block of `type` (a 16-bit type character or an 8-bit letter;
    // '@' for bytes without a block header) with its head and data. 9006 for a
    // type the target's format does not have.
    void WriteBin(char type, const uint8_t* head, uint16_t headLength, const uint8_t* data, uint32_t dataLength);
    void WriteBin16(char type, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                    uint32_t dataLength);
    void WriteBin8(char letter, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                   uint32_t dataLength);
    // Program blocks of 8-bit images, in the old 16-bit framing.
    void WriteOldBin16(char letter, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                       uint32_t dataLength);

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

    KoLinkRun& run_;
    std::ostream& image_;
};
