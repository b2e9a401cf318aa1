/*
 * These tests cover the backup name of a project file, copying a file to its backup and back, and
 * the conversion between a string list and a block of CR LF lines ended by two zero bytes. Copy
 * and restore are refused whenever the backup name would be the file itself.
 */
#include "editors/common/kobackup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/kit/tempdir.h"
#include "tests/link/objtestfiles.h"

namespace {

using kotest::ReadBytes;
using kotest::WriteBytes;

// The backup name puts a tilde in place of the first character of an extension of at least two
// characters, so "kvf" becomes "~vf". Names with a one-character extension, no extension or an
// empty extension come back unchanged. A dot in a folder name is not taken for an extension.
TEST(Backup, Names) {
    const std::pair<const char*, const char*> cases[] = {
        {"x.kvf", "x.~vf"},
        {"Dir/Proj.DEF", "Dir/Proj.~EF"},
        {"a.b/x.kf", "a.b/x.~f"},
        {"x.c", "x.c"},
        {"x", "x"},
        {"a.b/x", "a.b/x"},
        {"x.~vf", "x.~vf"},
        {"x.", "x."},
    };
    for (const auto& [name, backup] : cases)
        EXPECT_EQ(BackupFileName(name), backup) << name;
}

// CopyFileSic writes the backup over any older one. RestoreFileSic copies the backup back over the
// file and leaves the backup in place.
TEST(Backup, CopyAndRestore) {
    KoTempDir tmp;
    std::filesystem::create_directories(tmp / "My Proj");
    const std::string file = tmp / "My Proj/Demo.KVF";
    WriteBytes(file, "first");
    EXPECT_TRUE(CopyFileSic(file));
    EXPECT_EQ(ReadBytes(tmp / "My Proj/Demo.~VF"), "first");
    WriteBytes(file, "second");
    EXPECT_TRUE(CopyFileSic(file));  // over the older backup
    EXPECT_EQ(ReadBytes(tmp / "My Proj/Demo.~VF"), "second");
    WriteBytes(file, "broken save");
    EXPECT_TRUE(RestoreFileSic(tmp / "my proj/demo.kvf"));  // found in its stored spelling
    EXPECT_EQ(ReadBytes(file), "second");
    EXPECT_TRUE(std::filesystem::exists(tmp / "My Proj/Demo.~VF"));  // the backup stays
}

TEST(Backup, Refusals) {
    KoTempDir tmp;
    const std::string source = tmp / "main.c";
    WriteBytes(source, "int x;");
    // The name "main.c" is its own backup name, so no copy is made and no other name is tried.
    EXPECT_FALSE(CopyFileSic(source));  // ".c" has no backup name of its own
    EXPECT_FALSE(std::filesystem::exists(tmp / "main.~"));
    EXPECT_FALSE(RestoreFileSic(source));
    EXPECT_EQ(ReadBytes(source), "int x;");
    EXPECT_FALSE(CopyFileSic(""));
    EXPECT_FALSE(RestoreFileSic(""));
    EXPECT_FALSE(CopyFileSic(tmp / "missing.kvf"));
    EXPECT_FALSE(RestoreFileSic(tmp / "missing.kvf"));  // no backup to copy back
    WriteBytes(tmp / "b.~vf", "backup");
    EXPECT_FALSE(CopyFileSic(tmp / "b.~vf"));  // a backup is its own backup name
}

// Each line ends with CR LF and the block ends with two zero bytes, so "a" and "b" make 8 bytes.
// An empty list and a null list both give an empty string.
TEST(Backup, StringListToGlobal) {
    const Kovra::KoStringList lines{"a", "b"};
    const std::string block = StringListToGlobal(&lines);
    EXPECT_EQ(block, std::string("a\r\nb\r\n\0\0", 8));
    const Kovra::KoStringList empty;
    EXPECT_EQ(StringListToGlobal(&empty), "");
    EXPECT_EQ(StringListToGlobal(nullptr), "");
}

// A line ends at CR LF, at a lone CR or at a lone LF, so "a\r\r\nb" gives "a", an empty line and
// "b". A last line without an ending still counts, and reading stops at the first zero byte.
// Text("|") puts the separator after every item.
TEST(Backup, GlobalToStringList) {
    const auto lines = [](std::string_view text) { return GlobalToStringList(text).Text("|"); };
    EXPECT_EQ(lines("a\r\nb\rc\nd"), "a|b|c|d|");
    EXPECT_EQ(lines("a\r\n\r\n"), "a||");
    EXPECT_EQ(lines("a\r\r\nb"), "a||b|");
    EXPECT_EQ(lines(std::string_view("a\0b", 3)), "a|");
    EXPECT_EQ(GlobalToStringList("").Count(), 0);
    // A block as StringListToGlobal makes it gives its lines back.
    const Kovra::KoStringList list{"x", "", "y"};
    EXPECT_EQ(GlobalToStringList(StringListToGlobal(&list)).Text("|"), "x||y|");
}

}  // namespace
