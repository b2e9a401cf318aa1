// The bitmap editor's image and its BMP files: the writer's exact bytes, what
// every reader of the kit makes of them, the forms the reader takes and the
// limits of the image.
#include <gtest/gtest.h>

#include <string>

#include "editors/bitmap/model/koimage.h"
#include "editors/palette/model/kobmppalette.h"
#include "support/messages.h"
#include "tests/editors/bitmap/bmptest.h"
#include "tests/kit/bmpbuilder.h"
#include "tests/kit/tempdir.h"
#include "toolchain/asm/kobitmapreader.h"

namespace {

using namespace KoBmpEdt;
using namespace bmptest;

// Each int is cast to char, so values 0 to 255 become the raw bytes of the expected file.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// 10 x 3, 1 bit, white but the top-left pixel black.
KoImage TenByThree() {
    std::initializer_list<uint8_t> white = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Index 0 is black and 1 is white, so the lone 0 in the first row is the top-left pixel.
    return Indexed(1, {kBlack, kWhite}, {{0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, white, white});
}

TEST(BmpImageTest, TheWriterWritesTheFileByteForByte) {
    // Size 0x4A = 74 = 14 + 40 + 8 + 12 and data offset 0x3E = 62 = 14 + 40 + 8. Ten 1-bit pixels
    // fill 2 bytes, padded to 4, and 3 rows give the image size of 12. The top row is written last
    // as 0x7F 0xC0, its first bit 0 for the black pixel. 3780 pixels per metre is 96 dpi.
    const std::string expected =
        Bytes({0x42, 0x4D, 0x4A, 0, 0,    0,    0,    0, 0,    0,    0x3E, 0, 0, 0,  // file header
               40,   0,    0,    0, 10,   0,    0,    0, 3,    0,    0,    0, 1, 0,
               1,    0,                                   // size, width, height, planes, bits
               0,    0,    0,    0, 12,   0,    0,    0,  // compression, image size
               0xC4, 0x0E, 0,    0, 0xC4, 0x0E, 0,    0,  // 3780 pixels per metre
               2,    0,    0,    0, 0,    0,    0,    0,  // colours used, important
               0,    0,    0,    0, 0xFF, 0xFF, 0xFF, 0,  // the table
               0xFF, 0xC0, 0,    0, 0xFF, 0xC0, 0,    0, 0x7F, 0xC0, 0,    0});  // rows from the bottom
    const KoImage image = TenByThree();
    EXPECT_EQ(image.XDpi(), 96);
    EXPECT_EQ(EncodeBitmapImage(image), expected);
}

TEST(BmpImageTest, PaddingAndTableOffsets) {
    // 222 colours: the rows begin at 14 + 40 + 222 x 4.
    KoImage many;
    ASSERT_TRUE(many.Create(3, 2, 8, kWhite));
    Kovra::KoLogPalette palette(222);
    palette.Set(221, Kovra::KoPaletteEntry{255, 255, 255, 0});
    ASSERT_TRUE(many.SetPalette(palette));
    const std::string bytes = EncodeBitmapImage(many);
    // The offset is read little-endian from bytes 10 and 11: 14 + 40 + 888 = 942. Each 3-byte row
    // pads to 4, so two rows add 8.
    EXPECT_EQ(static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8, 942);
    // Byte 46 is the low byte of the colours-used field, which holds the table's 222 rather than
    // 256.
    EXPECT_EQ(static_cast<unsigned char>(bytes[46]), 222);  // colours used
    EXPECT_EQ(bytes.size(), 942u + 2 * 4);

    // 4 bits, 5 wide: 3 bytes of pixels and a padding byte a row.
    const KoImage four = Indexed(4,
                                 {kBlack, kRed, kGreen, kBlue, kWhite, 0x808080, 0x404040, 0xC0C0C0, 0x000080,
                                  0x008000, 0x800000, 0x808000, 0x800080, 0x008080, 0x111111, 0x222222},
                                 {{1, 2, 3, 4, 15}, {5, 6, 7, 8, 9}});
    const std::string fourBytes = EncodeBitmapImage(four);
    // The table takes 16 x 4 = 64 bytes, so the rows start at 14 + 40 + 64 = 118.
    ASSERT_EQ(fourBytes.size(), 14u + 40 + 64 + 2 * 4);
    // The left pixel takes the high nibble. The bottom row {5,6,7,8,9} comes first as 0x56 0x78
    // 0x90 plus a pad byte, then the top row {1,2,3,4,15} as 0x12 0x34 0xF0.
    EXPECT_EQ(fourBytes.substr(118), Bytes({0x56, 0x78, 0x90, 0, 0x12, 0x34, 0xF0, 0}));

    // 24 bits, 3 wide: 9 bytes and 3 padding bytes a row, blue first.
    const KoImage deep = Direct(24, {{kRed, kGreen, kBlue}});
    const std::string deepBytes = EncodeBitmapImage(deep);
    // With no table the rows start at 54, and one row of 12 bytes gives 66 in all. A red pixel is
    // written 00 00 FF.
    ASSERT_EQ(deepBytes.size(), 14u + 40 + 12);
    EXPECT_EQ(static_cast<unsigned char>(deepBytes[46]), 0);  // no colours used
    EXPECT_EQ(deepBytes.substr(54), Bytes({0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0}));
}

TEST(BmpImageTest, EveryReaderTakesWhatTheWriterWrote) {
    KoTempDir dir;
    KoImage many;
    ASSERT_TRUE(many.Create(7, 5, 8, 0x336699));
    many.SetIndex(3, 2, 200);
    const KoImage pictures[] = {
        TenByThree(),
        many,
        Indexed(4, {kBlack, kRed, kGreen}, {{1, 2, 0, 1, 2}, {2, 1, 0, 0, 1}}),
        Direct(24, {{kRed, kGreen, kBlue}, {kWhite, kBlack, 0x123456}}),
        Direct(32, {{kRed, 0x010203}}),
        Direct(16, {{0x08F8F8, 0x000000}}),
    };
    // Each file is named by its depth, so every picture gets its own file. Indexed files also have
    // their table parsed by the palette editor's reader, and the 1- and 8-bit files are opened by
    // the toolchain's bitmap reader as well.
    for (const KoImage& picture : pictures) {
        const std::string name = "p" + std::to_string(picture.Bits()) + ".bmp";
        const std::string path = dir / name;
        ASSERT_TRUE(SaveBitmapImage(path, picture)) << name;
        KoImage back;
        ASSERT_TRUE(LoadBitmapImage(path, back)) << name;
        EXPECT_TRUE(back.SamePicture(picture)) << name;
        if (picture.Indexed()) {
            const auto table = KoPalEdt::ParseBitmapPalette(dir.Read(name));
            ASSERT_TRUE(table) << name;
            EXPECT_EQ(*table, picture.Palette()) << name;
        }
        if (picture.Bits() == 1 || picture.Bits() == 8) {
            const KoBitmapReader imported(true, path);
            EXPECT_TRUE(imported.Good()) << name << " " << imported.ErrorCode();
        }
    }
}

// A 5-bit image keeps a 32-entry palette in memory. It is written at 8 bits, and its palette and
// indexes come back unchanged.
TEST(BmpImageTest, FiveBitsAreWrittenAsEight) {
    KoImage image;
    ASSERT_TRUE(image.Create(2, 2, 5, kRed));
    EXPECT_EQ(image.Palette().Count(), 32);
    KoImage back;
    ASSERT_TRUE(ParseBitmapImage(EncodeBitmapImage(image), back));
    EXPECT_EQ(back.Bits(), 8);
    EXPECT_EQ(back.Palette(), image.Palette());
    EXPECT_EQ(back.Indexes(), image.Indexes());
}

TEST(BmpImageTest, AHeaderOf12BytesGivesTheSamePictureAsItsTwinOf40) {
    KoBmpSpec spec;
    spec.width = 5;
    spec.height = 2;
    spec.bitCount = 4;
    // Five 4-bit pixels fill 2.5 bytes, so each row holds 3 bytes with the last low nibble unused.
    spec.rows = {Bytes({0x12, 0x34, 0x50}), Bytes({0xFE, 0xDC, 0xB0})};
    KoImage forty, twelve;
    ASSERT_TRUE(ParseBitmapImage(KoMakeBmp(spec), forty));
    spec.headerSize = 12;
    ASSERT_TRUE(ParseBitmapImage(KoMakeBmp(spec), twelve));
    // In the second row, F E D C B, pixel 4 is the fifth nibble, B = 11.
    EXPECT_EQ(twelve.Index(4, 1), 11);
    // The 12-byte header has no resolution: both are 96 dpi only when the
    // twin's 2835 pixels a metre (72 dpi) are set alike.
    twelve.SetResolution(forty.XDpi(), forty.YDpi());
    EXPECT_TRUE(twelve.SamePicture(forty));
    EXPECT_EQ(forty.XDpi(), 72);
}

TEST(BmpImageTest, RunLengthAndTopDownPictures) {
    KoBmpSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.bitCount = 8;
    spec.compression = 1;
    spec.colorsUsed = 16;
    // Bottom line: 2 x 5, end of line; top line: move 1 right, 3 as they
    // stand (7 8 9 and a pad byte); end of picture.
    spec.codes = Bytes({2, 5, 0, 0, 0, 2, 1, 0, 0, 3, 7, 8, 9, 0, 0, 1});
    KoImage image;
    ASSERT_TRUE(ParseBitmapImage(KoMakeBmp(spec), image));
    EXPECT_EQ(image.Indexes(), (std::vector<uint8_t>{0, 7, 8, 9, 5, 5, 0, 0}));

    KoBmpSpec rows;
    rows.width = 4;
    rows.height = 2;
    rows.bitCount = 8;
    rows.colorsUsed = 16;
    rows.rows = {Bytes({1, 2, 3, 4}), Bytes({5, 6, 7, 8})};
    KoImage bottomUp, topDown;
    ASSERT_TRUE(ParseBitmapImage(KoMakeBmp(rows), bottomUp));
    rows.topDown = true;
    ASSERT_TRUE(ParseBitmapImage(KoMakeBmp(rows), topDown));
    EXPECT_TRUE(topDown.SamePicture(bottomUp));
    // In the top-down file the first stored row is the top, so pixel (0, 0) is 1 in both forms.
    EXPECT_EQ(topDown.Index(0, 0), 1);
}

// Each bad file must fail, report an error code other than kNone and leave the 10 x 3 picture as
// it was. A run of 9 overflows the 8-wide row. Two runs of 8 fill the picture but lack the 0, 1
// end code. 300 colours pass 256, and the short file loses its last 3 bytes.
TEST(BmpImageTest, BadFilesAreNotLoadedAndLeaveTheImage) {
    KoBmpSpec good;
    good.width = 8;
    good.height = 2;
    good.bitCount = 8;
    good.rows = {std::string(8, '\1'), std::string(8, '\2')};
    KoBmpSpec colours = good;
    colours.colorsUsed = 300;
    KoBmpSpec runPastTheRow = good;
    runPastTheRow.compression = 1;
    runPastTheRow.codes = Bytes({9, 1, 0, 1});
    KoBmpSpec noEndCode = good;
    noEndCode.compression = 1;
    noEndCode.codes = Bytes({8, 1, 0, 0, 8, 2});
    KoBmpSpec tooWide = good;
    tooWide.width = KoImage::kMaxSide + 1;
    tooWide.height = 1;
    tooWide.rows = {std::string()};
    const std::string whole = KoMakeBmp(good);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"colour count 300", KoMakeBmp(colours)},       {"short file", whole.substr(0, whole.size() - 3)},
        {"run past the row", KoMakeBmp(runPastTheRow)}, {"no end code", KoMakeBmp(noEndCode)},
        {"over the image's width", KoMakeBmp(tooWide)}, {"empty", ""},
    };
    for (const auto& c : cases) {
        KoImage image = TenByThree();
        const KoImage before = image;
        KoBmpError why = KoBmpError::kNone;
        EXPECT_FALSE(ParseBitmapImage(c.bytes, image, &why)) << c.name;
        EXPECT_NE(why, KoBmpError::kNone) << c.name;
        EXPECT_TRUE(image.SamePicture(before)) << c.name;
    }
    // An empty path and a missing file both fail to load.
    KoImage image;
    EXPECT_FALSE(LoadBitmapImage("", image));
    KoTempDir dir;
    EXPECT_FALSE(LoadBitmapImage(dir / "missing.bmp", image));
}

TEST(BmpImageTest, SizesOverTheLimitsAreRefused) {
    KoImage image;
    // Widths over kMaxSide, a zero width and a 3-bit depth are refused. After these failures the
    // image still has no bitmap.
    EXPECT_FALSE(image.Create(KoImage::kMaxSide + 1, 1, 8, kWhite));
    EXPECT_FALSE(image.Create(0, 1, 8, kWhite));
    EXPECT_FALSE(image.Create(1, 1, 3, kWhite));
    // 32768 x 8193 indexes pass 256 MiB; 32768 x 2049 colours do.
    EXPECT_FALSE(KoImage::SizeFits(32768, 8193, 8));
    // 32768 x 8192 at one byte a pixel is exactly 268435456 bytes, 256 MiB, and still fits.
    EXPECT_TRUE(KoImage::SizeFits(32768, 8192, 8));
    EXPECT_FALSE(KoImage::SizeFits(32768, 2049, 24));
    EXPECT_FALSE(image.HasBitmap());
    // kGreyBits makes an 8-bit image with 256 entries, where a grey of 0x80 takes index 128.
    // UserPalette has 256 entries, and its entry 255 is all zero.
    ASSERT_TRUE(image.Create(3, 2, KoImage::kGreyBits, 0x808080));
    EXPECT_EQ(image.Bits(), 8);
    EXPECT_EQ(image.Palette().Count(), 256);
    EXPECT_EQ(image.Index(2, 1), 128);
    EXPECT_EQ(image.UserPalette().Count(), 256);
    EXPECT_EQ(image.UserPalette().At(255), Kovra::KoPaletteEntry{});
}

TEST(BmpImageTest, TheSaveStepWritesBmpFormatsAtTheBitsAsked) {
    KoTempDir dir;
    const KoImage image = Direct(24, {{kRed, kGreen, kRed}});
    // The fourth argument is a format code, and 71 and 73 count as bitmap formats (see
    // IsBitmapFormat below). Bits 0 keep the picture's own depth, and 8 writes an indexed file
    // whose table holds just the picture's two colours.
    ASSERT_TRUE(SaveImageFile(dir / "same.bmp", image, 73, 0));
    ASSERT_TRUE(SaveImageFile(dir / "eight.bmp", image, 71, 8));
    // An unknown format writes no file at all, and a 3-bit depth is refused.
    EXPECT_FALSE(SaveImageFile(dir / "other.bmp", image, 10, 0));
    EXPECT_FALSE(SaveImageFile(dir / "three.bmp", image, 6, 3));
    EXPECT_FALSE(dir.Exists("other.bmp"));
    KoImage back;
    ASSERT_TRUE(LoadBitmapImage(dir / "eight.bmp", back));
    EXPECT_EQ(back.Bits(), 8);
    EXPECT_EQ(back.Palette().Count(), 2);
    EXPECT_EQ(back.Pixel(2, 0), kRed);
    ASSERT_TRUE(LoadBitmapImage(dir / "same.bmp", back));
    EXPECT_TRUE(back.SamePicture(image));
}

TEST(BmpImageTest, FileInformationAndFormatCodes) {
    KoTempDir dir;
    KoImage image = Direct(24, {{kRed, kGreen}});
    // Resolutions of 300 and 150 dpi survive the trip through the file, and ReadBitmapInfo reads
    // them back without loading the pixels.
    image.SetResolution(300, 150);
    ASSERT_TRUE(SaveBitmapImage(dir / "info.bmp", image));
    KoImageFileInfo info;
    ASSERT_TRUE(ReadBitmapInfo(dir / "info.bmp", info));
    EXPECT_EQ(info.format, kBitmapFormat);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.bits, 24);
    EXPECT_EQ(info.xDpi, 300);
    EXPECT_EQ(info.yDpi, 150);
    EXPECT_FALSE(ReadBitmapInfo(dir / "none.bmp", info));
    for (int format : {6, 71, 73})
        EXPECT_TRUE(IsBitmapFormat(format)) << format;
    EXPECT_FALSE(IsBitmapFormat(7));
}

}  // namespace

namespace {

// The 64 greens of six bits and the 32 levels of five bits as ImageMagick
// reads them from a 16-bit file.
constexpr uint8_t kSixBitLevels[64] = {0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,
                                       52,  56,  60,  65,  69,  73,  77,  81,  85,  89,  93,  97,  101,
                                       105, 109, 113, 117, 121, 125, 130, 134, 138, 142, 146, 150, 154,
                                       158, 162, 166, 170, 174, 178, 182, 186, 190, 195, 199, 203, 207,
                                       211, 215, 219, 223, 227, 231, 235, 239, 243, 247, 251, 255};
constexpr uint8_t kFiveBitLevels[32] = {0,   8,   16,  24,  33,  41,  49,  57,  66,  74,  82,
                                        90,  99,  107, 115, 123, 132, 140, 148, 156, 165, 173,
                                        181, 189, 198, 206, 214, 222, 231, 239, 247, 255};

// A 64 x 1 picture of 16 bits: pixel x has green x (of 63) under 5-6-5
// masks, or green x % 32 under 5-5-5; red x % 32, blue 31 - x % 32.
KoBmpSpec SixteenBitPicture(bool sixGreenBits) {
    KoBmpSpec spec;
    spec.width = 64;
    spec.height = 1;
    spec.bitCount = 16;
    std::string row;
    for (uint32_t x = 0; x < 64; ++x) {
        const uint32_t red = x % 32, blue = 31 - x % 32;
        // 5-6-5 puts red in bits 11 to 15, green in 5 to 10 and blue in 0 to 4; 5-5-5 moves red
        // down to bit 10. For x = 33: red 1, green 33, blue 30 give 2048 + 1056 + 30 = 3134.
        const uint32_t value = sixGreenBits ? red << 11 | x << 5 | blue : red << 10 | (x % 32) << 5 | blue;
        KoBmpPut16(row, value);
    }
    spec.rows = {row};
    // Only the 5-6-5 picture uses compression 3 with explicit masks. The 5-5-5 picture has
    // neither, so the reader falls back to its plain 16-bit layout.
    if (sixGreenBits) {
        spec.compression = 3;
        spec.masks = {0xF800, 0x07E0, 0x001F};
    }
    return spec;
}

}  // namespace

// A 5-6-5 file is widened to 24 bits. Red sits in the low byte of Pixel, green in the middle and
// blue in the high. For x = 33 that is red kFiveBitLevels[1], green kSixBitLevels[33] and blue
// kFiveBitLevels[30].
TEST(BmpImageTest, FiveSixFivePicturesKeepEveryGreenAndSaveUnchanged) {
    KoImage image;
    ASSERT_TRUE(ParseBitmapImage(KoMakeBmp(SixteenBitPicture(true)), image));
    EXPECT_EQ(image.Bits(), 24);
    for (int32_t x = 0; x < 64; ++x) {
        const uint32_t want = kFiveBitLevels[x % 32] | uint32_t{kSixBitLevels[x]} << 8 |
                              uint32_t{kFiveBitLevels[31 - x % 32]} << 16;
        EXPECT_EQ(image.Pixel(x, 0), want) << x;
    }
    // Written and read back unchanged: the same pixels.
    KoImage back;
    ASSERT_TRUE(ParseBitmapImage(EncodeBitmapImage(image), back));
    EXPECT_EQ(back.Colors(), image.Colors());
}

// A 5-5-5 file stays at 16 bits. Green takes x % 32, so its level matches red's, and the writer
// reproduces the source's row bytes exactly.
TEST(BmpImageTest, FiveFiveFivePicturesStaySixteenBitsAndSaveTheSameRows) {
    const std::string file = KoMakeBmp(SixteenBitPicture(false));
    KoImage image;
    ASSERT_TRUE(ParseBitmapImage(file, image));
    EXPECT_EQ(image.Bits(), 16);
    for (int32_t x = 0; x < 64; ++x) {
        const uint32_t want = kFiveBitLevels[x % 32] | uint32_t{kFiveBitLevels[x % 32]} << 8 |
                              uint32_t{kFiveBitLevels[31 - x % 32]} << 16;
        EXPECT_EQ(image.Pixel(x, 0), want) << x;
    }
    KoBmpFile written, read;
    ASSERT_EQ(written.Parse(EncodeBitmapImage(image)), KoBmpError::kNone);
    ASSERT_EQ(read.Parse(file), KoBmpError::kNone);
    EXPECT_EQ(written.BitCount(), 16);
    EXPECT_EQ(written.Row(0), read.Row(0));
}
