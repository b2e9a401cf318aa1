// Windows bitmap files (BMP): the one reader of their headers, colour tables
// and pixel rows that the assembler's picture and font import and the palette
// editor share. Every caller gets the same checks and the same error kinds.
//
// File layout (little-endian):
//   file header, 14 bytes  "BM", file size (32), reserved (32),
//                          offset of the pixel rows (32)
//   information header     its size (32): 12, or 16 to 124
//     12 bytes             width (16), height (16), planes (16), bit count (16)
//     16 bytes and longer  width (s32), height (s32, negative: rows from the
//                          top), planes (16), bit count (16), compression (32),
//                          image size (32), resolutions (2 x 32), colours
//                          used (32), colours important (32), then the fields
//                          of the longer forms (masks, colour space); a field
//                          past the header's size counts as 0
//   bit-field masks        red, green, blue (3 x 32) after a 40-byte header
//                          with compression 3; inside the longer headers
//   colour table           colours used entries (0: all of the bit count's),
//                          blue, green, red and a zero byte each (three bytes
//                          after a 12-byte header)
//   pixel rows             the bottom row first, each padded to 32 bits; or
//                          run-length codes (compression 1 for 8 bits, 2 for
//                          4 bits)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/koexport.h"

// Why a bitmap file was not read. Each caller maps the kind to its own
// message.
enum class KoBmpError : uint8_t {
    kNone,
    kOpen,    // the file cannot be opened: missing, a folder, no rights
    kAccess,  // reading fails, the file is too large, or its pixel rows end early
    kFormat,  // not a bitmap, or a header form or value the reader refuses
    kColors,  // a bit count the reader does not know (other than 1, 4, 8, 16, 24 and 32)
};

// One entry of a colour table.
struct KoBmpColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const KoBmpColor&) const = default;
};

// A picture for the writer.
struct KoBmpPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bitCount = 1;           // 1, 4, 8, 16 (5-5-5), 24 or 32
    std::vector<KoBmpColor> colors;  // the colour table: 1 to 2^bits entries up to 8 bits, else none
    uint32_t xPelsPerMeter = 0;
    uint32_t yPelsPerMeter = 0;
    // The pixel rows, top row first, each (width * bits + 7) / 8 bytes:
    // indexes up to 8 bits (the first pixel in the high bits), else blue,
    // green, red (and 0) or the 16-bit 5-5-5 value.
    std::string rows;
};

class KO_EXPORT KoBmpFile {
public:
    // Files larger than this are refused (kAccess); a run-length picture
    // never unpacks to more bytes than this either (kFormat).
    static constexpr uint64_t kMaxFileBytes = 64u << 20;
    // Width and height are 1 to this.
    static constexpr uint32_t kMaxSide = 65535;

    // Reads the whole file `path` (as given, not resolved) and checks it as
    // Parse does.
    KoBmpError Read(const std::string& path);
    // Checks the bytes of a whole file and keeps them. Accepted: the 12-byte
    // header and those of 16 to 124 bytes; one plane; width and height 1 to
    // 65535, rows from the bottom up or (not run-length) from the top down;
    // 1, 4, 8, 16, 24 and 32 bits; compression none, run-length (8 and 4
    // bits) or bit fields (16 and 32 bits, each mask one run of bits, none
    // shared); a colour table of at most the bit count's colours (at most
    // 256 above 8 bits) inside the file; all pixel rows inside the file, or
    // run-length codes that stay inside the picture's padded rows and end
    // with the end code. The checks run in this order; the first that fails
    // gives the answer. Pixels that run-length codes skip are index 0; those
    // they put past the width, in the row's padding, are dropped.
    KoBmpError Parse(std::string bytes);

    // The header's values; valid after a read that answered kNone.
    uint32_t HeaderSize() const { return headerSize_; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    uint16_t BitCount() const { return bitCount_; }
    // The colour table, in file order; empty for 24 bits without one.
    const std::vector<KoBmpColor>& Colors() const { return colors_; }
    // Bytes per row in the file: the row's bits padded to 32.
    uint64_t Stride() const { return stride_; }
    // The file's bytes of the picture's row `y` (0 the top row), padding
    // included (unpacked for a run-length picture); empty for a row outside
    // the picture.
    std::string_view Row(uint32_t y) const;
    // The compression field: 0 none, 1 and 2 run-length, 3 bit fields.
    uint32_t Compression() const { return compression_; }
    // The rows stand from the top down in the file.
    bool TopDown() const { return topDown_; }
    // Pixels per metre; 0 when the header has none.
    uint32_t XPelsPerMeter() const { return xPelsPerMeter_; }
    uint32_t YPelsPerMeter() const { return yPelsPerMeter_; }
    // The masks of red, green and blue of a 16- or 32-bit picture (5-5-5
    // and 8-8-8 without bit fields); 0 for the other bit counts.
    uint32_t RedMask() const { return masks_[0]; }
    uint32_t GreenMask() const { return masks_[1]; }
    uint32_t BlueMask() const { return masks_[2]; }
    // A colour of a 16- or 32-bit pixel's value through the masks, each
    // channel scaled to 0..255: up to 8 bits by repeating its bits, wider
    // ones rounded.
    KoBmpColor ColorOfValue(uint32_t value) const;

    // Entries of the full colour table of a bit count: 1 gives 2, 4 16,
    // 8 256, 24 0, any other -1.
    static int32_t ColorCount(uint32_t bitCount);
    // Bytes of a row of the file: `width` pixels of `bitCount` bits padded
    // to 32 bits.
    static uint64_t StrideOf(uint32_t width, uint32_t bitCount) {
        return (uint64_t{width} * bitCount + 31) / 32 * 4;
    }

    // The bytes of a file holding `picture`: a 40-byte header without
    // compression, the colour table (colours used: its count; 0 above 8
    // bits), rows from the bottom up with unused bits and padding 0. Empty
    // when the picture does not fit the form (a size of 0 or over kMaxSide,
    // another bit count, a table of the wrong size, rows too short, or a file
    // over 4 GiB).
    static std::string Encode(const KoBmpPicture& picture);
    // Writes Encode's bytes to `path` through KoOutputFile, replacing the
    // file only when all was written. False when the picture does not fit
    // the form or the file cannot be written.
    static bool Write(const std::string& path, const KoBmpPicture& picture);

private:
    KoBmpError Fail(KoBmpError error);
    KoBmpError ReadMasks(std::string_view file, uint64_t at);
    KoBmpError Unpack(std::string_view codes);

    std::string bytes_;  // the whole file
    uint32_t headerSize_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint16_t bitCount_ = 0;
    std::vector<KoBmpColor> colors_;
    uint64_t stride_ = 0;
    uint64_t pixelOffset_ = 0;  // file position of the first row in the file
    uint32_t compression_ = 0;
    bool topDown_ = false;
    uint32_t xPelsPerMeter_ = 0;
    uint32_t yPelsPerMeter_ = 0;
    uint32_t masks_[3] = {0, 0, 0};
    std::string unpacked_;  // a run-length picture's rows, top row first
};
