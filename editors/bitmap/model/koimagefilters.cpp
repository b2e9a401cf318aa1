/*
 * Carries out the picture operations of KoImageOp on a KoImage and answers an English reason for a
 * failure, or an empty string for success. ApplyImageOp works on a copy and copies it back only on
 * success, so a failed operation leaves the caller's bitmap as it was. Turns, shears and size
 * changes rebuild the pixel grid through Move or the koimageops functions. The colour filters read
 * the picture into a Plane, compute a new Plane and Store it back, mapping colours to the existing
 * palette for indexed pictures. Depth changes go through ColorRes with a dither code from
 * DitherCodeAt, and a constant table maps operation names to KoImageOp.
 */
#include "editors/bitmap/model/koimagefilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/kocolorres.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/model/koimageops.h"

namespace KoBmpEdt {

namespace {

// Channel c of a colour: 0 is the lowest byte (red, as Rgb packs it), 1 green, 2 blue;
// Ch(0x123456, 0) is 0x56.
int Ch(uint32_t color, int c) {
    return static_cast<int>((color >> (8 * c)) & 0xFF);
}

// Clamps each channel to 0..255 before packing, so filter results that overshoot saturate instead
// of spilling into the next channel; Rgb(300, -5, 10) gives 0x0A00FF.
uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(std::clamp(r, 0, 255)) | static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8 |
           static_cast<uint32_t>(std::clamp(b, 0, 255)) << 16;
}

// Rounds a quotient to the nearest integer, halves away from zero.
int RoundDiv(int64_t n, int64_t d) {
    // The sign moves to the numerator, so the rounding below only has to deal with a positive
    // divisor; d must not be zero.
    if (d < 0) n = -n, d = -d;
    // Adds half the divisor to the magnitude, then truncates: RoundDiv(7, 2) is 4 and RoundDiv(-7,
    // 2) is -4.
    return static_cast<int>(n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d));
}

// The picture's colours, row by row.
struct Plane {
    int32_t w = 0;
    int32_t h = 0;
    // Row-major, w * h colours; pixel (x, y) sits at y * w + x.
    std::vector<uint32_t> px;
    // Clamps the coordinates to the border, so neighbourhood filters read repeated edge pixels
    // outside the picture: At(-3, 0) reads (0, 0). It needs w and h of at least 1.
    uint32_t At(int32_t x, int32_t y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
};

// Reads through KoImage::Pixel, so an indexed picture arrives as colours like a direct one.
Plane ColorsOf(const KoImage& image) {
    Plane p{image.Width(), image.Height(), {}};
    p.px.reserve(static_cast<size_t>(p.w) * static_cast<size_t>(p.h));
    for (int32_t y = 0; y < p.h; ++y)
        for (int32_t x = 0; x < p.w; ++x)
            p.px.push_back(image.Pixel(x, y));
    return p;
}

// Puts colours back: a palette picture maps them to its own palette.
bool Store(KoImage& image, const Plane& p) {
    // A direct-colour picture takes the plane unchanged and keeps its bit depth.
    if (!image.Indexed()) return image.AssignDirect(p.w, p.h, image.Bits(), p.px);
    // The palette is held as a value before AssignIndexed replaces the picture's contents with it.
    const Kovra::KoLogPalette palette = image.Palette();
    // One NearestIndex search per distinct colour; filters such as Posterize leave few colours
    // over many pixels.
    std::unordered_map<uint32_t, uint8_t> cache;
    std::vector<uint8_t> indexes(p.px.size());
    for (size_t i = 0; i < p.px.size(); ++i) {
        const uint32_t c = p.px[i] & 0xFFFFFF;
        auto found = cache.find(c);
        if (found == cache.end()) {
            const int index =
                palette.NearestIndex(static_cast<uint8_t>(Ch(c, 0)), static_cast<uint8_t>(Ch(c, 1)),
                                     static_cast<uint8_t>(Ch(c, 2)));
            // A negative answer of NearestIndex falls back to entry 0.
            found = cache.emplace(c, static_cast<uint8_t>(index < 0 ? 0 : index)).first;
        }
        indexes[i] = found->second;
    }
    return image.AssignIndexed(p.w, p.h, image.Bits(), palette, std::move(indexes));
}

// Each channel through a table of 256 values.
template <class F>
Plane PerChannel(const Plane& in, F f) {
    // The function runs 768 times, once per channel and level, whatever the picture's size; each
    // pixel then costs three lookups. Results clamp to 0..255 here.
    std::array<std::array<int, 256>, 3> table{};
    for (int ch = 0; ch < 3; ++ch)
        for (int v = 0; v < 256; ++v)
            table[static_cast<size_t>(ch)][static_cast<size_t>(v)] = std::clamp(f(ch, v), 0, 255);
    Plane out = in;
    for (uint32_t& c : out.px)
        c = Rgb(table[0][static_cast<size_t>(Ch(c, 0))], table[1][static_cast<size_t>(Ch(c, 1))],
                table[2][static_cast<size_t>(Ch(c, 2))]);
    return out;
}

// Each pixel from a function of its position.
template <class F>
Plane PerPixel(const Plane& in, F f) {
    // The output is a separate buffer and f reads the unchanged input, so every pixel sees its
    // original neighbours, never ones already rewritten.
    Plane out{in.w, in.h, std::vector<uint32_t>(in.px.size())};
    for (int32_t y = 0; y < in.h; ++y)
        for (int32_t x = 0; x < in.w; ++x)
            out.px[static_cast<size_t>(y) * static_cast<size_t>(in.w) + static_cast<size_t>(x)] = f(x, y);
    return out;
}

using Kernel = std::array<int, 9>;

// The sum of a 3 x 3 kernel over each channel (edges repeat the border).
std::array<int, 3> Convolve(const Plane& in, int32_t x, int32_t y, const Kernel& k) {
    // The kernel is row-major with the centre at index 4, so k[0] weighs the pixel above left.
    // Sums may be negative or above 255; callers take the absolute value or let Rgb clamp.
    std::array<int, 3> sum{};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int weight = k[static_cast<size_t>((dy + 1) * 3 + dx + 1)];
            // Zero weights are skipped and cost no pixel read.
            if (weight == 0) continue;
            const uint32_t c = in.At(x + dx, y + dy);
            for (int ch = 0; ch < 3; ++ch)
                sum[static_cast<size_t>(ch)] += weight * Ch(c, ch);
        }
    return sum;
}

// Takes the absolute value of each channel's sum, so an edge kernel shows a rise and a fall alike;
// Rgb then clamps sums above 255.
Plane AbsKernel(const Plane& in, const Kernel& k) {
    return PerPixel(in, [&](int32_t x, int32_t y) {
        const auto s = Convolve(in, x, y, k);
        return Rgb(std::abs(s[0]), std::abs(s[1]), std::abs(s[2]));
    });
}

// The window of a tile size: from -(n-1)/2 to n/2.
std::pair<int, int> Window(int n) {
    // n = 3 gives -1..1; an even n = 4 gives -1..2, reaching one further right and down; n = 1
    // gives 0..0.
    return {-(n - 1) / 2, n / 2};
}

// The mean of an n x n window, by running sums along rows then columns.
Plane BoxMean(const Plane& in, int n) {
    // Separable: the first pass sums n horizontal neighbours per pixel, the second sums n of those
    // row sums vertically, which covers the n * n window at 2n additions per pixel instead of n *
    // n.
    const int lo = Window(n).first;
    const int hi = Window(n).second;
    std::vector<std::array<int64_t, 3>> rows(in.px.size());
    for (int32_t y = 0; y < in.h; ++y)
        for (int32_t x = 0; x < in.w; ++x) {
            std::array<int64_t, 3> s{};
            for (int d = lo; d <= hi; ++d) {
                const uint32_t c = in.At(x + d, y);
                for (int ch = 0; ch < 3; ++ch)
                    s[static_cast<size_t>(ch)] += Ch(c, ch);
            }
            rows[static_cast<size_t>(y) * static_cast<size_t>(in.w) + static_cast<size_t>(x)] = s;
        }
    // The area counts repeated border pixels as well, since At clamps: with n = 3 the corner pixel
    // (0, 0) enters its own mean 4 times out of 9.
    const int64_t area = int64_t{n} * n;
    return PerPixel(in, [&](int32_t x, int32_t y) {
        std::array<int64_t, 3> s{};
        for (int d = lo; d <= hi; ++d) {
            // The row is clamped as At clamps in the first pass, so both passes repeat the border
            // the same way.
            const int32_t yy = std::clamp(y + d, 0, in.h - 1);
            const auto& r =
                rows[static_cast<size_t>(yy) * static_cast<size_t>(in.w) + static_cast<size_t>(x)];
            for (size_t ch = 0; ch < 3; ++ch)
                s[ch] += r[ch];
        }
        return Rgb(RoundDiv(s[0], area), RoundDiv(s[1], area), RoundDiv(s[2], area));
    });
}

// Each channel's median is taken separately, so the result may be a colour found in no pixel of
// the window. With an even n the window holds an even count and size / 2 picks the upper middle
// value: of 4 values, the third smallest.
Plane Median(const Plane& in, int n) {
    const int lo = Window(n).first;
    const int hi = Window(n).second;
    // The buffers live outside the lambda and are cleared per pixel, so they keep their capacity
    // across the whole picture.
    std::vector<int> values[3];
    return PerPixel(in, [&](int32_t x, int32_t y) {
        for (auto& v : values)
            v.clear();
        for (int dy = lo; dy <= hi; ++dy)
            for (int dx = lo; dx <= hi; ++dx) {
                const uint32_t c = in.At(x + dx, y + dy);
                for (int ch = 0; ch < 3; ++ch)
                    values[ch].push_back(Ch(c, ch));
            }
        int m[3];
        for (int ch = 0; ch < 3; ++ch) {
            auto mid = values[ch].begin() + static_cast<std::ptrdiff_t>(values[ch].size() / 2);
            std::nth_element(values[ch].begin(), mid, values[ch].end());
            m[ch] = *mid;
        }
        return Rgb(m[0], m[1], m[2]);
    });
}

// Sorts the window's pixels into 256 buckets by Intensity and answers the mean colour of the
// fullest bucket; on a tie the lowest intensity wins, since only a strictly larger count replaces
// best.
Plane Oilify(const Plane& in, int n) {
    const int lo = Window(n).first;
    const int hi = Window(n).second;
    std::array<int, 256> count{};
    std::array<std::array<int64_t, 3>, 256> sum{};
    return PerPixel(in, [&](int32_t x, int32_t y) {
        count.fill(0);
        for (auto& s : sum)
            s.fill(0);
        for (int dy = lo; dy <= hi; ++dy)
            for (int dx = lo; dx <= hi; ++dx) {
                const uint32_t c = in.At(x + dx, y + dy);
                const auto i = static_cast<size_t>(Intensity(c));
                ++count[i];
                for (size_t ch = 0; ch < 3; ++ch)
                    sum[i][ch] += Ch(c, static_cast<int>(ch));
            }
        // The window holds at least one pixel for n >= 1, so the chosen bucket has a count above
        // zero and the divisions below are defined.
        size_t best = 0;
        for (size_t i = 1; i < 256; ++i)
            if (count[i] > count[best]) best = i;
        return Rgb(RoundDiv(sum[best][0], count[best]), RoundDiv(sum[best][1], count[best]),
                   RoundDiv(sum[best][2], count[best]));
    });
}

// Tiles start at the top left in steps of n; the last column and row of tiles are cut at the edge
// and averaged over their own smaller area. For a width of 10 and n = 4, tile columns are 0-3, 4-7
// and 8-9.
Plane Mosaic(const Plane& in, int n) {
    Plane out = in;
    for (int32_t ty = 0; ty < in.h; ty += n)
        for (int32_t tx = 0; tx < in.w; tx += n) {
            const int32_t ex = std::min(in.w, tx + n);
            const int32_t ey = std::min(in.h, ty + n);
            int64_t s[3] = {0, 0, 0};
            for (int32_t y = ty; y < ey; ++y)
                for (int32_t x = tx; x < ex; ++x)
                    for (int ch = 0; ch < 3; ++ch)
                        s[ch] += Ch(in.At(x, y), ch);
            // Each tile has at least one pixel, because tx < w and ty < h, so the area is never
            // zero.
            const int64_t area = int64_t{ex - tx} * (ey - ty);
            const uint32_t mean = Rgb(RoundDiv(s[0], area), RoundDiv(s[1], area), RoundDiv(s[2], area));
            for (int32_t y = ty; y < ey; ++y)
                for (int32_t x = tx; x < ex; ++x)
                    out.px[static_cast<size_t>(y) * static_cast<size_t>(in.w) + static_cast<size_t>(x)] =
                        mean;
        }
    return out;
}

// Hue, saturation and value with hue in degrees.
void ToHsv(uint32_t c, double& h, double& s, double& v) {
    // Hue comes out in degrees 0..360, saturation and value in 0..1.
    const double r = Ch(c, 0) / 255.0, g = Ch(c, 1) / 255.0, b = Ch(c, 2) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    v = mx;
    const double d = mx - mn;
    s = mx > 0 ? d / mx : 0;
    // Grey (no spread between the largest and smallest channel) gets hue 0; its saturation is
    // already 0.
    if (d <= 0) {
        h = 0;
    } else if (mx == r) {
        // Adding 6 before fmod wraps a negative hue: magenta (1, 0, 1) takes this branch, giving
        // (0 - 1) / 1 + 6 = 5, so 300 degrees.
        h = 60 * std::fmod((g - b) / d + 6, 6);
    } else if (mx == g) {
        h = 60 * ((b - r) / d + 2);
    } else {
        h = 60 * ((r - g) / d + 4);
    }
}

// The hue must not be negative, since fmod keeps the sign. The sector int(hh) 0..5 picks which
// channels hold the chroma c and which the intermediate x, and m lifts all three to the value. For
// h = 300, s = 1, v = 1: hh = 5, x = 1, default branch, r = b = 1, magenta.
uint32_t FromHsv(double h, double s, double v) {
    const double c = v * s;
    const double hh = std::fmod(h, 360) / 60;
    const double x = c * (1 - std::fabs(std::fmod(hh, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hh)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    const double m = v - c;
    return Rgb(static_cast<int>(std::lround((r + m) * 255)), static_cast<int>(std::lround((g + m) * 255)),
               static_cast<int>(std::lround((b + m) * 255)));
}

// A step of one pixel for the eight compass directions N, NE, E, SE, S,
// SW, W, NW.
std::pair<int, int> Compass(int direction) {
    // Index 0 steps up (y falls) and the steps turn clockwise; direction must lie within 0..7,
    // which every caller checks first.
    static constexpr std::pair<int, int> kSteps[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                                      {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    return kSteps[direction];
}

// A small deterministic generator (xorshift32), so a seed gives the same
// noise everywhere.
class Noise {
public:
    // Xorshift never leaves a zero state, so a zero seed is replaced by a fixed non-zero start.
    explicit Noise(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    // A number from -range to range.
    int Next(int range) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Spreads the state over 2 * range + 1 values around zero; range 0 answers 0 every time.
        return static_cast<int>(state_ % static_cast<uint32_t>(2 * range + 1)) - range;
    }

private:
    // Advanced by each Next, so the noise depends on the seed and on the order pixels are visited.
    uint32_t state_;
};

// A new picture of nw x nh whose pixel (x, y) is the old pixel from(x, y),
// or `fill` where that lies outside; a palette picture keeps its indexes
// and fills with the nearest entry.
template <class From>
std::string Move(KoImage& image, int32_t nw, int32_t nh, uint32_t fill, From from) {
    // from answers 64-bit source coordinates, so a point far outside is rejected by the bounds
    // test below rather than wrapping into the picture.
    const int32_t w = image.Width(), h = image.Height();
    const size_t count = static_cast<size_t>(nw) * static_cast<size_t>(nh);
    bool ok = false;
    if (image.Indexed()) {
        const int nearest =
            image.Palette().NearestIndex(static_cast<uint8_t>(Ch(fill, 0)), static_cast<uint8_t>(Ch(fill, 1)),
                                         static_cast<uint8_t>(Ch(fill, 2)));
        // The indexed path copies palette indexes as they stand, so pixels keep their exact
        // entries; only the fill needs a nearest-colour search.
        std::vector<uint8_t> indexes(count, static_cast<uint8_t>(nearest < 0 ? 0 : nearest));
        for (int32_t y = 0; y < nh; ++y)
            for (int32_t x = 0; x < nw; ++x) {
                const auto [sx, sy] = from(x, y);
                if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                    indexes[static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)] =
                        image.Index(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
            }
        // The palette is held as a value before AssignIndexed replaces the picture's contents.
        const Kovra::KoLogPalette palette = image.Palette();
        ok = image.AssignIndexed(nw, nh, image.Bits(), palette, std::move(indexes));
    } else {
        // The fill is masked to 24 bits for the direct path.
        std::vector<uint32_t> colors(count, fill & 0xFFFFFF);
        for (int32_t y = 0; y < nh; ++y)
            for (int32_t x = 0; x < nw; ++x) {
                const auto [sx, sy] = from(x, y);
                if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                    colors[static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)] =
                        image.Pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
            }
        ok = image.AssignDirect(nw, nh, image.Bits(), std::move(colors));
    }
    return ok ? std::string() : "the picture cannot take the new size";
}

std::string RotateAny(KoImage& image, const KoOpValues& v) {
    // Angles are in hundredths of a degree; the two lines bring any angle into 0..35999, so -9000
    // becomes 27000.
    int angle = v.angle % 36000;
    if (angle < 0) angle += 36000;
    if (angle == 0) return {};
    // Quarter turns use Rotate and lose no pixel, except 90 and 270 with keepSize, which must crop
    // to the old frame and so take the general path; 180 keeps the size anyway.
    if (angle % 9000 == 0 && (!v.keepSize || angle == 18000))
        return Rotate(image, angle) ? std::string() : "the picture cannot be turned";
    const double t = angle * std::numbers::pi / 18000.0;
    const double cs = std::cos(t), sn = std::sin(t);
    const int32_t w = image.Width(), h = image.Height();
    int64_t nw = w, nh = h;
    if (!v.keepSize) {
        // The new size is the bounding box of the turned rectangle; subtracting 1e-6 keeps
        // rounding noise from adding a pixel. A 10 x 10 picture at 45 degrees gives 14.14, so 15 x
        // 15.
        nw = static_cast<int64_t>(std::ceil(std::fabs(w * cs) + std::fabs(h * sn) - 1e-6));
        nh = static_cast<int64_t>(std::ceil(std::fabs(w * sn) + std::fabs(h * cs) - 1e-6));
    }
    if (!KoImage::SizeFits(nw, nh, image.Bits())) return "the turned picture is too large";
    const double cx = static_cast<double>(nw) / 2.0, cy = static_cast<double>(nh) / 2.0;
    // Each new pixel's centre turned back onto the old picture.
    return Move(image, static_cast<int32_t>(nw), static_cast<int32_t>(nh), v.fill, [&](int32_t x, int32_t y) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        // The inverse turn about the centres, sampled by floor; new pixels that land outside the
        // old picture get the fill.
        const double sx = dx * cs + dy * sn + w / 2.0, sy = -dx * sn + dy * cs + h / 2.0;
        return std::pair{static_cast<int64_t>(std::floor(sx)), static_cast<int64_t>(std::floor(sy))};
    });
}

std::string Shear(KoImage& image, const KoOpValues& v) {
    // The angle in hundredths must lie strictly between -90 and 90 degrees, since the tangent
    // grows without bound there.
    if (v.angle <= -9000 || v.angle >= 9000) return "the shear angle must lie between -90 and 90 degrees";
    if (v.angle == 0) return {};
    const double t = std::tan(v.angle * std::numbers::pi / 18000.0);
    const int32_t w = image.Width(), h = image.Height();
    // Row (or column) i moves by i * t; the picture grows by the largest
    // move, rounded up.
    const int32_t across = v.horizontal ? h : w;
    // At 45 degrees over 10 rows, grow = ceil(9 * 1) = 9, so the width grows by 9.
    const double grow = std::ceil(std::fabs((across - 1) * t) - 1e-6);
    // A negative tangent moves later rows left, so first shifts everything to keep the farthest
    // row at 0: with t = -1 over 10 rows, row 9 stays put and row 0 starts 9 pixels to the right.
    const double first = t < 0 ? (across - 1) * t : 0.0;
    const int64_t nw = v.horizontal ? w + static_cast<int64_t>(grow) : w;
    const int64_t nh = v.horizontal ? h : h + static_cast<int64_t>(grow);
    if (!KoImage::SizeFits(nw, nh, image.Bits())) return "the sheared picture is too large";
    return Move(image, static_cast<int32_t>(nw), static_cast<int32_t>(nh), v.fill, [&](int32_t x, int32_t y) {
        if (v.horizontal)
            return std::pair{static_cast<int64_t>(std::floor(x + 0.5 + first - y * t)), int64_t{y}};
        return std::pair{int64_t{x}, static_cast<int64_t>(std::floor(y + 0.5 + first - x * t))};
    });
}

// Always answers an 8-bit indexed picture whose palette is a ramp with entry i = grey i, so each
// pixel's index is its Intensity; the old palette and depth are dropped.
std::string Grey8(KoImage& image) {
    Kovra::KoLogPalette greys(256);
    for (int i = 0; i < 256; ++i) {
        const auto g = static_cast<uint8_t>(i);
        greys.Set(i, Kovra::KoPaletteEntry{g, g, g});
    }
    std::vector<uint8_t> indexes;
    indexes.reserve(static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()));
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            indexes.push_back(static_cast<uint8_t>(Intensity(image.Pixel(x, y))));
    return image.AssignIndexed(image.Width(), image.Height(), 8, greys, std::move(indexes))
               ? std::string()
               : "the picture cannot take 8 bits";
}

// All four values are checked before any pixel changes.
std::string ColorResolution(KoImage& image, const KoOpValues& v) {
    if (!KoImage::KnownBits(v.bits)) return "the depth is not supported";
    const int dither = DitherCodeAt(v.dither);
    if (dither < 0) return "unknown dither method";
    if (v.palette < kColorPaletteFixed || v.palette > kColorPaletteWeb) return "unknown palette";
    if (v.order < kColorOrderRgb || v.order > kColorOrderGrey) return "unknown colour order";
    KoImage work = image;
    // For grey order the picture first becomes 24-bit greys, so the depth reduction only ever sees
    // greys.
    if (v.order == kColorOrderGrey) {
        Plane p = ColorsOf(work);
        for (uint32_t& c : p.px) {
            const int g = Intensity(c);
            c = Rgb(g, g, g);
        }
        work.AssignDirect(p.w, p.h, 24, std::move(p.px));
    }
    const int64_t most = BitsToColors(v.bits);
    int kind = v.palette == kColorPaletteFixed ? kPaletteFixed : kPaletteOptimized;
    int count = 0;
    // At 8 bits or fewer, the system and web choices fill the user palette: the 16 terminal
    // colours, or the 6 x 6 x 6 cube in steps of 51 (216 entries). At higher depths they fall back
    // to the optimised palette.
    if (v.bits <= 8 && v.palette >= kColorPaletteSystem) {
        // The system and web palettes come through the user palette, as
        // many entries as the depth holds.
        Kovra::KoLogPalette& user = work.UserPalette();
        int entries = 0;
        if (v.palette == kColorPaletteSystem) {
            for (const uint32_t c : kTerminalColors16)
                user.Set(entries++, Kovra::KoPaletteEntry::FromValue(c));
        } else {
            for (int r = 0; r < 6; ++r)
                for (int g = 0; g < 6; ++g)
                    for (int b = 0; b < 6; ++b)
                        user.Set(entries++, Kovra::KoPaletteEntry::FromValue(Rgb(r * 51, g * 51, b * 51)));
        }
        kind = kPaletteUser;
        // The count is cut to what the depth holds.
        count = static_cast<int>(std::min<int64_t>(entries, most));
    }
    if (!ColorRes(work, v.bits, kind, dither, count)) return "the picture cannot take this colour resolution";
    // The picture's own user palette comes back, so the system or web entries written above do not
    // stay on it.
    work.UserPalette() = image.UserPalette();
    image = std::move(work);
    return {};
}

// The filters that work on the colours.
std::string Filter(KoImage& image, KoImageOp op, const KoOpValues& v) {
    const Plane in = ColorsOf(image);
    auto inRange = [](int value, int lo, int hi) { return value >= lo && value <= hi; };
    Plane out;
    switch (op) {
        case KoImageOp::kBrightness: {
            if (!inRange(v.value, -100, 100)) return "the brightness must lie between -100 and 100";
            // A percentage becomes a channel offset: 50 gives RoundDiv(12750, 100) = 128.
            const int offset = RoundDiv(int64_t{v.value} * 255, 100);
            out = PerChannel(in, [&](int, int c) { return c + offset; });
            break;
        }
        case KoImageOp::kContrast:
            if (!inRange(v.value, -100, 100)) return "the contrast must lie between -100 and 100";
            // Scales each channel's distance from 128: -100 makes every channel 128, 100 doubles
            // it, so 200 becomes 272 and clamps to 255.
            out = PerChannel(
                in, [&](int, int c) { return 128 + RoundDiv(int64_t{c - 128} * (100 + v.value), 100); });
            break;
        case KoImageOp::kHue: {
            if (!inRange(v.value, -360, 360)) return "the hue shift must lie between -360 and 360";
            // The HSV round trip runs once per distinct colour.
            std::unordered_map<uint32_t, uint32_t> done;
            out = in;
            for (uint32_t& c : out.px) {
                auto found = done.find(c);
                if (found == done.end()) {
                    double h = 0, s = 0, val = 0;
                    ToHsv(c, h, s, val);
                    found =
                        done.emplace(c, s > 0 ? FromHsv(std::fmod(h + v.value + 720.0, 360.0), s, val) : c)
                            .first;
                }
                c = found->second;
            }
            break;
        }
        case KoImageOp::kSaturation:
            if (!inRange(v.value, -100, 100)) return "the saturation must lie between -100 and 100";
            out = PerPixel(in, [&](int32_t x, int32_t y) {
                const uint32_t c = in.At(x, y);
                const int i = Intensity(c);
                // Moves each channel toward or away from the pixel's intensity: -100 gives the
                // grey of that intensity, 100 doubles each channel's distance from it.
                auto f = [&](int ch) { return i + RoundDiv(int64_t{Ch(c, ch) - i} * (100 + v.value), 100); };
                return Rgb(f(0), f(1), f(2));
            });
            break;
        case KoImageOp::kGamma: {
            if (!inRange(v.value, 1, 1000)) return "the gamma value must lie between 0.01 and 10.00";
            // The value is gamma in hundredths; 200 gives exponent 0.5, which brightens mid tones:
            // 64 becomes 255 * sqrt(64 / 255), about 127.75, so 128.
            const double exponent = 100.0 / v.value;
            out = PerChannel(in, [&](int, int c) {
                return static_cast<int>(std::lround(255.0 * std::pow(c / 255.0, exponent)));
            });
            break;
        }
        case KoImageOp::kHistoEqualize: {
            // A histogram per channel, made cumulative below; lowest holds the cumulative count at
            // the first level in use.
            std::array<std::array<int64_t, 256>, 3> cdf{};
            for (const uint32_t c : in.px)
                for (size_t ch = 0; ch < 3; ++ch)
                    ++cdf[ch][static_cast<size_t>(Ch(c, static_cast<int>(ch)))];
            std::array<int64_t, 3> lowest{};
            for (size_t ch = 0; ch < 3; ++ch) {
                for (size_t i = 1; i < 256; ++i)
                    cdf[ch][i] += cdf[ch][i - 1];
                for (size_t i = 0; i < 256; ++i)
                    if (cdf[ch][i] > 0) {
                        lowest[ch] = cdf[ch][i];
                        break;
                    }
            }
            const auto n = static_cast<int64_t>(in.px.size());
            out = PerChannel(in, [&](int ch, int c) {
                const auto k = static_cast<size_t>(ch);
                // When a channel has a single level in use, n equals lowest and the channel stays
                // as it is, with no division by zero.
                if (n == lowest[k]) return c;
                // The first level in use maps to 0 and the last to 255, with the levels between
                // spread by how many pixels lie at or below them.
                return RoundDiv((cdf[k][static_cast<size_t>(c)] - lowest[k]) * 255, n - lowest[k]);
            });
            break;
        }
        case KoImageOp::kHistoContrast: {
            if (!inRange(v.value, -100, 100)) return "the contrast must lie between -100 and 100";
            // Unlike Contrast, the pivot is each channel's mean over the whole picture instead of
            // 128.
            std::array<int64_t, 3> sum{};
            for (const uint32_t c : in.px)
                for (size_t ch = 0; ch < 3; ++ch)
                    sum[ch] += Ch(c, static_cast<int>(ch));
            const auto n = static_cast<int64_t>(in.px.size());
            out = PerChannel(in, [&](int ch, int c) {
                const int mean = RoundDiv(sum[static_cast<size_t>(ch)], n);
                return mean + RoundDiv(int64_t{c - mean} * (100 + v.value), 100);
            });
            break;
        }
        case KoImageOp::kIntensityStretch: {
            // lo and hi are taken over all three channels together, so the stretch keeps the
            // channels' relations. With lo = 50 and hi = 200, 125 becomes RoundDiv(75 * 255, 150)
            // = 128.
            int lo = 255, hi = 0;
            for (const uint32_t c : in.px)
                for (int ch = 0; ch < 3; ++ch) {
                    lo = std::min(lo, Ch(c, ch));
                    hi = std::max(hi, Ch(c, ch));
                }
            // A picture with one level has nothing to stretch; the empty reason lets ApplyImageOp
            // copy back the unchanged work.
            if (hi == lo) return {};
            out = PerChannel(in, [&](int, int c) { return RoundDiv(int64_t{c - lo} * 255, hi - lo); });
            break;
        }
        case KoImageOp::kIntensityDetect:
            if (!inRange(v.low, 0, 255) || !inRange(v.high, 0, 255) || v.low > v.high)
                return "the range must lie within 0 to 255, its minimum not above its maximum";
            out = PerPixel(in, [&](int32_t x, int32_t y) {
                const uint32_t c = in.At(x, y);
                // Pixels whose intensity lies within low..high, both ends included, keep their
                // colour; all others become black.
                return inRange(Intensity(c), v.low, v.high) ? c : 0u;
            });
            break;
        case KoImageOp::kSharpen: {
            // Adds value percent of each channel's difference from its 3 x 3 mean; negative values
            // pull toward the mean and soften.
            if (!inRange(v.value, -100, 100)) return "the sharpening must lie between -100 and 100";
            const Plane mean = BoxMean(in, 3);
            out = PerPixel(in, [&](int32_t x, int32_t y) {
                const uint32_t c = in.At(x, y), m = mean.At(x, y);
                auto f = [&](int ch) {
                    return Ch(c, ch) + RoundDiv(int64_t{Ch(c, ch) - Ch(m, ch)} * v.value, 100);
                };
                return Rgb(f(0), f(1), f(2));
            });
            break;
        }
        case KoImageOp::kSoften:
        case KoImageOp::kMedian:
        case KoImageOp::kMosaic:
        case KoImageOp::kOilify:
            // Size 1 gives back the picture unchanged for all four filters.
            if (!inRange(v.value, 1, 64)) return "the tile size must lie between 1 and 64";
            out = op == KoImageOp::kSoften   ? BoxMean(in, v.value)
                  : op == KoImageOp::kMedian ? Median(in, v.value)
                  : op == KoImageOp::kMosaic ? Mosaic(in, v.value)
                                             : Oilify(in, v.value);
            break;
        case KoImageOp::kNoise: {
            if (!inRange(v.value, 0, 100)) return "the intensity must lie between 0 and 100";
            if (!inRange(v.channel, 0, 3)) return "unknown channel";
            // The intensity percent becomes the largest offset (100 gives 255). Each pixel draws
            // one offset, shared by the chosen channels: 0 all three, 1 red, 2 green, 3 blue.
            const int range = RoundDiv(int64_t{v.value} * 255, 100);
            Noise noise(v.seed);
            out = in;
            for (uint32_t& c : out.px) {
                int ch[3] = {Ch(c, 0), Ch(c, 1), Ch(c, 2)};
                const int d = noise.Next(range);
                for (int k = 0; k < 3; ++k)
                    if (v.channel == 0 || v.channel == k + 1) ch[k] += d;
                c = Rgb(ch[0], ch[1], ch[2]);
            }
            break;
        }
        case KoImageOp::kPosterize: {
            if (!inRange(v.value, 2, 256)) return "the levels must lie between 2 and 256";
            // Rounds each channel to the nearest of value evenly spaced levels: with 3 levels (n =
            // 2), 100 goes to step 1 and then to RoundDiv(255, 2) = 128.
            const int n = v.value - 1;
            out = PerChannel(
                in, [&](int, int c) { return RoundDiv(int64_t{RoundDiv(int64_t{c} * n, 255)} * 255, n); });
            break;
        }
        case KoImageOp::kEmboss: {
            if (!inRange(v.direction, 0, 7)) return "unknown direction";
            if (!inRange(v.depth, 0, 1000)) return "the depth must lie between 0 and 1000";
            // Grey output: 128 plus depth percent of the intensity difference between the
            // neighbour one step ahead in the direction and the one behind, so flat areas become
            // mid grey.
            const int dx = Compass(v.direction).first;
            const int dy = Compass(v.direction).second;
            out = PerPixel(in, [&](int32_t x, int32_t y) {
                const int g =
                    128 +
                    RoundDiv(int64_t{Intensity(in.At(x + dx, y + dy)) - Intensity(in.At(x - dx, y - dy))} *
                                 v.depth,
                             100);
                return Rgb(g, g, g);
            });
            break;
        }
        case KoImageOp::kGradient: {
            if (!inRange(v.direction, 0, 7)) return "unknown direction";
            const int dx = Compass(v.direction).first;
            const int dy = Compass(v.direction).second;
            out = PerPixel(in, [&](int32_t x, int32_t y) {
                // Subtracts the pixel one step back; Rgb clamps negative differences to 0, so only
                // rises along the direction show.
                const uint32_t c = in.At(x, y), b = in.At(x - dx, y - dy);
                return Rgb(Ch(c, 0) - Ch(b, 0), Ch(c, 1) - Ch(b, 1), Ch(c, 2) - Ch(b, 2));
            });
            break;
        }
        case KoImageOp::kLaplace: {
            // Each of the eight kernels sums to zero, so flat areas give black and AbsKernel shows
            // changes of either sign.
            static constexpr Kernel kLaplace[8] = {
                {-1, 0, -1, 0, 4, 0, -1, 0, -1},      // diagonal
                {0, 0, 0, -1, 2, -1, 0, 0, 0},        // horizontal
                {0, -1, 0, 0, 2, 0, 0, -1, 0},        // vertical
                {-1, 0, 0, 0, 2, 0, 0, 0, -1},        // left to right
                {0, 0, -1, 0, 2, 0, -1, 0, 0},        // right to left
                {0, -1, 0, -1, 4, -1, 0, -1, 0},      // filter 1
                {-1, -1, -1, -1, 8, -1, -1, -1, -1},  // filter 2
                {1, -2, 1, -2, 4, -2, 1, -2, 1},      // filter 3
            };
            if (!inRange(v.direction, 0, 7)) return "unknown direction";
            out = AbsKernel(in, kLaplace[v.direction]);
            break;
        }
        case KoImageOp::kSobel:
        case KoImageOp::kPrewitt: {
            // Direction 0 weighs the row below against the row above, direction 1 the right column
            // against the left.
            static constexpr Kernel kSobel[2] = {{-1, -2, -1, 0, 0, 0, 1, 2, 1},
                                                 {-1, 0, 1, -2, 0, 2, -1, 0, 1}};
            static constexpr Kernel kPrewitt[2] = {{-1, -1, -1, 0, 0, 0, 1, 1, 1},
                                                   {-1, 0, 1, -1, 0, 1, -1, 0, 1}};
            if (!inRange(v.direction, 0, 1)) return "unknown direction";
            out = AbsKernel(in, op == KoImageOp::kSobel ? kSobel[v.direction] : kPrewitt[v.direction]);
            break;
        }
        case KoImageOp::kShiftDiff: {
            // Diagonal, horizontal, vertical.
            static constexpr std::pair<int, int> kShift[3] = {{1, 1}, {1, 0}, {0, 1}};
            if (!inRange(v.direction, 0, 2)) return "unknown direction";
            const int dx = kShift[v.direction].first;
            const int dy = kShift[v.direction].second;
            out = PerPixel(in, [&](int32_t x, int32_t y) {
                const uint32_t c = in.At(x, y), s = in.At(x + dx, y + dy);
                return Rgb(std::abs(Ch(c, 0) - Ch(s, 0)), std::abs(Ch(c, 1) - Ch(s, 1)),
                           std::abs(Ch(c, 2) - Ch(s, 2)));
            });
            break;
        }
        case KoImageOp::kLineSegment: {
            // Horizontal, vertical, (both diagonals), left to right, right to left.
            static constexpr Kernel kLine[5] = {{-1, -1, -1, 2, 2, 2, -1, -1, -1},
                                                {-1, 2, -1, -1, 2, -1, -1, 2, -1},
                                                {},
                                                {2, -1, -1, -1, 2, -1, -1, -1, 2},
                                                {-1, -1, 2, -1, 2, -1, 2, -1, -1}};
            if (!inRange(v.direction, 0, 4)) return "unknown direction";
            out = PerPixel(in, [&](int32_t x, int32_t y) {
                std::array<int, 3> s{};
                if (v.direction == 2) {
                    const auto a = Convolve(in, x, y, kLine[3]);
                    const auto b = Convolve(in, x, y, kLine[4]);
                    for (size_t ch = 0; ch < 3; ++ch)
                        s[ch] = std::max(a[ch], b[ch]);
                } else {
                    s = Convolve(in, x, y, kLine[v.direction]);
                }
                return Rgb(s[0], s[1], s[2]);
            });
            break;
        }
        default:
            // ApplyImageOp handles the turns, sizes, Invert, Grey8 and ColorRes itself, so only
            // unknown operations reach this.
            return "unknown operation";
    }
    // A failure of Store is reported like any other, and the caller keeps its bitmap.
    return Store(image, out) ? std::string() : "the picture cannot be stored";
}

}  // namespace

// Turns a position in the dialog's dither list into a dither code; a position outside
// 0..kDitherListSize - 1 answers -1, which ColorResolution reports as an unknown method.
int DitherCodeAt(int position) {
    static constexpr int kCodes[kDitherListSize] = {
        kDitherNone,          kDitherFloydSteinberg, kDitherStucki,    kDitherBurkes, kDitherSierra,
        kDitherStevensonArce, kDitherJarvis,         kDitherClustered, kDitherOrdered};
    return position >= 0 && position < kDitherListSize ? kCodes[position] : -1;
}

// The weights total 1000, and adding 500 rounds the quotient: white gives 255 and pure red (255 *
// 299 + 500) / 1000 = 76.
int Intensity(uint32_t color) {
    return (299 * Ch(color, 0) + 587 * Ch(color, 1) + 114 * Ch(color, 2) + 500) / 1000;
}

std::string ApplyImageOp(KoImage& image, KoImageOp op, const KoOpValues& values) {
    // Without a bitmap the answer is a reason and the picture is untouched.
    if (!image.HasBitmap()) return "no bitmap";
    KoImage work = image;
    std::string why;
    switch (op) {
        case KoImageOp::kReverse:
            if (!Reverse(work)) why = "the picture cannot be mirrored";
            break;
        case KoImageOp::kFlip:
            if (!Flip(work)) why = "the picture cannot be flipped";
            break;
        case KoImageOp::kRotate90:
        case KoImageOp::kRotate180:
        case KoImageOp::kRotate270: {
            const int angle = op == KoImageOp::kRotate90 ? 9000 : op == KoImageOp::kRotate180 ? 18000 : 27000;
            if (!Rotate(work, angle)) why = "the picture cannot be turned";
            break;
        }
        case KoImageOp::kRotateAny:
            why = RotateAny(work, values);
            break;
        case KoImageOp::kShear:
            why = Shear(work, values);
            break;
        case KoImageOp::kResize:
        case KoImageOp::kResample:
            // The size is checked first, so a size that cannot exist gets a reason that quotes
            // both numbers.
            if (!KoImage::SizeFits(values.width, values.height, work.Bits()))
                why = "the size " + std::to_string(values.width) + " x " + std::to_string(values.height) +
                      " is not possible";
            else if (!(op == KoImageOp::kResize ? Resize(work, values.width, values.height)
                                                : Resample(work, values.width, values.height)))
                why = "the picture cannot take the new size";
            break;
        case KoImageOp::kInvert:
            if (!Invert(work)) why = "the colours cannot be inverted";
            break;
        case KoImageOp::kGrey8:
            why = Grey8(work);
            break;
        case KoImageOp::kColorRes:
            why = ColorResolution(work, values);
            break;
        // All remaining operations go to Filter, which also answers for unknown ones.
        default:
            why = Filter(work, op, values);
            break;
    }
    // Only a success replaces the caller's picture; any reason leaves it as it was.
    if (why.empty()) image = std::move(work);
    return why;
}

namespace {

// Each entry is a name, its operation and a third string, which is empty for exactly the
// operations ApplyImageOp carries out without reading any KoOpValues field.
constexpr KoOpName kOpNames[] = {
    {"reverse", KoImageOp::kReverse, ""},
    {"flip", KoImageOp::kFlip, ""},
    {"rotate90", KoImageOp::kRotate90, ""},
    {"rotate180", KoImageOp::kRotate180, ""},
    {"rotate270", KoImageOp::kRotate270, ""},
    {"rotateany", KoImageOp::kRotateAny, "akf"},
    {"shear", KoImageOp::kShear, "ahf"},
    {"resize", KoImageOp::kResize, "wg"},
    {"resample", KoImageOp::kResample, "wg"},
    {"invert", KoImageOp::kInvert, ""},
    {"grey8", KoImageOp::kGrey8, ""},
    {"colors", KoImageOp::kColorRes, "btpo"},
    {"brightness", KoImageOp::kBrightness, "v"},
    {"contrast", KoImageOp::kContrast, "v"},
    {"hue", KoImageOp::kHue, "v"},
    {"saturation", KoImageOp::kSaturation, "v"},
    {"gamma", KoImageOp::kGamma, "v"},
    {"histoequalize", KoImageOp::kHistoEqualize, ""},
    {"histocontrast", KoImageOp::kHistoContrast, "v"},
    {"stretchintensity", KoImageOp::kIntensityStretch, ""},
    {"intensitydetect", KoImageOp::kIntensityDetect, "lu"},
    {"sharpen", KoImageOp::kSharpen, "v"},
    {"soften", KoImageOp::kSoften, "v"},
    {"median", KoImageOp::kMedian, "v"},
    {"noise", KoImageOp::kNoise, "vcs"},
    {"posterize", KoImageOp::kPosterize, "v"},
    {"mosaic", KoImageOp::kMosaic, "v"},
    {"oilify", KoImageOp::kOilify, "v"},
    {"emboss", KoImageOp::kEmboss, "de"},
    {"gradient", KoImageOp::kGradient, "d"},
    {"laplace", KoImageOp::kLaplace, "d"},
    {"sobel", KoImageOp::kSobel, "d"},
    {"prewitt", KoImageOp::kPrewitt, "d"},
    {"shiftdiff", KoImageOp::kShiftDiff, "d"},
    {"linesegment", KoImageOp::kLineSegment, "d"},
};

}  // namespace

// A linear search for an exact, case-sensitive match; null for an unknown name.
const KoOpName* FindImageOp(std::string_view name) {
    for (const KoOpName& n : kOpNames)
        if (name == n.name) return &n;
    return nullptr;
}

// count may be null; the answer points into a constant table that lives as long as the program.
const KoOpName* ImageOpNames(int* count) {
    if (count) *count = static_cast<int>(std::size(kOpNames));
    return kOpNames;
}

}  // namespace KoBmpEdt
