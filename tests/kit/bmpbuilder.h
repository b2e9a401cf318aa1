// Writes small Windows bitmap files for the tests of the bitmap reader and
// its users.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KoBmpSpec {
    int32_t width = 8;
    int32_t height = 1;
    uint16_t bitCount = 1;
    uint16_t planes = 1;
    uint32_t headerSize = 40;  // 12, 40, 108 or 124
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;        // 0: the bit count's full table
    bool topDown = false;           // rows from the top (a negative height)
    uint32_t gap = 0;               // bytes between the colour table and the rows
    std::vector<std::string> rows;  // pixel bytes of each row, top row first, without padding
    std::string codes;              // when not empty: the bytes in place of the rows (run-length codes)
    std::vector<uint32_t> masks;    // bit-field masks written after a 40-byte header
    std::vector<uint32_t> extra;    // fields after the 40 bytes of a longer header (masks there)
};

inline void KoBmpPut16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void KoBmpPut32(std::string& out, uint32_t v) {
    KoBmpPut16(out, v & 0xFFFF);
    KoBmpPut16(out, v >> 16);
}

// The file's bytes: file header, information header, colour table (grey
// levels), then the rows from the bottom up, each padded to 32 bits.
inline std::string KoMakeBmp(const KoBmpSpec& spec) {
    const uint32_t stride = (static_cast<uint32_t>(spec.width) * spec.bitCount + 31) / 32 * 4;
    uint32_t colors = spec.colorsUsed;
    if (colors == 0) colors = spec.bitCount == 1 ? 2 : spec.bitCount == 4 ? 16 : spec.bitCount == 8 ? 256 : 0;
    const uint32_t entry = spec.headerSize == 12 ? 3 : 4;
    const uint32_t offset =
        14 + spec.headerSize + static_cast<uint32_t>(spec.masks.size()) * 4 + colors * entry + spec.gap;
    std::string pixels = spec.codes;
    for (size_t i = spec.rows.size(); spec.codes.empty() && i-- > 0;) {
        std::string row = spec.rows[spec.topDown ? spec.rows.size() - 1 - i : i];
        row.resize(stride, '\0');
        pixels += row;
    }
    std::string out = "BM";
    KoBmpPut32(out, offset + static_cast<uint32_t>(pixels.size()));
    KoBmpPut32(out, 0);
    KoBmpPut32(out, offset);
    KoBmpPut32(out, spec.headerSize);
    const int32_t height = spec.topDown ? -spec.height : spec.height;
    if (spec.headerSize == 12) {
        KoBmpPut16(out, static_cast<uint32_t>(spec.width));
        KoBmpPut16(out, static_cast<uint32_t>(height));
        KoBmpPut16(out, spec.planes);
        KoBmpPut16(out, spec.bitCount);
    } else {
        KoBmpPut32(out, static_cast<uint32_t>(spec.width));
        KoBmpPut32(out, static_cast<uint32_t>(height));
        KoBmpPut16(out, spec.planes);
        KoBmpPut16(out, spec.bitCount);
        KoBmpPut32(out, spec.compression);
        KoBmpPut32(out, static_cast<uint32_t>(pixels.size()));
        KoBmpPut32(out, 2835);
        KoBmpPut32(out, 2835);
        KoBmpPut32(out, spec.colorsUsed);
        KoBmpPut32(out, 0);
        for (uint32_t v : spec.extra)
            KoBmpPut32(out, v);
        out.resize(14 + spec.headerSize, '\0');
    }
    for (uint32_t mask : spec.masks)
        KoBmpPut32(out, mask);
    for (uint32_t i = 0; i < colors; ++i) {
        const char grey = static_cast<char>(colors > 1 ? i * 255 / (colors - 1) : 0);
        out += std::string(3, grey);
        if (entry == 4) out += '\0';
    }
    out.append(spec.gap, '\x55');
    return out + pixels;
}
