/*
 * Takes the colour table out of a BMP file's leading bytes. ReadBitmapPalette resolves the name
 * and checks that it is a regular file. It reads at most the bytes the largest header and a
 * 256-entry table can span. ParseBitmapPalette then validates the headers through Bytes, whose
 * reads are little-endian and guarded by bounds checks, before it copies each entry into a
 * KoLogPalette.
 */
#include "editors/palette/model/kobmppalette.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>

#include "support/textfile.h"

namespace KoPalEdt {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kMinInfoHeaderSize = 16;
constexpr uint32_t kMaxInfoHeaderSize = 124;
constexpr uint32_t kMaxColors = 256;
// Everything a colour table can need lies in the file's first bytes.
constexpr size_t kMaxTableEnd = kFileHeaderSize + kMaxInfoHeaderSize + kMaxColors * 4;

// Compression kinds of a bitmap with a colour table.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;

class Bytes {
public:
    explicit Bytes(std::string_view b) : b_(b) {}
    // Checking at first and then n against size - at keeps the test from overflowing for huge
    // values.
    bool Has(size_t at, size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    uint8_t U8(size_t at) const { return static_cast<uint8_t>(b_[at]); }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(U8(at) | U8(at + 1) << 8); }
    // Little-endian: bytes 01 02 03 04 read as 0x04030201. Callers check Has before reading.
    uint32_t U32(size_t at) const { return static_cast<uint32_t>(U16(at)) | static_cast<uint32_t>(U16(at + 2)) << 16; }

private:
    std::string_view b_;
};

}  // namespace

std::optional<Kovra::KoLogPalette> ParseBitmapPalette(std::string_view data) {
    const Bytes b(data);
    if (!b.Has(0, kFileHeaderSize + 4) || b.U8(0) != 'B' || b.U8(1) != 'M') return std::nullopt;
    const uint32_t headerSize = b.U32(kFileHeaderSize);
    // A 12-byte header has the older layout, with 16-bit fields and three-byte entries; every
    // other accepted size uses the info layout.
    const bool core = headerSize == kCoreHeaderSize;
    if (!core && (headerSize < kMinInfoHeaderSize || headerSize > kMaxInfoHeaderSize)) return std::nullopt;
    // The whole header must lie within the bytes before any of its fields is read.
    if (!b.Has(kFileHeaderSize, headerSize)) return std::nullopt;

    const size_t h = kFileHeaderSize;
    const uint16_t planes = core ? b.U16(h + 8) : b.U16(h + 12);
    const uint16_t bits = core ? b.U16(h + 10) : b.U16(h + 14);
    if (planes != 1) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8) return std::nullopt;
    uint32_t colors = 0;
    if (!core) {
        // A header under 20 bytes has no compression field and counts as uncompressed. RLE is
        // accepted only with its matching depth: 8 bits for kBiRle8, 4 bits for kBiRle4.
        const uint32_t compression = headerSize >= 20 ? b.U32(h + 16) : kBiRgb;
        if (compression != kBiRgb && !(compression == kBiRle8 && bits == 8) && !(compression == kBiRle4 && bits == 4))
            return std::nullopt;
        if (headerSize >= 36) colors = b.U32(h + 32);
    }
    // A count of 0 means the full table: 2, 16 or 256 entries for 1, 4 or 8 bits.
    if (colors == 0) colors = 1u << bits;
    if (colors > kMaxColors) return std::nullopt;

    const size_t entrySize = core ? 3 : 4;
    const size_t table = kFileHeaderSize + headerSize;
    if (!b.Has(table, colors * entrySize)) return std::nullopt;
    Kovra::KoLogPalette palette(static_cast<int>(colors));
    for (uint32_t i = 0; i < colors; ++i) {
        const size_t at = table + i * entrySize;
        // The file stores blue, green, red in that order, so the bytes are read in reverse into
        // the entry, with flags set to 0.
        palette.Set(static_cast<int>(i), Kovra::KoPaletteEntry{b.U8(at + 2), b.U8(at + 1), b.U8(at), 0});
    }
    return palette;
}

std::optional<Kovra::KoLogPalette> ReadBitmapPalette(const std::string& fileName) {
    if (fileName.empty()) return std::nullopt;
    const std::string path = KoResolvePath(fileName);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string head(kMaxTableEnd, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Keeps only the bytes actually read, so a short file gives a short buffer, and the parser's
    // bounds checks reject a table that runs past its end.
    head.resize(static_cast<size_t>(in.gcount()));
    return ParseBitmapPalette(head);
}

}  // namespace KoPalEdt
