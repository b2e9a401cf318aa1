/*
 * Reads a 1-bit or 8-bit bitmap through file_ and turns it into the terminal's packed image data:
 * either the whole picture (first constructor, which also runs Load) or glyph cells cut from a
 * font grid (second constructor, then CutCells). 1-bit rows are padded and inverted by
 * ConvertBits, then compressed by PackBits8 or PackBits16 for the target width. 8-bit palette
 * images need a 16-bit target and are compressed by PackBytes16. All three packings use 0x10 as
 * their escape byte and encode runs of bytes equal to the row above and runs of one repeated byte.
 * A failed step stores its message code through Fail and clears good_, and data_ is cleared before
 * each Load or CutCells.
 */
#include "toolchain/asm/kobitmapreader.h"

#include "support/messages.h"

namespace {

// Load refuses 1-bit images above these sizes with the bitmap-format message.
constexpr uint64_t kMaxBitsRowBytes8 = 255;  // 1-bit rows of 8-bit terminals
constexpr uint64_t kMaxBitsBytes = 65535;    // 1-bit images in the terminal's format

// The escape byte of every packing; a literal 0x10 in the data is written as 0x10, 0x00.
constexpr unsigned char kEscape = 0x10;

// Mirrors the bit order of a byte, e.g. 0x03 becomes 0xC0 and 0x01 becomes 0x80.
unsigned char Reverse(unsigned char b) {
    unsigned char r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i)) r = static_cast<unsigned char>(r | (0x80u >> i));
    return r;
}

// Appends the low byte of each argument, so a count of 300 would be written as 44.
void Put(std::string& out, unsigned a) {
    out += static_cast<char>(a & 0xFF);
}

void Put(std::string& out, unsigned a, unsigned b) {
    Put(out, a);
    Put(out, b);
}

void Put(std::string& out, unsigned a, unsigned b, unsigned c) {
    Put(out, a, b);
    Put(out, c);
}

unsigned char At(std::string_view s, size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// How many bytes from `p` on (at most `limit`) `equal` accepts.
template <class Equal>
size_t Count(size_t p, size_t length, size_t limit, Equal equal) {
    size_t n = 0;
    while (n < limit && p + n < length && equal(p + n))
        ++n;
    return n;
}

// A byte of the 1-bit packings: the escape byte itself is written 0x10, 0x00.
void PutBitsByte(std::string& out, unsigned char b) {
    if (b == kEscape)
        Put(out, kEscape, 0x00);
    else
        Put(out, b);
}

// A byte of the 8-bit-image packing: its three command bytes are escaped.
void PutImageByte(std::string& out, unsigned char b) {
    switch (b) {
        case 0x10:
            Put(out, kEscape, 0x00);
            break;
        case 0x16:
            Put(out, kEscape, 0x01);
            break;
        case 0x1A:
            Put(out, kEscape, 0x02);
            break;
        default:
            Put(out, b);
    }
}

}  // namespace

// kFormat and any value not listed map to the bitmap-format message.
uint16_t KoBitmapReader::ErrorCodeOf(KoBmpError error) {
    switch (error) {
        case KoBmpError::kNone:
            return 0;
        case KoBmpError::kOpen:
            return kMsgAsmCannotOpen;
        case KoBmpError::kAccess:
            return kMsgAsmFileAccess;
        case KoBmpError::kColors:
            return kMsgAsmBitmapColors;
        case KoBmpError::kFormat:
            break;
    }
    return kMsgAsmBitmapFormat;
}

// good_ is set only when the file opens and its whole picture packs.
KoBitmapReader::KoBitmapReader(bool wide, const std::string& path) : wide_(wide) {
    good_ = Open(path) && Load();
}

// Only opens the file; the font's data is made later by CutCells for a range of character codes.
KoBitmapReader::KoBitmapReader(bool wide, uint16_t cellWidth, uint16_t cellHeight, uint16_t gapX,
                               uint16_t gapY, uint16_t cellsPerRow, uint16_t spare, uint16_t firstCode,
                               const std::string& path)
    : wide_(wide),
      font_(true),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      gapX_(gapX),
      gapY_(gapY),
      cellsPerRow_(cellsPerRow),
      spare_(spare),
      firstCode_(firstCode) {
    good_ = Open(path);
}

// Returns false so that callers can write return Fail(code).
bool KoBitmapReader::Fail(uint16_t code) {
    errorCode_ = code;
    good_ = false;
    return false;
}

bool KoBitmapReader::Open(const std::string& path) {
    path_ = path;
    open_ = false;
    const KoBmpError error = file_.Read(path);
    if (error != KoBmpError::kNone) return Fail(ErrorCodeOf(error));
    // open_ stays set even when the colour depth is refused below, which is why CutCells repeats
    // that check.
    open_ = true;
    width_ = file_.Width();
    height_ = file_.Height();
    bitCount_ = file_.BitCount();
    // The terminal shows 1-bit pictures and 8-bit palette indexes only.
    if (bitCount_ != 1 && bitCount_ != 8) return Fail(kMsgAsmBitmapColors);
    return true;
}

std::string_view KoBitmapReader::FileRow(uint32_t y) const {
    return file_.Row(y);
}

// Works on complete rows of `length` bytes only; a shorter tail is left unchanged. The unused low
// bits of each row's last byte are set to ones, then every byte is inverted (on 8-bit terminals it
// is bit-reversed first), so padding always ends up as zero bits.
void KoBitmapReader::ConvertBits(std::string& rows, size_t length, uint32_t width, bool wide) {
    if (length == 0) return;
    // Width 10: 10 % 8 is 2, so the mask is (1 << 6) - 1 = 0x3F, the six pixels past the picture.
    const unsigned unused = width % 8 ? (1u << (8 - width % 8)) - 1 : 0;
    for (size_t row = 0; row + length <= rows.size(); row += length) {
        rows[row + length - 1] =
            static_cast<char>(static_cast<unsigned char>(rows[row + length - 1]) | unused);
        for (size_t i = row; i < row + length; ++i) {
            const unsigned char b = static_cast<unsigned char>(rows[i]);
            rows[i] = static_cast<char>(255 - (wide ? b : Reverse(b)));
        }
    }
}

bool KoBitmapReader::Load() {
    data_.clear();
    if (bitCount_ == 1) {
        // Bytes per row, rounded up: width 20 gives 19 / 8 + 1 = 3.
        const uint64_t length = (uint64_t{width_} - 1) / 8 + 1;
        if (length * height_ > kMaxBitsBytes || (!wide_ && length > kMaxBitsRowBytes8))
            return Fail(kMsgAsmBitmapFormat);
        std::string rows;
        rows.reserve(static_cast<size_t>(length * height_));
        for (uint32_t y = 0; y < height_; ++y)
            rows += FileRow(y).substr(0, static_cast<size_t>(length));
        ConvertBits(rows, static_cast<size_t>(length), width_, wide_);
        data_ = wide_ ? PackBits16(rows, static_cast<size_t>(length))
                      : PackBits8(rows, static_cast<size_t>(length));
        return true;
    }
    // 8-bit pixels are palette indexes; only 16-bit terminals show them.
    if (!wide_) return Fail(kMsgAsmBitmapColors);
    std::string rows;
    rows.reserve(static_cast<size_t>(uint64_t{width_} * height_));
    for (uint32_t y = 0; y < height_; ++y)
        rows += FileRow(y).substr(0, width_);
    data_ = PackBytes16(rows, width_);
    return true;
}

bool KoBitmapReader::CutCells(uint16_t from, uint16_t to) {
    data_.clear();
    // Clearing first means a refused range leaves no data behind and good_ false.
    good_ = false;
    if (from < firstCode_ || to < firstCode_ || to < from) return Fail(kMsgAsmIllegalParam);
    if (!open_) return Fail(kMsgAsmCannotOpen);
    if (cellsPerRow_ < 1 || cellWidth_ < 1 || cellHeight_ < 1) return Fail(kMsgAsmIllegalParam);
    if (bitCount_ == 8 && !wide_) return Fail(kMsgAsmBitmapColors);
    if (bitCount_ != 1 && bitCount_ != 8) return Fail(kMsgAsmBitmapColors);

    // A 1-bit cell 12 pixels wide takes 2 bytes per row; an 8-bit cell 12 wide takes 12.
    const uint64_t cellBits = uint64_t{cellWidth_} * bitCount_;
    const size_t cellBytes = static_cast<size_t>((cellBits + 7) / 8);
    for (uint32_t c = from; c <= to; ++c) {
        const uint64_t i = c - firstCode_;
        const uint64_t column = i % cellsPerRow_;
        const uint64_t row = i / cellsPerRow_;
        // Cells sit in a grid with a gap before each one: with gapX 1, cellWidth 8, cellsPerRow 16
        // and firstCode 32, code 50 is cell 18, column 2 and row 1, so left = 1 + 2 * 9 = 19.
        const uint64_t left = gapX_ + column * (uint64_t{gapX_} + cellWidth_);
        const uint64_t top = gapY_ + row * (uint64_t{gapY_} + cellHeight_);
        // Every cell lies inside the picture.
        if (left + cellWidth_ > width_ || top + cellHeight_ > height_) return Fail(kMsgAsmIllegalParam);

        std::string cell;
        cell.reserve(cellBytes * cellHeight_);
        // Continuing the example, a 1-bit cell at pixel 19 starts in byte 2 at shift 3, and each
        // output byte is byte 2 shifted left 3 joined with the top 3 bits of byte 3.
        const uint64_t bitOffset = left * bitCount_;
        const size_t first = static_cast<size_t>(bitOffset / 8);
        const unsigned shift = static_cast<unsigned>(bitOffset % 8);
        for (uint64_t y = top; y < top + cellHeight_; ++y) {
            const std::string_view line = FileRow(static_cast<uint32_t>(y));
            // The cell's bits, shifted to the start of its first byte.
            for (size_t k = 0; k < cellBytes; ++k) {
                const unsigned hi = At(line, first + k);
                // The next byte is read only when a shift is needed and it exists in the row;
                // otherwise zero bits fill in.
                const unsigned lo = shift && first + k + 1 < line.size() ? At(line, first + k + 1) : 0;
                cell += static_cast<char>(((hi << shift) | (lo >> (8 - shift))) & 0xFF);
            }
        }
        // ConvertBits sets the bits beyond the cell width to ones before it inverts, which removes
        // any pixels of the neighbouring cell taken in by the shift. 1-bit cells are not
        // compressed.
        if (bitCount_ == 1) {
            ConvertBits(cell, cellBytes, cellWidth_, wide_);
        } else if (from == to) {
            cell = PackBytes16(cell, cellBytes);
        }
        data_ += cell;
    }
    good_ = true;
    return true;
}

// Per row, in order of preference: 3 to 63 bytes equal to the row above give 0x10, 0xC0+n; 3 to 63
// zero bytes give 0x10, 0x80+n; 3 to 63 0xFF bytes give 0x10, 0x40+n; any other repeated byte is
// written once and followed by 0x10, n-1. Anything else is written literally. Example: 12 12 12 12
// 34 becomes 12, 10 03, 34.
std::string KoBitmapReader::PackBits8(std::string_view rows, size_t length) {
    std::string out;
    if (length == 0) return out;
    for (size_t r = 0; r + length <= rows.size(); r += length) {
        const std::string_view row = rows.substr(r, length);
        const std::string_view above = r ? rows.substr(r - length, length) : std::string_view();
        for (size_t p = 0; p < length;) {
            if (r) {
                const size_t n = Count(p, length, 63, [&](size_t i) { return row[i] == above[i]; });
                if (n >= 3) {
                    Put(out, kEscape, 0xC0 + static_cast<unsigned>(n));
                    p += n;
                    continue;
                }
            }
            const unsigned char b = At(row, p);
            const size_t n = Count(p, length, 63, [&](size_t i) { return At(row, i) == b; });
            if (n >= 3) {
                if (b == 0x00)
                    Put(out, kEscape, 0x80 + static_cast<unsigned>(n));
                else if (b == 0xFF)
                    Put(out, kEscape, 0x40 + static_cast<unsigned>(n));
                else {
                    // n-1 is at least 2 here, so a repeat count never reads as the escaped literal
                    // 0x10, 0x00.
                    PutBitsByte(out, b);
                    Put(out, kEscape, static_cast<unsigned>(n - 1));
                }
                p += n;
                continue;
            }
            PutBitsByte(out, b);
            ++p;
        }
    }
    return out;
}

// Same commands as PackBits8, but runs may reach 319 bytes and a repeated byte other than 0x00 or
// 0xFF needs at least 4 copies.
std::string KoBitmapReader::PackBits16(std::string_view rows, size_t length) {
    std::string out;
    if (length == 0) return out;
    // A long run: the command and the count beyond 64.
    auto run = [&](unsigned shortBase, size_t n) {
        if (n <= 63)
            Put(out, kEscape, shortBase + static_cast<unsigned>(n));
        else
            Put(out, kEscape, shortBase + 1, static_cast<unsigned>(n - 64));
    };
    for (size_t r = 0; r + length <= rows.size(); r += length) {
        const std::string_view row = rows.substr(r, length);
        const std::string_view above = r ? rows.substr(r - length, length) : std::string_view();
        for (size_t p = 0; p < length;) {
            if (r) {
                const size_t n = Count(p, length, 319, [&](size_t i) { return row[i] == above[i]; });
                if (n >= 3) {
                    run(0xC0, n);
                    p += n;
                    continue;
                }
            }
            const unsigned char b = At(row, p);
            size_t n = Count(p, length, 319, [&](size_t i) { return At(row, i) == b; });
            if (n >= 3 && (b == 0x00 || b == 0xFF)) {
                run(b == 0x00 ? 0x80 : 0x40, n);
                p += n;
                continue;
            }
            // The repeat long form 0x10, 0x01, n-65 covers 65 to 319 bytes, and the short form
            // covers up to 63.
            if (n >= 4) {
                // The long form counts from 65: a run of 64 takes the short
                // form for 63 bytes and leaves one.
                if (n == 64) n = 63;
                PutBitsByte(out, b);
                if (n <= 63)
                    Put(out, kEscape, static_cast<unsigned>(n - 1));
                else
                    Put(out, kEscape, 0x01, static_cast<unsigned>((n - 65) & 0xFF));
                p += n;
                continue;
            }
            PutBitsByte(out, b);
            ++p;
        }
    }
    return out;
}

// Packs 8-bit pixel rows. Commands are the escape byte 0x10 and the single bytes 0x16 and 0x1A,
// which is why PutImageByte escapes all three values when they appear as pixels.
std::string KoBitmapReader::PackBytes16(std::string_view rows, size_t length) {
    std::string out;
    if (length == 0) return out;
    for (size_t r = 0; r + length <= rows.size(); r += length) {
        const std::string_view row = rows.substr(r, length);
        const std::string_view above = r ? rows.substr(r - length, length) : std::string_view();
        bool rowEnd = false;  // a pattern count reached the end of this row
        for (size_t p = 0; p < length;) {
            if (r) {
                // Row-above runs stop at 639 so that n - 384 still fits in one byte; rows of up to
                // 640 bytes may match in full, which takes the short form 0x10, 0x80.
                const size_t limit = length <= 640 ? length : 639;
                const size_t n = Count(p, length, limit, [&](size_t i) { return row[i] == above[i]; });
                if (n >= 2) {
                    // n equals length only when a run starts at p 0 and covers the whole row.
                    if (n == length)
                        Put(out, kEscape, 0x80);
                    else if (n == 2)
                        Put(out, 0x1A);
                    else if (n <= 127)
                        Put(out, kEscape, 0x80 + static_cast<unsigned>(n));
                    else if (n <= 383)
                        Put(out, kEscape, 0x81, static_cast<unsigned>(n - 128));
                    else
                        Put(out, kEscape, 0x82, static_cast<unsigned>(n - 384));
                    p += n;
                    continue;
                }
            }
            const unsigned char b = At(row, p);
            // m counts copies after the first byte: 100 equal bytes give m 99, written as the byte
            // and then 0x10, 0x40, 35. The limit of 831 keeps m - 575 at 255 or below.
            const size_t n = Count(p, length, 831, [&](size_t i) { return At(row, i) == b; });
            if (n >= 3) {
                const size_t m = n - 1;
                PutImageByte(out, b);
                if (m == 2)
                    Put(out, 0x16);
                else if (m <= 63)
                    Put(out, kEscape, 0x40 + static_cast<unsigned>(m));
                else if (m <= 319)
                    Put(out, kEscape, 0x40, static_cast<unsigned>(m - 64));
                else if (m <= 574)
                    Put(out, kEscape, 0x41, static_cast<unsigned>(m - 320));
                else
                    Put(out, kEscape, 0x42, static_cast<unsigned>(m - 575));
                p += n;
                continue;
            }
            // A pattern of k bytes repeated directly after itself m times.
            bool packed = false;
            // Tries patterns of 2 to 62 bytes, shortest first. The command byte k+1 therefore lies
            // between 3 and 63, and m can be at most 255.
            for (size_t k = 2; k <= 62; ++k) {
                size_t m = 0;
                while (m < 255 && p + (m + 2) * k <= length &&
                       row.substr(p, k) == row.substr(p + (m + 1) * k, k))
                    ++m;
                // Set when the count stopped because the next copy would not fit in the row. It
                // stays set for the rest of the row, so later positions of that row try only
                // 2-byte patterns.
                if (m < 255 && p + (m + 2) * k > length) rowEnd = true;
                // Packs only when more than 3 bytes are saved from repetition: AB CD AB CD AB CD
                // has k 2 and m 2 and becomes AB CD 10 03 02.
                if (m * k > 3) {
                    for (size_t i = 0; i < k; ++i)
                        PutImageByte(out, At(row, p + i));
                    Put(out, kEscape, static_cast<unsigned>(k + 1), static_cast<unsigned>(m));
                    p += (m + 1) * k;
                    packed = true;
                    break;
                }
                if (rowEnd) break;
            }
            if (packed) continue;
            PutImageByte(out, b);
            ++p;
        }
    }
    return out;
}
