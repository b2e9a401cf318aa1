// The bitmap file reader: every header form of the shared table, the colour
// table and the rows it hands out, and files it cannot read.
#include "support/bmpfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/kit/bmpforms.h"
#include "tests/kit/tempdir.h"

namespace {

// Runs once for each entry of KoBmpForms(); each form carries its bytes, the reader's expected
// answer and a name.
class BmpFormTest : public testing::TestWithParam<KoBmpForm> {};

TEST_P(BmpFormTest, ReaderAnswer) {
    KoBmpFile file;
    EXPECT_EQ(file.Parse(GetParam().bytes), GetParam().reader);
}

TEST_P(BmpFormTest, FileAndBytesGiveTheSameAnswer) {
    KoTempDir dir;
    KoBmpFile file;
    EXPECT_EQ(file.Read(dir.Write("form.bmp", GetParam().bytes)), GetParam().reader);
}

// gtest builds each test name from the form's name, so those names must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bmp, BmpFormTest, testing::ValuesIn(KoBmpForms()),
                         [](const testing::TestParamInfo<KoBmpForm>& info) {
                             return std::string(info.param.name);
                         });

TEST(BmpFileTest, RowsComeTopRowFirstWithTheirPadding) {
    KoBmpSpec spec;
    spec.width = 12;
    spec.height = 3;
    spec.rows = {"\x81\x10", "\x42\x20", "\x24\x30"};
    spec.gap = 5;  // the file header's offset is followed
    KoBmpFile file;
    ASSERT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    EXPECT_EQ(file.Width(), 12u);
    EXPECT_EQ(file.Height(), 3u);
    EXPECT_EQ(file.BitCount(), 1);
    EXPECT_EQ(file.HeaderSize(), 40u);
    // 12 pixels at 1 bit are 12 bits, so 2 bytes, rounded up to a 4-byte stride; the two padding
    // bytes come back as zero.
    EXPECT_EQ(file.Stride(), 4u);
    EXPECT_EQ(file.Row(0), std::string("\x81\x10\0\0", 4));
    EXPECT_EQ(file.Row(1), std::string("\x42\x20\0\0", 4));
    EXPECT_EQ(file.Row(2), std::string("\x24\x30\0\0", 4));
    // A row index at or past the height gives an empty string.
    EXPECT_TRUE(file.Row(3).empty());
}

TEST(BmpFileTest, ColourTablesOfBothEntrySizesAreTheSame) {
    // A 12-byte header has 3-byte colour entries; the 40- and 124-byte headers have 4-byte
    // entries.
    for (uint32_t headerSize : {12u, 40u, 124u}) {
        KoBmpFile file;
        ASSERT_EQ(file.Parse(KoMakeBmp(KoBmpFormPicture(4, headerSize))), KoBmpError::kNone) << headerSize;
        ASSERT_EQ(file.Colors().size(), 16u) << headerSize;
        // The builder's grey ramp: 17 apart.
        EXPECT_EQ(file.Colors()[0], (KoBmpColor{0, 0, 0})) << headerSize;
        // 15 steps of 17 reach 255 at entry 15.
        EXPECT_EQ(file.Colors()[1], (KoBmpColor{17, 17, 17})) << headerSize;
        EXPECT_EQ(file.Colors()[15], (KoBmpColor{255, 255, 255})) << headerSize;
    }
}

TEST(BmpFileTest, EntriesAreBlueGreenRed) {
    KoBmpSpec spec = KoBmpFormPicture(1);
    std::string bytes = KoMakeBmp(spec);
    // The table starts after the 14-byte file header and the 40-byte info header; each entry takes
    // 4 bytes, so entry 1 starts at +4.
    bytes[14 + 40 + 4] = 1;  // blue of entry 1
    bytes[14 + 40 + 5] = 2;  // green
    bytes[14 + 40 + 6] = 3;  // red
    KoBmpFile file;
    ASSERT_EQ(file.Parse(bytes), KoBmpError::kNone);
    // KoBmpColor is ordered red, green, blue, the reverse of the bytes in the file.
    EXPECT_EQ(file.Colors()[1], (KoBmpColor{3, 2, 1}));
}

TEST(BmpFileTest, UsedColoursLimitTheTable) {
    KoBmpSpec spec = KoBmpFormPicture(8);
    spec.colorsUsed = 5;
    KoBmpFile file;
    ASSERT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    // Five used colours shrink the table from the 256 that 8 bits allow.
    EXPECT_EQ(file.Colors().size(), 5u);
    // The pixel bytes are handed out as they stand, even values beyond the shortened table.
    EXPECT_EQ(file.Row(0), std::string(8, '\x0f'));
}

TEST(BmpFileTest, FilesThatCannotBeRead) {
    KoTempDir dir;
    KoBmpFile file;
    EXPECT_EQ(file.Read(dir / "missing.bmp"), KoBmpError::kOpen);
    EXPECT_EQ(file.Read(dir.path()), KoBmpError::kOpen);
    // A file beyond the size limit is refused before a byte is read (a
    // sparse file: no disk space is taken).
    const std::string big = dir.Write("big.bmp", KoMakeBmp(KoBmpFormPicture(1)));
    // The extra bytes read as zeros. One byte over the limit is refused, while exactly the limit
    // is still read.
    std::filesystem::resize_file(big, KoBmpFile::kMaxFileBytes + 1);
    EXPECT_EQ(file.Read(big), KoBmpError::kAccess);
    std::filesystem::resize_file(big, KoBmpFile::kMaxFileBytes);
    EXPECT_EQ(file.Read(big), KoBmpError::kNone);
}

TEST(BmpFileTest, AFailedReadLeavesNoRows) {
    KoBmpFile file;
    ASSERT_EQ(file.Parse(KoMakeBmp(KoBmpFormPicture(1))), KoBmpError::kNone);
    // Two bytes are too short to hold a header, and the earlier good parse's rows and table are
    // dropped.
    ASSERT_EQ(file.Parse("BM"), KoBmpError::kFormat);
    EXPECT_TRUE(file.Row(0).empty());
    EXPECT_TRUE(file.Colors().empty());
}

TEST(BmpFileTest, RunLengthEightBitsWithDeltaAndEndOfLine) {
    KoBmpSpec spec;
    spec.width = 6;
    spec.height = 3;
    spec.bitCount = 8;
    spec.compression = 1;
    // Bottom line: 2 x 07, end of line; middle: move 3 right and 1 up (to the
    // top line, column 3), then 3 x 09; end of picture.
    spec.codes = std::string("\x02\x07\x00\x00\x00\x02\x03\x01\x03\x09\x00\x01", 12);
    KoBmpFile file;
    ASSERT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    // Row 0 is the top line. Its three skipped pixels stay 0, then the run of 09 follows; 6 bytes
    // are padded to a stride of 8.
    EXPECT_EQ(file.Row(0), std::string("\0\0\0\x09\x09\x09\0\0", 8));
    EXPECT_EQ(file.Row(1), std::string(8, '\0'));  // skipped pixels are index 0
    EXPECT_EQ(file.Row(2), std::string("\x07\x07\0\0\0\0\0\0", 8));
}

TEST(BmpFileTest, RunLengthFourBitsAbsoluteRunsArePaddedTo16Bits) {
    KoBmpSpec spec;
    spec.width = 8;
    spec.height = 1;
    spec.bitCount = 4;
    spec.compression = 2;
    // 3 nibbles as they stand (in two bytes), a run of 4 x (5, 6),
    // then a run of 1 x 0xA; end of picture.
    spec.codes = std::string("\x00\x03\x12\x30\x04\x56\x01\xa0\x00\x01", 10);
    KoBmpFile file;
    ASSERT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    // The absolute run gives nibbles 1, 2, 3 and the run gives 5, 6, 5, 6, then a; packed two to a
    // byte that is 12 35 65 6a.
    EXPECT_EQ(file.Row(0), std::string("\x12\x35\x65\x6a", 4));
}

// Common tools write a palette picture's runs over the row's padding: a
// 37-pixel row of 8 bits is 40 bytes, and its runs reach x = 40.
TEST(BmpFileTest, RunsOverARowsPaddingAreTakenAndTheirPaddingPixelsDropped) {
    KoBmpSpec spec;
    spec.width = 37;
    spec.height = 2;
    spec.bitCount = 8;
    spec.compression = 1;
    // Bottom line: 30 x 01, 10 x 02 (to x = 40), end of line; top line: 3
    // pixels as they stand, 37 x 06 (to x = 40), end of line, end of picture.
    spec.codes = std::string(
        "\x1e\x01\x0a\x02\x00\x00"
        "\x00\x03\x03\x04\x05\x00\x25\x06\x00\x00\x00\x01",
        18);
    KoBmpFile file;
    ASSERT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    // 37 bytes rounded up to a multiple of 4.
    ASSERT_EQ(file.Stride(), 40u);
    // Pixels 37 to 39 of each run fall into the padding and come back as 0: the top keeps 34 of
    // its 37 sixes, the bottom 7 of its 10 twos.
    std::string top = "\x03\x04\x05" + std::string(34, '\x06') + std::string(3, '\0');
    std::string bottom = std::string(30, '\x01') + std::string(7, '\x02') + std::string(3, '\0');
    EXPECT_EQ(file.Row(0), top);
    EXPECT_EQ(file.Row(1), bottom);

    // Four bits: a 5-pixel row is 4 bytes, 8 pixels.
    KoBmpSpec four;
    four.width = 5;
    four.height = 1;
    four.bitCount = 4;
    four.compression = 2;
    four.codes = std::string("\x08\x12\x00\x01", 4);
    ASSERT_EQ(file.Parse(KoMakeBmp(four)), KoBmpError::kNone);
    // Run 08 12 gives 8 nibbles 1, 2, 1, 2, and so on. Only 5 are kept (1 2 1 2 1), and the last
    // nibble and the padding byte are zero.
    EXPECT_EQ(file.Row(0), std::string("\x12\x12\x10\x00", 4));
}

TEST(BmpFileTest, RunsPastARowsPaddingStayRefused) {
    // The counts are hex. 0x29 is 41 pixels, 0x28 plus 1 makes 41, and 0x26 plus an absolute run
    // of 3 makes 41. In the fourth case two end-of-line codes pass both lines before the run.
    const struct {
        const char* name;
        uint16_t bits;
        std::string codes;
    } cases[] = {
        {"8 bits, run to x = 41", 8, std::string("\x29\x01\x00\x01", 4)},
        {"8 bits, runs to x = 41", 8, std::string("\x28\x01\x01\x01\x00\x01", 6)},
        {"8 bits, absolute run to x = 41", 8, std::string("\x26\x01\x00\x03\x01\x02\x03\x00\x00\x01", 10)},
        {"8 bits, run past the last line", 8, std::string("\x00\x00\x00\x00\x28\x01\x00\x01", 8)},
        {"4 bits, run to x = 41", 4, std::string("\x29\x11\x00\x01", 4)},
    };
    for (const auto& c : cases) {
        KoBmpSpec spec;
        // 37 bytes pad to 40; 33 nibbles make 17 bytes, which pad to 20, or 40 pixels.
        spec.width = c.bits == 8 ? 37 : 33;  // 40 pixels padded either way
        spec.height = 2;
        spec.bitCount = c.bits;
        spec.compression = c.bits == 8 ? 1 : 2;
        spec.codes = c.codes;
        KoBmpFile file;
        EXPECT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kFormat) << c.name;
    }
}

TEST(BmpFileTest, BadRunLengthCodes) {
    const struct {
        const char* name;
        std::string codes;
    } cases[] = {
        {"run past the row", std::string("\x09\x01\x00\x01", 4)},
        {"absolute run past the row", std::string("\x00\x09"
                                                  "123456789\x00\x00\x01",
                                                  14)},
        {"absolute run past the data", std::string("\x00\x05\x01\x02", 4)},
        {"delta past the top", std::string("\x00\x02\x00\x02\x00\x01", 6)},
        {"pixels after the last line", std::string("\x00\x00\x00\x00\x01\x01\x00\x01", 8)},
        {"no end code", std::string("\x08\x01\x00\x00", 4)},
        {"nothing", std::string()},
    };
    for (const auto& c : cases) {
        KoBmpSpec spec;
        // Width 8 at 8 bits has no padding, so any run past 8 pixels leaves the row.
        spec.width = 8;
        spec.height = 2;
        spec.bitCount = 8;
        spec.compression = 1;
        spec.codes = c.codes;
        // An empty case also gets two empty rows.
        if (c.codes.empty()) spec.rows = {std::string(), std::string()};
        KoBmpFile file;
        EXPECT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kFormat) << c.name;
    }
}

TEST(BmpFileTest, ARunLengthPictureLargerThanAnyFileIsRefusedBeforeUnpacking) {
    KoBmpSpec spec;
    // The stride of 65536 times 65535 rows is 4,294,901,760 bytes. That is refused from the header
    // alone, though the codes are just an end of picture.
    spec.width = 65535;
    spec.height = 65535;
    spec.bitCount = 8;
    spec.compression = 1;
    spec.codes = std::string("\x00\x01", 2);
    KoBmpFile file;
    EXPECT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kFormat);
}

TEST(BmpFileTest, TopDownRowsComeInTheSameOrder) {
    KoBmpSpec spec;
    spec.width = 8;
    spec.height = 3;
    spec.bitCount = 8;
    spec.rows = {"aaaaaaaa", "bbbbbbbb", "cccccccc"};
    KoBmpFile bottomUp;
    ASSERT_EQ(bottomUp.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    spec.topDown = true;
    KoBmpFile topDown;
    ASSERT_EQ(topDown.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    // Row(y) counts from the top whichever order the file stores its rows in.
    EXPECT_TRUE(topDown.TopDown());
    for (uint32_t y = 0; y < 3; ++y)
        EXPECT_EQ(topDown.Row(y), bottomUp.Row(y)) << y;
    EXPECT_EQ(topDown.Row(0), "aaaaaaaa");
}

TEST(BmpFileTest, SixteenAndThirtyTwoBitColoursGoThroughTheirMasks) {
    KoBmpSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.bitCount = 16;
    // Read little-endian these bytes are 0x7C1F. Without masks in the file, 16 bits use five bits
    // each with red at 0x7C00.
    spec.rows = {std::string("\x1f\x7c", 2)};
    KoBmpFile file;
    ASSERT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    EXPECT_EQ(file.RedMask(), 0x7C00u);
    // Red and blue are both 31 of 31, so both scale to 255.
    EXPECT_EQ(file.ColorOfValue(0x7C1F), (KoBmpColor{255, 0, 255}));
    // 16 of 31 scales to 16 × 255 / 31 = 131.6, rounded to 132.
    EXPECT_EQ(file.ColorOfValue(0x0200), (KoBmpColor{0, 132, 0}));  // 16 of 31
    // Compression 3 takes the masks from the file; here green has six bits, and its full value
    // gives 255.
    spec.compression = 3;
    spec.masks = {0xF800, 0x07E0, 0x001F};
    ASSERT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    EXPECT_EQ(file.ColorOfValue(0x07E0), (KoBmpColor{0, 255, 0}));
    spec = KoBmpSpec{};
    spec.width = 1;
    spec.height = 1;
    spec.bitCount = 32;
    spec.rows = {std::string("\x01\x02\x03\x04", 4)};
    ASSERT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    // Bytes 01 02 03 are blue, green and red from the low end, and the top byte is not used.
    EXPECT_EQ(file.ColorOfValue(0x04030201), (KoBmpColor{3, 2, 1}));
}

TEST(BmpFileTest, TheWriterRefusesPicturesOutsideItsForm) {
    KoBmpPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.bitCount = 8;
    picture.colors = {KoBmpColor{}, KoBmpColor{1, 2, 3}};
    picture.rows = std::string("\x00\x01", 2);
    EXPECT_FALSE(KoBmpFile::Encode(picture).empty());
    KoBmpPicture wrong = picture;
    // One byte short of width × height.
    wrong.rows.pop_back();
    EXPECT_TRUE(KoBmpFile::Encode(wrong).empty());
    wrong = picture;
    // 2 bits per pixel is not a depth the writer takes.
    wrong.bitCount = 2;
    EXPECT_TRUE(KoBmpFile::Encode(wrong).empty());
    wrong = picture;
    // An 8-bit picture needs a colour table.
    wrong.colors.clear();
    EXPECT_TRUE(KoBmpFile::Encode(wrong).empty());
    wrong = picture;
    wrong.bitCount = 24;
    EXPECT_TRUE(KoBmpFile::Encode(wrong).empty());  // a table above 8 bits
    wrong = picture;
    wrong.width = 0;
    EXPECT_TRUE(KoBmpFile::Encode(wrong).empty());
    KoTempDir dir;
    EXPECT_FALSE(KoBmpFile::Write(dir.path(), picture));  // a folder
    const std::string path = dir / "two.bmp";
    ASSERT_TRUE(KoBmpFile::Write(path, picture));
    // Write stores exactly the bytes Encode returns.
    EXPECT_EQ(dir.Read("two.bmp"), KoBmpFile::Encode(picture));
}

TEST(BmpFileTest, ColourCounts) {
    // 1, 4 and 8 bits give 2 to the power of the bit count; 24 bits take no table and give 0; 16
    // and 0 give -1.
    EXPECT_EQ(KoBmpFile::ColorCount(1), 2);
    EXPECT_EQ(KoBmpFile::ColorCount(4), 16);
    EXPECT_EQ(KoBmpFile::ColorCount(8), 256);
    EXPECT_EQ(KoBmpFile::ColorCount(24), 0);
    EXPECT_EQ(KoBmpFile::ColorCount(16), -1);
    EXPECT_EQ(KoBmpFile::ColorCount(0), -1);
}

}  // namespace
