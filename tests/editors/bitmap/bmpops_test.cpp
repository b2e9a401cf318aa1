// The image operations: turns, mirrors, inversion, new sizes and trimming.
#include <gtest/gtest.h>

#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/model/koimageops.h"
#include "tests/editors/bitmap/bmptest.h"

namespace {

using namespace KoBmpEdt;
using namespace bmptest;

// A 4 x 3 palette picture with every pixel its own index.
KoImage FourByThree() {
    // Entry i is the grey with i repeated in each byte (0x111111 for 1, 0xBBBBBB for 11), so a
    // colour and its index can be checked against each other, as the Invert and ChangeSize cases
    // below do.
    std::initializer_list<uint32_t> colors = {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555,
                                              0x666666, 0x777777, 0x888888, 0x999999, 0xAAAAAA, 0xBBBBBB};
    // Four bits per pixel and rows of four give a 4 x 3 picture whose row-major indexes run 0 to
    // 11, so a pixel's index is 4 * row + column.
    return Indexed(4, colors, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}});
}

TEST(ImageOpsTest, TurnsAndMirrors) {
    const KoImage original = FourByThree();
    KoImage image = original;
    // 9000 is a quarter turn, so width and height swap from 4 x 3 to 3 x 4; the new top row is the
    // old left column read bottom up: 8, 4, 0.
    ASSERT_TRUE(Rotate(image, 9000));
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 4);
    // Clockwise: the bottom-left pixel comes to the top left.
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{8, 4, 0, 9, 5, 1, 10, 6, 2, 11, 7, 3}));
    // threeTurns starts from the once-turned copy, so two more turns below leave three quarter
    // turns, to be compared with one 27000 turn of the original.
    KoImage threeTurns = image;
    // Three more quarter turns make four in all, which must give back the original pixels and
    // size.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Rotate(image, 9000));
    EXPECT_TRUE(image.SamePicture(original));

    ASSERT_TRUE(Rotate(threeTurns, 9000));
    ASSERT_TRUE(Rotate(threeTurns, 9000));
    KoImage turned = original;
    ASSERT_TRUE(Rotate(turned, 27000));
    EXPECT_TRUE(turned.SamePicture(threeTurns));

    KoImage mirrored = original;
    // Reverse mirrors left to right, so the old top-right index 3 comes to (0, 0); Flip then
    // mirrors top to bottom, and the pair must equal a half turn, whose top left is the old
    // bottom-right 11.
    ASSERT_TRUE(Reverse(mirrored));
    EXPECT_EQ(mirrored.Index(0, 0), 3);
    ASSERT_TRUE(Flip(mirrored));
    KoImage half = original;
    ASSERT_TRUE(Rotate(half, 18000));
    EXPECT_TRUE(mirrored.SamePicture(half));
    EXPECT_EQ(half.Index(0, 0), 11);

    // A 4500 turn returns false, and an empty picture can be neither turned nor mirrored.
    EXPECT_FALSE(Rotate(half, 4500));
    KoImage empty;
    EXPECT_FALSE(Rotate(empty, 9000));
    EXPECT_FALSE(Reverse(empty));
}

TEST(ImageOpsTest, TurningAColourPictureSwapsItsResolution) {
    KoImage image = Direct(24, {{kRed, kGreen}});
    // SetResolution takes x dpi then y dpi; a quarter turn must swap them along with width and
    // height.
    image.SetResolution(300, 100);
    // A 27000 turn moves the right-hand green pixel of the 2 x 1 row to the top of the 1 x 2
    // result.
    ASSERT_TRUE(Rotate(image, 27000));
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.Pixel(0, 0), kGreen);
    EXPECT_EQ(image.XDpi(), 100);
    EXPECT_EQ(image.YDpi(), 300);
}

TEST(ImageOpsTest, InvertComplementsColoursAndKeepsIndexes) {
    KoImage indexed = FourByThree();
    // Only palette entries are complemented, so the indexes must match a fresh copy: entry 0
    // becomes white and entry 1 becomes 0xFFFFFF - 0x111111 = 0xEEEEEE.
    ASSERT_TRUE(Invert(indexed));
    EXPECT_EQ(indexed.Indexes(), FourByThree().Indexes());
    EXPECT_EQ(indexed.Pixel(0, 0), kWhite);
    EXPECT_EQ(indexed.Pixel(1, 0), 0xEEEEEEu);
    KoImage direct = Direct(24, {{0x123456}});
    // A colour picture has each value complemented directly: 0xFFFFFF - 0x123456 = 0xEDCBA9.
    ASSERT_TRUE(Invert(direct));
    EXPECT_EQ(direct.Pixel(0, 0), 0xEDCBA9u);
}

TEST(ImageOpsTest, StretchAndResample) {
    KoImage image = FourByThree();
    // Doubling the width repeats each column, so indexes 0 and 1 both hold 0 and index 7, the end
    // of the first row, holds 3; the palette is not touched.
    ASSERT_TRUE(Resize(image, 8, 3));
    EXPECT_EQ(image.Indexes()[0], 0);
    EXPECT_EQ(image.Indexes()[1], 0);
    EXPECT_EQ(image.Indexes()[7], 3);
    EXPECT_EQ(image.Palette(), FourByThree().Palette());

    KoImage ramp = Direct(24, {{kBlack, kWhite}});
    // Resampling blends neighbours: the ends keep black and white, while pixel 1 gets a low byte
    // strictly between 0 and 0x80.
    ASSERT_TRUE(Resample(ramp, 4, 1));
    EXPECT_EQ(ramp.Pixel(0, 0), kBlack);
    EXPECT_EQ(ramp.Pixel(3, 0), kWhite);
    EXPECT_GT(ramp.Pixel(1, 0) & 0xFF, 0u);
    EXPECT_LT(ramp.Pixel(1, 0) & 0xFF, 0x80u);

    // A palette picture maps the mixed colours back to its palette.
    KoImage two = Indexed(1, {kBlack, kWhite}, {{0, 1}});
    // After blending, a 1-bit picture with two entries must still be 1-bit with two entries.
    ASSERT_TRUE(Resample(two, 5, 2));
    EXPECT_EQ(two.Bits(), 1);
    EXPECT_EQ(two.Palette().Count(), 2);

    const KoImage before = image;
    // Zero width, negative height and one past kMaxSide are each refused by both calls, and the
    // picture must stay as it was after every refusal.
    for (auto [w, h] : {std::pair<int64_t, int64_t>{0, 3}, {3, -1}, {KoImage::kMaxSide + 1, 1}}) {
        EXPECT_FALSE(Resize(image, w, h));
        EXPECT_FALSE(Resample(image, w, h));
        EXPECT_TRUE(image.SamePicture(before));
    }
}

TEST(ImageOpsTest, TrimKeepsARectangleAndRefusesOneOutsideThePicture) {
    KoImage image = FourByThree();
    // Trim takes left, top, width, height: columns 1-2 of rows 1-2 give 5, 6, 9, 10.
    ASSERT_TRUE(Trim(image, 1, 1, 2, 2));
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{5, 6, 9, 10}));
    image = FourByThree();
    const KoImage before = image;
    const struct {
        int64_t l, t, w, h;
    } refused[] = {{0, 0, 0, 10}, {0, 0, 5, 1}, {-1, 0, 1, 1}, {3, 2, 2, 1}, {0, 3, 1, 1}, {0, 0, 4, 0}};
    for (const auto& r : refused) {
        // The streamed rectangle names the case that wrongly succeeded.
        EXPECT_FALSE(Trim(image, r.l, r.t, r.w, r.h)) << r.l << " " << r.t << " " << r.w << " " << r.h;
        EXPECT_TRUE(image.SamePicture(before));
    }
}

TEST(ImageOpsTest, AutoTrimRemovesTheBorderWithinTheThreshold) {
    // 0xFAFAFA is 5 below white in each channel, so the threshold decides whether that column
    // counts as border.
    const uint32_t w = kWhite, a = 0xFAFAFA, r = kRed;
    KoImage image = Direct(24, {{w, w, w, w}, {w, r, r, a}, {w, r, w, w}, {w, w, w, w}});
    KoImage strict = image;
    // With threshold 0 only the pure white border goes: columns 1-3 and rows 1-2 remain, 3 x 2.
    ASSERT_TRUE(AutoTrim(strict, 0));
    EXPECT_EQ(strict.Width(), 3);  // the almost-white column stays
    EXPECT_EQ(strict.Height(), 2);
    // With threshold 5 the 0xFAFAFA column also goes, leaving the 2 x 2 block whose top left is
    // red.
    ASSERT_TRUE(AutoTrim(image, 5));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Pixel(0, 0), kRed);
    // Nothing to remove, or nothing left: unchanged.
    image = Direct(24, {{r, w}, {w, r}});
    const KoImage before = image;
    // Red corners leave no border to remove, and an all-white picture would lose every pixel; both
    // return false and keep their size.
    EXPECT_FALSE(AutoTrim(image, 0));
    KoImage blank = Direct(24, {{w, w}, {w, w}});
    EXPECT_FALSE(AutoTrim(blank, 0));
    EXPECT_EQ(blank.Width(), 2);
    EXPECT_TRUE(image.SamePicture(before));
}

TEST(ImageOpsTest, ChangeSizeKeepsThePaletteAndThePictureAtTheTopLeft) {
    KoImage image = FourByThree();
    // Shrinking to two rows drops row 2; the two new columns take the palette entry nearest
    // 0xBABABA, which is entry 11.
    ASSERT_TRUE(ChangeSize(image, 6, 2, 0xBABABA));
    EXPECT_EQ(image.Width(), 6);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Palette(), FourByThree().Palette());
    // The new columns take the background's nearest entry (0xBBBBBB, 11).
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{0, 1, 2, 3, 11, 11, 4, 5, 6, 7, 11, 11}));
    KoImage deep = Direct(24, {{kRed}});
    // A colour picture takes the background value itself; Colors lists row-major, so only the
    // original top-left pixel stays red.
    ASSERT_TRUE(ChangeSize(deep, 2, 2, kBlue));
    EXPECT_EQ(deep.Colors(), (std::vector<uint32_t>{kRed, kBlue, kBlue, kBlue}));
    const KoImage before = deep;
    // Zero width and 32768 on each side are refused and leave the picture unchanged.
    EXPECT_FALSE(ChangeSize(deep, 0, 2, kBlue));
    EXPECT_FALSE(ChangeSize(deep, 32768, 32768, kBlue));
    EXPECT_TRUE(deep.SamePicture(before));
}

TEST(ImageOpsTest, TheSizePageAndItsAspect) {
    KoImage image = FourByThree();
    // kTrimAdd keeps the top-left 2 x 2 (0, 1, 4, 5); kStretch to width 2 keeps every other column
    // (0, 2, 4, 6, 8, 10).
    ASSERT_TRUE(ApplySize(image, KoSizeMode::kTrimAdd, 2, 2, kBlack));
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{0, 1, 4, 5}));
    image = FourByThree();
    ASSERT_TRUE(ApplySize(image, KoSizeMode::kStretch, 2, 3, kBlack));
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{0, 2, 4, 6, 8, 10}));
    image = FourByThree();
    ASSERT_TRUE(ApplySize(image, KoSizeMode::kAntiAlias, 8, 6, kBlack));
    EXPECT_EQ(image.Width(), 8);
    // A zero width is refused through ApplySize too.
    EXPECT_FALSE(ApplySize(image, KoSizeMode::kTrimAdd, 0, 1, kBlack));
    // 1000 x 500 typed as 600 wide proposes 300 high, and back.
    EXPECT_EQ(AspectHeight(600, 1000, 500), 300);
    // The width from a height: 300 * 1000 / 500 = 600; a zero old width gives -1 from
    // AspectHeight.
    EXPECT_EQ(AspectWidth(300, 1000, 500), 600);
    EXPECT_EQ(AspectHeight(600, 0, 500), -1);
}

}  // namespace
