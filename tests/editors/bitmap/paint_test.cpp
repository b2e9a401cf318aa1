// The drawing tools' pixel work: flood fill, strokes put into palette
// pictures, and the floater of a region.
#include <gtest/gtest.h>

#include "editors/bitmap/model/kopaint.h"
#include "tests/editors/bitmap/bmptest.h"

namespace {

using namespace KoBmpEdt;
using namespace bmptest;

TEST(PaintTest, FloodFillIsFourConnected) {
    // A diagonal gap in a wall of 1s: the fill of the top left stays there.
    KoImage image = Indexed(8, {kWhite, kBlack, kRed},
                            {{0, 0, 1, 0},  //
                             {0, 1, 0, 0},  //
                             {1, 0, 0, 0},  //
                             {0, 0, 0, 0}});
    ASSERT_TRUE(FloodFill(image, 0, 0, kRed));
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{2, 2, 1, 0,  //
                                                     2, 1, 0, 0,  //
                                                     1, 0, 0, 0,  //
                                                     0, 0, 0, 0}));
    // The other side: every connected white pixel, around the corner.
    ASSERT_TRUE(FloodFill(image, 3, 3, kRed));
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{2, 2, 1, 2,  //
                                                     2, 1, 2, 2,  //
                                                     1, 2, 2, 2,  //
                                                     2, 2, 2, 2}));
    // Filling with the colour it has changes nothing; outside neither.
    EXPECT_FALSE(FloodFill(image, 0, 0, kRed));
    EXPECT_FALSE(FloodFill(image, 4, 0, kBlack));
    EXPECT_FALSE(FloodFill(image, -1, 0, kBlack));
}

TEST(PaintTest, FloodFillTakesTheExactIndex) {
    // Entries 0 and 1 share a colour: a fill of index 0 leaves index 1.
    KoImage image = Indexed(8, {kWhite, kWhite, kBlue}, {{0, 0, 1, 0}});
    ASSERT_TRUE(FloodFill(image, 0, 0, kBlue));
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{2, 2, 1, 0}));
    // A colour picture fills the exact colour; a near colour is a border.
    KoImage direct = Direct(24, {{kWhite, kWhite, 0xFFFFFE, kWhite}});
    ASSERT_TRUE(FloodFill(direct, 1, 0, kGreen));
    EXPECT_EQ(direct.Colors(), (std::vector<uint32_t>{kGreen, kGreen, 0xFFFFFE, kWhite}));
}

TEST(PaintTest, FloodFillOfALargeAreaEnds) {
    // A picture of 512 x 512 in one colour: a fill reaches every pixel once.
    KoImage image;
    ASSERT_TRUE(image.Create(512, 512, 24, kWhite));
    ASSERT_TRUE(FloodFill(image, 200, 300, kRed));
    for (uint32_t c : image.Colors())
        ASSERT_EQ(c, kRed);
}

TEST(PaintTest, StrokeKeepsTheIndexesOfUntouchedPixels) {
    // A 222-colour palette whose entries 5 and 9 share a colour.
    Kovra::KoLogPalette palette(222);
    for (int i = 0; i < 222; ++i)
        palette.Set(i, Kovra::KoPaletteEntry::FromValue(static_cast<uint32_t>(i * 0x010101)));
    palette.Set(9, palette.At(5));
    std::vector<uint8_t> indexes;
    for (int i = 0; i < 16; ++i)
        indexes.push_back(i % 2 ? 9 : 5);
    KoImage image;
    ASSERT_TRUE(image.AssignIndexed(4, 4, 8, palette, indexes));
    // A colour that is not in the palette over pixels (1, 1) and (2, 1), and
    // the shared colour itself over (0, 3): that pixel shows it already.
    const uint32_t orange = 0x0080FF;
    const std::vector<KoStrokePixel> stroke{{1, 1, orange}, {2, 1, orange}, {1, 3, 0x050505}, {9, 9, orange}};
    EXPECT_EQ(PutStrokePixels(image, stroke), 2);
    EXPECT_EQ(image.Palette(), palette);
    const int nearest = palette.NearestIndex(0xFF, 0x80, 0x00);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool painted = y == 1 && (x == 1 || x == 2);
            EXPECT_EQ(image.Index(x, y), painted ? nearest : indexes[y * 4 + x]) << x << "," << y;
        }
}

TEST(PaintTest, StrokeOnAColourPictureTakesItsDepth) {
    KoImage image = Direct(16, {{kWhite, kWhite}});
    EXPECT_EQ(PutStrokePixels(image, {{0, 0, 0x070707}}), 1);
    EXPECT_EQ(image.Pixel(0, 0), KoImage::AtDepth(0x070707, 16));
    EXPECT_EQ(image.Pixel(1, 0), kWhite);
}

TEST(PaintTest, FloaterMovesTheRegionsPixels) {
    KoImage image = Indexed(8, {kWhite, kRed, kBlue},
                            {{1, 2, 0, 0, 0},  //
                             {2, 1, 0, 0, 0},  //
                             {0, 0, 0, 0, 0}});
    KoFloater floater;
    // A 2 x 2 region without its bottom-right pixel.
    ASSERT_TRUE(floater.Lift(image, 0, 0, 2, 2, {1, 1, 1, 0}));
    EXPECT_TRUE(floater.Contains(0, 0, 1, 0));
    EXPECT_FALSE(floater.Contains(0, 0, 1, 1));
    EXPECT_TRUE(floater.Contains(3, 1, 4, 1));
    floater.Vacate(image, kWhite);
    floater.PutDown(image, 3, 1);
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{0, 0, 0, 0, 0,  //
                                                     0, 1, 0, 1, 2,  //
                                                     0, 0, 0, 2, 0}));
    // Its picture is the bounding rectangle at the source's depth.
    const KoImage picture = floater.Picture();
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.Indexes(), (std::vector<uint8_t>{1, 2, 2, 1}));
    EXPECT_EQ(picture.Palette(), image.Palette());
    // Put down past the edge: the part on the picture.
    floater.PutDown(image, 4, 2);
    EXPECT_EQ(image.Index(4, 2), 1);
}

TEST(PaintTest, FloaterIsCutToThePicture) {
    KoImage image = Direct(24, {{kRed, kGreen}, {kBlue, kBlack}});
    KoFloater floater;
    ASSERT_TRUE(floater.Lift(image, -1, -1, 3, 3, std::vector<uint8_t>(9, 1)));
    EXPECT_EQ(floater.Left(), 0);
    EXPECT_EQ(floater.Width(), 2);
    EXPECT_EQ(floater.Height(), 2);
    EXPECT_EQ(floater.Color(1, 1), kBlack);
    EXPECT_FALSE(floater.Lift(image, 5, 5, 3, 3, std::vector<uint8_t>(9, 1)));
    EXPECT_TRUE(floater.Empty());
    EXPECT_FALSE(floater.Lift(image, 0, 0, 3, 3, std::vector<uint8_t>(4, 1)));
}

}  // namespace
