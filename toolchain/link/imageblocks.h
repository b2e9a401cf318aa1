// Download images: the block kinds of the 8-bit (BIN8) and 16-bit (BIN16)
// formats, the sections of the linker's instruction-definition file that
// encode their headers, and the byte-level helpers of both framings. The
// block readers and writers themselves are static members of KoLinker.
//
// BIN16 block, big-endian:
//   offset 0      2 bytes  0x1B 0x1B
//   offset 2      1 byte   type character
//   offset 3      4 bytes  body length n
//   offset 7      n bytes  body: 2 bytes head length h, h bytes of tagged
//                          values (id, 16-bit length, bytes), then the data
//   offset 7 + n  2 bytes  sum of the body bytes modulo 65536
//
// BIN8 framed block: 0x1B, letter, 0x02, the head and data with every 0x03
// doubled, then the trailer 0x03 0x20 and one check byte. Old 16-bit framing
// (program blocks of BIN8 images): 0x1B, letter, 4 bytes length n, n bytes,
// 2 bytes sum. Bytes outside blocks (comment lines, commands) stand as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

class KoCode;

// Type characters of 16-bit blocks.
constexpr char kBlock16Start = '<';
constexpr char kBlock16Stop = '>';
constexpr char kBlock16Comment = '0';
constexpr char kBlock16Screen = '1';
constexpr char kBlock16Message = '2';
constexpr char kBlock16TextList = '3';
constexpr char kBlock16Charset = '4';
constexpr char kBlock16Program = '5';
constexpr char kBlock16Palette = '6';
constexpr char kBlock16Variable = '7';
constexpr char kBlock16Setup = '8';
constexpr char kBlock16Info = '9';
constexpr char kBlock16Firmware = '/';

// Letters of 8-bit blocks.
constexpr char kBlock8Comment = 'K';
constexpr char kBlock8Program = 'R';
constexpr char kBlock8Screen = 'F';
constexpr char kBlock8Message = 'E';
constexpr char kBlock8TextList = 'U';
constexpr char kBlock8Charset = 'T';
constexpr char kBlock8Variable = 'V';
constexpr char kBlock8Info = 'I';

// Raw bytes without a block header, in both formats.
constexpr char kBlockRaw = '@';

// Framing bytes.
constexpr uint8_t kImageEsc = 0x1B;
constexpr uint8_t kImage8Open = 0x02;   // follows the letter of a framed 8-bit block
constexpr uint8_t kImage8Etx = 0x03;    // doubled inside framed blocks
constexpr uint8_t kImage8Close = 0x20;  // second trailer byte after 0x03

// Sizes of the fixed fields.
constexpr size_t kBlock16HeaderSize = 3;  // 0x1B 0x1B type
constexpr size_t kBlock16LengthSize = 4;
constexpr size_t kBlockCheckSize = 2;
constexpr size_t kTagSize = 3;  // identifier and 16-bit length of a tagged value
// The bytes at the end of an 8-bit image that its own sum leaves out: the two
// sum bytes and the information block's trailer.
constexpr size_t kImage8SumTail = 5;

// The kinds of block, one row each in the block-kind table.
enum KoBlockKindId {
    kBlockStart,
    kBlockStop,
    kBlockComment,
    kBlockScreen,
    kBlockMessage,
    kBlockTextList,
    kBlockCharset,
    kBlockProgram,
    kBlockPalette,
    kBlockVariable,
    kBlockSetup,
    kBlockInfo,
    kBlockFirmware,
};

// One row of the block-kind table: what the writers, readers and the image
// dump know of a kind of block.
struct KoBlockKind {
    KoBlockKindId id;
    char type16;          // type character in 16-bit images
    char letter8;         // letter in 8-bit images; 0 when that format has none
    const char* section;  // section of the instruction-definition file that encodes the header
    bool framed8;         // an 8-bit block of this letter is framed (0x02 ... 0x03 0x20 check)
    bool old16;           // an 8-bit block of this letter may come in the old 16-bit framing
};

// The row of a 16-bit type character, or of an 8-bit letter; null when none.
const KoBlockKind* KoFindBlockKind16(char type);
const KoBlockKind* KoFindBlockKind8(char letter);

// Section of the instruction-definition file that encodes the header of a
// 16-bit block type; null for raw bytes ("@") and for unknown types.
const char* KoBlockSection16(char type);
// The same for an 8-bit letter.
const char* KoBlockSection8(char letter);
// Whether a 16-bit block of this type carries a length, body and check.
bool KoIsBlockType16(char type);
// Whether an 8-bit block of this letter is framed (0x02 ... 0x03 0x20 check).
bool KoIsFramedLetter8(char letter);
// Whether a block of this letter may be read in the old 16-bit framing.
bool KoIsOldLetter16(char letter);

// The bytes added as unsigned values to `sum`, modulo 65536.
uint16_t KoSum16(const uint8_t* bytes, size_t n, uint16_t sum = 0);

// Writes the head or the data of an 8-bit block; in a framed block every 0x03
// is doubled, so that 0x03 0x20 can only be the trailer. Returns the sum of
// the bytes written, doubled ones included.
uint16_t KoWriteImageBytes8(std::ostream& out, const uint8_t* bytes, size_t n, bool framed);

// The sum of a whole 8-bit image as stored five bytes before its end, and as
// computed over all bytes before them.
struct KoImageSum8 {
    bool complete = false;  // the image holds the five bytes; otherwise stored is 0
    uint16_t stored = 0;
    uint16_t computed = 0;  // over the bytes before the last five, or all of a shorter image
};
// Reads the sums of the image in `in`; the read position and state are kept.
KoImageSum8 KoReadImageSum8(std::istream& in);

// The bytes that remain from the read position to the end of `in`; -1 when
// the stream cannot tell. The read position and state are kept.
int64_t KoStreamRemaining(std::istream& in);

// Replaces the tagged value `id` in the head of the first block of `type` in
// the 16-bit image held in `image` by parameter `n` of `section` encoded with
// `value` (the block keeps its size and gets its new sum). False when the
// image has no such block or value; `image` is then unchanged.
bool KoPatchImage(std::string& image, KoCode& encoder, char type, char id, const char* section, uint16_t n,
                  uint32_t value);
