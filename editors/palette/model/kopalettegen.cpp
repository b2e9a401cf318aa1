/*
 * Builds palette colours four ways through KoPaletteData::Generate, chosen by mode: the fixed
 * system table, the 125-entry cube from CubePalette, an even spread shaped by EquableShape over
 * the palette's current size, and a snap of each colour to its nearest cube entry. Step turns a
 * position along one channel into a byte; the spread and the snap change only entries the palette
 * already holds. SetPaletteFromBitmapFile fills a palette from a bitmap's colour table instead and
 * trims it to a size limit.
 */
#include "editors/palette/model/kopalettegen.h"

#include <cmath>
#include <new>

#include "editors/common/komuldiv.h"
#include "editors/palette/model/kobmppalette.h"

// The even spread truncates cube roots such as that of 125 (4.999999999999999
// in double arithmetic); a build that relaxes IEEE arithmetic changes the
// palettes it makes.
#ifdef __FAST_MATH__
#error "the palette generators need IEEE double arithmetic: build without -ffast-math"
#endif

namespace KoPalEdt {

namespace {

// MulDiv's -1 for a zero divisor is stored as the byte 255.
uint8_t Step(int numerator, int denominator) {
    // Step(0, 0), the single level of a side of length 1, therefore gives 255.
    return static_cast<uint8_t>(MulDiv(255, numerator, denominator) & 0xFF);
}

// Entry i takes red from i / 25, green from i / 5 % 5 and blue from i % 5: entry 37 gets levels 1,
// 2, 2, that is 62, 127, 127.
Kovra::KoLogPalette CubePalette() {
    Kovra::KoLogPalette cube(kCubeSize);
    for (int i = 0; i < kCubeSize; ++i)
        cube.Set(i,
                 Kovra::KoPaletteEntry{kCubeLevels[i / 25], kCubeLevels[i / 5 % 5], kCubeLevels[i % 5], 0});
    return cube;
}

}  // namespace

const std::array<Kovra::KoPaletteEntry, kSystemColorCount>& SystemColors() {
    static const std::array<Kovra::KoPaletteEntry, kSystemColorCount> colors = {{
        {0, 0, 0, 0},       {255, 255, 255, 0}, {189, 191, 189, 0}, {127, 127, 127, 0}, {62, 62, 62, 0},
        {255, 63, 63, 0},   {255, 0, 0, 0},     {127, 0, 0, 0},     {63, 0, 0, 0},      {63, 255, 63, 0},
        {0, 190, 0, 0},     {0, 127, 0, 0},     {0, 63, 0, 0},      {63, 63, 255, 0},   {0, 0, 190, 0},
        {0, 0, 127, 0},     {0, 0, 63, 0},      {190, 0, 190, 0},   {127, 0, 127, 0},   {0, 255, 255, 0},
        {0, 127, 127, 0},   {255, 255, 63, 0},  {255, 255, 0, 0},   {255, 190, 127, 0}, {255, 127, 63, 0},
        {255, 127, 190, 0}, {255, 63, 127, 0},  {127, 255, 127, 0}, {127, 127, 190, 0}, {191, 188, 63, 0},
        {127, 127, 0, 0},   {127, 63, 0, 0},
    }};
    return colors;
}

KoEquableShape EquableShape(int n) {
    KoEquableShape shape{};
    // For n = 125 the cube root truncates to 4, so greens = (int)sqrt(31) = 5, blues = 125 / 20 =
    // 6, cut to 5 for exceeding both other sides, and greys = 125 - 100 = 25.
    shape.reds = static_cast<int>(std::pow(static_cast<double>(n), 1.0 / 3.0));
    shape.greens = static_cast<int>(std::pow(static_cast<double>(n / shape.reds), 0.5));
    shape.blues = n / (shape.reds * shape.greens);
    if (shape.blues > shape.reds && shape.blues > shape.greens) --shape.blues;
    shape.greys = n - shape.reds * shape.greens * shape.blues;
    return shape;
}

bool KoPaletteData::Generate(int mode) {
    try {
        switch (mode) {
            case kModeSystem: {
                // A false from AllocEntries ends the mode with no colour written.
                if (!AllocEntries(kSystemColorCount)) return false;
                for (int i = 0; i < kSystemColorCount; ++i)
                    entries_->Set(i, SystemColors()[static_cast<size_t>(i)]);
                return true;
            }
            case kModeOptimal:
                return ReplaceEntries(CubePalette());
            case kModeEquable: {
                // The spread keeps the palette's size and each entry's fourth field, changing only
                // red, green and blue; n == 0 returns before EquableShape, which needs n of at
                // least 1.
                const int n = Count();
                if (n == 0) return true;
                const KoEquableShape shape = EquableShape(n);
                int index = 0;
                for (int r = 0; r < shape.reds; ++r) {
                    for (int g = 0; g < shape.greens; ++g) {
                        // Since reds * greens * blues + greys equals n by construction, index ends
                        // at exactly n.
                        for (int b = 0; b < shape.blues; ++b) {
                            Kovra::KoPaletteEntry e = entries_->At(index);
                            e.red = Step(r, shape.reds - 1);
                            e.green = Step(g, shape.greens - 1);
                            e.blue = Step(b, shape.blues - 1);
                            entries_->Set(index++, e);
                        }
                    }
                }
                for (int j = 1; j <= shape.greys; ++j) {
                    Kovra::KoPaletteEntry e = entries_->At(index);
                    // Greys leave out both ends: with 25 greys the divisor is 26, so j covers
                    // levels 1 to 25 of 26.
                    e.red = e.green = e.blue = Step(j, shape.greys + 1);
                    entries_->Set(index++, e);
                }
                return true;
            }
            case kModeOptimize: {
                const int n = Count();
                if (n == 0) return true;
                const Kovra::KoLogPalette cube = CubePalette();
                for (int i = 0; i < n; ++i) {
                    const Kovra::KoPaletteEntry e = entries_->At(i);
                    // The cube entry replaces the whole entry, its fourth field 0 included, not
                    // only the colour.
                    entries_->Set(i, cube.At(cube.NearestIndex(e.red, e.green, e.blue)));
                }
                return true;
            }
            default:
                return false;
        }
    } catch (const std::bad_alloc&) {
        // Short memory is the generator's false answer, which the action that
        // ran it reports. Modes 0 and 1 replace the colours, so they are gone
        // (read from the file again on next use); 2 and 3 leave them.
        if (mode == kModeSystem || mode == kModeOptimal) entries_.reset();
        return false;
    }
}

bool SetPaletteFromBitmapFile(KoPaletteData& palette, const std::string& fileName, int sizeLimit) {
    const std::optional<Kovra::KoLogPalette> colors = ReadBitmapPalette(fileName);
    if (!colors || !palette.SetFromPalette(&*colors)) return false;
    // A limit of 0 or less keeps every colour; a 256-colour table under the 222 limit is resized
    // to 222.
    if (sizeLimit > 0 && palette.Count() > sizeLimit) palette.Resize(sizeLimit);
    return true;
}

}  // namespace KoPalEdt
