// The image commands' operations: rotation by any angle, shear, greyscale,
// colour resolution with every dither method, and the filters, by the
// formulas of docs/bitmap-filters.md.
#include <gtest/gtest.h>

#include <set>

#include "editors/bitmap/model/kocolorres.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/model/koimagefilters.h"
#include "tests/editors/bitmap/bmptest.h"

namespace {

using namespace KoBmpEdt;
using namespace bmptest;

// Multiplying by 0x010101 copies the value into all three byte channels, so 100 becomes 0x646464.
uint32_t Grey(int g) {
    return static_cast<uint32_t>(g) * 0x010101u;
}

// A picture of w x h whose pixel is f(x, y).
template <class F>
KoImage Picture(int32_t w, int32_t h, F f, int bits = 24) {
    // Colours are gathered row by row with x running fastest, the order in which AssignDirect
    // receives them; the default depth is 24 bits.
    std::vector<uint32_t> colors;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            colors.push_back(f(x, y));
    KoImage image;
    image.AssignDirect(w, h, bits, colors);
    return image;
}

// Collects the distinct pixel values, so its size counts the colours in use, and comparing it with
// a one-element set checks that a picture has a single colour.
std::set<uint32_t> ColorsOf(const KoImage& image) {
    std::set<uint32_t> colors;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            colors.insert(image.Pixel(x, y));
    return colors;
}

// A colourful picture: a ramp in red, another in green, a pattern in blue.
KoImage Colourful(int32_t w = 16, int32_t h = 12) {
    // Red is x times 16, green y times 21 and blue x times y times 7, each taken mod 256; for
    // example, pixel (3, 2) has red 48, green 42 and blue 42.
    return Picture(w, h, [](int32_t x, int32_t y) {
        return static_cast<uint32_t>(x * 16 % 256) | static_cast<uint32_t>(y * 21 % 256) << 8 |
               static_cast<uint32_t>((x * y * 7) % 256) << 16;
    });
}

// Sets only the value and leaves every other field of KoOpValues at its default.
KoOpValues Value(int v) {
    KoOpValues values;
    values.value = v;
    return values;
}

// Sets only the direction and leaves every other field at its default.
KoOpValues Direction(int d) {
    KoOpValues values;
    values.direction = d;
    return values;
}

// ApplyImageOp returns an empty string on success and a message on refusal. Every valid direction
// of each edge filter must turn a flat picture black, since there is no difference between
// neighbours.
TEST(ImageFiltersTest, EdgeFiltersOfAFlatPictureAreBlack) {
    const KoImage flat = Picture(6, 5, [](int32_t, int32_t) { return 0x4080C0u; });
    struct Case {
        KoImageOp op;
        int directions;
    };
    for (const Case c :
         {Case{KoImageOp::kSobel, 2}, Case{KoImageOp::kPrewitt, 2}, Case{KoImageOp::kLaplace, 8},
          Case{KoImageOp::kGradient, 8}, Case{KoImageOp::kShiftDiff, 3}, Case{KoImageOp::kLineSegment, 5}}) {
        for (int d = 0; d < c.directions; ++d) {
            KoImage image = flat;
            ASSERT_EQ(ApplyImageOp(image, c.op, Direction(d)), "") << static_cast<int>(c.op) << " " << d;
            EXPECT_EQ(ColorsOf(image), std::set<uint32_t>{0u}) << static_cast<int>(c.op) << " " << d;
        }
        KoImage image = flat;
        // A direction equal to the count is the first one past the range; it must be refused and
        // must leave the picture as it was.
        EXPECT_NE(ApplyImageOp(image, c.op, Direction(c.directions)), "");
        EXPECT_TRUE(image.SamePicture(flat));
    }
    // An edge shows: a vertical step from 0 to 200 under the vertical Sobel.
    KoImage step = Picture(4, 3, [](int32_t x, int32_t) { return x < 2 ? 0u : Grey(200); });
    ASSERT_EQ(ApplyImageOp(step, KoImageOp::kSobel, Direction(1)), "");
    EXPECT_EQ(step.Pixel(0, 1), 0u);
    EXPECT_EQ(step.Pixel(1, 1), Grey(255));  // 4 x 200, clamped
    EXPECT_EQ(step.Pixel(3, 1), 0u);
}

TEST(ImageFiltersTest, PosterizeMosaicMedianAndSoften) {
    KoImage image = Colourful(40, 30);
    // Two levels per channel leaves each channel at 0 or 255, so at most 2 x 2 x 2 = 8 colours.
    ASSERT_EQ(ApplyImageOp(image, KoImageOp::kPosterize, Value(2)), "");
    EXPECT_LE(ColorsOf(image).size(), 8u);
    for (const uint32_t c : ColorsOf(image))
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_TRUE(((c >> (8 * ch)) & 0xFF) == 0 || ((c >> (8 * ch)) & 0xFF) == 255);

    KoImage mosaic = Colourful(8, 8);
    // Each 4 x 4 tile takes a single colour, so every pixel equals its tile's top-left pixel, and
    // the two diagonal tiles differ.
    ASSERT_EQ(ApplyImageOp(mosaic, KoImageOp::kMosaic, Value(4)), "");
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(mosaic.Pixel(x, y), mosaic.Pixel(x / 4 * 4, y / 4 * 4)) << x << "," << y;
    EXPECT_NE(mosaic.Pixel(0, 0), mosaic.Pixel(4, 4));
    // The tile's mean: red 0, 16, 32, 48 in the first tile gives 24.
    EXPECT_EQ(mosaic.Pixel(0, 0) & 0xFF, 24u);

    const KoImage clean = Picture(7, 7, [](int32_t, int32_t) { return Grey(100); });
    KoImage speck = clean;
    speck.SetPixel(3, 3, Grey(255));
    // A median over 3 x 3 removes a lone 255 in a field of 100, restoring the clean picture
    // exactly.
    ASSERT_EQ(ApplyImageOp(speck, KoImageOp::kMedian, Value(3)), "");
    EXPECT_TRUE(speck.SamePicture(clean));

    // Soften 3 spreads a speck of 90 over its nine neighbours.
    KoImage soft = Picture(5, 5, [](int32_t x, int32_t y) { return x == 2 && y == 2 ? Grey(90) : 0u; });
    ASSERT_EQ(ApplyImageOp(soft, KoImageOp::kSoften, Value(3)), "");
    // 90 divided by 9 gives 10 on the 3 x 3 block around the speck; the corner at (0, 0) is
    // outside that block and stays 0.
    EXPECT_EQ(soft.Pixel(1, 1), Grey(10));
    EXPECT_EQ(soft.Pixel(2, 2), Grey(10));
    EXPECT_EQ(soft.Pixel(0, 0), 0u);

    KoImage refused = clean;
    // A mosaic of 0 and a posterize of 1 level are refused, and the picture stays unchanged.
    EXPECT_NE(ApplyImageOp(refused, KoImageOp::kMosaic, Value(0)), "");
    EXPECT_NE(ApplyImageOp(refused, KoImageOp::kPosterize, Value(1)), "");
    EXPECT_TRUE(refused.SamePicture(clean));
}

TEST(ImageFiltersTest, AdjustmentsFollowTheirFormulas) {
    // A grey test card: 0, 64, 128, 200, 255.
    const KoImage card = Picture(5, 1, [](int32_t x, int32_t) {
        return Grey(std::array{0, 64, 128, 200, 255}[x]);
    });
    struct Case {
        KoImageOp op;
        int value;
        std::array<int, 5> expected;
    };
    const Case cases[] = {
        // +50 percent of 255 is 127.5, rounded to 128.
        {KoImageOp::kBrightness, 50, {128, 192, 255, 255, 255}},
        {KoImageOp::kBrightness, -50, {0, 0, 0, 72, 127}},
        // 128 + (c - 128) x 1.5.
        {KoImageOp::kContrast, 50, {0, 32, 128, 236, 255}},
        {KoImageOp::kContrast, -100, {128, 128, 128, 128, 128}},
        // 255 x (c / 255) ^ (1 / 2).
        {KoImageOp::kGamma, 200, {0, 128, 181, 226, 255}},
        {KoImageOp::kGamma, 100, {0, 64, 128, 200, 255}},
        {KoImageOp::kPosterize, 3, {0, 128, 128, 255, 255}},
        // Greys keep their hue and saturation.
        {KoImageOp::kHue, 90, {0, 64, 128, 200, 255}},
        {KoImageOp::kSaturation, 100, {0, 64, 128, 200, 255}},
    };
    for (const Case& c : cases) {
        KoImage image = card;
        ASSERT_EQ(ApplyImageOp(image, c.op, Value(c.value)), "") << static_cast<int>(c.op);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.Pixel(x, 0), Grey(c.expected[static_cast<size_t>(x)]))
                << static_cast<int>(c.op) << " " << c.value << " at " << x;
    }
    KoImage image = card;
    // Brightness 101 is one past the range and gamma 0 is refused; neither refusal may touch the
    // picture.
    EXPECT_NE(ApplyImageOp(image, KoImageOp::kBrightness, Value(101)), "");
    EXPECT_NE(ApplyImageOp(image, KoImageOp::kGamma, Value(0)), "");
    EXPECT_TRUE(image.SamePicture(card));

    // Hue 120 turns red into green; saturation -100 makes greys.
    KoImage red = Direct(24, {{kRed}});
    ASSERT_EQ(ApplyImageOp(red, KoImageOp::kHue, Value(120)), "");
    EXPECT_EQ(red.Pixel(0, 0), kGreen);
    // The saturation step works on the green that the hue step produced, not on the original red.
    ASSERT_EQ(ApplyImageOp(red, KoImageOp::kSaturation, Value(-100)), "");
    EXPECT_EQ(red.Pixel(0, 0), Grey(150));  // the intensity of green: 0.587 x 255
}

TEST(ImageFiltersTest, HistogramAndIntensity) {
    // The four greys are 100, 110, 120 and 130.
    KoImage narrow = Picture(4, 1, [](int32_t x, int32_t) { return Grey(100 + 10 * x); });
    KoImage stretched = narrow;
    ASSERT_EQ(ApplyImageOp(stretched, KoImageOp::kIntensityStretch, {}), "");
    EXPECT_EQ(stretched.Pixel(0, 0), Grey(0));
    // The stretch maps 100 to 130 onto 0 to 255, so 110 becomes 10 / 30 x 255 = 85.
    EXPECT_EQ(stretched.Pixel(1, 0), Grey(85));
    EXPECT_EQ(stretched.Pixel(3, 0), Grey(255));
    KoImage equalized = narrow;
    ASSERT_EQ(ApplyImageOp(equalized, KoImageOp::kHistoEqualize, {}), "");
    EXPECT_TRUE(equalized.SamePicture(stretched));  // four equal counts: the same spacing

    KoOpValues range;
    range.low = 105;
    range.high = 125;
    KoImage detected = narrow;
    // Greys within 105 to 125 are kept as they are, and the others turn black.
    ASSERT_EQ(ApplyImageOp(detected, KoImageOp::kIntensityDetect, range), "");
    EXPECT_EQ(detected.Pixel(0, 0), 0u);
    EXPECT_EQ(detected.Pixel(1, 0), Grey(110));
    EXPECT_EQ(detected.Pixel(2, 0), Grey(120));
    EXPECT_EQ(detected.Pixel(3, 0), 0u);

    KoImage contrast = narrow;  // mean 115: 100 -> 85, 130 -> 145 at +100
    ASSERT_EQ(ApplyImageOp(contrast, KoImageOp::kHistoContrast, Value(100)), "");
    EXPECT_EQ(contrast.Pixel(0, 0), Grey(85));
    EXPECT_EQ(contrast.Pixel(3, 0), Grey(145));

    // A flat picture: nothing to stretch or equalise.
    const KoImage flat = Picture(3, 3, [](int32_t, int32_t) { return Grey(77); });
    // With no spread between lowest and highest, the stretch and the equalisation leave the
    // picture as it is, instead of failing.
    for (const KoImageOp op : {KoImageOp::kIntensityStretch, KoImageOp::kHistoEqualize}) {
        KoImage image = flat;
        ASSERT_EQ(ApplyImageOp(image, op, {}), "");
        EXPECT_TRUE(image.SamePicture(flat));
    }
}

TEST(ImageFiltersTest, NoiseSharpenEmbossAndOilify) {
    const KoImage flat = Picture(8, 8, [](int32_t, int32_t) { return Grey(128); });
    KoOpValues noise = Value(20);
    noise.seed = 7;
    // The same seed must give the same noise, and the noise must change the flat picture.
    KoImage a = flat, b = flat, c = flat;
    ASSERT_EQ(ApplyImageOp(a, KoImageOp::kNoise, noise), "");
    ASSERT_EQ(ApplyImageOp(b, KoImageOp::kNoise, noise), "");
    EXPECT_TRUE(a.SamePicture(b));
    EXPECT_FALSE(a.SamePicture(flat));
    for (const uint32_t color : ColorsOf(a)) {
        // Master: the same change in every channel, within 51.
        EXPECT_EQ(color & 0xFF, (color >> 8) & 0xFF);
        // With no channel set, all three channels move together. A value of 20 stays within 51,
        // which is 20 percent of 255.
        EXPECT_LE(std::abs(static_cast<int>(color & 0xFF) - 128), 51);
    }
    noise.seed = 8;
    // Channel 2 moves only green, the middle byte; red and blue stay at 128.
    noise.channel = 2;
    ASSERT_EQ(ApplyImageOp(c, KoImageOp::kNoise, noise), "");
    for (const uint32_t color : ColorsOf(c)) {
        EXPECT_EQ(color & 0xFF, 128u);
        EXPECT_EQ((color >> 16) & 0xFF, 128u);
    }

    for (const KoImageOp op : {KoImageOp::kSharpen, KoImageOp::kOilify, KoImageOp::kSoften}) {
        KoImage image = flat;
        // Sharpen, oilify and soften must each leave a flat picture unchanged.
        ASSERT_EQ(ApplyImageOp(image, op, Value(op == KoImageOp::kSharpen ? 100 : 3)), "");
        EXPECT_TRUE(image.SamePicture(flat)) << static_cast<int>(op);
    }
    KoImage emboss = flat;
    KoOpValues e = Direction(2);
    e.depth = 300;
    // Emboss of a flat picture gives mid grey 128 everywhere, whatever the direction and depth.
    ASSERT_EQ(ApplyImageOp(emboss, KoImageOp::kEmboss, e), "");
    EXPECT_EQ(ColorsOf(emboss), std::set<uint32_t>{Grey(128)});
    // East: the step from 0 to 20 at column 2 gives 128 + 3 x 20 beside it.
    KoImage step = Picture(4, 1, [](int32_t x, int32_t) { return x < 2 ? 0u : Grey(20); });
    ASSERT_EQ(ApplyImageOp(step, KoImageOp::kEmboss, e), "");
    EXPECT_EQ(step.Pixel(0, 0), Grey(128));
    // A depth of 300 is a factor of 3, so the step of 20 gives 128 + 60 = 188 on both columns
    // beside it.
    EXPECT_EQ(step.Pixel(1, 0), Grey(188));
    EXPECT_EQ(step.Pixel(2, 0), Grey(188));
    // Sharpen raises a bright speck above its neighbours' mean.
    KoImage speck =
        Picture(3, 3, [](int32_t x, int32_t y) { return x == 1 && y == 1 ? Grey(100) : Grey(10); });
    ASSERT_EQ(ApplyImageOp(speck, KoImageOp::kSharpen, Value(100)), "");
    // The 3 x 3 mean is (100 + 8 x 10) / 9 = 20, and sharpen 100 adds the speck's distance from
    // that mean once more.
    EXPECT_EQ(speck.Pixel(1, 1), Grey(180));  // 100 + (100 - 20)
}

TEST(ImageFiltersTest, PalettePicturesKeepTheirPalette) {
    // A 4-bit palette picture of black, white, red and grey.
    const KoImage original =
        Indexed(4, {kBlack, kWhite, kRed, Grey(128)}, {{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 0, 3, 3}});
    for (const KoImageOp op :
         {KoImageOp::kBrightness, KoImageOp::kSoften, KoImageOp::kHue, KoImageOp::kSobel, KoImageOp::kNoise,
          KoImageOp::kEmboss, KoImageOp::kRotateAny, KoImageOp::kShear}) {
        KoImage image = original;
        KoOpValues values = Value(op == KoImageOp::kSoften ? 3 : 40);
        // On the angle dialog's scale 9000 is 90 degrees, so 3000 is a 30-degree turn for the
        // rotation and the shear.
        values.angle = 3000;
        ASSERT_EQ(ApplyImageOp(image, op, values), "") << static_cast<int>(op);
        // Whatever the operation, the depth and the palette stay as they were; only the indexes
        // may change.
        EXPECT_EQ(image.Bits(), 4);
        EXPECT_EQ(image.Palette(), original.Palette()) << static_cast<int>(op);
    }
    // Brightness +100 maps everything but black to white's entry.
    KoImage image = original;
    ASSERT_EQ(ApplyImageOp(image, KoImageOp::kBrightness, Value(100)), "");
    // Brightness +100 moves everything except black to white's entry, index 1.
    EXPECT_EQ(image.Index(0, 0), 1);
    EXPECT_EQ(image.Index(2, 0), 1);

    KoImage inverted = original;
    ASSERT_EQ(ApplyImageOp(inverted, KoImageOp::kInvert, {}), "");
    // Invert changes the palette entries and not the indexes: black becomes white and red 0x0000FF
    // becomes 0xFFFF00.
    EXPECT_EQ(inverted.Indexes(), original.Indexes());
    EXPECT_EQ(inverted.Palette().At(0).Value(), kWhite);
    EXPECT_EQ(inverted.Palette().At(2).Value(), 0xFFFF00u);

    KoImage grey = Colourful();
    ASSERT_EQ(ApplyImageOp(grey, KoImageOp::kGrey8, {}), "");
    // Grey8 gives an 8-bit picture whose palette is the 256-step grey ramp, each pixel being the
    // intensity of the original pixel.
    EXPECT_EQ(grey.Bits(), 8);
    ASSERT_EQ(grey.Palette().Count(), 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(grey.Palette().At(i).Value(), Grey(i));
    EXPECT_EQ(grey.Pixel(1, 1), Grey(Intensity(Colourful().Pixel(1, 1))));
}

TEST(ImageFiltersTest, RotateAnyAngleAndShear) {
    const KoImage original = Colourful(24, 10);
    KoOpValues v;
    // Angles of 0 and of a full turn either way leave the picture unchanged.
    for (const int angle : {0, 36000, -36000}) {
        KoImage image = original;
        v.angle = angle;
        ASSERT_EQ(ApplyImageOp(image, KoImageOp::kRotateAny, v), "");
        EXPECT_TRUE(image.SamePicture(original)) << angle;
    }
    // 90 degrees by the angle dialog is the exact turn; -90 the other way.
    KoImage turned = original, exact = original;
    // 9000 must match the exact quarter turn, and -9000 the three-quarter turn.
    v.angle = 9000;
    ASSERT_EQ(ApplyImageOp(turned, KoImageOp::kRotateAny, v), "");
    ASSERT_EQ(ApplyImageOp(exact, KoImageOp::kRotate90, {}), "");
    EXPECT_TRUE(turned.SamePicture(exact));
    v.angle = -9000;
    turned = original;
    exact = original;
    ASSERT_EQ(ApplyImageOp(turned, KoImageOp::kRotateAny, v), "");
    ASSERT_EQ(ApplyImageOp(exact, KoImageOp::kRotate270, {}), "");
    EXPECT_TRUE(turned.SamePicture(exact));

    // 45 degrees: the bounding box of the turned picture, corners in the
    // fill colour; with keep size the picture's own size.
    KoImage square = Picture(10, 10, [](int32_t, int32_t) { return kRed; });
    v.angle = 4500;
    v.fill = kBlue;
    KoImage grown = square;
    ASSERT_EQ(ApplyImageOp(grown, KoImageOp::kRotateAny, v), "");
    // A 10-pixel side turned by 45 degrees spans 10 x 1.414, about 14.1, which the box rounds up
    // to 15.
    EXPECT_EQ(grown.Width(), 15);
    EXPECT_EQ(grown.Height(), 15);
    EXPECT_EQ(grown.Pixel(0, 0), kBlue);
    EXPECT_EQ(grown.Pixel(7, 7), kRed);
    // With keepSize set the size stays 10 x 10, the corners take the fill colour and the centre
    // stays red.
    v.keepSize = true;
    ASSERT_EQ(ApplyImageOp(square, KoImageOp::kRotateAny, v), "");
    EXPECT_EQ(square.Width(), 10);
    EXPECT_EQ(square.Pixel(0, 0), kBlue);
    EXPECT_EQ(square.Pixel(5, 5), kRed);

    // Shear by 45 degrees along the rows: the last row moves by the height.
    KoImage sheared = Picture(4, 3, [](int32_t, int32_t) { return kRed; });
    KoOpValues s;
    s.angle = 4500;
    s.fill = kWhite;
    ASSERT_EQ(ApplyImageOp(sheared, KoImageOp::kShear, s), "");
    // Each row moves right by its row index, so a 4 x 3 picture grows to 4 + 2 = 6 wide; row 2 is
    // red from column 2 to 5.
    EXPECT_EQ(sheared.Width(), 6);
    EXPECT_EQ(sheared.Height(), 3);
    EXPECT_EQ(sheared.Pixel(0, 0), kRed);
    EXPECT_EQ(sheared.Pixel(5, 0), kWhite);
    EXPECT_EQ(sheared.Pixel(1, 2), kWhite);
    EXPECT_EQ(sheared.Pixel(2, 2), kRed);
    EXPECT_EQ(sheared.Pixel(5, 2), kRed);
    s.horizontal = false;
    s.angle = -4500;
    KoImage down = Picture(4, 3, [](int32_t, int32_t) { return kRed; });
    ASSERT_EQ(ApplyImageOp(down, KoImageOp::kShear, s), "");
    EXPECT_EQ(down.Width(), 4);
    // The vertical shear at -45 degrees grows the height to 6, moving column 0 down by 3 while
    // column 3 stays at the top.
    EXPECT_EQ(down.Height(), 6);
    EXPECT_EQ(down.Pixel(0, 3), kRed);  // the first column moves down by 3
    EXPECT_EQ(down.Pixel(0, 0), kWhite);
    EXPECT_EQ(down.Pixel(3, 0), kRed);

    s.angle = 9000;
    KoImage refused = original;
    // A 90-degree shear has no finite slope and is refused.
    EXPECT_NE(ApplyImageOp(refused, KoImageOp::kShear, s), "");
    // A turn whose box is over the image's limits is refused, unchanged.
    KoImage wide = Picture(KoImage::kMaxSide, 1, [](int32_t, int32_t) { return kRed; });
    v.angle = 4500;
    v.keepSize = false;
    // At 45 degrees a row of kMaxSide pixels would need a box beyond kMaxSide, so the turn is
    // refused and the width stays as it was.
    EXPECT_NE(ApplyImageOp(wide, KoImageOp::kRotateAny, v), "");
    EXPECT_EQ(wide.Width(), KoImage::kMaxSide);
}

TEST(ImageFiltersTest, ColorResolutionWithEveryDitherMethod) {
    const KoImage original = Colourful(32, 24);
    // Every dither position must reduce to an optimised 4-bit palette with at most 16 colours, and
    // to the fixed 1-bit palette with only black and white.
    for (int position = 0; position < kDitherListSize; ++position) {
        KoOpValues v;
        v.dither = position;
        v.bits = 4;
        v.palette = kColorPaletteOptimized;
        KoImage image = original;
        ASSERT_EQ(ApplyImageOp(image, KoImageOp::kColorRes, v), "") << position;
        EXPECT_EQ(image.Bits(), 4);
        EXPECT_LE(ColorsOf(image).size(), 16u) << position;
        v.bits = 1;
        v.palette = kColorPaletteFixed;
        image = original;
        ASSERT_EQ(ApplyImageOp(image, KoImageOp::kColorRes, v), "") << position;
        EXPECT_EQ(image.Bits(), 1);
        for (const uint32_t c : ColorsOf(image))
            EXPECT_TRUE(c == kBlack || c == kWhite) << position;
        // A picture of the palette's own colours stays exact.
        KoImage exact = Direct(24, {{kBlack, kWhite}, {kWhite, kBlack}});
        ASSERT_EQ(ApplyImageOp(exact, KoImageOp::kColorRes, v), "");
        // Black must map to entry 0 and white to entry 1 without dither noise, since the picture
        // holds only the palette's own colours.
        EXPECT_EQ(exact.Indexes(), (std::vector<uint8_t>{0, 1, 1, 0})) << position;
    }
    // Error diffusion spreads a 50 % grey into both colours.
    for (const int position : {2, 3, 4, 5, 6}) {
        KoImage grey = Picture(16, 16, [](int32_t, int32_t) { return Grey(128); });
        KoOpValues v;
        v.bits = 1;
        v.palette = kColorPaletteFixed;
        v.dither = position;
        ASSERT_EQ(ApplyImageOp(grey, KoImageOp::kColorRes, v), "");
        EXPECT_EQ(ColorsOf(grey).size(), 2u) << position;
    }
    KoOpValues system;
    system.bits = 8;
    system.palette = kColorPaletteSystem;
    KoImage image = original;
    // The user palette is set before the reduction to show that the system palette replaces only
    // the picture's palette, with 16 entries and red at entry 4.
    image.UserPalette().Set(0, Kovra::KoPaletteEntry::FromValue(0x123456));
    ASSERT_EQ(ApplyImageOp(image, KoImageOp::kColorRes, system), "");
    EXPECT_EQ(image.Palette().Count(), 16);
    EXPECT_EQ(image.Palette().At(4).Value(), kRed);
    EXPECT_EQ(image.UserPalette().At(0).Value(), 0x123456u);  // the user palette stays
    KoOpValues web = system;
    web.palette = kColorPaletteWeb;
    // With the web palette in grey order, every pixel must come out with red equal to blue.
    web.order = kColorOrderGrey;
    image = original;
    ASSERT_EQ(ApplyImageOp(image, KoImageOp::kColorRes, web), "");
    EXPECT_EQ(image.Palette().Count(), 216);
    for (const uint32_t c : ColorsOf(image))
        EXPECT_EQ(c & 0xFF, (c >> 16) & 0xFF);
    KoOpValues bad = system;
    // A depth of 3 bits is refused, and so is a dither position one past the list.
    bad.bits = 3;
    EXPECT_NE(ApplyImageOp(image, KoImageOp::kColorRes, bad), "");
    bad.bits = 24;
    bad.dither = kDitherListSize;
    EXPECT_NE(ApplyImageOp(image, KoImageOp::kColorRes, bad), "");
}

TEST(ImageFiltersTest, EveryNamedOperationRunsAndNoBitmapIsRefused) {
    int count = 0;
    // FindImageOp must return the address of the table's own entry for each name, and a name not
    // in the table, such as erosion, gives nullptr.
    const KoOpName* names = ImageOpNames(&count);
    ASSERT_GT(count, 30);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(FindImageOp(names[i].name), &names[i]);
        KoImage image = Colourful(9, 7);
        KoOpValues v = Value(3);
        v.width = 5;
        v.height = 4;
        v.angle = 1000;
        EXPECT_EQ(ApplyImageOp(image, names[i].op, v), "") << names[i].name;
        KoImage empty;
        // Every operation must refuse an image without a bitmap and leave it without one.
        EXPECT_NE(ApplyImageOp(empty, names[i].op, v), "") << names[i].name;
        EXPECT_FALSE(empty.HasBitmap());
    }
    EXPECT_EQ(FindImageOp("erosion"), nullptr);
}

}  // namespace
