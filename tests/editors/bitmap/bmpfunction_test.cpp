// Terminal palettes, the palette-source reader and the palette of an image
// file.
#include <gtest/gtest.h>

#include <string>

#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/koimage.h"
#include "tests/editors/bitmap/bmptest.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoBmpEdt;
using namespace bmptest;
using Kovra::KoPaletteEntry;

// Builds the expected entry from three ints with the fourth byte zero, so every expectation
// compares against an entry whose last component is zero.
KoPaletteEntry Rgb(int r, int g, int b) {
    return KoPaletteEntry{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0};
}

// The table pins the steps of ColorsToBits: up to 2 colours (0 and negatives too) give 1 bit, 3 to
// 16 give 4, 17 to 32 give 5, 33 to 256 give 8, and above 256 give 0. For example, 3 colours need
// 4 bits, because no 2-bit depth is produced.
TEST(BmpFunctionTest, ColoursAndBits) {
    const struct {
        int64_t colors;
        int bits;
    } cases[] = {{2, 1}, {3, 4}, {16, 4}, {17, 5}, {33, 8}, {256, 8}, {257, 0}, {0, 1}, {-5, 1}, {32, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorsToBits(c.colors), c.bits) << c.colors;
    EXPECT_EQ(BitsToColors(1), 2);
    EXPECT_EQ(BitsToColors(8), 256);
    // The assistant asks for 32 bits: no overflow, and no terminal palette.
    EXPECT_EQ(BitsToColors(32), int64_t{4294967296});
    EXPECT_EQ(ColorsToBits(BitsToColors(32)), 0);
    // A negative depth gives no colours rather than a fraction.
    EXPECT_EQ(BitsToColors(-1), 0);
}

// The 222-colour layout, read from the expectations: twelve runs of 16 entries (0 to 191), then 29
// greys (192 to 220), then white at 221. The image starts at 24 bits and is set to 8.
TEST(BmpFunctionTest, TerminalPaletteOf222Colours) {
    KoImage image;
    ASSERT_TRUE(image.Create(4, 2, 24, 0x3050A0));
    ASSERT_TRUE(SetTerminalPalette(&image, 222, false));
    EXPECT_EQ(image.Bits(), 8);
    const Kovra::KoLogPalette& p = image.Palette();
    ASSERT_EQ(p.Count(), 222);
    // The sixteen levels shared by every run, rising by 11 or 12. Each dark run puts the level in
    // one or two channels with the rest 0. The light run after it fills those channels with 255
    // and puts the level in the others.
    const int levels[16] = {77, 88, 99, 110, 122, 133, 144, 155, 166, 177, 188, 199, 211, 222, 233, 244};
    for (int i = 0; i < 16; ++i) {
        const int l = levels[i];
        EXPECT_EQ(p.At(i), Rgb(l, 0, 0)) << i;
        EXPECT_EQ(p.At(16 + i), Rgb(255, l, l)) << i;
        EXPECT_EQ(p.At(32 + i), Rgb(0, l, 0)) << i;
        EXPECT_EQ(p.At(48 + i), Rgb(l, 255, l)) << i;
        EXPECT_EQ(p.At(64 + i), Rgb(0, 0, l)) << i;
        EXPECT_EQ(p.At(80 + i), Rgb(l, l, 255)) << i;
        EXPECT_EQ(p.At(96 + i), Rgb(l, l, 0)) << i;
        EXPECT_EQ(p.At(112 + i), Rgb(255, 255, l)) << i;
        EXPECT_EQ(p.At(128 + i), Rgb(0, l, l)) << i;
        EXPECT_EQ(p.At(144 + i), Rgb(l, 255, 255)) << i;
        EXPECT_EQ(p.At(160 + i), Rgb(l, 0, l)) << i;
        EXPECT_EQ(p.At(176 + i), Rgb(255, l, 255)) << i;
    }
    // The grey ramp rises by 8 or 9 from 0 to 238 and stops short of white, which takes entry 221
    // alone.
    const int greys[29] = {0,   9,   17,  26,  34,  43,  51,  60,  68,  77,  85,  94,  102, 111, 119,
                           128, 136, 145, 153, 162, 170, 179, 187, 196, 204, 213, 221, 230, 238};
    for (int j = 0; j < 29; ++j)
        EXPECT_EQ(p.At(192 + j), Rgb(greys[j], greys[j], greys[j])) << j;
    EXPECT_EQ(p.At(221), Rgb(255, 255, 255));
}

// At 256 colours the grey ramp goes one step further, so 221 holds 247 instead of white. Entries
// 222 to 254 are black, and white moves to 255.
TEST(BmpFunctionTest, TerminalPalettesOf256And100And300Colours) {
    KoImage image;
    ASSERT_TRUE(image.Create(2, 2, 8, kWhite));
    ASSERT_TRUE(SetTerminalPalette(&image, 256, false));
    ASSERT_EQ(image.Palette().Count(), 256);
    for (int i = 222; i < 255; ++i)
        EXPECT_EQ(image.Palette().At(i), Rgb(0, 0, 0)) << i;
    EXPECT_EQ(image.Palette().At(255), Rgb(255, 255, 255));
    EXPECT_EQ(image.Palette().At(221), Rgb(247, 247, 247));

    // At 100 colours, entries 96 to 98 are the first three of the dark yellow run of the 222
    // layout, and the last entry is white again.
    ASSERT_TRUE(SetTerminalPalette(&image, 100, false));
    ASSERT_EQ(image.Palette().Count(), 100);
    EXPECT_EQ(image.Palette().At(95), Rgb(244, 244, 255));
    EXPECT_EQ(image.Palette().At(96), Rgb(77, 77, 0));
    EXPECT_EQ(image.Palette().At(97), Rgb(88, 88, 0));
    EXPECT_EQ(image.Palette().At(98), Rgb(99, 99, 0));
    EXPECT_EQ(image.Palette().At(99), Rgb(255, 255, 255));

    // More than 256 colours is refused without touching the image, and so are a null image and one
    // never created.
    const KoImage before = image;
    EXPECT_FALSE(SetTerminalPalette(&image, 300, false));
    EXPECT_TRUE(image.SamePicture(before));
    EXPECT_FALSE(SetTerminalPalette(nullptr, 2, false));
    KoImage empty;
    EXPECT_FALSE(SetTerminalPalette(&empty, 2, false));
}

// At 2 colours the image drops to 1 bit, and the grey threshold falls between 127 and 128.
TEST(BmpFunctionTest, NearestColourOfTheSmallPalettes) {
    KoImage grey = Direct(24, {{0x7F7F7F, 0x808080}});
    ASSERT_TRUE(SetTerminalPalette(&grey, 2, false));
    EXPECT_EQ(grey.Bits(), 1);
    EXPECT_EQ(grey.Index(0, 0), 0);  // 127 to black
    EXPECT_EQ(grey.Index(1, 0), 1);  // 128 to white
    // (221, 0, 0) lies as near to (255, 0, 0) as to (187, 0, 0): the first wins.
    KoImage red = Direct(24, {{0x0000DD}});
    ASSERT_TRUE(SetTerminalPalette(&red, 16, false));
    EXPECT_EQ(red.Bits(), 4);
    EXPECT_EQ(red.Index(0, 0), 4);
    // Ten colours: the first ten entries of the sixteen.
    ASSERT_TRUE(SetTerminalPalette(&red, 10, false));
    EXPECT_EQ(red.Palette().Count(), 10);
    // With true as the third argument, the last of 32 entries is (155, 0, 0), entry 7 of the 222
    // layout, not white as in the calls with false.
    KoImage many = Direct(24, {{0x123456}});
    ASSERT_TRUE(SetTerminalPalette(&many, 32, true));
    EXPECT_EQ(many.Bits(), 5);
    EXPECT_EQ(many.Palette().At(31), Rgb(155, 0, 0));
}

// After '#' a number is decimal; '#$' makes it hex and '#%' binary. A leading blank is skipped and
// a comma ends the digits. A missing '#', no digits or a null pointer give -1.
TEST(BmpFunctionTest, HashNumbers) {
    EXPECT_EQ(ParseHashNumber("#12"), 12);
    EXPECT_EQ(ParseHashNumber("#$1F"), 31);
    EXPECT_EQ(ParseHashNumber("#%101"), 5);
    EXPECT_EQ(ParseHashNumber("#x"), -1);
    EXPECT_EQ(ParseHashNumber(" #007,"), 7);
    EXPECT_EQ(ParseHashNumber("12"), -1);
    EXPECT_EQ(ParseHashNumber("#"), -1);
    EXPECT_EQ(ParseHashNumber(nullptr), -1);
    // Every blank and control character is removed, not only those at the ends. The char* form
    // returns null for null.
    std::string text = " a\tb\r\n c ";
    EXPECT_EQ(StripControlAndSpace(text), "abc");
    char chars[] = "\tEQU\r";
    EXPECT_STREQ(StripControlAndSpace(chars), "EQU");
    EXPECT_EQ(StripControlAndSpace(static_cast<char*>(nullptr)), nullptr);
}

class PaletteSourceTest : public testing::Test {
protected:
    // Reads `text` as the palette source of a 2 x 1 24-bit picture (red,
    // blue); the image's state after it.
    bool Read(const std::string& text) {
        dir.Write("colors.kas", text);
        image = Direct(24, {{kRed, kBlue}});
        return LoadPaletteSource(&image, dir / "colors.kpa");
    }
    KoTempDir dir;
    KoImage image;
};

// A header with no DEFINE lines still makes an 8-bit image of 256 entries, all black.
TEST_F(PaletteSourceTest, AHeaderAloneGives256BlackEntries) {
    ASSERT_TRUE(Read("Colors\tPALETTE #1\n"));
    EXPECT_EQ(image.Bits(), 8);
    ASSERT_EQ(image.Palette().Count(), 256);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(image.Palette().At(i), Rgb(0, 0, 0)) << i;
}

// Each DEFINE reads as index, red, green, blue and a fifth field. The pixels are mapped to the new
// palette: red to 222 and blue to 223. The entries also land in UserPalette.
TEST_F(PaletteSourceTest, OneBlockOfTheConverterIsReadAndItsWholeFileIsNot) {
    const std::string block =
        "System_Palette\tPALETTE #1\n"
        "\tDEFINE SysColor1 EQU #222, #255, #000, #000, #000\n"
        "\tDEFINE SysColor2 EQU #223, #000, #000, #255, #000\n"
        "\tDEFINE MouseBlack EQU #254, #000, #000, #000, #000\n"
        "\tDEFINE MouseWhite EQU #255, #255, #255, #255, #000\n"
        "System_Palette\tEND\n"
        "\n";
    ASSERT_TRUE(Read(block));
    EXPECT_EQ(image.Palette().At(222), Rgb(255, 0, 0));
    EXPECT_EQ(image.Palette().At(223), Rgb(0, 0, 255));
    EXPECT_EQ(image.Palette().At(255), Rgb(255, 255, 255));
    EXPECT_EQ(image.Index(0, 0), 222);
    EXPECT_EQ(image.Index(1, 0), 223);
    EXPECT_EQ(image.UserPalette().At(223), Rgb(0, 0, 255));

    // The whole file opens with comment lines, and a comment before the header rejects the file
    // (see the next test). The image then stays at 24 bits.
    const std::string whole = ";\n; Paletten\n;\n\n" + block + ";/* EOF */\n";
    EXPECT_FALSE(Read(whole));
    EXPECT_EQ(image.Bits(), 24);
}

// Each text must fail and leave the 24-bit picture. Together they fix the rules: the header comes
// first and only once, an entry has exactly five fields, DEFINE and EQU are upper case, a line of
// blanks rejects, END needs a label, and so does the header.
TEST_F(PaletteSourceTest, LinesThatRejectTheFile) {
    const std::string header = "P\tPALETTE #1\n";
    const std::string entry = "\tDEFINE C EQU #1, #2, #3, #4, #0\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a comment first", ";\n" + header},
        {"a second header", header + entry + "Q\tPALETTE #2\n"},
        {"four fields", header + "\tDEFINE C EQU #1, #2, #3, #4\n"},
        {"six fields", header + "\tDEFINE C EQU #1, #2, #3, #4, #0, #0\n"},
        {"define in lower case", header + "\tdefine C EQU #1, #2, #3, #4, #0\n"},
        {"equ in lower case", header + "\tDEFINE C equ #1, #2, #3, #4, #0\n"},
        {"a line of blanks", header + "   \n" + entry},
        {"an end without a label", header + "\tEND\n"},
        {"a header of two tokens", "\tPALETTE #1\n"},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Read(c.text)) << c.name;
        EXPECT_EQ(image.Bits(), 24) << c.name;
    }
}

// CRLF endings are accepted. A component keeps its low eight bits: $1FF gives 255, 256 gives 0,
// and a non-number's -1 gives 255. #%11 reads as binary 3.
TEST_F(PaletteSourceTest, IndexesAndComponentsOutOfRange) {
    ASSERT_TRUE(
        Read("P\tPALETTE #1\r\n"
             "\tDEFINE A EQU #300, #1, #1, #1, #0\r\n"
             "\tDEFINE B EQU #5, #$1FF, #256, x, #0\r\n"
             "\tDEFINE C EQU #6, #1, #2, #3, #0\r\n"
             "\tDEFINE C EQU #6, #4, #5, #6, #0\r\n"
             "P\tEND\r\n"
             "\tDEFINE D EQU #7, #%11, #0, #0, #0\r\n"));
    EXPECT_EQ(image.UserPalette().At(5), Rgb(255, 0, 255));  // no number reads -1: 255
    EXPECT_EQ(image.UserPalette().At(6), Rgb(4, 5, 6));      // the later line wins
    EXPECT_EQ(image.UserPalette().At(7), Rgb(3, 0, 0));      // lines after END are read
}

// The .kpa holds text that is no palette source and is never parsed, because only other.kas is
// read. A missing file or a null image fails and leaves the picture as it was.
TEST_F(PaletteSourceTest, TheKasBesideTheChosenFileIsRead) {
    dir.Write("other.kpa", "not a palette source");
    dir.Write("other.kas", "P\tPALETTE #1\n\tDEFINE A EQU #0, #9, #9, #9, #0\n");
    image = Direct(24, {{kRed}});
    ASSERT_TRUE(LoadPaletteSource(&image, dir / "other.kpa"));
    EXPECT_EQ(image.Palette().At(0), Rgb(9, 9, 9));
    const KoImage before = image;
    EXPECT_FALSE(LoadPaletteSource(&image, dir / "missing.kpa"));
    EXPECT_TRUE(image.SamePicture(before));
    EXPECT_FALSE(LoadPaletteSource(nullptr, dir / "other.kpa"));
}

TEST_F(PaletteSourceTest, AnOverlongLineIsCutAndEndsTheReading) {
    // 2000 blanks push the line past the reader's limit. The fields at the front still count, but
    // nothing after the line is read.
    const std::string longEntry = "\tDEFINE A EQU #1, #2, #3, #4, #0" + std::string(2000, ' ') + "\n";
    ASSERT_TRUE(Read("P\tPALETTE #1\n" + longEntry + "\tDEFINE B EQU #2, #7, #7, #7, #0\n"));
    EXPECT_EQ(image.UserPalette().At(1), Rgb(2, 3, 4));
    EXPECT_EQ(image.UserPalette().At(2), Rgb(0, 0, 0));  // not read
}

// The 4-bit file stores a 3-colour table, yet its palette comes back with 16 entries, and the
// entries past the table are black.
TEST(BmpFunctionTest, PaletteOfAnImageFile) {
    KoTempDir dir;
    KoImage four = Indexed(4, {kRed, kGreen, kBlue}, {{0, 1, 2}});
    ASSERT_TRUE(SaveBitmapImage(dir / "four.bmp", four));
    ASSERT_TRUE(SaveBitmapImage(dir / "deep.bmp", Direct(24, {{kRed}})));
    bool loaded = false;
    const auto palette = ImageFilePalette(dir / "four.bmp", &loaded);
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->Count(), 16);
    EXPECT_EQ(palette->At(2), Rgb(0, 0, 255));
    EXPECT_EQ(palette->At(3), Rgb(0, 0, 0));  // past the file's table

    // Taking a file's palette turns the 24-bit image into 8 bits with that 16-entry table, mapping
    // blue to 2 and green to 1. A 24-bit file or a missing one gives a status code and leaves the
    // palette at 16.
    KoImage image = Direct(24, {{kBlue, kGreen}});
    EXPECT_EQ(PaletteFromImageFile(image, dir / "four.bmp"), KoPaletteFromFile::kDone);
    EXPECT_EQ(image.Bits(), 8);
    EXPECT_EQ(image.Palette().Count(), 16);
    EXPECT_EQ(image.Index(0, 0), 2);
    EXPECT_EQ(image.Index(1, 0), 1);
    EXPECT_EQ(PaletteFromImageFile(image, dir / "deep.bmp"), KoPaletteFromFile::kNoPalette);
    EXPECT_EQ(PaletteFromImageFile(image, dir / "none.bmp"), KoPaletteFromFile::kNotLoaded);
    EXPECT_EQ(image.Palette().Count(), 16);
}

}  // namespace
