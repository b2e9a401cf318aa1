// Windows bitmap files (BMP): the one reader of their headers, colour tables
// and pixel rows that the assembler's picture and font import and the palette
// editor share. Every caller gets the same checks and the same error kinds.
//
// File layout (little-endian):
//   file header, 14 bytes  "BM", file size (32), reserved (32),
//                          offset of the pixel rows (32)
//   information header     its size (32): 12, 40, 108 or 124
//     12 bytes             width (16), height (16), planes (16), bit count (16)
//     40 bytes and longer  width (s32), height (s32, negative: rows from the
//                          top), planes (16), bit count (16), compression (32),
//                          image size (32), resolutions (2 x 32), colours
//                          used (32), colours important (32), then the fields
//                          of the longer forms (masks, colour space)
//   colour table           colours used entries (0: all of the bit count's),
//                          blue, green, red and a zero byte each (three bytes
//                          after a 12-byte header)
//   pixel rows             the bottom row first, each padded to 32 bits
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
    kColors,  // a bit count with no colour count (other than 1, 4, 8 and 24)
};

// One entry of a colour table.
struct KoBmpColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const KoBmpColor&) const = default;
};

class KO_EXPORT KoBmpFile {
public:
    // Files larger than this are refused (kAccess).
    static constexpr uint64_t kMaxFileBytes = 64u << 20;
    // Width and height are 1 to this.
    static constexpr uint32_t kMaxSide = 65535;

    // Reads the whole file `path` (as given, not resolved) and checks it as
    // Parse does.
    KoBmpError Read(const std::string& path);
    // Checks the bytes of a whole file and keeps them. Accepted: the 12, 40,
    // 108 and 124-byte headers; one plane; width and height 1 to 65535, rows
    // from the bottom up; no compression; a colour table of at most the bit
    // count's colours (at most 256 with 24 bits) inside the file; all pixel
    // rows inside the file. The checks run in this order; the first that
    // fails gives the answer.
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
    // included; empty for a row outside the picture.
    std::string_view Row(uint32_t y) const;

    // Entries of the full colour table of a bit count: 1 gives 2, 4 16,
    // 8 256, 24 0, any other -1.
    static int32_t ColorCount(uint32_t bitCount);

private:
    KoBmpError Fail(KoBmpError error);

    std::string bytes_;  // the whole file
    uint32_t headerSize_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint16_t bitCount_ = 0;
    std::vector<KoBmpColor> colors_;
    uint64_t stride_ = 0;
    uint64_t pixelOffset_ = 0;  // file position of the bottom row
};
