// The bitmap and font importer: the three packings of the terminal, the
// conversion of 1-bit rows, the header checks and the cutting of font cells.
#include "toolchain/asm/kobitmapreader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/messages.h"
#include "tests/kit/bmpbuilder.h"
#include "tests/kit/fixture.h"
#include "tests/kit/tempdir.h"

namespace {

// The goldens write bytes in hex separated by spaces, with wider gaps between groups.
std::string Bytes(const char* hex) {
    return KoDecodeHexText(hex);
}

std::string Repeat(size_t n, char c) {
    return std::string(n, c);
}

// One packing golden: rows holds every converted row back to back and length cuts them apart, so
// eight bytes with length 4 make two rows.
struct PackCase {
    const char* name;
    std::string rows;    // the converted rows, top row first
    size_t length;       // bytes per row
    const char* packed;  // hex text
};

std::string PackName(const testing::TestParamInfo<PackCase>& info) {
    return info.param.name;
}

// 8-bit terminal, 1-bit image.
class PackBits8 : public testing::TestWithParam<PackCase> {};
// 8-bit terminal form. RunsStopAtTheRowEnd splits six zeros into two rows of 3, so no run may
// reach from one row into the next.
TEST_P(PackBits8, Golden) {
    EXPECT_EQ(KoBitmapReader::PackBits8(GetParam().rows, GetParam().length), Bytes(GetParam().packed));
}
INSTANTIATE_TEST_SUITE_P(
    Bitmap, PackBits8,
    testing::Values(PackCase{"ZeroRunByteRunEscape", Bytes("00 00 00 00 05 05 05 10"), 8,
                             "10 84  05 10 02  10 00"},
                    PackCase{"OneRun", Bytes("ff ff ff"), 3, "10 43"},
                    PackCase{"TwoEqualBytesStayLiteral", Bytes("07 07 08"), 3, "07 07 08"},
                    PackCase{"CopyFromAbove", Bytes("01 02 03 04  01 02 03 05"), 4, "01 02 03 04  10 c3  05"},
                    PackCase{"RunsStopAt63", Repeat(70, 0x05), 70, "05 10 3e  05 10 06"},
                    PackCase{"RunsStopAtTheRowEnd", Bytes("00 00 00  00 00 00"), 3, "10 83  10 c3"}),
    PackName);

// 16-bit terminal, 1-bit image.
class PackBits16 : public testing::TestWithParam<PackCase> {};
// 16-bit terminal form for 1-bit images; each case is a single row except CopyFromAboveOf64, which
// has two equal rows of 64 bytes.
TEST_P(PackBits16, Golden) {
    EXPECT_EQ(KoBitmapReader::PackBits16(GetParam().rows, GetParam().length), Bytes(GetParam().packed));
}
INSTANTIATE_TEST_SUITE_P(
    Bitmap, PackBits16,
    testing::Values(PackCase{"HundredZeros", Repeat(100, 0x00), 100, "10 81 24"},
                    PackCase{"ZeroRunOf64", Repeat(64, 0x00), 64, "10 81 00"},
                    PackCase{"ZeroRunsStopAt319", Repeat(320, 0x00), 320, "10 81 ff  00"},
                    PackCase{"OneRunOf5", Repeat(5, '\xff'), 5, "10 45"},
                    PackCase{"ThreeEqualBytesStayLiteral", Bytes("05 05 05"), 3, "05 05 05"},
                    PackCase{"ByteRunOf4", Bytes("05 05 05 05"), 4, "05 10 03"},
                    PackCase{"ByteRunOf63", Repeat(63, 0x05), 63, "05 10 3e"},
                    // The long form counts from 65: a run of 64 is a run of 63 and a literal.
                    PackCase{"ByteRunOf64", Repeat(64, 0x05), 64, "05 10 3e  05"},
                    PackCase{"ByteRunOf65", Repeat(65, 0x05), 65, "05 10 01 00"},
                    PackCase{"ByteRunOf10", Repeat(10, 0x10), 10, "10 00  10 09"},
                    PackCase{"CopyFromAboveOf64", Repeat(64, 0x01) + Repeat(64, 0x01), 64,
                             "01 10 3e 01  10 c1 00"}),
    PackName);

// 16-bit terminal, 8-bit image.
class PackBytes16 : public testing::TestWithParam<PackCase> {};
// Byte-per-pixel form. In LongCopy, 400 bytes with length 200 make two rows: 200 ones, then 150
// ones followed by 50 twos.
TEST_P(PackBytes16, Golden) {
    EXPECT_EQ(KoBitmapReader::PackBytes16(GetParam().rows, GetParam().length), Bytes(GetParam().packed));
}
INSTANTIATE_TEST_SUITE_P(
    Bitmap, PackBytes16,
    testing::Values(
        PackCase{"SecondRowAsTheFirst", Bytes("01 02 03 04  01 02 03 04"), 4, "01 02 03 04  10 80"},
        PackCase{"CopyOfTwo", Bytes("01 02 03 04  01 02 09 08"), 4, "01 02 03 04  1a 09 08"},
        PackCase{"CopyOfThree", Bytes("01 02 03 04 05  01 02 03 09 08"), 5, "01 02 03 04 05  10 83 09 08"},
        PackCase{"Pattern", Bytes("01 02 01 02 01 02 01 02"), 8, "01 02 10 03 03"},
        PackCase{"ByteRunOf3", Bytes("07 07 07"), 3, "07 16"},
        PackCase{"ByteRunOf10", Repeat(10, 0x07), 10, "07 10 49"},
        PackCase{"ByteRunOf100", Repeat(100, 0x07), 100, "07 10 40 23"},
        PackCase{"CommandBytesEscaped", Bytes("10 16 1a"), 3, "10 00  10 01  10 02"},
        PackCase{"LongCopy", Repeat(200, 0x01) + Repeat(150, 0x01) + Repeat(50, 0x02), 200,
                 "01 10 40 87  10 81 16  02 10 71"}),
    PackName);

// Both targets invert every bit, and the 8-bit one also reverses the bit order in each byte: 0F
// inverts to F0, and reversed it is 0F again.
TEST(BitmapConvertTest, SixteenBitTerminalsInvertEightBitTerminalsAlsoReverse) {
    std::string wide = Bytes("0f");
    KoBitmapReader::ConvertBits(wide, 1, 8, true);
    EXPECT_EQ(wide, Bytes("f0"));
    std::string narrow = Bytes("0f");
    KoBitmapReader::ConvertBits(narrow, 1, 8, false);
    EXPECT_EQ(narrow, Bytes("0f"));
}

TEST(BitmapConvertTest, UnusedBitsOfARowEndAsZero) {
    // 10 pixels: the low 6 bits of the second byte are not part of the picture.
    std::string wide = Bytes("00 00  ff ff");
    // Two rows of two bytes, 10 pixels wide: 00 00 inverts to FF FF and the six bits past pixel 10
    // are cleared, which gives FF C0; the second row, FF FF, becomes 00 00.
    KoBitmapReader::ConvertBits(wide, 2, 10, true);
    EXPECT_EQ(wide, Bytes("ff c0  00 00"));
    std::string narrow = Bytes("00 00");
    KoBitmapReader::ConvertBits(narrow, 2, 10, false);
    // On the 8-bit target the masked FF C0 is then reversed byte by byte, so C0 becomes 03.
    EXPECT_EQ(narrow, Bytes("ff 03"));
}

// Writes built bitmaps into a temporary folder and reads them back through the importer.
class BitmapFileTest : public testing::Test {
protected:
    // Imports `spec` written to a file; `wide` the target.
    KoBitmapReader Import(const KoBmpSpec& spec, bool wide = true) {
        dir.Write("pic.bmp", KoMakeBmp(spec));
        return KoBitmapReader(wide, dir / "pic.bmp");
    }
    // A 1-bit picture 10 pixels wide with two rows of two bytes; the low 6 bits of each row's
    // second byte lie outside the picture.
    static KoBmpSpec OneBit() {
        KoBmpSpec spec;
        spec.width = 10;
        spec.height = 2;
        spec.rows = {std::string("\x0f\x00", 2), std::string("\xf0\x40", 2)};
        return spec;
    }
    KoTempDir dir;
};

TEST_F(BitmapFileTest, OneBitPictureIsConvertedAndPacked) {
    const KoBitmapReader wide = Import(OneBit());
    ASSERT_TRUE(wide.Good()) << wide.ErrorCode();
    EXPECT_EQ(wide.Width(), 10u);
    EXPECT_EQ(wide.Height(), 2u);
    EXPECT_EQ(wide.BitCount(), 1);
    // Row order is kept: 0F 00 inverts to F0 FF and is cut to F0 C0; F0 40 gives 0F BF, which is
    // cut to 0F 80.
    EXPECT_EQ(wide.Data(), Bytes("f0 c0 0f 80"));
    // 8-bit terminal: reversed and inverted (0F 3F gives 0F 03, F0 7F gives F0 01).
    const KoBitmapReader narrow = Import(OneBit(), false);
    ASSERT_TRUE(narrow.Good());
    EXPECT_EQ(narrow.Data(), Bytes("0f 03 f0 01"));
}

TEST_F(BitmapFileTest, HeaderFormsGiveTheSameData) {
    const std::string expected = Import(OneBit()).Data();
    // Each of these header sizes is accepted and yields the same data as the default header.
    for (uint32_t size : {12u, 16u, 64u, 108u, 124u}) {
        KoBmpSpec spec = OneBit();
        spec.headerSize = size;
        const KoBitmapReader reader = Import(spec);
        ASSERT_TRUE(reader.Good()) << size;
        EXPECT_EQ(reader.Data(), expected) << size;
    }
    // Rows from the top down give the same picture.
    KoBmpSpec topDown = OneBit();
    topDown.topDown = true;
    EXPECT_EQ(Import(topDown).Data(), expected);
}

TEST_F(BitmapFileTest, EightBitPicturesOnlyForSixteenBitTerminals) {
    KoBmpSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.bitCount = 8;
    spec.rows = {Bytes("01 02 03 04"), Bytes("01 02 03 04")};
    const KoBitmapReader wide = Import(spec);
    ASSERT_TRUE(wide.Good());
    // These are the same bytes as the PackBytes16 golden SecondRowAsTheFirst, since the two equal
    // 4-byte rows are packed in that form.
    EXPECT_EQ(wide.Data(), Bytes("01 02 03 04  10 80"));
    const KoBitmapReader narrow = Import(spec, false);
    EXPECT_FALSE(narrow.Good());
    EXPECT_EQ(narrow.ErrorCode(), kMsgAsmBitmapColors);
}

// A header change that the importer must refuse, together with the error code it must report.
struct BadHeader {
    const char* name;
    void (*change)(KoBmpSpec&);
    uint16_t code;
};

class BitmapHeaderTest : public BitmapFileTest, public testing::WithParamInterface<BadHeader> {};

TEST_P(BitmapHeaderTest, Refused) {
    KoBmpSpec spec = OneBit();
    GetParam().change(spec);
    const KoBitmapReader reader = Import(spec);
    EXPECT_FALSE(reader.Good());
    EXPECT_EQ(reader.ErrorCode(), GetParam().code);
}

// Unsupported bit depths give kMsgAsmBitmapColors; every other refused field gives
// kMsgAsmBitmapFormat.
INSTANTIATE_TEST_SUITE_P(
    Bitmap, BitmapHeaderTest,
    testing::Values(BadHeader{"FourBits", [](KoBmpSpec& s) { s.bitCount = 4; }, kMsgAsmBitmapColors},
                    BadHeader{"TwentyFourBits", [](KoBmpSpec& s) { s.bitCount = 24; }, kMsgAsmBitmapColors},
                    BadHeader{"ThirtyTwoBits", [](KoBmpSpec& s) { s.bitCount = 32; }, kMsgAsmBitmapColors},
                    BadHeader{"Compressed", [](KoBmpSpec& s) { s.compression = 1; }, kMsgAsmBitmapFormat},
                    BadHeader{"TwoPlanes", [](KoBmpSpec& s) { s.planes = 2; }, kMsgAsmBitmapFormat},
                    BadHeader{"TopDownRunLength",
                              [](KoBmpSpec& s) {
                                  // An 8-bit picture that is both compressed and stored top-down.
                                  s.bitCount = 8;
                                  s.compression = 1;
                                  s.topDown = true;
                              },
                              kMsgAsmBitmapFormat},
                    BadHeader{"NoWidth", [](KoBmpSpec& s) { s.width = 0; }, kMsgAsmBitmapFormat},
                    BadHeader{"TooWide", [](KoBmpSpec& s) { s.width = 65536; }, kMsgAsmBitmapFormat},
                    BadHeader{"TooManyColours", [](KoBmpSpec& s) { s.colorsUsed = 3; }, kMsgAsmBitmapFormat},
                    BadHeader{"HeaderOf11", [](KoBmpSpec& s) { s.headerSize = 11; }, kMsgAsmBitmapFormat}),
    [](const testing::TestParamInfo<BadHeader>& info) { return std::string(info.param.name); });

TEST_F(BitmapFileTest, ShortAndForeignFiles) {
    std::string file = KoMakeBmp(OneBit());
    // A file one byte short fails on reading, a file cut after 30 bytes fails as a format, a file
    // with its first two bytes replaced is not taken for a bitmap, and a missing file cannot be
    // opened.
    dir.Write("short.bmp", file.substr(0, file.size() - 1));
    EXPECT_EQ(KoBitmapReader(true, dir / "short.bmp").ErrorCode(), kMsgAsmFileAccess);
    dir.Write("header.bmp", file.substr(0, 30));
    EXPECT_EQ(KoBitmapReader(true, dir / "header.bmp").ErrorCode(), kMsgAsmBitmapFormat);
    dir.Write("text.bmp", "PK" + file.substr(2));
    EXPECT_EQ(KoBitmapReader(true, dir / "text.bmp").ErrorCode(), kMsgAsmBitmapFormat);
    EXPECT_EQ(KoBitmapReader(true, dir / "none.bmp").ErrorCode(), kMsgAsmCannotOpen);
}

TEST_F(BitmapFileTest, OneBitPicturesBeyondTheTerminalsCountersAreRefused) {
    // 2048 + 8 pixels: 257 bytes a row, more than an 8-bit terminal's row holds.
    KoBmpSpec spec;
    // 2056 pixels at 1 bit make 257 bytes a row; the 16-bit target takes such a picture and the
    // 8-bit target refuses it as a format error.
    spec.width = 2056;
    spec.height = 1;
    spec.rows = {std::string(257, '\0')};
    EXPECT_TRUE(Import(spec).Good());
    EXPECT_EQ(Import(spec, false).ErrorCode(), kMsgAsmBitmapFormat);
}

class FontTest : public BitmapFileTest {
protected:
    // A 16 x 4 picture of four 8 x 2 cells, two to a row.
    void WriteFont() {
        KoBmpSpec font;
        font.width = 16;
        font.height = 4;
        font.rows = {"\x81\x3c", "\x42\x18", std::string("\x24\x00", 2), "\x18\xff"};
        dir.Write("font.bmp", KoMakeBmp(font));
    }
};

TEST_F(FontTest, CellsAreCutConvertedAndJoined) {
    WriteFont();
    // A reader built for cells: CutCells takes codes counted from 65 and replaces the data with
    // those cells, converted and joined in code order.
    KoBitmapReader font(true, 8, 2, 0, 0, 2, 0, 65, dir / "font.bmp");
    ASSERT_TRUE(font.Good());
    ASSERT_TRUE(font.CutCells(65, 68));
    // Cell by cell: 65 is the top left, whose rows 81 and 42 invert to 7E BD; 66 is the top right,
    // 3C 18 to C3 E7; 67 and 68 come from the lower two rows, 24 18 to DB E7 and 00 FF to FF 00.
    EXPECT_EQ(font.Data(), Bytes("7e bd  c3 e7  db e7  ff 00"));
    ASSERT_TRUE(font.CutCells(67, 67));
    // A second cut replaces the data rather than adding to it.
    EXPECT_EQ(font.Data(), Bytes("db e7"));
}

TEST_F(FontTest, CellsOutsideTheFontAreRefused) {
    WriteFont();
    KoBitmapReader font(true, 8, 2, 0, 0, 2, 0, 65, dir / "font.bmp");
    // A range that starts below the font's first code is refused, and so is a range whose end
    // comes before its start.
    EXPECT_FALSE(font.CutCells(64, 65));
    EXPECT_EQ(font.ErrorCode(), kMsgAsmIllegalParam);
    EXPECT_FALSE(font.CutCells(66, 65));
    EXPECT_EQ(font.ErrorCode(), kMsgAsmIllegalParam);
    // Code 69 would be the fifth cell, below the picture.
    EXPECT_FALSE(font.CutCells(68, 69));
    EXPECT_EQ(font.ErrorCode(), kMsgAsmIllegalParam);
    // With the fifth constructor argument 0 instead of 2, even the first code is refused.
    KoBitmapReader noRow(true, 8, 2, 0, 0, 0, 0, 65, dir / "font.bmp");
    EXPECT_FALSE(noRow.CutCells(65, 65));
    EXPECT_EQ(noRow.ErrorCode(), kMsgAsmIllegalParam);
    KoBitmapReader gaps(true, 8, 2, 1, 0, 2, 0, 65, dir / "font.bmp");
    EXPECT_FALSE(gaps.CutCells(66, 66));  // x 10..17 of a 16-pixel picture
    EXPECT_EQ(gaps.ErrorCode(), kMsgAsmIllegalParam);
}

TEST_F(FontTest, CellsOffByteBoundariesAreShifted) {
    // One row A5: cells of 4 pixels, 1010 and 0101.
    KoBmpSpec spec;
    spec.width = 8;
    spec.height = 1;
    spec.rows = {"\xa5"};
    dir.Write("narrow.bmp", KoMakeBmp(spec));
    KoBitmapReader font(true, 4, 1, 0, 0, 2, 0, 32, dir / "narrow.bmp");
    ASSERT_TRUE(font.CutCells(32, 33));
    // 1010 inverts to 0101 and 0101 to 1010, and each is moved to the top of its byte, which gives
    // 50 and A0.
    EXPECT_EQ(font.Data(), Bytes("50 a0"));
}

TEST_F(FontTest, OnlyASingleEightBitCellIsPacked) {
    KoBmpSpec spec;
    spec.width = 8;
    spec.height = 2;
    spec.bitCount = 8;
    spec.rows = {Bytes("07 07 07 07 01 02 03 04"), Bytes("07 07 07 07 01 02 03 04")};
    dir.Write("grey.bmp", KoMakeBmp(spec));
    KoBitmapReader font(true, 4, 2, 0, 0, 2, 0, 48, dir / "grey.bmp");
    ASSERT_TRUE(font.CutCells(48, 48));
    // A single 8-bit cell is packed in the PackBytes16 form. A range of two is left unpacked: each
    // cell's two 4-byte rows are joined in turn, first the 07s, then 01 02 03 04 twice.
    EXPECT_EQ(font.Data(), Bytes("07 10 43  10 80"));
    ASSERT_TRUE(font.CutCells(48, 49));
    EXPECT_EQ(font.Data(), Bytes("07 07 07 07 07 07 07 07  01 02 03 04 01 02 03 04"));
    KoBitmapReader narrow(false, 4, 2, 0, 0, 2, 0, 48, dir / "grey.bmp");
    // The 8-bit target refuses an 8-bit font picture with kMsgAsmBitmapColors.
    EXPECT_FALSE(narrow.CutCells(48, 48));
    EXPECT_EQ(narrow.ErrorCode(), kMsgAsmBitmapColors);
}

}  // namespace
