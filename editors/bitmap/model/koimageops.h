// The image operations that keep a picture's palette: mirror, flip, turn,
// invert, stretch and resample, trim, automatic trim and change of size.
// Each returns false and changes nothing when the image has no bitmap or a
// size or rectangle is empty, outside the picture or over the image's
// limits.
#pragma once

#include <cstdint>

namespace KoBmpEdt {

class KoImage;

// Mirrors left to right.
bool Reverse(KoImage& image);
// Mirrors top to bottom.
bool Flip(KoImage& image);
// Turns clockwise by 9000, 18000 or 27000 hundredths of a degree; width and
// height swap at 90 and 270 degrees (and so do the resolutions).
bool Rotate(KoImage& image, int angle);
// Every colour becomes its complement; a palette picture inverts its palette
// and keeps its indexes.
bool Invert(KoImage& image);
// A new size by taking the nearest pixel.
bool Resize(KoImage& image, int64_t width, int64_t height);
// A new size by bilinear interpolation; a palette picture maps the colours
// back to its palette.
bool Resample(KoImage& image, int64_t width, int64_t height);
// Keeps the rectangle `width` x `height` at `left`, `top`.
bool Trim(KoImage& image, int64_t left, int64_t top, int64_t width, int64_t height);
// Removes the border: the rows and columns at the edges whose every pixel is
// within `threshold` of the top-left pixel's colour in each channel. False
// (nothing changed) when nothing is removed or nothing would be left.
bool AutoTrim(KoImage& image, int threshold);
// A new size with the same depth and palette: the old picture at the top
// left, the new area in `background` (its nearest entry in a palette
// picture).
bool ChangeSize(KoImage& image, int64_t width, int64_t height, uint32_t background);

// The new bitmap assistant's size page: how a picture comes to the size
// typed in.
enum class KoSizeMode {
    kTrimAdd,    // ChangeSize: cut or add at the right and bottom
    kStretch,    // Resize: stretch or shorten by the nearest pixel
    kAntiAlias,  // Resample
};
bool ApplySize(KoImage& image, KoSizeMode mode, int64_t width, int64_t height, uint32_t background);
// The other side that keeps a picture's aspect: height for a width, width
// for a height (rounded; -1 for a picture without width or height).
int32_t AspectHeight(int32_t width, int32_t pictureWidth, int32_t pictureHeight);
int32_t AspectWidth(int32_t height, int32_t pictureWidth, int32_t pictureHeight);

}  // namespace KoBmpEdt
