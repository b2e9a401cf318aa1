// The dump lines of a file and its byte edits, saved in place.
#include "shell/narvhexdump.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/kit/filesizelimit.h"
#include "tests/kit/tempdir.h"

namespace {

std::string Bytes(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>(i & 0xFF);
    return s;
}

// One byte typed over at a line and byte; the line edit goes on.
bool TypeByte(KoDumpEdit& dump, const std::string& path, int line, int column, uint8_t value) {
    if (!dump.Start(path, line, column)) return false;
    dump.Digit(value >> 4);
    dump.Digit(value & 0xF);
    return true;
}

// The same, the line edit ended.
bool EditByte(KoDumpEdit& dump, const std::string& path, int line, int column, uint8_t value) {
    if (!TypeByte(dump, path, line, column, value)) return false;
    dump.End();
    return true;
}

// A dump of one file of the test's folder.
class KoDumpEditTest : public ::testing::Test {
protected:
    // Writes `content` as file `name` and loads its dump.
    bool Load(const std::string& name, const std::string& content) {
        path = dir / name;
        dir.Write(name, content);
        return dump.Load(path);
    }

    KoTempDir dir;
    KoDumpEdit dump;
    std::string path;
};

TEST(NarvDumpLineTest, Format) {
    const uint8_t bytes[] = {0x41, 0x00, 0x7E, 0x7F, 0x20};
    EXPECT_EQ(NarvDumpLine(0x10010, bytes, 5),
              "0010:41 00 7E 7F 20         -                        A.~.            ");
    EXPECT_EQ(NarvDumpLine(0, bytes, 5).size(), 69u);
}

TEST_F(KoDumpEditTest, TwentyBytesMakeTwoLines) {
    ASSERT_TRUE(Load("a.xyz", "ABCDEFGHIJKLMNOPQRST"));
    ASSERT_EQ(dump.Lines().size(), 2u);
    EXPECT_EQ(dump.Lines()[0], "0000:41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50 ABCDEFGHIJKLMNOP");
    EXPECT_EQ(dump.Lines()[1], "0010:51 52 53 54            -                        QRST            ");
}

TEST_F(KoDumpEditTest, OnlyTheFirstHundredLines) {
    ASSERT_TRUE(Load("big", Bytes(2000)));
    EXPECT_EQ(dump.Lines().size(), 100u);
    EXPECT_FALSE(dump.Start(path, 100, 0));
    ASSERT_TRUE(dump.Start(path, 99, 15));
    dump.Digit(0xA);
    dump.Digit(0xB);
    ASSERT_TRUE(dump.Commit(path));
    std::string expected = Bytes(2000);
    expected[99 * 16 + 15] = static_cast<char>(0xAB);
    EXPECT_EQ(dir.Read("big"), expected);  // the rest is untouched
}

TEST_F(KoDumpEditTest, TypingAByteMovesOnAndUndoRestores) {
    ASSERT_TRUE(Load("a.xyz", std::string(16, '\0')));
    ASSERT_TRUE(dump.Start(path, 0, 0));
    EXPECT_EQ(dump.State(), KoDumpEdit::kHigh);
    dump.Digit(4);
    EXPECT_EQ(dump.State(), KoDumpEdit::kLow);
    dump.Digit(1);
    EXPECT_EQ(dump.Column(), 1);
    EXPECT_EQ(dump.State(), KoDumpEdit::kHigh);
    EXPECT_EQ(dump.Lines()[0].substr(5, 2), "41");
    EXPECT_EQ(dump.Lines()[0][53], 'A');
    EXPECT_TRUE(dump.Dirty());
    EXPECT_EQ(dump.Undo(), 0);
    EXPECT_EQ(dump.Lines()[0].substr(5, 2), "00");
    EXPECT_FALSE(dump.Dirty());
    EXPECT_TRUE(dump.Changes().empty());
}

TEST_F(KoDumpEditTest, LastByteStopsFurtherDigits) {
    ASSERT_TRUE(Load("a", "xyz"));
    ASSERT_TRUE(dump.Start(path, 0, 9));  // lowered to the last byte
    EXPECT_EQ(dump.Column(), 2);
    dump.Digit(3);
    dump.Digit(1);
    EXPECT_EQ(dump.State(), KoDumpEdit::kPastEnd);
    EXPECT_FALSE(dump.Digit(5));
    ASSERT_TRUE(dump.Commit(path));
    EXPECT_EQ(dir.Read("a"), "xy1");
    EXPECT_EQ(dump.State(), KoDumpEdit::kCommitted);
}

TEST_F(KoDumpEditTest, TypedBackToTheOldValueDropsTheRecord) {
    ASSERT_TRUE(Load("a", "A"));
    ASSERT_TRUE(dump.Start(path, 0, 0));
    dump.Digit(5);
    dump.Digit(0);
    dump.Left();
    dump.Digit(4);
    dump.Digit(1);
    dump.End();
    EXPECT_TRUE(dump.Changes().empty());
    EXPECT_FALSE(dump.Dirty());
}

// A line edited twice before a save keeps both edits in one record.
TEST_F(KoDumpEditTest, TwoEditsOfOneLineAreBothSaved) {
    ASSERT_TRUE(Load("a", "0123456789abcdefXYZ"));
    ASSERT_TRUE(EditByte(dump, path, 0, 0, 0x41));
    ASSERT_TRUE(EditByte(dump, path, 1, 1, 0x58));  // another line between them
    ASSERT_TRUE(EditByte(dump, path, 0, 5, 0x42));
    EXPECT_EQ(dump.Changes().size(), 2u);
    EXPECT_EQ(dump.Lines()[0].substr(53, 16), "A1234B6789abcdef");
    ASSERT_TRUE(dump.Commit(path));
    EXPECT_EQ(dir.Read("a"), "A1234B6789abcdefXXZ");
    EXPECT_TRUE(dump.Changes().empty());
}

TEST_F(KoDumpEditTest, UndoTakesBackOnlyTheLastEditOfALine) {
    ASSERT_TRUE(Load("a", "0123456789abcdef"));
    // Escape during the second edit of the line keeps the first one.
    ASSERT_TRUE(EditByte(dump, path, 0, 0, 0x41));
    ASSERT_TRUE(TypeByte(dump, path, 0, 5, 0x42));
    EXPECT_EQ(dump.Undo(), 0);
    EXPECT_EQ(dump.Lines()[0].substr(53, 16), "A123456789abcdef");
    ASSERT_TRUE(dump.Commit(path));
    EXPECT_EQ(dir.Read("a"), "A123456789abcdef");
    // Undo after the edit has ended takes back that edit, then the rest.
    ASSERT_TRUE(EditByte(dump, path, 0, 5, 0x42));
    ASSERT_TRUE(EditByte(dump, path, 0, 6, 0x43));
    EXPECT_EQ(dump.Undo(), 0);
    EXPECT_EQ(dump.Lines()[0].substr(53, 16), "A1234B6789abcdef");
    EXPECT_TRUE(dump.Dirty());
    EXPECT_EQ(dump.Undo(), 0);
    EXPECT_EQ(dump.Lines()[0].substr(53, 16), "A123456789abcdef");
    EXPECT_TRUE(dump.Changes().empty());
    EXPECT_EQ(dump.Undo(), -1);
}

TEST_F(KoDumpEditTest, FailedCommitKeepsTheEdits) {
    ASSERT_TRUE(Load("a", "A"));
    ASSERT_TRUE(TypeByte(dump, path, 0, 0, 0x42));
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_FALSE(dump.Commit(path));
    EXPECT_TRUE(dump.Dirty());
    EXPECT_FALSE(dir.Exists("a"));
}

// A save whose second line cannot be written (a file size limit refuses it,
// as a full disk would) changes nothing: the first line written goes back,
// and the file keeps its date.
TEST_F(KoDumpEditTest, AWriteFailingMidwayChangesNothing) {
    const std::string old = Bytes(64);
    ASSERT_TRUE(Load("a.xyz", old));
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    ASSERT_TRUE(EditByte(dump, path, 0, 0, 0x41));
    ASSERT_TRUE(EditByte(dump, path, 3, 0, 0x42));
    {
        const kotest::KoFileSizeLimit limit(32);  // the first line fits, the fourth does not
        EXPECT_FALSE(dump.Commit(path));
    }
    EXPECT_EQ(dir.Read("a.xyz"), old);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 0);
    // The edits stay for the next save.
    EXPECT_TRUE(dump.Dirty());
    ASSERT_TRUE(dump.Commit(path));
    EXPECT_EQ(dir.Read("a.xyz")[0], 'A');
    EXPECT_EQ(dir.Read("a.xyz")[48], 'B');
}

TEST_F(KoDumpEditTest, MissingFileLoadsNothing) {
    EXPECT_FALSE(dump.Load(dir / "none"));
    EXPECT_TRUE(dump.Lines().empty());
    EXPECT_FALSE(dump.Start(dir / "none", 0, 0));
}

TEST(NarvDumpByteAtTest, ColumnRule) {
    const int w = 8;
    // Byte 0 is drawn at characters 5 and 6, byte 1 at 8 and 9.
    EXPECT_EQ(NarvDumpByteAt(5 * w + 1, w), 0);
    EXPECT_EQ(NarvDumpByteAt(6 * w + 6, w), 0);
    EXPECT_EQ(NarvDumpByteAt(8 * w + 5, w), 1);
    EXPECT_EQ(NarvDumpByteAt(50 * w + 5, w), 15);
    EXPECT_LT(NarvDumpByteAt(0, w), 1);
}

}  // namespace
