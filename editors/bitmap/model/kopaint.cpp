// The drawing tools' pixel work.
#include "editors/bitmap/model/kopaint.h"

#include <algorithm>
#include <utility>

namespace KoBmpEdt {

namespace {

// The value a pixel holds: its index in a palette picture, else its colour.
uint32_t ValueAt(const KoImage& image, int32_t x, int32_t y) {
    // In a palette picture the index is compared, not the colour, so two entries that share a
    // colour still count as different values for the fill and for the stroke count.
    return image.Indexed() ? image.Index(x, y) : image.Pixel(x, y);
}

}  // namespace

bool FloodFill(KoImage& image, int32_t x, int32_t y, uint32_t color) {
    // The bounds are checked before the target is read, so a point outside never reads a pixel.
    if (!image.HasBitmap() || x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) return false;
    const uint32_t target = ValueAt(image, x, y);
    // The fill value must be comparable with `target`; in a colour picture that is the colour at
    // the picture's depth.
    uint32_t fill = KoImage::AtDepth(color, image.Bits());
    if (image.Indexed()) {
        const Kovra::KoPaletteEntry e = Kovra::KoPaletteEntry::FromValue(color);
        const int index = image.Palette().NearestIndex(e.red, e.green, e.blue);
        // A negative nearest index (no entry found) falls back to index 0.
        fill = static_cast<uint32_t>(index < 0 ? 0 : index);
    }
    // Besides saving work, this guard keeps the loop finite: if the fill equalled the target,
    // filled pixels would still match and be seeded again forever.
    if (fill == target) return false;
    auto set = [&](int32_t px, int32_t py) {
        if (image.Indexed())
            image.SetIndex(px, py, static_cast<uint8_t>(fill));
        else
            image.SetPixel(px, py, fill);
    };
    // Scan lines: fill the run through a seed, then seed the runs above and
    // below it. Every pixel is filled once, so the stack stays bounded.
    std::vector<std::pair<int32_t, int32_t>> seeds{{x, y}};
    while (!seeds.empty()) {
        auto [sx, sy] = seeds.back();
        seeds.pop_back();
        // A seed can already be filled by a run handled after it was pushed; it then no longer
        // holds `target` and is skipped.
        if (ValueAt(image, sx, sy) != target) continue;
        int32_t left = sx;
        while (left > 0 && ValueAt(image, left - 1, sy) == target)
            --left;
        int32_t right = sx;
        while (right + 1 < image.Width() && ValueAt(image, right + 1, sy) == target)
            ++right;
        // Once set, the run's pixels no longer equal `target`, so no later seed enters them again.
        for (int32_t px = left; px <= right; ++px)
            set(px, sy);
        for (int32_t ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= image.Height()) continue;
            bool inRun = false;
            for (int32_t px = left; px <= right; ++px) {
                const bool match = ValueAt(image, px, ny) == target;
                // Only the first pixel of each matching stretch is pushed: with a run over columns
                // 0..3 and a neighbouring row of T T X T, seeds go to (0, ny) and (3, ny).
                if (match && !inRun) seeds.emplace_back(px, ny);
                inRun = match;
            }
        }
    }
    return true;
}

int PutStrokePixels(KoImage& image, const std::vector<KoStrokePixel>& pixels) {
    int changed = 0;
    for (const KoStrokePixel& p : pixels) {
        if (p.x < 0 || p.y < 0 || p.x >= image.Width() || p.y >= image.Height()) continue;
        const uint32_t wanted = KoImage::AtDepth(p.color, image.Bits());
        // A pixel that already shows the wanted colour is left alone, so its index stays even
        // where another entry has the same colour.
        if (image.Pixel(p.x, p.y) == wanted) continue;
        const uint32_t before = ValueAt(image, p.x, p.y);
        image.SetPixel(p.x, p.y, wanted);
        // The change is counted by the stored value, so a palette pixel that SetPixel maps back to
        // the same index is not counted.
        if (ValueAt(image, p.x, p.y) != before) ++changed;
    }
    return changed;
}

void KoFloater::Clear() {
    *this = KoFloater();
}

bool KoFloater::Lift(const KoImage& image, int32_t left, int32_t top, int32_t width, int32_t height,
                     const std::vector<uint8_t>& mask) {
    // Clearing first makes every failed lift leave the floater empty.
    Clear();
    if (!image.HasBitmap() || width <= 0 || height <= 0 ||
        mask.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    const int32_t l = std::max(left, 0);
    const int32_t t = std::max(top, 0);
    // The sums are taken in 64 bits. Example: left -3, width 10 on a picture 5 wide gives l 0 and
    // r min(7, 5) = 5, so width_ is 5.
    const int32_t r = std::min<int64_t>(int64_t{left} + width, image.Width());
    const int32_t b = std::min<int64_t>(int64_t{top} + height, image.Height());
    if (l >= r || t >= b) return false;
    left_ = l;
    top_ = t;
    width_ = r - l;
    height_ = b - t;
    bits_ = image.Bits();
    palette_ = image.Palette();
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    mask_.assign(count, 0);
    if (image.Indexed())
        indexes_.assign(count, 0);
    else
        colors_.assign(count, 0);
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            const size_t at = static_cast<size_t>(y) * width_ + x;
            // Floater coordinates are mapped back into the caller's mask; in the example above, x
            // 0 reads mask column 0 + 0 - (-3) = 3.
            mask_[at] = mask[static_cast<size_t>(y + t - top) * width + (x + l - left)] != 0;
            if (image.Indexed())
                indexes_[at] = image.Index(l + x, t + y);
            else
                colors_[at] = image.Pixel(l + x, t + y);
        }
    return true;
}

bool KoFloater::Contains(int32_t left, int32_t top, int32_t x, int32_t y) const {
    const int64_t fx = int64_t{x} - left;
    const int64_t fy = int64_t{y} - top;
    if (fx < 0 || fy < 0 || fx >= width_ || fy >= height_) return false;
    return Inside(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
}

uint32_t KoFloater::Color(int32_t x, int32_t y) const {
    const size_t at = static_cast<size_t>(y) * width_ + x;
    // A palette picture's colour comes from the copied palette, cut to its low 24 bits.
    if (!indexes_.empty()) return palette_.At(indexes_[at]).Value() & 0xFFFFFF;
    return colors_[at];
}

void KoFloater::Vacate(KoImage& image, uint32_t background) const {
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x)
            if (Inside(x, y)) image.SetPixel(left_ + x, top_ + y, background);
}

void KoFloater::PutDown(KoImage& image, int32_t left, int32_t top) const {
    // Indexes are copied as they are only into a palette picture with an equal palette; otherwise
    // each colour goes through SetPixel.
    const bool sameIndexes = !indexes_.empty() && image.Indexed() && image.Palette() == palette_;
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            if (!Inside(x, y)) continue;
            const int64_t px = int64_t{left} + x;
            const int64_t py = int64_t{top} + y;
            // Pixels that fall off the picture are skipped, so a floater dragged partly outside
            // puts down only its visible part.
            if (px < 0 || py < 0 || px >= image.Width() || py >= image.Height()) continue;
            if (sameIndexes)
                image.SetIndex(static_cast<int32_t>(px), static_cast<int32_t>(py),
                               indexes_[static_cast<size_t>(y) * width_ + x]);
            else
                image.SetPixel(static_cast<int32_t>(px), static_cast<int32_t>(py), Color(x, y));
        }
}

KoImage KoFloater::Picture() const {
    KoImage picture;
    // An empty floater gives a default picture.
    if (Empty()) return picture;
    if (!indexes_.empty())
        picture.AssignIndexed(width_, height_, bits_, palette_, indexes_);
    else
        picture.AssignDirect(width_, height_, bits_, colors_);
    return picture;
}

}  // namespace KoBmpEdt
