// Colour reduction: converts an image to a depth with a palette of a kind
// and maps every pixel onto it, by the nearest colour or with dithering.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "components/kologpalette.h"

namespace KoBmpEdt {

class KoImage;

// Palette kinds.
constexpr int kPaletteFixed = 1;      // black and white at 1 bit, else the terminal tables
constexpr int kPaletteOptimized = 2;  // chosen from the picture (median cut)
constexpr int kPaletteUser = 16;      // the first entries of the user palette
// Dither codes.
constexpr int kDitherNone = 0;            // the nearest colour
constexpr int kDitherFloydSteinberg = 1;  // error diffusion
constexpr int kDitherStucki = 2;          // error diffusion over two rows
constexpr int kDitherBurkes = 3;          // error diffusion over one row
constexpr int kDitherSierra = 4;          // error diffusion over two rows
constexpr int kDitherStevensonArce = 5;   // error diffusion over three rows
constexpr int kDitherJarvis = 6;          // error diffusion over two rows
constexpr int kDitherOrdered = 7;         // an 8 x 8 threshold matrix
constexpr int kDitherClustered = 8;       // a 4 x 4 clustered-dot threshold matrix

// Converts `image` to `bits` (1, 4, 5, 8, 16, 24, 32). Up to 8 bits the
// palette has `count` entries of `kind` (0 counts as all the depth's
// colours with the fixed and optimised kinds; an optimised palette has at
// most `count`, and a picture with no more colours keeps them exactly); every
// pixel takes the nearest entry, or is dithered: error diffusion goes
// through the rows from the top, each from the left, with the diffused
// colour clamped to 0..255. Above 8 bits the pixels keep their colours at
// the depth's precision. False, and nothing changed, without a bitmap or
// for an unknown depth, kind or dither code or a count that does not fit.
bool ColorRes(KoImage& image, int bits, int kind, int dither, int count);
// The same for several images with one palette common to all of them; false
// (none changed) when any of them cannot be converted.
bool ColorResList(const std::vector<KoImage*>& images, int bits, int kind, int dither, int count);

// A palette of at most `count` entries for the colours of a histogram
// (colour value, pixels): the colours themselves when there are no more than
// `count` (in the histogram's order), else the means of the boxes that median
// cut makes.
Kovra::KoLogPalette MedianCut(const std::vector<std::pair<uint32_t, uint64_t>>& histogram, int count);

}  // namespace KoBmpEdt
