// The image commands' operations beyond the ones that keep a picture's
// pixels: rotation by any angle and shear, greyscale, the colour
// adjustments, histogram and intensity work, the smoothing, artistic, edge
// and line filters. docs/bitmap-filters.md writes down each formula.
//
// A filter on a palette picture runs on a colour copy and maps every result
// pixel back to the nearest entry of the picture's own palette, so the
// palette and the depth stay. Rotation and shear move pixels and keep the
// indexes of a palette picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KoBmpEdt {

class KoImage;

enum class KoImageOp {
    kReverse,
    kFlip,
    kRotate90,
    kRotate180,
    kRotate270,
    kRotateAny,
    kShear,
    kResize,
    kResample,
    kInvert,
    kGrey8,
    kColorRes,
    kBrightness,
    kContrast,
    kHue,
    kSaturation,
    kGamma,
    kHistoEqualize,
    kHistoContrast,
    kIntensityStretch,
    kIntensityDetect,
    kSharpen,
    kSoften,
    kMedian,
    kNoise,
    kPosterize,
    kMosaic,
    kOilify,
    kEmboss,
    kGradient,
    kLaplace,
    kSobel,
    kPrewitt,
    kShiftDiff,
    kLineSegment,
};

// Palettes of the colour-resolution command.
constexpr int kColorPaletteFixed = 0;      // the fixed palette of the depth
constexpr int kColorPaletteOptimized = 1;  // chosen from the picture
constexpr int kColorPaletteSystem = 2;     // the 16 terminal colours
constexpr int kColorPaletteWeb = 3;        // the 6 x 6 x 6 colour cube
// Colour orders of the colour-resolution command.
constexpr int kColorOrderRgb = 0;
constexpr int kColorOrderBgr = 1;
constexpr int kColorOrderGrey = 2;

// Dither codes beyond those of kocolorres.h (list positions of the dialog:
// none, Floyd-Steinberg, Stucki, Burkes, Sierra, Stevenson-Arce, Jarvis,
// clustered, ordered).
constexpr int kDitherListSize = 9;
// The ColorRes dither code of a list position; -1 outside the list.
int DitherCodeAt(int position);

// The values an operation reads; each reads only its own (see the table
// in docs/bitmap-filters.md).
struct KoOpValues {
    int value = 0;             // percent, degrees, levels, tile size; gamma in hundredths
    int angle = 0;             // hundredths of a degree, clockwise
    bool keepSize = false;     // rotation: keep the picture's size
    bool horizontal = true;    // shear: along the rows
    uint32_t fill = 0xFFFFFF;  // rotation and shear: the colour of new area
    int width = 0;             // resize and resample
    int height = 0;
    int bits = 8;  // colour resolution
    int dither = 0;
    int palette = kColorPaletteOptimized;
    int order = kColorOrderRgb;
    int low = 0;  // intensity detection
    int high = 255;
    int channel = 0;  // noise: 0 all, 1 red, 2 green, 3 blue
    uint32_t seed = 1;
    int direction = 0;  // emboss, edge and line filters (per filter)
    int depth = 100;    // emboss, percent
    bool operator==(const KoOpValues&) const = default;
};

// Runs an operation on the image. An empty answer is success; otherwise a
// short reason and the image unchanged.
std::string ApplyImageOp(KoImage& image, KoImageOp op, const KoOpValues& values);

// The name of an operation on kobmp-cli's command line and the values it
// takes there, one letter each in order: v value, a angle, k keepSize,
// h horizontal, f fill (rrggbb), w width, g height, b bits, t dither,
// p palette, o order, l low, u high, c channel, s seed, d direction,
// e depth.
struct KoOpName {
    const char* name;
    KoImageOp op;
    const char* fields;
};
const KoOpName* FindImageOp(std::string_view name);
const KoOpName* ImageOpNames(int* count);

// Intensity of a colour: (299 red + 587 green + 114 blue) / 1000, rounded.
int Intensity(uint32_t color);

}  // namespace KoBmpEdt
