// Helpers of the bitmap model's tests: small pictures from rows of indexes
// or colours.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "editors/bitmap/model/koimage.h"

namespace bmptest {

// A palette picture of `bits` with the palette `colors` (colour values) and
// the rows of indexes, top row first.
inline KoBmpEdt::KoImage Indexed(int bits, std::initializer_list<uint32_t> colors,
                                 std::initializer_list<std::initializer_list<uint8_t>> rows) {
    Kovra::KoLogPalette palette(static_cast<int>(colors.size()));
    int i = 0;
    for (uint32_t c : colors)
        palette.Set(i++, Kovra::KoPaletteEntry::FromValue(c));
    std::vector<uint8_t> indexes;
    int32_t width = 0;
    for (const auto& row : rows) {
        width = static_cast<int32_t>(row.size());
        indexes.insert(indexes.end(), row.begin(), row.end());
    }
    KoBmpEdt::KoImage image;
    image.AssignIndexed(width, static_cast<int32_t>(rows.size()), bits, palette, indexes);
    return image;
}

// A colour picture of `bits` from rows of colour values.
inline KoBmpEdt::KoImage Direct(int bits, std::initializer_list<std::initializer_list<uint32_t>> rows) {
    std::vector<uint32_t> colors;
    int32_t width = 0;
    for (const auto& row : rows) {
        width = static_cast<int32_t>(row.size());
        colors.insert(colors.end(), row.begin(), row.end());
    }
    KoBmpEdt::KoImage image;
    image.AssignDirect(width, static_cast<int32_t>(rows.size()), bits, colors);
    return image;
}

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;

}  // namespace bmptest
