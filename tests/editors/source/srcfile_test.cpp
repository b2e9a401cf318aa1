// Saving a source: the "~" backup and the atomic write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "editors/source/model/kosrcfile.h"
#include "tests/kit/filesizelimit.h"
#include "tests/kit/tempdir.h"

using namespace KoSrcEdt;

namespace {

TEST(SrcFileTest, TheBackupHoldsThePreviousVersionEachSave) {
    KoTempDir dir;
    const std::string file = dir.Write("prog.kcs", "one\n");
    dir.Write("prog.~cs", "ancient\n");
    ASSERT_TRUE(WriteSourceFile(file, "two\n"));
    EXPECT_EQ(dir.Read("prog.kcs"), "two\n");
    EXPECT_EQ(dir.Read("prog.~cs"), "one\n");
    ASSERT_TRUE(WriteSourceFile(file, "three\n"));
    EXPECT_EQ(dir.Read("prog.~cs"), "two\n");
    std::string bytes;
    ASSERT_TRUE(ReadSourceFile(file, &bytes));
    EXPECT_EQ(bytes, "three\n");
}

TEST(SrcFileTest, AFailedWriteLeavesTheFileAsItWas) {
    KoTempDir dir;
    const std::string file = dir.Write("prog.kcs", "old bytes\n");
    // A file-size limit above the backup and below the new text makes the
    // write fail, for any user.
    {
        const kotest::KoFileSizeLimit limit(64);
        EXPECT_FALSE(WriteSourceFile(file, std::string(1000, 'x')));
    }
    EXPECT_EQ(dir.Read("prog.kcs"), "old bytes\n");
}

// Whatever stops the write, the source keeps its bytes and its dates to the
// nanosecond, and its node: nothing was put in its place.
TEST(SrcFileTest, AFailedWriteChangesNeitherBytesNorDates) {
    const struct {
        const char* name;
        mode_t mode;
        rlim_t sizeLimit;  // beyond the new text: no limit the write meets
    } cases[] = {{"a write-protected file", 0444, 1 << 20}, {"a file-size limit", 0644, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KoTempDir dir;
        const std::string file = dir.Write("prog.kcs", "old bytes\n");
        const struct timespec old[2] = {{1600000000, 123456789}, {1600000000, 987654321}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old, 0), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        struct stat before {};
        ASSERT_EQ(stat(file.c_str(), &before), 0);
        {
            const kotest::KoFileSizeLimit limit(c.sizeLimit);
            EXPECT_FALSE(WriteSourceFile(file, std::string(1000, 'x')));
        }
        EXPECT_EQ(dir.Read("prog.kcs"), "old bytes\n");
        struct stat after {};
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
        EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    }
}

// A name taken by something that is no file is never opened for writing: a
// FIFO would block the save in open(), a device would take the bytes.
TEST(SrcFileTest, ANameThatIsNoFileIsNotWritten) {
    KoTempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo.kcs").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/null", (dir / "null.kcs").c_str()), 0);
    ASSERT_EQ(symlink((dir / "fifo.kcs").c_str(), (dir / "tofifo.kcs").c_str()), 0);
    ASSERT_EQ(mkdir((dir / "folder.kcs").c_str(), 0700), 0);
    for (const char* name : {"fifo.kcs", "null.kcs", "tofifo.kcs", "folder.kcs"}) {
        EXPECT_TRUE(NameIsTaken(dir / name)) << name;
        EXPECT_FALSE(WriteSourceFile(dir / name, "/* new source */\n")) << name;
    }
    struct stat st {};
    ASSERT_EQ(lstat((dir / "fifo.kcs").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat((dir / "null.kcs").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Nothing beside them either: no backup, no temporary file.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 4u);
    EXPECT_FALSE(NameIsTaken(dir / "new.kcs"));
    EXPECT_FALSE(NameIsTaken(""));
}

TEST(SrcFileTest, MissingAndFolderSourcesAreNotRead) {
    KoTempDir dir;
    std::string bytes = "kept";
    EXPECT_FALSE(ReadSourceFile(dir / "missing.kcs", &bytes));
    EXPECT_FALSE(ReadSourceFile(dir.path(), &bytes));
    EXPECT_EQ(bytes, "kept");
}

}  // namespace
