/*
 * Tests the file-name helpers: rewriting extensions and folders, backup names with a tilde in the
 * extension, moving a file onto its backup name, turning text into identifiers, and the buffers'
 * reserve rules.
 */
#include "support/filenames.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/kobuffers.h"
#include "support/textfile.h"
#include "tests/kit/tempdir.h"

namespace {

TEST(FileNamesTest, SetExt) {
    const struct {
        const char* name;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"C:\\p\\a.kas", ".obj", "C:\\p\\a.obj"}, {"C:\\p\\a.kas", "x.lst", "C:\\p\\a.lst"},
        {"C:\\p\\a.kas", "obj", "C:\\p\\a"},      {"C:\\p\\a.kas", nullptr, "C:\\p\\a"},
        {"a.b.kas", ".obj", "a.b.obj"},           {"prog.kas", "main.obj", "prog.obj"},
        {"dir.x/prog", ".obj", "dir.x/prog.obj"}, {"/home/u/p/a.kas", ".tmp", "/home/u/p/a.tmp"},
    };
    // A dot counts as an extension only in the last path part, so "dir.x/prog" gains ".obj". An
    // ext is taken from its last dot on, and an ext with no dot, or null, just strips the
    // extension.
    for (const auto& c : cases)
        EXPECT_EQ(SetExt(c.name, c.ext), c.expected) << c.name << " " << c.ext;
}

TEST(FileNamesTest, SetPath) {
    EXPECT_EQ(SetPath("a.kas", "C:\\proj\\main.kas"), "C:\\proj\\a.kas");
    EXPECT_EQ(SetPath("\\inc\\a.kas", "C:\\proj\\main.kas"), "C:\\inc\\a.kas");
    EXPECT_EQ(SetPath("D:\\x\\a.kas", "C:\\proj\\main.kas"), "D:\\x\\a.kas");
    EXPECT_EQ(SetPath("a.kas", "/home/u/proj/main.kas"), "/home/u/proj/a.kas");
    // Without a trailing separator the reference's last part counts as a file name, so only
    // "/home/u/" is used.
    EXPECT_EQ(SetPath("a.kas", "/home/u/proj"), "/home/u/a.kas");
    EXPECT_EQ(SetPath("inc/a.kas", "/home/u/proj/"), "inc/a.kas");
}

TEST(FileNamesTest, BackupNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"prog.obj", "prog.~bj"}, {"prog.kas", "prog.~as"},       {"lib.lib", "lib.~ib"}, {"x.c", "x.~"},
        {"noext", "noext"},       {"dir.d/noext", "dir.d/noext"}, {"a.", "a."},
    };
    // The tilde replaces the extension's first character and the length stays the same, so "x.c"
    // becomes "x.~". An empty or absent extension changes nothing, which lets SetSicExt work in
    // place.
    for (auto [name, backup] : cases) {
        std::string s = name;
        SetSicExt(s.data());
        EXPECT_EQ(s, backup);
        EXPECT_EQ(SicName(name), backup);
    }
}

TEST(FileNamesTest, MoveFileSicReplacesOlderBackup) {
    KoTempDir tmp;
    const std::string out = tmp / "out.kas", backup = tmp / "out.~as";
    std::ofstream(out) << "new";
    std::ofstream(backup) << "old";
    ASSERT_TRUE(MoveFileSic(out.c_str()));
    EXPECT_NE(access(out.c_str(), F_OK), 0);
    std::string content;
    ASSERT_TRUE(KoReadWholeFile(backup, content));
    EXPECT_EQ(content, "new");

    EXPECT_FALSE(MoveFileSic(out.c_str()));  // gone now
    EXPECT_FALSE(MoveFileSic(nullptr));
    const std::string plain = tmp / "plainname";
    std::ofstream(plain) << "x";
    // A name without an extension has no backup name, so the move fails and the file stays.
    EXPECT_FALSE(MoveFileSic(plain.c_str()));
    EXPECT_EQ(access(plain.c_str(), F_OK), 0);
}

TEST(FileNamesTest, Blank2Underscore) {
    const std::pair<const char*, const char*> cases[] = {
        {"my var-1", "my_var_1"}, {"1st", "_st"}, {"@x", "@x"}, {"", ""}, {"12", "_2"}, {"a\xe4z", "a_z"},
    };
    // Characters that cannot be in an identifier become '_', as do a leading digit and bytes above
    // ASCII. '@' stays, and an embedded NUL ends the text.
    for (auto [text, id] : cases)
        EXPECT_EQ(Blank2Underscore(text), id) << text;
    EXPECT_EQ(Blank2Underscore(std::string("ab\0cd", 5)), "ab");
}

TEST(BuffersTest, ReserveAndEmpty) {
    KoCharBuffer none(0);
    EXPECT_EQ(none.data, nullptr);
    EXPECT_EQ(none.size, 0);
    KoCharBuffer one(1);
    ASSERT_NE(one.data, nullptr);
    EXPECT_EQ(one.size, 1);
    EXPECT_STREQ(one.data, "");
    one.reserve(10);
    EXPECT_EQ(one.size, 10);
    EXPECT_STREQ(one.data, "");
    EXPECT_TRUE(one.reserve(0));
    EXPECT_EQ(one.data, nullptr);
    EXPECT_EQ(one.size, 0);

    KoByteBuffer bytes(4);
    EXPECT_EQ(bytes.size, 4);
    EXPECT_TRUE(bytes.reserve(0));
    EXPECT_EQ(bytes.data, nullptr);
    EXPECT_FALSE(bytes.reserve(-1));
    EXPECT_EQ(bytes.size, 0);
}

}  // namespace
