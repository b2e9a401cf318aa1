// Colour reduction: the palette kinds, the dither methods and one palette
// for several images.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/kocolorres.h"
#include "editors/bitmap/model/koimage.h"
#include "tests/editors/bitmap/bmptest.h"

namespace {

using namespace KoBmpEdt;
using namespace bmptest;

// A 24-bit picture of `colors` distinct colours, each on `repeat` pixels.
KoImage Distinct(int colors, int repeat = 1) {
    // Total pixel count. For example, Distinct(50, 3) makes a 150 x 1 row where colour k sits at x
    // = k, k + 50 and k + 100.
    const int count = colors * repeat;
    KoImage image;
    EXPECT_TRUE(image.Create(count, 1, 24, 0));
    for (int i = 0; i < count; ++i) {
        // i % colors repeats the colour sequence, so with repeat > 1 each colour appears on
        // `repeat` pixels spaced `colors` apart.
        const auto c = static_cast<uint32_t>(i % colors);
        // Each byte is derived from c by a different formula, giving distinct values for the
        // counts used in these tests. For example, c = 3 gives low byte 111, middle byte 273 % 256
        // = 17 and high byte 1.
        image.SetPixel(i, 0, (c * 37 % 256) | (c * 91 % 256) << 8 | (c / 2) << 16);
    }
    return image;
}

// Collects the set of distinct pixel values over every row and column, so a test can compare
// colour content regardless of layout.
std::set<uint32_t> ColoursOf(const KoImage& image) {
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            colours.insert(image.Pixel(x, y));
    return colours;
}

// 50 distinct colours fit under the count of 222. The palette must therefore hold exactly 50
// entries, and every pixel must read back unchanged even with Stucki dithering on.
TEST(ColorResTest, AnOptimisedPaletteKeepsFewColoursExactly) {
    KoImage image = Distinct(50, 3);
    const KoImage before = image;
    ASSERT_TRUE(ColorRes(image, 8, kPaletteOptimized, kDitherStucki, 222));
    EXPECT_EQ(image.Bits(), 8);
    EXPECT_EQ(image.Palette().Count(), 50);
    for (int32_t x = 0; x < image.Width(); ++x)
        EXPECT_EQ(image.Pixel(x, 0), before.Pixel(x, 0)) << x;
}

// 300 colours exceed the count of 222. Every dither method must keep the palette at or below 222
// while keeping more than 100 entries, and every stored index must point inside the palette.
TEST(ColorResTest, AnOptimisedPaletteOfManyColoursHasAtMostTheCount) {
    for (int dither : {kDitherNone, kDitherFloydSteinberg, kDitherStucki, kDitherOrdered}) {
        KoImage image = Distinct(300);
        ASSERT_TRUE(ColorRes(image, 8, kPaletteOptimized, dither, 222)) << dither;
        EXPECT_LE(image.Palette().Count(), 222) << dither;
        EXPECT_GT(image.Palette().Count(), 100) << dither;
        // An index at or beyond Count would name an entry that does not exist. ASSERT stops at the
        // first such pixel.
        for (uint8_t index : image.Indexes())
            ASSERT_LT(index, image.Palette().Count()) << dither;
    }
}

// The 8-bit image's indexes cycle through the 222 terminal entries, so every pixel already matches
// a palette entry exactly. Reducing to that same palette with Stucki must then leave the picture
// identical.
TEST(ColorResTest, StuckiOnAPictureOfPaletteColoursChangesNoPixel) {
    KoImage image;
    ASSERT_TRUE(image.Create(16, 14, 8, kWhite));
    ASSERT_TRUE(SetTerminalPalette(&image, 222, false));
    for (int32_t y = 0; y < 14; ++y)
        for (int32_t x = 0; x < 16; ++x)
            image.SetIndex(x, y, static_cast<uint8_t>((y * 16 + x) % 222));
    // kPaletteUser reduces to the user palette, so it is filled with the image's own palette and
    // padded to 256 entries.
    image.UserPalette() = image.Palette();
    image.UserPalette().Resize(256);
    const KoImage before = image;
    ASSERT_TRUE(ColorRes(image, 8, kPaletteUser, kDitherStucki, 222));
    EXPECT_TRUE(image.SamePicture(before));
}

TEST(ColorResTest, ErrorDiffusionMixesWhatTheNearestColourCannot) {
    // A mid grey on black and white: nearest gives one colour, diffusion
    // both in about equal parts.
    KoImage nearest;
    ASSERT_TRUE(nearest.Create(16, 16, 24, 0x808080));
    KoImage floyd = nearest, stucki = nearest, ordered = nearest;
    // Without dithering, the 1-bit fixed palette maps the whole mid grey to a single entry, which
    // the test expects to be white.
    ASSERT_TRUE(ColorRes(nearest, 1, kPaletteFixed, kDitherNone, 0));
    EXPECT_EQ(ColoursOf(nearest), (std::set<uint32_t>{kWhite}));
    for (KoImage* image : {&floyd, &stucki, &ordered}) {
        const int dither = image == &floyd    ? kDitherFloydSteinberg
                           : image == &stucki ? kDitherStucki
                                              : kDitherOrdered;
        ASSERT_TRUE(ColorRes(*image, 1, kPaletteFixed, dither, 0)) << dither;
        int white = 0;
        // Summing indexes counts the pixels at index 1, which the test treats as white. Of 256
        // pixels, between 97 and 159 must be white, roughly half for each dither method.
        for (uint8_t index : image->Indexes())
            white += index;
        EXPECT_GT(white, 96) << dither;
        EXPECT_LT(white, 160) << dither;
    }
}

TEST(ColorResTest, FixedAndUserPalettesAndDeepConversions) {
    KoImage image = Direct(24, {{kRed, kGreen, kBlue, 0x7F7F7F}});
    // The fixed 16-entry palette without dithering gives red, green, blue and the grey the indexes
    // 4, 6, 10 and 3.
    ASSERT_TRUE(ColorRes(image, 4, kPaletteFixed, kDitherNone, 0));
    EXPECT_EQ(image.Palette().Count(), 16);
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{4, 6, 10, 3}));
    // Kind 0 with 24 bits converts back to direct colour. Reading the grey back as 0x7F7F7F shows
    // it sat exactly in the 16-entry palette.
    ASSERT_TRUE(ColorRes(image, 24, 0, kDitherNone, 0));
    EXPECT_EQ(image.Bits(), 24);
    EXPECT_EQ(image.Pixel(3, 0), 0x7F7F7Fu);
    // Sixteen bits keep 5 bits a channel: 127 >> 3 = 15, and reading 15 back gives 123 = 0x7B, so
    // the low bits of the grey are lost.
    ASSERT_TRUE(ColorRes(image, 16, 0, kDitherNone, 0));
    EXPECT_EQ(image.Pixel(3, 0), 0x7B7B7Bu);  // 5 bits a channel: 15 of 31
    // Only entries 0 and 1 are set, blue then red. The count of 2 passed below limits the
    // reduction to these two.
    image.UserPalette().Set(0, Kovra::KoPaletteEntry{0, 0, 255, 0});
    image.UserPalette().Set(1, Kovra::KoPaletteEntry{255, 0, 0, 0});
    ASSERT_TRUE(ColorRes(image, 1, kPaletteUser, kDitherNone, 2));
    // Green and the grey lie as near to blue as to red: the first entry wins.
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{1, 0, 0, 0}));
}

// Each row breaks one argument. 3 bits is not accepted, kind 5 and dither 9 are refused, and a
// count of 3 exceeds the 2 colours of 1 bit. A user palette with count 0 or 257, and an optimised
// count of -1, are refused too.
TEST(ColorResTest, ArgumentsThatDoNotFitChangeNothing) {
    KoImage image = Direct(24, {{kRed, kGreen}});
    const KoImage before = image;
    const struct {
        int bits, kind, dither, count;
    } cases[] = {
        {3, kPaletteFixed, kDitherNone, 0},
        {8, 5, kDitherNone, 0},
        {8, kPaletteFixed, 9, 0},
        {1, kPaletteFixed, kDitherNone, 3},
        {8, kPaletteUser, kDitherNone, 0},
        {8, kPaletteUser, kDitherNone, 257},
        {8, kPaletteOptimized, kDitherNone, -1},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ColorRes(image, c.bits, c.kind, c.dither, c.count)) << c.bits << " " << c.kind;
        // The picture is checked after every refused call, so a failing call that changed the
        // image is caught before the next case reuses it.
        EXPECT_TRUE(image.SamePicture(before));
    }
    KoImage empty;
    // An image that was never created is refused as well.
    EXPECT_FALSE(ColorRes(empty, 8, kPaletteFixed, kDitherNone, 0));
}

TEST(ColorResTest, OnePaletteForAllImages) {
    KoImage a = Direct(24, {{kRed, kGreen}});
    KoImage b = Direct(24, {{kBlue, kWhite, kRed}});
    // One optimised palette is built from both images' colours together. Red, green, blue and
    // white give 4 entries, both images share them, and red gets the same index in each.
    ASSERT_TRUE(ColorResList({&a, &b}, 8, kPaletteOptimized, kDitherStucki, 222));
    EXPECT_EQ(a.Palette(), b.Palette());
    EXPECT_EQ(a.Palette().Count(), 4);
    EXPECT_EQ(a.Pixel(0, 0), kRed);
    EXPECT_EQ(b.Pixel(1, 0), kWhite);
    EXPECT_EQ(b.Index(2, 0), a.Index(0, 0));
    KoImage empty;
    // One empty image in the list makes the whole call fail.
    EXPECT_FALSE(ColorResList({&a, &empty}, 8, kPaletteOptimized, kDitherNone, 222));
}

TEST(ColorResTest, MedianCutSplitsAtTheWeightedMedian) {
    // Two heavy dark colours and one light: the two entries are the dark
    // pair's mean and the light colour.
    const auto palette = MedianCut({{0x000000, 10}, {0x101010, 10}, {0xF0F0F0, 1}}, 2);
    ASSERT_EQ(palette.Count(), 2);
    // The two dark colours weigh the same, so their mean is (0 + 16) / 2 = 8 in each channel.
    EXPECT_EQ(palette.At(0), (Kovra::KoPaletteEntry{8, 8, 8, 0}));
    EXPECT_EQ(palette.At(1), (Kovra::KoPaletteEntry{240, 240, 240, 0}));
    // An empty colour list gives an empty palette, not one padded to the requested count.
    EXPECT_EQ(MedianCut({}, 4).Count(), 0);
}

// The nearest colour is the palette's own rule: the least distance, the
// lowest index among equals, also on palettes with many equal distances
// and repeated entries.
TEST(ColorResTest, TheNearestEntryIsThePalettesOwnChoice) {
    KoImage image;
    ASSERT_TRUE(image.Create(96, 64, 24, 0));
    // A fixed seed with a linear congruential step gives the same pseudo-random 96 x 64 picture on
    // every run. Bits 8 to 31 of each state become the 24-bit colour.
    uint32_t seed = 7;
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            image.SetPixel(x, y, (seed >> 8) & 0xFFFFFF);
        }
    const struct {
        const char* name;
        int bits;
        int kind;
        int count;
    } cases[] = {
        {"optimised 256", 8, kPaletteOptimized, 256},
        {"optimised 16", 4, kPaletteOptimized, 16},
        {"fixed 256", 8, kPaletteFixed, 0},
        {"black and white", 1, kPaletteFixed, 0},
        {"user palette of repeated greys", 8, kPaletteUser, 256},
    };
    // i / 4 * 4 makes 256 greys in runs of four equal entries: 0, 0, 0, 0, 4, 4 and so on. Most
    // colours then have several equally near entries, and the lowest index among them must win.
    for (int i = 0; i < 256; ++i) {
        const auto grey = static_cast<uint8_t>(i / 4 * 4);
        image.UserPalette().Set(i, Kovra::KoPaletteEntry{grey, grey, grey, 0});
    }
    // For every case, each pixel's reduced index must equal NearestIndex on the reduced image's
    // own palette. This ties ColorRes's choice to that single rule.
    for (const auto& c : cases) {
        KoImage reduced = image;
        ASSERT_TRUE(ColorRes(reduced, c.bits, c.kind, kDitherNone, c.count)) << c.name;
        for (int32_t y = 0; y < image.Height(); ++y)
            for (int32_t x = 0; x < image.Width(); ++x) {
                // The original 24-bit value is split into channels for the lookup against the
                // reduced palette.
                const Kovra::KoPaletteEntry e = Kovra::KoPaletteEntry::FromValue(image.Pixel(x, y));
                ASSERT_EQ(reduced.Index(x, y), reduced.Palette().NearestIndex(e.red, e.green, e.blue))
                    << c.name << " at " << x << ", " << y;
            }
    }
}

}  // namespace
