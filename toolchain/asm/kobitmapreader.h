// Bitmap and font import: reads a Windows bitmap file, turns its pixels into
// the terminal's row format and packs them, or cuts a font picture into
// equal cells, one per character code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/bmpfile.h"

class KoBitmapReader {
public:
    // Bitmap import: reads the file `path` and converts and packs all its
    // pixel rows for a 16-bit (`wide`) or an 8-bit terminal.
    KoBitmapReader(bool wide, const std::string& path);
    // Font import: reads the file `path`; CutCells makes the data of a range.
    KoBitmapReader(bool wide, uint16_t cellWidth, uint16_t cellHeight, uint16_t gapX, uint16_t gapY,
                   uint16_t cellsPerRow, uint16_t spare, uint16_t firstCode, const std::string& path);

    // The converted cells of the character codes `from` to `to`, one after
    // the other, in Data(). False with ErrorCode() when it fails.
    bool CutCells(uint16_t from, uint16_t to);

    // The last load or cut succeeded.
    bool Good() const { return good_; }
    // The message number of the last failure; 0 when none.
    uint16_t ErrorCode() const { return errorCode_; }
    // The converted (and possibly packed) pixel data.
    const std::string& Data() const { return data_; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    uint16_t BitCount() const { return bitCount_; }

    // Entries of the colour table of a bit count: 1 gives 2, 4 16, 8 256,
    // 24 0, any other -1.
    static int32_t ColorCount(uint32_t bitCount) { return KoBmpFile::ColorCount(bitCount); }
    // The message number of a bitmap file's read failure: 3047 cannot open,
    // 3052 cannot read, 3072 bad format, 3071 bad bit count; 0 for none.
    static uint16_t ErrorCodeOf(KoBmpError error);

    // 1-bit rows in the terminal's format: `rows` holds `count` rows of the
    // file's bytes (`length` each, top row first), `width` pixels wide. The
    // unused low bits of each row's last byte are set, then every byte is
    // inverted (16-bit terminal) or bit-reversed and inverted (8-bit).
    static void ConvertBits(std::string& rows, size_t length, uint32_t width, bool wide);

    // The three packings of the terminal, row by row over `rows` (rows of
    // `length` bytes, top row first): 1-bit images of 8-bit terminals, 1-bit
    // images of 16-bit terminals, 8-bit images of 16-bit terminals.
    static std::string PackBits8(std::string_view rows, size_t length);
    static std::string PackBits16(std::string_view rows, size_t length);
    static std::string PackBytes16(std::string_view rows, size_t length);

private:
    // Reads the file and checks its header; the pixel rows stay in `file_`.
    bool Open(const std::string& path);
    bool Fail(uint16_t code);
    // Loads all pixel rows (bitmap import).
    bool Load();
    // The file's bytes of the picture's row `y` (0 the top row).
    std::string_view FileRow(uint32_t y) const;

    bool good_ = false;
    bool wide_ = true;
    bool font_ = false;
    std::string path_;
    KoBmpFile file_;  // the whole file, its header checked
    bool open_ = false;
    uint16_t errorCode_ = 0;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint16_t bitCount_ = 0;
    std::string data_;

    // Font geometry.
    uint16_t cellWidth_ = 0;
    uint16_t cellHeight_ = 0;
    uint16_t gapX_ = 0;
    uint16_t gapY_ = 0;
    uint16_t cellsPerRow_ = 0;
    uint16_t spare_ = 0;  // kept, not used here
    uint16_t firstCode_ = 0;
};
