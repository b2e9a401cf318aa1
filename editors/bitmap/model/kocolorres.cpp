/*
 * Converts images to another bit depth. Above 8 bits each pixel's colour is copied as a direct
 * colour. At 8 bits or fewer a palette is chosen: fixed, median cut over one histogram of all the
 * images, or the first image's user palette. Every image is then mapped onto that same palette
 * through Nearest, a search sorted by green with a cache. The mapping can be plain, shifted by
 * ordered or clustered threshold offsets, or use error diffusion with one of several weight
 * tables. Convert makes every check and builds the palette before changing any image.
 */
#include "editors/bitmap/model/kocolorres.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/koimage.h"

namespace KoBmpEdt {

namespace {

// Channel 0 is the low byte (red in the colour layout used here), 1 the next byte and 2 the third.
int Channel(uint32_t color, int c) {
    return static_cast<int>((color >> (8 * c)) & 0xFF);
}

// The nearest entry of a palette (KoLogPalette::NearestIndex: the least
// squared distance, the lowest index among equals), found from the entries
// sorted by green outward from the colour's green, stopping on a side once
// the green difference alone is past the best distance; the last colours
// asked are remembered in a small table.
class Nearest {
public:
    // The cache starts with 65536 slots, all empty (key 0).
    explicit Nearest(const Kovra::KoLogPalette& palette) : slots_(kSlots) {
        for (int i = 0; i < palette.Count(); ++i) {
            const Kovra::KoPaletteEntry& e = palette.At(i);
            // Each entry keeps its palette index, because the sort changes the order.
            sorted_.push_back(Entry{e.red, e.green, e.blue, i});
        }
        std::stable_sort(sorted_.begin(), sorted_.end(),
                         [](const Entry& a, const Entry& b) { return a.green < b.green; });
        // The first sorted entry of each green or above.
        size_t at = 0;
        // start_[g] is where the entries of green g or more begin: for greens {10, 10, 40},
        // start_[0..10] = 0, start_[11..40] = 2 and start_[41..255] = 3.
        for (int g = 0; g < 256; ++g) {
            while (at < sorted_.size() && sorted_[at].green < g)
                ++at;
            start_[static_cast<size_t>(g)] = static_cast<uint32_t>(at);
        }
    }
    uint8_t operator()(uint32_t color) {
        // Only the low 24 bits count, so colours that differ only in the top byte share a slot and
        // an answer.
        color &= 0xFFFFFF;
        // The top 16 bits of the product pick the slot; a colour that collides overwrites what was
        // there.
        Slot& slot = slots_[(color * 2654435761u) >> (32 - kSlotBits)];
        // Keys hold the colour + 1, so an empty slot (0) never matches black.
        if (slot.key == color + 1) return slot.index;
        const int index = Search(Channel(color, 0), Channel(color, 1), Channel(color, 2));
        slot.key = color + 1;
        // An empty palette makes Search answer -1, which is stored as index 0.
        slot.index = static_cast<uint8_t>(index < 0 ? 0 : index);
        return slot.index;
    }

private:
    struct Entry {
        int red;
        int green;
        int blue;
        int index;
    };
    struct Slot {
        uint32_t key = 0;  // the colour + 1; 0 for none
        uint8_t index = 0;
    };
    static constexpr int kSlotBits = 16;
    static constexpr size_t kSlots = size_t{1} << kSlotBits;

    int Search(int red, int green, int blue) const {
        int best = -1;
        int bestDistance = 0;
        auto consider = [&](const Entry& e) {
            const int dr = e.red - red, dg = e.green - green, db = e.blue - blue;
            const int distance = dr * dr + dg * dg + db * db;
            // Ties go to the lower palette index, so the answer does not depend on the order in
            // which entries are visited.
            if (best < 0 || distance < bestDistance || (distance == bestDistance && e.index < best)) {
                best = e.index;
                bestDistance = distance;
            }
        };
        const auto count = static_cast<ptrdiff_t>(sorted_.size());
        // Walks outward from the first entry at or above the green, taking one step up and one
        // down in turn.
        ptrdiff_t up = start_[static_cast<size_t>(green)];
        ptrdiff_t down = up - 1;
        bool upOpen = up < count, downOpen = down >= 0;
        while (upOpen || downOpen) {
            if (upOpen) {
                const Entry& e = sorted_[static_cast<size_t>(up)];
                const int dg = e.green - green;
                // The green difference alone is a lower bound on the distance and only grows
                // further out, so once its square passes the best, no entry on that side can win;
                // an equal square is still considered, so a lower index at the same distance can
                // win.
                if (best >= 0 && dg * dg > bestDistance) {
                    upOpen = false;
                } else {
                    consider(e);
                    upOpen = ++up < count;
                }
            }
            if (downOpen) {
                const Entry& e = sorted_[static_cast<size_t>(down)];
                const int dg = green - e.green;
                if (best >= 0 && dg * dg > bestDistance) {
                    downOpen = false;
                } else {
                    consider(e);
                    downOpen = --down >= 0;
                }
            }
        }
        return best;
    }

    std::vector<Entry> sorted_;
    std::array<uint32_t, 256> start_{};
    std::vector<Slot> slots_;
};

// The colour of pixel `at` (row by row from the top) of a picture.
uint32_t PixelAt(const KoImage& image, size_t at) {
    // Indexed pixels are looked up in their palette; direct pixels are read from the colour list.
    if (image.Indexed()) return image.Palette().At(image.Indexes()[at]).Value() & 0xFFFFFF;
    return image.Colors()[at];
}

// The ordered dither's threshold matrix, 0 to 63.
constexpr std::array<std::array<int, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

struct Weight {
    int dx;
    int dy;
    int weight;
};
// Each entry adds its weight times the error at (x + dx, y + dy); these weights sum to 16, so 7/16
// of the error goes to the right.
constexpr Weight kFloydSteinberg[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
constexpr Weight kStucki[] = {{1, 0, 8}, {2, 0, 4},  {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4},
                              {2, 1, 2}, {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4},  {1, 2, 2}, {2, 2, 1}};
constexpr Weight kBurkes[] = {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};
constexpr Weight kSierra[] = {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5},
                              {1, 1, 4}, {2, 1, 2}, {-1, 2, 2}, {0, 2, 3},  {1, 2, 2}};
// dy reaches 3 in this table, which is why the error buffer keeps four rows.
constexpr Weight kStevensonArce[] = {{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30},
                                     {3, 1, 16}, {-2, 2, 12}, {0, 2, 26},  {2, 2, 12},
                                     {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12},  {3, 3, 5}};
constexpr Weight kJarvis[] = {{1, 0, 7}, {2, 0, 5},  {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5},
                              {2, 1, 3}, {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5},  {1, 2, 3}, {2, 2, 1}};

// The weights of an error-diffusion code; their sum is the divisor.
struct Diffusion {
    const Weight* weights;
    size_t count;
};
Diffusion DiffusionOf(int dither) {
    switch (dither) {
        case kDitherStucki:
            return {kStucki, std::size(kStucki)};
        case kDitherBurkes:
            return {kBurkes, std::size(kBurkes)};
        case kDitherSierra:
            return {kSierra, std::size(kSierra)};
        case kDitherStevensonArce:
            return {kStevensonArce, std::size(kStevensonArce)};
        case kDitherJarvis:
            return {kJarvis, std::size(kJarvis)};
        default:
            // Every code not named above gets the Floyd-Steinberg weights.
            return {kFloydSteinberg, std::size(kFloydSteinberg)};
    }
}

// The clustered-dot threshold matrix, 0 to 15.
constexpr std::array<std::array<int, 4>, 4> kClustered = {{
    {12, 5, 6, 13},
    {4, 0, 1, 7},
    {11, 3, 2, 8},
    {15, 10, 9, 14},
}};

// The indexes of `image`'s pixels on `palette`.
std::vector<uint8_t> MapPixels(const KoImage& image, const Kovra::KoLogPalette& palette, int dither) {
    const int32_t w = image.Width();
    const int32_t h = image.Height();
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    Nearest nearest(palette);
    // Without dithering each colour is simply mapped to its nearest entry.
    if (dither == kDitherNone) {
        // Neighbours often share a colour: the last answer is kept.
        uint32_t last = 0xFFFFFFFF;
        uint8_t lastIndex = 0;
        for (size_t at = 0; at < out.size(); ++at) {
            const uint32_t c = PixelAt(image, at);
            if (c != last) {
                last = c;
                lastIndex = nearest(c);
            }
            out[at] = lastIndex;
        }
        return out;
    }
    if (dither == kDitherOrdered || dither == kDitherClustered) {
        // Levels per channel are taken as the rounded cube root of the palette size, at least 2:
        // 256 colours give 6.35 + 0.5 → 6 and a spread of 255 / 5 = 51, while 16 colours give 3
        // and a spread of 127.
        const int levels =
            std::max(2, static_cast<int>(std::cbrt(static_cast<double>(palette.Count())) + 0.5));
        const int spread = 255 / (levels - 1);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t c = image.Pixel(x, y);
                // The offset is centred on zero: for Bayer value t it is (2t + 1) * spread / 128 -
                // spread / 2, so with a spread of 51, t = 0 gives -25 and t = 63 gives 6477 / 128
                // - 25 = 25.
                const int offset = dither == kDitherOrdered
                                       ? ((2 * kBayer[y % 8][x % 8] + 1) * spread) / 128 - spread / 2
                                       : ((2 * kClustered[y % 4][x % 4] + 1) * spread) / 32 - spread / 2;
                uint32_t shifted = 0;
                for (int ch = 0; ch < 3; ++ch)
                    shifted |= static_cast<uint32_t>(std::clamp(Channel(c, ch) + offset, 0, 255)) << (8 * ch);
                out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                    nearest(shifted);
            }
        }
        return out;
    }
    // Error diffusion: four rows of errors (in the sum's units), three
    // columns of margin on each side.
    const auto [weights, weightCount] = DiffusionOf(dither);
    // The weight sum is the divisor for every error taken from the buffer.
    int sum = 0;
    for (size_t i = 0; i < weightCount; ++i)
        sum += weights[i].weight;
    constexpr int kRows = 4;
    constexpr int kMargin = 3;
    const size_t stride = static_cast<size_t>(w) + 2 * kMargin;
    // One int per channel for each of kRows rows of `stride` columns; rows are used modulo 4, so
    // row y and row y + 4 share storage.
    std::vector<int> errors(kRows * stride * 3, 0);
    auto error = [&](int32_t row, int32_t x, int ch) -> int& {
        return errors[(static_cast<size_t>(row % kRows) * stride + static_cast<size_t>(x + kMargin)) * 3 +
                      static_cast<size_t>(ch)];
    };
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = image.Pixel(x, y);
            int wanted[3];
            uint32_t target = 0;
            for (int ch = 0; ch < 3; ++ch) {
                // Errors are kept in units of the weight sum, so dividing gives this pixel's
                // share; the integer division truncates toward zero.
                wanted[ch] = std::clamp(Channel(c, ch) + error(y, x, ch) / sum, 0, 255);
                target |= static_cast<uint32_t>(wanted[ch]) << (8 * ch);
            }
            const uint8_t index = nearest(target);
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = index;
            // The error is measured against the palette colour actually chosen, using the clamped
            // wish, so any part lost to clamping is not passed on.
            const uint32_t got = palette.At(index).Value();
            for (int ch = 0; ch < 3; ++ch) {
                const int diff = wanted[ch] - Channel(got, ch);
                if (diff == 0) continue;
                for (size_t i = 0; i < weightCount; ++i) {
                    const int32_t nx = x + weights[i].dx;
                    // Error that would fall past the left, right or bottom edge is dropped, not
                    // folded back.
                    if (nx < 0 || nx >= w || y + weights[i].dy >= h) continue;
                    error(y + weights[i].dy, nx, ch) += diff * weights[i].weight;
                }
            }
        }
        // The row just done becomes the row three below.
        for (size_t i = 0; i < stride * 3; ++i)
            errors[static_cast<size_t>(y % kRows) * stride * 3 + i] = 0;
    }
    return out;
}

bool KnownDither(int dither) {
    // Relies on the dither codes being consecutive from kDitherNone to kDitherClustered.
    return dither >= kDitherNone && dither <= kDitherClustered;
}

// The colours of the images in the order they first appear, with their
// pixel counts.
std::vector<std::pair<uint32_t, uint64_t>> Histogram(const std::vector<KoImage*>& images) {
    // An open-addressed table of colour + 1 (0: free) to the colour's place
    // in the histogram, kept at most half full.
    std::vector<std::pair<uint32_t, uint32_t>> table(size_t{1} << 12);
    // The table size stays a power of two, so the mask wraps the probes.
    size_t mask = table.size() - 1;
    std::vector<std::pair<uint32_t, uint64_t>> histogram;
    auto slotOf = [&](uint32_t key) {
        size_t at = (key * 2654435761u) & mask;
        // Linear probing stops at the key or at a free slot; keeping the table at most half full
        // means a free slot always exists.
        while (table[at].first != 0 && table[at].first != key)
            at = (at + 1) & mask;
        return at;
    };
    for (const KoImage* image : images) {
        const size_t count = static_cast<size_t>(image->Width()) * static_cast<size_t>(image->Height());
        uint32_t last = 0xFFFFFFFF;
        size_t lastPlace = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t c = PixelAt(*image, i);
            // A run of one colour skips the table and adds to the place found last.
            if (c == last) {
                ++histogram[lastPlace].second;
                continue;
            }
            last = c;
            // The key is the colour + 1, so black is not mistaken for a free slot.
            size_t at = slotOf(c + 1);
            if (table[at].first == 0) {
                // The table grows before the insert that would make it more than half full: with
                // 4096 slots, the 2049th colour doubles it.
                if ((histogram.size() + 1) * 2 > table.size()) {
                    // Twice the room: every colour placed again.
                    std::vector<std::pair<uint32_t, uint32_t>> old(table.size() * 2);
                    old.swap(table);
                    mask = table.size() - 1;
                    for (const auto& entry : old)
                        if (entry.first != 0) table[slotOf(entry.first)] = entry;
                    at = slotOf(c + 1);
                }
                // The table stores the histogram position, so the histogram keeps the order in
                // which colours first appear.
                table[at] = {c + 1, static_cast<uint32_t>(histogram.size())};
                histogram.emplace_back(c, 0);
            }
            lastPlace = table[at].second;
            ++histogram[lastPlace].second;
        }
    }
    return histogram;
}

// The palette the images are converted to; empty when the arguments do not
// fit.
Kovra::KoLogPalette PaletteFor(const std::vector<KoImage*>& images, int bits, int kind, int count) {
    const int64_t most = BitsToColors(bits);
    // A count of 0 stands for BitsToColors(bits), the most the depth allows; a count outside
    // 0..most gives an empty palette, which Convert rejects.
    if (count < 0 || count > most) return {};
    switch (kind) {
        case kPaletteFixed:
            return FixedPalette(bits, count == 0 ? most : count);
        case kPaletteOptimized:
            return MedianCut(Histogram(images), count == 0 ? static_cast<int>(most) : count);
        case kPaletteUser: {
            // The user palette comes from the first image alone and gives its first `count`
            // entries; here the count must be given.
            if (count < 1) return {};
            Kovra::KoLogPalette palette(count);
            for (int i = 0; i < count; ++i)
                palette.Set(i, images.front()->UserPalette().At(i));
            return palette;
        }
        default:
            return {};
    }
}

bool Convert(const std::vector<KoImage*>& images, int bits, int kind, int dither, int count) {
    // All checks and the palette come before any image changes, so every false answer leaves the
    // images as they were.
    if (images.empty() || !KoImage::KnownBits(bits) || !KnownDither(dither)) return false;
    for (const KoImage* image : images)
        if (!image || !image->HasBitmap() || !KoImage::SizeFits(image->Width(), image->Height(), bits))
            return false;
    // Above 8 bits no palette is needed: each pixel is copied row by row as a direct colour, and
    // kind, dither and count are ignored.
    if (bits > 8) {
        for (KoImage* image : images) {
            std::vector<uint32_t> colors;
            colors.reserve(static_cast<size_t>(image->Width()) * static_cast<size_t>(image->Height()));
            for (int32_t y = 0; y < image->Height(); ++y)
                for (int32_t x = 0; x < image->Width(); ++x)
                    colors.push_back(image->Pixel(x, y));
            image->AssignDirect(image->Width(), image->Height(), bits, std::move(colors));
        }
        return true;
    }
    // One palette serves all the images, so an optimized palette reflects the pixels of every
    // image.
    const Kovra::KoLogPalette palette = PaletteFor(images, bits, kind, count);
    if (palette.Count() < 1) return false;
    for (KoImage* image : images)
        image->AssignIndexed(image->Width(), image->Height(), bits, palette,
                             MapPixels(*image, palette, dither));
    return true;
}

// A box of median cut: a range of the colour list.
struct Box {
    size_t begin;
    size_t end;
    int channel = 0;  // its widest channel
    int range = 0;    // the width of that channel
};

// Finds each channel's low and high values in the box; the widest channel wins, and the strict
// comparison gives the first channel among equals.
void Measure(const std::vector<std::pair<uint32_t, uint64_t>>& colors, Box& box) {
    int lo[3] = {255, 255, 255};
    int hi[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i)
        for (int ch = 0; ch < 3; ++ch) {
            lo[ch] = std::min(lo[ch], Channel(colors[i].first, ch));
            hi[ch] = std::max(hi[ch], Channel(colors[i].first, ch));
        }
    // Starting at -1 lets a box of one colour still take channel 0 with range 0.
    box.range = -1;
    for (int ch = 0; ch < 3; ++ch)
        if (hi[ch] - lo[ch] > box.range) {
            box.range = hi[ch] - lo[ch];
            box.channel = ch;
        }
}

// Orders the colours of [begin, end) as a sort by `ch` would as far as the
// cut needs (those below the median's value, then those of it, then those
// above) and answers the cut: the first place after which at least half
// the pixels lie, leaving at least one colour on each side. Linear: the
// weights are counted per channel value, then two partitions.
size_t SplitAtMedian(std::vector<std::pair<uint32_t, uint64_t>>& colors, size_t begin, size_t end, int ch) {
    std::array<uint64_t, 256> weight{};
    uint64_t total = 0;
    for (size_t i = begin; i < end; ++i) {
        weight[static_cast<size_t>(Channel(colors[i].first, ch))] += colors[i].second;
        total += colors[i].second;
    }
    // The value at which the running sum first reaches half.
    uint64_t below = 0;
    int median = 0;
    // Stops at the first value where the weight up to and including it reaches half: weights 3 at
    // 10, 3 at 20 and 4 at 30 (total 10) give 6 < 10 at 10, then 12 ≥ 10 at 20, so the median is
    // 20 and `below` is 3.
    while (median < 255 && (below + weight[static_cast<size_t>(median)]) * 2 < total) {
        below += weight[static_cast<size_t>(median)];
        ++median;
    }
    const auto first = colors.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = colors.begin() + static_cast<std::ptrdiff_t>(end);
    // Two partitions put the values below the median first, then those equal to it, then those
    // above.
    const auto equal =
        std::partition(first, last, [&](const auto& c) { return Channel(c.first, ch) < median; });
    const auto above =
        std::partition(equal, last, [&](const auto& c) { return Channel(c.first, ch) == median; });
    uint64_t seen = below;
    size_t cut = static_cast<size_t>(equal - colors.begin());
    // Within the equal group the cut advances one colour at a time until half the weight is
    // reached, so the median's colours can fall on both sides.
    for (auto it = equal; it != above; ++it) {
        seen += it->second;
        cut = static_cast<size_t>(it - colors.begin()) + 1;
        if (seen * 2 >= total) break;
    }
    // The clamp keeps at least one colour on each side; it needs two or more colours, which any
    // box of range above 0 has.
    return std::clamp(cut, begin + 1, end - 1);
}

}  // namespace

Kovra::KoLogPalette MedianCut(const std::vector<std::pair<uint32_t, uint64_t>>& histogram, int count) {
    if (count < 1) return {};
    // With no more colours than asked for, the palette is the colours themselves in order of first
    // appearance; an empty histogram gives an empty palette.
    if (histogram.size() <= static_cast<size_t>(count)) {
        Kovra::KoLogPalette palette(static_cast<int>(histogram.size()));
        for (size_t i = 0; i < histogram.size(); ++i)
            palette.Set(static_cast<int>(i), Kovra::KoPaletteEntry::FromValue(histogram[i].first & 0xFFFFFF));
        return palette;
    }
    std::vector<std::pair<uint32_t, uint64_t>> colors = histogram;
    std::vector<Box> boxes{Box{0, colors.size()}};
    Measure(colors, boxes[0]);
    while (boxes.size() < static_cast<size_t>(count)) {
        // Split the box with the widest channel at its weighted median.
        size_t widest = 0;
        // The box with the widest range is split next; the earlier box wins a tie.
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].range > boxes[widest].range) widest = i;
        Box& box = boxes[widest];
        // Range 0 means every box holds a single colour, so the palette may end with fewer than
        // `count` entries.
        if (box.range <= 0) break;
        const size_t cut = SplitAtMedian(colors, box.begin, box.end, box.channel);
        // `box` refers into `boxes`, so it is shrunk and measured before push_back can move the
        // vector.
        Box upper{cut, box.end};
        box.end = cut;
        Measure(colors, box);
        Measure(colors, upper);
        boxes.push_back(upper);
    }
    Kovra::KoLogPalette palette(static_cast<int>(boxes.size()));
    // Each entry is the pixel-weighted mean of its box, rounded to nearest by adding half the
    // weight before dividing.
    for (size_t b = 0; b < boxes.size(); ++b) {
        uint64_t sum[3] = {0, 0, 0};
        uint64_t weight = 0;
        for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += static_cast<uint64_t>(Channel(colors[i].first, ch)) * colors[i].second;
            weight += colors[i].second;
        }
        Kovra::KoPaletteEntry e;
        e.red = static_cast<uint8_t>((sum[0] + weight / 2) / weight);
        e.green = static_cast<uint8_t>((sum[1] + weight / 2) / weight);
        e.blue = static_cast<uint8_t>((sum[2] + weight / 2) / weight);
        palette.Set(static_cast<int>(b), e);
    }
    return palette;
}

bool ColorRes(KoImage& image, int bits, int kind, int dither, int count) {
    // A single image is converted as a list of one, with the same checks.
    return Convert({&image}, bits, kind, dither, count);
}

bool ColorResList(const std::vector<KoImage*>& images, int bits, int kind, int dither, int count) {
    return Convert(images, bits, kind, dither, count);
}

}  // namespace KoBmpEdt
