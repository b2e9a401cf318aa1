/*
 * Implements the geometry and size operations on a KoImage: mirroring, flipping, quarter-turn
 * rotation, inversion, nearest-neighbour and bilinear scaling, trimming, auto-trimming, canvas
 * resizing and aspect helpers. Most of them go through Remap, which asks a lambda for the source
 * coordinate of each new pixel and then reassigns the image at the same depth, keeping the palette
 * of an indexed picture. Resample blends colours instead, then maps each result back to the
 * nearest palette entry of an indexed picture. ChangeSize builds its result in a copy and moves it
 * into the image only when the assignment succeeds.
 */
#include "editors/bitmap/model/koimageops.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "editors/bitmap/model/koimage.h"
#include "editors/common/komuldiv.h"

namespace KoBmpEdt {

namespace {

// Row-major offset. Widening to size_t before multiplying keeps large pictures from overflowing
// int32.
size_t At(int32_t x, int32_t y, int32_t width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

// A new picture of `width` x `height` whose pixel (x, y) is the old pixel
// `from(x, y)`, same depth and palette.
template <class From>
bool Remap(KoImage& image, int32_t width, int32_t height, From from) {
    // Sources are indexed with the old width, which is read before the image is reassigned. `from`
    // must return coordinates inside the old picture.
    const int32_t oldWidth = image.Width();
    // An indexed picture copies indexes, not colours, so no palette matching happens and each
    // pixel keeps its exact entry.
    if (image.Indexed()) {
        std::vector<uint8_t> indexes(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const auto [sx, sy] = from(x, y);
                indexes[At(x, y, width)] = image.Indexes()[At(sx, sy, oldWidth)];
            }
        return image.AssignIndexed(width, height, image.Bits(), image.Palette(), std::move(indexes));
    }
    std::vector<uint32_t> colors(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const auto [sx, sy] = from(x, y);
            colors[At(x, y, width)] = image.Colors()[At(sx, sy, oldWidth)];
        }
    return image.AssignDirect(width, height, image.Bits(), std::move(colors));
}

// The picture must have a bitmap, and the new size must pass SizeFits at the picture's depth.
bool Fits(const KoImage& image, int64_t width, int64_t height) {
    return image.HasBitmap() && KoImage::SizeFits(width, height, image.Bits());
}

// Byte c of the colour, counted from the low end: channel 2 of 0x123456 is 0x12.
int Channel(uint32_t color, int c) {
    return static_cast<int>((color >> (8 * c)) & 0xFF);
}

}  // namespace

bool Reverse(KoImage& image) {
    if (!image.HasBitmap()) return false;
    const int32_t w = image.Width();
    // Each new column x reads old column w-1-x; with w = 4, x = 0 reads column 3.
    return Remap(image, w, image.Height(), [w](int32_t x, int32_t y) { return std::pair{w - 1 - x, y}; });
}

bool Flip(KoImage& image) {
    if (!image.HasBitmap()) return false;
    const int32_t h = image.Height();
    return Remap(image, image.Width(), h, [h](int32_t x, int32_t y) { return std::pair{x, h - 1 - y}; });
}

// Only 9000, 18000 and 27000 (hundredths of a degree) are accepted; any other angle returns false
// with the image untouched.
bool Rotate(KoImage& image, int angle) {
    if (!image.HasBitmap()) return false;
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    const int32_t xDpi = image.XDpi();
    const int32_t yDpi = image.YDpi();
    switch (angle) {
        case 9000:
            // The bottom-left pixel comes to the top left.
            if (!Remap(image, h, w, [h](int32_t x, int32_t y) { return std::pair{y, h - 1 - x}; }))
                return false;
            break;
        case 18000:
            // A half turn keeps width and height, so the resolution needs no swap and the call
            // returns directly.
            return Remap(image, w, h, [w, h](int32_t x, int32_t y) {
                return std::pair{w - 1 - x, h - 1 - y};
            });
        case 27000:
            // New (0, 0) reads old (w-1, 0), so the top-right pixel comes to the top left.
            if (!Remap(image, h, w, [w](int32_t x, int32_t y) { return std::pair{w - 1 - y, x}; }))
                return false;
            break;
        default:
            return false;
    }
    // A quarter turn swaps the axes, so the horizontal and vertical resolutions, read before the
    // remap, change places.
    image.SetResolution(yDpi, xDpi);
    return true;
}

bool Invert(KoImage& image) {
    if (!image.HasBitmap()) return false;
    // An indexed picture is inverted through its palette alone; the indexes stay and every pixel
    // shows the complement of its entry.
    if (image.Indexed()) {
        Kovra::KoLogPalette palette = image.Palette();
        for (int i = 0; i < palette.Count(); ++i) {
            Kovra::KoPaletteEntry e = palette.At(i);
            e.red = static_cast<uint8_t>(255 - e.red);
            e.green = static_cast<uint8_t>(255 - e.green);
            e.blue = static_cast<uint8_t>(255 - e.blue);
            palette.Set(i, e);
        }
        return image.SetPalette(palette);
    }
    std::vector<uint32_t> colors = image.Colors();
    for (uint32_t& c : colors)
        c = ~c & 0xFFFFFF;
    return image.AssignDirect(image.Width(), image.Height(), image.Bits(), std::move(colors));
}

bool Resize(KoImage& image, int64_t width, int64_t height) {
    if (!Fits(image, width, height)) return false;
    const int64_t w = image.Width();
    const int64_t h = image.Height();
    // Nearest neighbour with truncation, in 64-bit so x * w cannot overflow. Stretching w = 3 to
    // width 6 reads columns 0, 0, 1, 1, 2, 2.
    return Remap(image, static_cast<int32_t>(width), static_cast<int32_t>(height), [=](int32_t x, int32_t y) {
        return std::pair{static_cast<int32_t>(x * w / width), static_cast<int32_t>(y * h / height)};
    });
}

bool Resample(KoImage& image, int64_t width, int64_t height) {
    if (!Fits(image, width, height)) return false;
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    const auto nw = static_cast<int32_t>(width);
    const auto nh = static_cast<int32_t>(height);
    // Pixel centres map onto each other; fractions in 1/256.
    auto source = [](int32_t to, int32_t from, int32_t at, int32_t* low, int* fraction) {
        // The centre of new pixel `at` lies at (at + 0.5) * from / to old pixels, kept in 1/256
        // steps, less half a pixel. Going from 2 to 4: at = 1 gives 192 - 128 = 64, so low 0 and
        // fraction 64. At = 3 gives 320, which is clamped to 256, so low 1 and fraction 0.
        const int64_t pos = ((2 * int64_t{at} + 1) * from * 256) / (2 * int64_t{to}) - 128;
        const int64_t clamped = std::clamp<int64_t>(pos, 0, (int64_t{from} - 1) * 256);
        *low = static_cast<int32_t>(clamped / 256);
        *fraction = static_cast<int>(clamped % 256);
    };
    std::vector<uint32_t> colors(static_cast<size_t>(nw) * static_cast<size_t>(nh));
    for (int32_t y = 0; y < nh; ++y) {
        int32_t y0 = 0;
        int fy = 0;
        source(nh, h, y, &y0, &fy);
        // On the last row, the second row clamps to the first, so the blend there only repeats
        // that row.
        const int32_t y1 = std::min(y0 + 1, h - 1);
        for (int32_t x = 0; x < nw; ++x) {
            int32_t x0 = 0;
            int fx = 0;
            source(nw, w, x, &x0, &fx);
            const int32_t x1 = std::min(x0 + 1, w - 1);
            const uint32_t c00 = image.Pixel(x0, y0), c10 = image.Pixel(x1, y0);
            const uint32_t c01 = image.Pixel(x0, y1), c11 = image.Pixel(x1, y1);
            uint32_t c = 0;
            for (int ch = 0; ch < 3; ++ch) {
                // Both weights are in 1/256. Adding 32768, half of 65536, rounds the final
                // division to the nearest value.
                const int top = Channel(c00, ch) * (256 - fx) + Channel(c10, ch) * fx;
                const int bottom = Channel(c01, ch) * (256 - fx) + Channel(c11, ch) * fx;
                const int v = (top * (256 - fy) + bottom * fy + 32768) / 65536;
                c |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << (8 * ch);
            }
            colors[At(x, y, nw)] = c;
        }
    }
    // A direct picture takes the blended colours as they stand.
    if (!image.Indexed()) return image.AssignDirect(nw, nh, image.Bits(), std::move(colors));
    std::vector<uint8_t> indexes(colors.size());
    const Kovra::KoLogPalette& palette = image.Palette();
    for (size_t i = 0; i < colors.size(); ++i) {
        const Kovra::KoPaletteEntry e = Kovra::KoPaletteEntry::FromValue(colors[i]);
        const int index = palette.NearestIndex(e.red, e.green, e.blue);
        // A negative NearestIndex answer falls back to index 0.
        indexes[i] = static_cast<uint8_t>(index < 0 ? 0 : index);
    }
    // Copies the palette so that the argument to AssignIndexed does not refer into the image being
    // reassigned.
    const Kovra::KoLogPalette kept = palette;
    return image.AssignIndexed(nw, nh, image.Bits(), kept, std::move(indexes));
}

bool Trim(KoImage& image, int64_t left, int64_t top, int64_t width, int64_t height) {
    // The rectangle must lie wholly inside the picture. On a 10-wide picture, left 8 with width 3
    // fails because 11 > 10.
    if (!image.HasBitmap() || left < 0 || top < 0 || width < 1 || height < 1 ||
        left + width > image.Width() || top + height > image.Height())
        return false;
    const auto l = static_cast<int32_t>(left);
    const auto t = static_cast<int32_t>(top);
    return Remap(image, static_cast<int32_t>(width), static_cast<int32_t>(height),
                 [l, t](int32_t x, int32_t y) {
                     return std::pair{x + l, y + t};
                 });
}

bool AutoTrim(KoImage& image, int threshold) {
    if (!image.HasBitmap() || threshold < 0) return false;
    // The top-left pixel sets the border colour. A pixel counts as border only if each of its
    // three channels is within `threshold` of it.
    const uint32_t border = image.Pixel(0, 0);
    auto near = [&](int32_t x, int32_t y) {
        const uint32_t c = image.Pixel(x, y);
        for (int ch = 0; ch < 3; ++ch)
            if (std::abs(Channel(c, ch) - Channel(border, ch)) > threshold) return false;
        return true;
    };
    auto rowIsBorder = [&](int32_t y, int32_t left, int32_t right) {
        for (int32_t x = left; x < right; ++x)
            if (!near(x, y)) return false;
        return true;
    };
    auto columnIsBorder = [&](int32_t x, int32_t top, int32_t bottom) {
        for (int32_t y = top; y < bottom; ++y)
            if (!near(x, y)) return false;
        return true;
    };
    int32_t top = 0, bottom = image.Height(), left = 0, right = image.Width();
    while (top < bottom && rowIsBorder(top, left, right))
        ++top;
    // If every row matches the border, nothing would be left, so the call fails.
    if (top == bottom) return false;  // all border: nothing would be left
    while (bottom > top && rowIsBorder(bottom - 1, left, right))
        --bottom;
    // Column scans cover only the rows left after the top and bottom passes.
    while (left < right && columnIsBorder(left, top, bottom))
        ++left;
    while (right > left && columnIsBorder(right - 1, top, bottom))
        --right;
    // Returns false when no border was found, so callers can tell that nothing changed.
    if (top == 0 && left == 0 && bottom == image.Height() && right == image.Width()) return false;
    return Trim(image, left, top, right - left, bottom - top);
}

bool ChangeSize(KoImage& image, int64_t width, int64_t height, uint32_t background) {
    if (!Fits(image, width, height)) return false;
    const auto nw = static_cast<int32_t>(width);
    const auto nh = static_cast<int32_t>(height);
    const int32_t keptWidth = std::min(nw, image.Width());
    const int32_t keptHeight = std::min(nh, image.Height());
    // Works on a copy and moves it back only after a successful assignment, so a failed assignment
    // leaves the picture as it was.
    KoImage result = image;
    const size_t count = static_cast<size_t>(nw) * static_cast<size_t>(nh);
    if (image.Indexed()) {
        const Kovra::KoPaletteEntry e = Kovra::KoPaletteEntry::FromValue(background);
        // The new area of an indexed picture takes the palette entry nearest the background
        // colour, or index 0 if none is found.
        const int fill = image.Palette().NearestIndex(e.red, e.green, e.blue);
        std::vector<uint8_t> indexes(count, static_cast<uint8_t>(fill < 0 ? 0 : fill));
        // The overlap of the old and new sizes stays at the top left. Shrinking drops columns on
        // the right and rows at the bottom; growing adds them there.
        for (int32_t y = 0; y < keptHeight; ++y)
            for (int32_t x = 0; x < keptWidth; ++x)
                indexes[At(x, y, nw)] = image.Indexes()[At(x, y, image.Width())];
        if (!result.AssignIndexed(nw, nh, image.Bits(), image.Palette(), std::move(indexes))) return false;
    } else {
        // The background is converted to the picture's depth before it fills the new area.
        std::vector<uint32_t> colors(count, KoImage::AtDepth(background, image.Bits()));
        for (int32_t y = 0; y < keptHeight; ++y)
            for (int32_t x = 0; x < keptWidth; ++x)
                colors[At(x, y, nw)] = image.Colors()[At(x, y, image.Width())];
        if (!result.AssignDirect(nw, nh, image.Bits(), std::move(colors))) return false;
    }
    image = std::move(result);
    return true;
}

bool ApplySize(KoImage& image, KoSizeMode mode, int64_t width, int64_t height, uint32_t background) {
    switch (mode) {
        case KoSizeMode::kTrimAdd:
            return ChangeSize(image, width, height, background);
        case KoSizeMode::kStretch:
            return Resize(image, width, height);
        case KoSizeMode::kAntiAlias:
            return Resample(image, width, height);
    }
    // A mode outside the three handled cases returns false.
    return false;
}

int32_t AspectHeight(int32_t width, int32_t pictureWidth, int32_t pictureHeight) {
    // Keeps the picture's proportions through MulDiv: width 200 on a 400 x 300 picture gives 150.
    return MulDiv(width, pictureHeight, pictureWidth);
}

int32_t AspectWidth(int32_t height, int32_t pictureWidth, int32_t pictureHeight) {
    return MulDiv(height, pictureWidth, pictureHeight);
}

}  // namespace KoBmpEdt
