// The palette generators (KoPaletteData::Generate): the terminal's 32 system
// colours, the 125-colour cube, an even spread of any size, snapping every
// colour to the nearest cube colour; and a palette taken from a bitmap.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "components/kologpalette.h"
#include "editors/palette/model/kopalettedata.h"

namespace KoPalEdt {

// The terminal's system colours, flags 0.
constexpr int kSystemColorCount = 32;
const std::array<Kovra::KoPaletteEntry, kSystemColorCount>& SystemColors();

// The channel values of the cube: entry 25 r + 5 g + b has the levels r, g, b.
constexpr std::array<uint8_t, 5> kCubeLevels = {0, 62, 127, 190, 255};
constexpr int kCubeSize = 125;

// The most colours a palette may hold: 256, or 222 when the editor was
// started by the integrated environment.
constexpr int kPaletteSizeLimit = 256;
constexpr int kEnvironmentSizeLimit = 222;
constexpr int PaletteSizeLimit(bool environment) {
    return environment ? kEnvironmentSizeLimit : kPaletteSizeLimit;
}

// The cube side lengths of an even spread of n colours: c reds, d greens and
// e blues, followed by n - c*d*e greys. n must be at least 1.
struct KoEquableShape {
    int reds, greens, blues, greys;
};
KoEquableShape EquableShape(int n);

// Replaces the palette's colours by the colour table of a bitmap file, cut
// to `sizeLimit` colours; false (the palette unchanged) when the file cannot
// be read, is no bitmap or has no colour table.
bool SetPaletteFromBitmapFile(KoPaletteData& palette, const std::string& fileName, int sizeLimit);

}  // namespace KoPalEdt
