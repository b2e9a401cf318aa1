// The bitmap file reader: every header form of the shared table, the colour
// table and the rows it hands out, and files it cannot read.
#include "support/bmpfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/kit/bmpforms.h"
#include "tests/kit/tempdir.h"

namespace {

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
    EXPECT_EQ(file.Stride(), 4u);
    EXPECT_EQ(file.Row(0), std::string("\x81\x10\0\0", 4));
    EXPECT_EQ(file.Row(1), std::string("\x42\x20\0\0", 4));
    EXPECT_EQ(file.Row(2), std::string("\x24\x30\0\0", 4));
    EXPECT_TRUE(file.Row(3).empty());
}

TEST(BmpFileTest, ColourTablesOfBothEntrySizesAreTheSame) {
    for (uint32_t headerSize : {12u, 40u, 124u}) {
        KoBmpFile file;
        ASSERT_EQ(file.Parse(KoMakeBmp(KoBmpFormPicture(4, headerSize))), KoBmpError::kNone) << headerSize;
        ASSERT_EQ(file.Colors().size(), 16u) << headerSize;
        // The builder's grey ramp: 17 apart.
        EXPECT_EQ(file.Colors()[0], (KoBmpColor{0, 0, 0})) << headerSize;
        EXPECT_EQ(file.Colors()[1], (KoBmpColor{17, 17, 17})) << headerSize;
        EXPECT_EQ(file.Colors()[15], (KoBmpColor{255, 255, 255})) << headerSize;
    }
}

TEST(BmpFileTest, EntriesAreBlueGreenRed) {
    KoBmpSpec spec = KoBmpFormPicture(1);
    std::string bytes = KoMakeBmp(spec);
    bytes[14 + 40 + 4] = 1;  // blue of entry 1
    bytes[14 + 40 + 5] = 2;  // green
    bytes[14 + 40 + 6] = 3;  // red
    KoBmpFile file;
    ASSERT_EQ(file.Parse(bytes), KoBmpError::kNone);
    EXPECT_EQ(file.Colors()[1], (KoBmpColor{3, 2, 1}));
}

TEST(BmpFileTest, UsedColoursLimitTheTable) {
    KoBmpSpec spec = KoBmpFormPicture(8);
    spec.colorsUsed = 5;
    KoBmpFile file;
    ASSERT_EQ(file.Parse(KoMakeBmp(spec)), KoBmpError::kNone);
    EXPECT_EQ(file.Colors().size(), 5u);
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
    std::filesystem::resize_file(big, KoBmpFile::kMaxFileBytes + 1);
    EXPECT_EQ(file.Read(big), KoBmpError::kAccess);
    std::filesystem::resize_file(big, KoBmpFile::kMaxFileBytes);
    EXPECT_EQ(file.Read(big), KoBmpError::kNone);
}

TEST(BmpFileTest, AFailedReadLeavesNoRows) {
    KoBmpFile file;
    ASSERT_EQ(file.Parse(KoMakeBmp(KoBmpFormPicture(1))), KoBmpError::kNone);
    ASSERT_EQ(file.Parse("BM"), KoBmpError::kFormat);
    EXPECT_TRUE(file.Row(0).empty());
    EXPECT_TRUE(file.Colors().empty());
}

TEST(BmpFileTest, ColourCounts) {
    EXPECT_EQ(KoBmpFile::ColorCount(1), 2);
    EXPECT_EQ(KoBmpFile::ColorCount(4), 16);
    EXPECT_EQ(KoBmpFile::ColorCount(8), 256);
    EXPECT_EQ(KoBmpFile::ColorCount(24), 0);
    EXPECT_EQ(KoBmpFile::ColorCount(16), -1);
    EXPECT_EQ(KoBmpFile::ColorCount(0), -1);
}

}  // namespace
