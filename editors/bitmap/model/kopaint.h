// The pixel work of the drawing tools: the flood fill, a stroke's pixels put
// into a picture without adding colours to its palette, and the lifted
// pixels of a region (the floater) that a drag moves.
#pragma once

#include <cstdint>
#include <vector>

#include "editors/bitmap/model/koimage.h"

namespace KoBmpEdt {

// Fills the area 4-connected to pixel (x, y) that has exactly its value (the
// index in a palette picture, else the colour) with `color` (its nearest
// palette entry in a palette picture). False when nothing changed: no
// bitmap, a point outside, or the area has the new value already.
bool FloodFill(KoImage& image, int32_t x, int32_t y, uint32_t color);

// One pixel a stroke painted, in bitmap coordinates.
struct KoStrokePixel {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t color = 0;
};
// Puts a stroke's pixels into the picture: a pixel that the stroke leaves
// at the colour it shows keeps its value (its index, also where two entries
// share a colour); another takes the colour at the picture's depth, in a
// palette picture the nearest entry of its own palette. Pixels outside are
// skipped. Answers how many pixels changed.
int PutStrokePixels(KoImage& image, const std::vector<KoStrokePixel>& pixels);

// The pixels of a region lifted from a picture: the region's bounding
// rectangle with a mask of the pixels inside it.
class KoFloater {
public:
    // Lifts the pixels of `mask` (width x height, row by row, non-zero
    // inside) at `left`, `top`; the rectangle is cut to the picture. False
    // (and empty) when nothing of it lies on the picture.
    bool Lift(const KoImage& image, int32_t left, int32_t top, int32_t width, int32_t height,
              const std::vector<uint8_t>& mask);
    bool Empty() const { return width_ == 0; }
    void Clear();

    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Whether bitmap pixel (x, y) lies inside the lifted region placed with
    // its corner at `left`, `top`.
    bool Contains(int32_t left, int32_t top, int32_t x, int32_t y) const;
    // The lifted pixels' colours, row by row (any colour outside the mask).
    uint32_t Color(int32_t x, int32_t y) const;
    bool Inside(int32_t x, int32_t y) const { return mask_[static_cast<size_t>(y) * width_ + x] != 0; }

    // Sets the region's pixels at the place they were lifted from to
    // `background`.
    void Vacate(KoImage& image, uint32_t background) const;
    // Puts the pixels down with the corner at `left`, `top` (the part on the
    // picture); a picture of the depth and palette it was lifted from takes
    // the values as they were.
    void PutDown(KoImage& image, int32_t left, int32_t top) const;
    // The lifted rectangle as a picture of the source's depth and palette.
    KoImage Picture() const;

private:
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int bits_ = 24;
    Kovra::KoLogPalette palette_;
    std::vector<uint8_t> mask_;
    std::vector<uint8_t> indexes_;  // a palette picture's
    std::vector<uint32_t> colors_;  // a colour picture's
};

}  // namespace KoBmpEdt
