/*
 * Writes a download image to an output stream one block at a time. WriteBin picks one of three
 * framings: the 16-bit framing for 16-bit targets, the old 16-bit framing for 8-bit program
 * blocks, and the 8-bit framing for everything else. Each framing encodes its frame pieces with
 * the run's shared block-frame encoder, then writes the head and data. Along the way it updates
 * the run's block counters and its 8-bit image sum, and it stops the link through KoLinkFail when
 * the stream fails. The record writers fill the run's block encoder with a head and hand it to
 * WriteHead, and WriteFirmwareStart resets the counters, so it comes before the firmware parts and
 * WriteStop.
 */
#include "toolchain/link/imagewriter.h"

#include <string>

#include "support/messages.h"
#include "toolchain/link/imageblocks.h"
#include "toolchain/link/linkerror.h"
#include "toolchain/link/linkrun.h"

namespace {

// Record heads and their values.
constexpr char kStartHead[] = "StartLH";
constexpr char kFirmwareHead[] = "FirmwareLH";
constexpr uint32_t kFirmwareKind = 0x4946;  // "FI"
constexpr char kBcc[] = "Bcc";
constexpr char kEnd[] = "End";

// The bytes of the 16-bit head length, as the block sum counts them.
constexpr size_t kHeadLengthSize = 2;

const uint8_t* BytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

}  // namespace

// Only blocks that have a section call this, so raw blocks never move a block from free to used.
void KoImageWriter::CountBlock() {
    ++run_.statistics.blocksUsed;
    --run_.statistics.blocksFree;
}

// After this, used plus free equals the available count for both blocks and character sets, until
// blocks are counted.
void KoImageWriter::ResetCounters() {
    run_.statistics.blocksUsed = 0;
    run_.charsets.used = 0;
    run_.statistics.blocksFree = run_.statistics.blocksAvailable;
    run_.charsets.free = run_.charsets.available;
}

void KoImageWriter::WriteBin(char type, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                             uint32_t dataLength) {
    // On a 16-bit target every type goes to WriteBin16. On an 8-bit target only kBlock8Program
    // takes the old 16-bit framing.
    if (run_.target16)
        WriteBin16(type, head, headLength, data, dataLength);
    else if (type == kBlock8Program)
        WriteOldBin16(type, head, headLength, data, dataLength);
    else
        WriteBin8(type, head, headLength, data, dataLength);
}

void KoImageWriter::Put(const uint8_t* bytes, size_t n, bool imageSum) {
    image_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(n));
    // The image sum continues from its previous value through KoSum16, so it depends on the order
    // of Put calls.
    if (imageSum) run_.imageSum = KoSum16(bytes, n, run_.imageSum);
}

void KoImageWriter::PutEncoded(const KoCode& encoder, bool imageSum) {
    Put(BytesOf(encoder.Output()), encoder.Count(), imageSum);
}

// This resets the shared frame encoder, so a caller must already have written its own frame
// output; WriteBin16 and WriteOldBin16 call PutEncoded before this.
void KoImageWriter::PutBcc(uint16_t sum, bool imageSum) {
    KoCode& frame = *run_.blockFrameEncoder;
    frame.Reset();
    const unsigned short sums[1] = {sum};
    frame.EncodeWords(kBcc, 1, 1, sums, kUntagged);
    PutEncoded(frame, imageSum);
}

void KoImageWriter::WriteBin16(char type, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                               uint32_t dataLength) {
    const char* section = KoBlockSection16(type);
    // A type with no 16-bit section fails with kMsgLinkFrameType unless it is kBlockRaw. A raw
    // block writes only its head and data, with no length, no sum trailer and no block count.
    if (!section && type != kBlockRaw) KoLinkFail(kMsgLinkFrameType, "WriteBin16", run_.imageFile);
    KoCode& frame = *run_.blockFrameEncoder;
    frame.Reset();
    // The block sum runs over the head and then the data, seeding the data sum with the head's
    // sum; the encoded head length is added to it further down.
    uint16_t sum = KoSum16(data, dataLength, KoSum16(head, headLength));
    if (section) {
        // The length covers the head, the data and the two bytes of head length: a 10-byte head
        // with 100 data bytes gives 112. It is computed in 64 bits so that a total above
        // UINT32_MAX is caught instead of wrapping.
        const uint64_t length = uint64_t{headLength} + dataLength + kHeadLengthSize;
        if (length > UINT32_MAX) KoLinkFail(kMsgLinkFileAccess, "WriteBin16", run_.imageFile);
        CountBlock();
        const uint32_t lengths[1] = {static_cast<uint32_t>(length)};
        frame.EncodeLongs(section, 1, 1, lengths, kUntagged);
        // Marks where the head-length word begins, so that only its bytes are added to the sum and
        // the encoded block length is left out.
        const size_t before = frame.Count();
        const unsigned short heads[1] = {headLength};
        frame.EncodeWords(section, 2, 1, heads, kUntagged);
        // The head length is part of the block's body and its sum.
        sum = KoSum16(BytesOf(frame.Output()) + before, frame.Count() - before, sum);
        // Blocks in the 16-bit framing never add to the run's 8-bit image sum; every Put here
        // passes false.
        PutEncoded(frame, false);
    }
    Put(head, headLength, false);
    Put(data, dataLength, false);
    if (section) PutBcc(sum, false);
    // The stream is checked once after all the writes, so a failure at any step reports
    // kMsgLinkFileAccess here.
    if (!image_) KoLinkFail(kMsgLinkFileAccess, "WriteBin16", run_.imageFile);
}

void KoImageWriter::WriteBin8(char letter, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                              uint32_t dataLength) {
    const char* section = KoBlockSection8(letter);
    if (!section && letter != kBlockRaw) KoLinkFail(kMsgLinkFrameType, "WriteBin8", run_.imageFile);
    KoCode& frame = *run_.blockFrameEncoder;
    frame.Reset();
    bool framed = false;
    if (section) {
        CountBlock();
        // The section is encoded with no values. The block counts as framed only when the last
        // encoded byte is kImage8Open, and only a framed block gets escaped content and an End
        // trailer.
        frame.EncodeBytes(section, 1, 0, nullptr, kUntagged);
        framed = frame.Count() > 0 && static_cast<uint8_t>(frame.Output().back()) == kImage8Open;
        PutEncoded(frame, true);
    }
    // Inside a framed block every 0x03 is doubled, so that 0x03 0x20 can only
    // be the trailer.
    run_.imageSum =
        static_cast<uint16_t>(run_.imageSum + KoWriteImageBytes8(image_, head, headLength, framed));
    // The byte sums from KoWriteImageBytes8 are added as plain 16-bit additions that wrap at
    // 65536, not folded in through KoSum16.
    run_.imageSum =
        static_cast<uint16_t>(run_.imageSum + KoWriteImageBytes8(image_, data, dataLength, framed));
    if (framed) {
        frame.Reset();
        const unsigned char check[1] = {0};
        // The trailer carries a single zero byte value.
        frame.EncodeBytes(kEnd, 1, 1, check, kUntagged);
        // The information block's trailer is outside the image sum.
        PutEncoded(frame, letter != kBlock8Info);
    }
    if (!image_) KoLinkFail(kMsgLinkCannotOpen, "WriteBin8", run_.imageFile);
}

void KoImageWriter::WriteOldBin16(char letter, const uint8_t* head, uint16_t headLength, const uint8_t* data,
                                  uint32_t dataLength) {
    const char* section = KoBlockSection8(letter);
    if (!section && letter != kBlockRaw) KoLinkFail(kMsgLinkFrameType, "WriteOldBin16", run_.imageFile);
    KoCode& frame = *run_.blockFrameEncoder;
    frame.Reset();
    // The sum covers only the head and the data; unlike WriteBin16, no head-length word is encoded
    // or summed.
    const uint16_t sum = KoSum16(data, dataLength, KoSum16(head, headLength));
    if (section) {
        // The length leaves out the head-length bytes, so a 10-byte head with 100 data bytes gives
        // 110.
        const uint64_t length = uint64_t{headLength} + dataLength;
        if (length > UINT32_MAX) KoLinkFail(kMsgLinkCannotOpen, "WriteOldBin16", run_.imageFile);
        CountBlock();
        const uint32_t lengths[1] = {static_cast<uint32_t>(length)};
        frame.EncodeLongs(section, 1, 1, lengths, kUntagged);
        // Unlike WriteBin16, every part of this framing, including the sum trailer, goes into the
        // 8-bit image sum.
        PutEncoded(frame, true);
    }
    Put(head, headLength, true);
    Put(data, dataLength, true);
    if (section) PutBcc(sum, true);
    if (!image_) KoLinkFail(kMsgLinkCannotOpen, "WriteOldBin16", run_.imageFile);
}

void KoImageWriter::WriteHead(char type, const uint8_t* data, uint32_t dataLength) {
    // A copy: the block's frame is encoded while the head is written.
    const std::string head = run_.blockEncoder->Output();
    WriteHeadBytes(type, head, data, dataLength);
}

void KoImageWriter::WriteHeadBytes(char type, const std::string& head, const uint8_t* data,
                                   uint32_t dataLength) {
    // A head longer than 65535 bytes fails here, before the cast to 16 bits could cut it short.
    if (head.size() > UINT16_MAX) KoLinkFail(kMsgLinkFileAccess, "WriteBin16", run_.imageFile);
    WriteBin(type, BytesOf(head), static_cast<uint16_t>(head.size()), data, dataLength);
}

void KoImageWriter::WriteFirmwareStart(uint16_t number, const char* key) {
    // The counters are reset first, so the blocks of this image, starting with this one, count
    // from zero.
    ResetCounters();
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    // Parameters 1 and 2 carry the kind and the number, parameter 3 the key (empty for a null
    // key), and parameter 4 a size of zero.
    const uint32_t values[2] = {kFirmwareKind, number};
    record.EncodeLongs(kStartHead, 1, 2, values, kTagged);
    record.EncodeString(kStartHead, 3, key ? key : "", false, kTagged);
    const uint32_t size[1] = {0};
    record.EncodeLongs(kStartHead, 4, 1, size, kTagged);
    WriteHead(kBlock16Start, nullptr, 0);
}

void KoImageWriter::WriteFirmware(uint32_t number, const uint8_t* data, uint32_t length) {
    KoCode& record = *run_.blockEncoder;
    record.Reset();
    const uint32_t values[1] = {number};
    // The offset is the head's only value; the firmware bytes go out as the block's data.
    record.EncodeLongs(kFirmwareHead, 1, 1, values, kTagged);
    WriteHead(kBlock16Firmware, data, length);
}

void KoImageWriter::WriteStop() {
    // The encoder is reset without encoding new values, so the stop block's head holds none of the
    // previous record's values.
    run_.blockEncoder->Reset();
    WriteHead(kBlock16Stop, nullptr, 0);
}
