/*
 * Tests a profile store that reads and edits one named section of an INI-style file, and the
 * line-keeping document beneath it. Section and key names match without regard to case. Writes
 * stay pending until the profile that made them is destroyed or Flush is called, and each read
 * first picks up changes made on disk since the last one. An edit touches only its own line and
 * keeps each line's ending. New keys go after a section's last key, and new sections go at the
 * end. Reads follow Windows profile rules for quotes, defaults, cut name lists and strtol-style
 * numbers.
 */
#include "support/koprofile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/inidocument.h"
#include "support/textfile.h"
#include "tests/kit/tempdir.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary directory, so files written by one test never reach another.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        // Profiles opened with a null or bare file name resolve under this config folder, which
        // keeps them inside the temporary directory.
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    }

    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = (dir_ / name).string();
        // Binary mode keeps \r\n endings byte for byte, and the exact text comparisons below
        // depend on that.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::string content;
        KoReadWholeFile(path, content);
        return content;
    }

    KoTempDir tmp_;
    fs::path dir_;
};

// Mixes CRLF endings, comments inside a section, a key with blanks around "=", an empty value and
// a quoted value with blanks inside, so tests can check that untouched bytes survive.
const char kDefinition[] =
    "; project definition\r\n"
    "[Project]\r\n"
    "ProjectNumber=7\r\n"
    "\r\n"
    "[Task]\r\n"
    "; numbers of the tasks\r\n"
    "_main = 3\r\n"
    "_idle=-1\r\n"
    "; end of tasks\r\n"
    "\r\n"
    "[Limits]\r\n"
    "MaxBlocks=\r\n"
    "Big=123456\r\n"
    "Neg=-2\r\n"
    "Quoted=\"  a b \"\r\n";

TEST_F(ProfileTest, WritingOneKeyChangesExactlyOneLine) {
    const std::string file = Write("proj.kdf", kDefinition);
    {
        // TASK and _MAIN find [Task] and _main. The inner block ends the profile, which writes the
        // pending change before the file is read back.
        KoProfile task("TASK", file.c_str());
        EXPECT_TRUE(task.WriteInt("_MAIN", int32_t{12}));
    }
    std::string expected = kDefinition;
    // Only the value line changes: "_main = 3" (9 characters) becomes "_main=12", the blanks
    // around "=" are dropped, and its CRLF and every other line stay as they were.
    expected.replace(expected.find("_main = 3"), 9, "_main=12");
    EXPECT_EQ(Read(file), expected);
}

TEST_F(ProfileTest, NewKeyGoesBehindTheLastKeyAndNewSectionAtTheEnd) {
    const std::string file = Write("proj.kdf", kDefinition);
    {
        KoProfile task("Task", file.c_str());
        EXPECT_TRUE(task.WriteString("_new", "-1"));
        KoProfile info("Info", file.c_str());
        EXPECT_TRUE(info.WriteInt("Blocks", uint16_t{5}));
    }
    std::string expected = kDefinition;
    // The new key goes after _idle, the last key of [Task], so the trailing comment stays behind
    // it.
    expected.insert(expected.find("; end of tasks"), "_new=-1\r\n");
    // The new section follows a blank line, and both of its lines take the file's CRLF ending.
    expected += "\r\n[Info]\r\nBlocks=5\r\n";
    EXPECT_EQ(Read(file), expected);
}

TEST_F(ProfileTest, ReadsWithWindowsSemantics) {
    const std::string file = Write("proj.kdf", kDefinition);
    KoProfile limits("limits", file.c_str());
    EXPECT_TRUE(limits.Good());
    // Enclosing double quotes are removed and the blanks inside them are kept.
    EXPECT_EQ(limits.GetString("quoted", "x"), "  a b ");
    EXPECT_EQ(limits.GetString("missing", "def"), "def");
    // An empty value is still found as a string, so the default is not used here.
    EXPECT_EQ(limits.GetString("MaxBlocks", "def"), "");

    int32_t value = 99;
    EXPECT_FALSE(limits.GetI32("MaxBlocks", value));  // empty reads as missing
    EXPECT_EQ(value, 99);
    EXPECT_EQ(limits.GetInt("MaxBlocks", int16_t{900}), 900);
    // 123456 & 0xFFFF is 57920, which as int16_t is 57920 - 65536 = -7616.
    EXPECT_EQ(limits.GetInt("Big", int16_t{0}), static_cast<int16_t>(123456 & 0xFFFF));  // cut, not limited
    EXPECT_EQ(limits.GetInt("Big", uint16_t{0}), 123456 & 0xFFFF);
    EXPECT_EQ(limits.GetInt("Big", int32_t{0}), 123456);
    // -2 read as uint32_t wraps to 2^32 - 2.
    EXPECT_EQ(limits.GetInt("Neg", uint32_t{0}), 4294967294u);
    EXPECT_EQ(limits.GetInt("Neg", int32_t{0}), -2);

    KoProfile task("Task", file.c_str());
    EXPECT_EQ(task.GetInt("_main", int32_t{0}), 3);
}

TEST_F(ProfileTest, NumbersReadLikeStrtol) {
    const std::string file =
        Write("n.ini", "[N]\na=12ab\nb=  +7\nc=abc\nd=99999999999\ne=-99999999999\nf=1234567890123456789\n");
    KoProfile n("N", file.c_str());
    EXPECT_EQ(n.GetInt("a", int32_t{-1}), 12);
    EXPECT_EQ(n.GetInt("b", int32_t{-1}), 7);
    // Text with no leading digits gives 0, not the default, because the key exists and has a
    // value.
    EXPECT_EQ(n.GetInt("c", int32_t{-1}), 0);
    // Out-of-range values are clamped to the target type's limits, as strtol and strtoul do.
    EXPECT_EQ(n.GetInt("d", int32_t{0}), INT32_MAX);
    EXPECT_EQ(n.GetInt("e", int32_t{0}), INT32_MIN);
    EXPECT_EQ(n.GetInt("d", uint32_t{0}), UINT32_MAX);
    // Read through 16 characters: the value is cut to 15 digits first.
    EXPECT_EQ(n.GetInt("f", uint32_t{0}), UINT32_MAX);
}

TEST_F(ProfileTest, KeyAndSectionLists) {
    const std::string file = Write("proj.kdf", kDefinition);
    KoProfile task("Task", file.c_str());
    char buffer[64];
    const unsigned int n = task.GetKeys(buffer, sizeof buffer);
    // The count leaves out the list's final zero: "_main\0" and "_idle\0" are 6 bytes each, giving
    // 12, and the zero at index 12 ends the list.
    EXPECT_EQ(n, 12u);
    EXPECT_EQ(std::string(buffer, n + 1), std::string("_main\0_idle\0", 12) + std::string(1, '\0'));

    KoProfile none("Nothing", file.c_str());
    // A section that does not exist gives an empty list, still written as two zeros.
    EXPECT_EQ(none.GetKeys(buffer, sizeof buffer), 0u);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0);

    const unsigned int s = task.GetSections(buffer, sizeof buffer);
    // Sections come in file order: "Project\0" 8 + "Task\0" 5 + "Limits\0" 7 = 20.
    EXPECT_EQ(std::string(buffer, s), std::string("Project\0Task\0Limits\0", 20));

    // A list that does not fit is cut and still ends with two zeros.
    char small[8];
    // A cut list reports the buffer size less two. "Projec" fills 6 bytes and the last two hold
    // the zeros.
    EXPECT_EQ(task.GetSections(small, sizeof small), 6u);
    EXPECT_EQ(small[6], 0);
    EXPECT_EQ(small[7], 0);

    // The string form with a null key gives the key list too.
    EXPECT_EQ(task.GetString(nullptr, buffer, sizeof buffer, ""), 12u);
    // The std::string form keeps only the first name, because the first zero in the list ends it.
    EXPECT_EQ(task.GetString(nullptr, "x"), "_main");
}

TEST_F(ProfileTest, DeleteKeyAndSection) {
    const std::string file = Write("proj.kdf", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    {
        // Deleting [B] removes its header and its z=3 line.
        KoProfile a("a", file.c_str());
        EXPECT_TRUE(a.DeleteKey("X"));
        KoProfile b("B", file.c_str());
        EXPECT_TRUE(b.DeleteSection());
        EXPECT_TRUE(b.Flush());
    }
    EXPECT_EQ(Read(file), "[A]\ny=2\n");
}

TEST_F(ProfileTest, MissingFileReadsDefaultsAndWriteCreatesIt) {
    const std::string file = (dir_ / "new.kdf").string();
    {
        KoProfile p("Files", file.c_str());
        // A missing file is no error for reads: Good is false and each lookup gives its default.
        EXPECT_FALSE(p.Good());
        EXPECT_EQ(p.GetInt("x", int32_t{5}), 5);
        EXPECT_TRUE(p.WriteString("main.kas", "MAIN"));
    }
    // The created file uses plain \n endings, since it has no existing line to take them from.
    EXPECT_EQ(Read(file), "[Files]\nmain.kas=MAIN\n");
}

TEST_F(ProfileTest, NullFileUsesWinIniInConfigDir) {
    {
        KoProfile p("Kovra", nullptr);
        // Unlike a missing named file, Good is true here before anything has been written.
        EXPECT_TRUE(p.Good());
        EXPECT_TRUE(p.WriteString("Key", "Value"));
        EXPECT_EQ(p.Path(), (dir_ / "config/kovra/win.ini").string());
    }
    EXPECT_EQ(Read((dir_ / "config/kovra/win.ini").string()), "[Kovra]\nKey=Value\n");
    KoProfile again("kovra", nullptr);
    EXPECT_EQ(again.GetString("KEY", ""), "Value");
}

TEST_F(ProfileTest, BareNameIsWrittenInConfigDir) {
    {
        // A name without a directory part goes into the same config folder as win.ini, not the
        // working directory.
        KoProfile p("S", "tool.ini");
        EXPECT_TRUE(p.WriteString("k", "v"));
    }
    EXPECT_EQ(Read((dir_ / "config/kovra/tool.ini").string()), "[S]\nk=v\n");
}

TEST_F(ProfileTest, NullSectionListsTheSections) {
    const std::string file = Write("n.ini", "[A]\nk=1\n[B]\n");
    KoProfile p(nullptr, file.c_str());
    char buffer[32];
    // With a null section, reads list the sections instead: "A\0B\0" counts 4 whatever key and
    // default are passed. GetKeys does the same, and writes fail.
    EXPECT_EQ(p.GetString("k", buffer, sizeof buffer, "d"), 4u);
    EXPECT_EQ(std::string(buffer, 5), std::string("A\0B\0\0", 5));
    EXPECT_EQ(p.GetKeys(buffer, sizeof buffer), 4u);
    EXPECT_FALSE(p.WriteString("k", "2"));
}

// Names that fill the buffer up to its last byte but one: the next name has
// no room at all and is cut to nothing, never written past the buffer.
TEST_F(ProfileTest, KeyListThatFillsTheBufferIsCut) {
    const std::string file = Write("f.ini", "[S]\nabc=1\nde=2\nxyz=3\n");
    KoProfile p("S", file.c_str());
    char buffer[8];
    // "abc\0de\0" takes 7 bytes and leaves room only for the final zero. xyz does not fit, so the
    // count is again the size less two, 6.
    EXPECT_EQ(p.GetKeys(buffer, sizeof buffer), 6u);
    EXPECT_EQ(std::string(buffer, 8), std::string("abc\0de\0\0\0", 8));
}

TEST_F(ProfileTest, ChangesOnDiskAreSeen) {
    const std::string file = Write("c.ini", "[S]\nk=1\n");
    KoProfile p("S", file.c_str());
    EXPECT_EQ(p.GetInt("k", int32_t{0}), 1);
    Write("c.ini", "[S]\nk=22\n");
    // No reopen is needed, because the next read sees that the file changed and reloads it.
    EXPECT_EQ(p.GetInt("k", int32_t{0}), 22);
}

// Another program changes the file while writes are pending: its change stays
// and the pending writes are made on top of it.
TEST_F(ProfileTest, PendingWritesKeepChangesMadeOnDisk) {
    const std::string file = Write("c.ini", "[S]\nk=1\n");
    {
        // Pending writes and deletions are merged over the file as it is on disk at the moment of
        // each read.
        KoProfile p("S", file.c_str());
        EXPECT_TRUE(p.WriteString("mine", "2"));
        Write("c.ini", "[S]\nk=1\nother=3\n");
        EXPECT_EQ(p.GetString("other", ""), "3");
        EXPECT_EQ(p.GetString("mine", ""), "2");
        EXPECT_TRUE(p.DeleteKey("k"));
        Write("c.ini", "[S]\nk=1\nother=44\n");
    }
    // The final write starts from the latest disk text (other=44), drops k and adds mine after the
    // last key.
    EXPECT_EQ(Read(file), "[S]\nother=44\nmine=2\n");
}

TEST_F(ProfileTest, DefaultLosesTrailingBlanks) {
    const std::string file = Write("d.ini", "[S]\nk=v\n");
    KoProfile p("S", file.c_str());
    char buffer[16];
    // Trailing blanks of the default are trimmed. The count is the characters copied, without the
    // zero.
    EXPECT_EQ(p.GetString("missing", buffer, sizeof buffer, "ab  "), 2u);
    EXPECT_STREQ(buffer, "ab");
    // Only trailing blanks go; the leading one stays.
    EXPECT_EQ(p.GetString("missing", " x "), " x");
    // A 2-byte buffer holds one character and the zero, so the result is "v" with a count of 1.
    EXPECT_EQ(p.GetString("k", buffer, 2, "zz"), 1u);  // cut to the buffer
    EXPECT_STREQ(buffer, "v");
}

TEST_F(ProfileTest, LineWithoutEqualsIsNoKey) {
    const std::string file = Write("e.ini", "[S]\nname1=v\nname3\nname4=a\n");
    KoProfile p("S", file.c_str());
    char buffer[32];
    // name3 has no "=", so it is neither listed nor found.
    const unsigned int n = p.GetKeys(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), std::string("name1\0name4\0", 12));
    EXPECT_EQ(p.GetString("name3", "default"), "default");
    {
        KoProfile w("S", file.c_str());
        EXPECT_TRUE(w.WriteString("NAME3", "x"));  // the line gets its value in place
    }
    EXPECT_EQ(Read(file), "[S]\nname1=v\nname3=x\nname4=a\n");
}

TEST_F(ProfileTest, DirectoryIsNoProfileFile) {
    fs::create_directory(dir_ / "sub.ini");
    KoProfile p("S", (dir_ / "sub.ini").c_str());
    // A directory with the file's name counts as no file: Good is false and defaults are read.
    EXPECT_FALSE(p.Good());
    EXPECT_EQ(p.GetInt("k", int32_t{3}), 3);
}

TEST_F(ProfileTest, TwoProfilesOnOneFileShareWrites) {
    const std::string file = Write("s.ini", "[S]\nk=1\n");
    KoProfile reader("s", file.c_str());
    EXPECT_EQ(reader.GetInt("k", int32_t{0}), 1);
    {
        KoProfile writer("S", file.c_str());
        EXPECT_TRUE(writer.WriteInt("k", int32_t{2}));
        // Profiles on the same file see each other's pending writes before anything reaches disk.
        EXPECT_EQ(reader.GetInt("k", int32_t{0}), 2);
    }
    EXPECT_EQ(Read(file), "[S]\nk=2\n");  // on disk once the writer has ended
    Write("s.ini", "[S]\nk=3\n");
    EXPECT_EQ(reader.GetInt("k", int32_t{0}), 3);
}

TEST_F(ProfileTest, CaseInsensitiveFileFallback) {
    Write("Proj.KDF", "[S]\nk=4\n");
    // When the exact path is absent, a file in the same directory whose name differs only in case
    // is used.
    KoProfile p("S", (dir_ / "proj.kdf").c_str());
    EXPECT_TRUE(p.Good());
    EXPECT_EQ(p.GetInt("k", int32_t{0}), 4);
}

TEST(IniDocumentTest, KeepsLineEndStyleAndMissingFinalEnd) {
    // Three styles: CR-only with a final CR, LF with no final ending, and CRLF after a prefix
    // before the first header. Text() gives each back unchanged.
    for (const char* text : {"[A]\rx=1\r", "[A]\nx=1", "\xEF\xBB\xBF[A]\r\nx=1\r\n"}) {
        KoIniDocument doc(text);
        EXPECT_EQ(doc.Text(), text);
        EXPECT_EQ(doc.Get("a", "X").value_or("?"), "1");
    }
    KoIniDocument doc("[A]\rx=1\r");
    doc.Set("A", "y", "2");
    // The added key ends with the document's CR.
    EXPECT_EQ(doc.Text(), "[A]\rx=1\ry=2\r");
}

TEST(IniDocumentTest, EditKeepsEveryOtherLineEnd) {
    KoIniDocument doc("[A]\r\nx=1\ny=2\r\n; c\rz=3");
    doc.Set("a", "Y", "5");
    doc.Set("a", "w", "6");
    // y keeps its CRLF and x its LF. z=3, which had no ending, gets CRLF before w=6 is added, also
    // with CRLF.
    EXPECT_EQ(doc.Text(), "[A]\r\nx=1\ny=5\r\n; c\rz=3\r\nw=6\r\n");
}

// Lookups after edits: a key set in place, keys added and removed, a line
// that gets its "=", and the first of two lines of one name.
TEST(IniDocumentTest, LookupsFollowEdits) {
    KoIniDocument doc("[S]\nname\nk=1\nk=2\n[T]\nx=0\n");
    // With true as the third argument, a line without "=" is not a key. Without it, the same line
    // reads as an empty value.
    EXPECT_FALSE(doc.Get("S", "NAME", true));
    EXPECT_EQ(doc.Get("S", "name").value_or("?"), "");
    doc.Set("S", "NAME", "v");
    EXPECT_EQ(doc.Get("S", "name", true).value_or("?"), "v");
    // Set changes the first of the two k lines. Once that line is deleted, the remaining k=2 is
    // found.
    doc.Set("s", "K", "3");
    EXPECT_EQ(doc.Get("S", "k").value_or("?"), "3");
    doc.Set("S", "new", "4");
    doc.Set("T", "y", "5");
    EXPECT_EQ(doc.Get("S", "new").value_or("?"), "4");
    EXPECT_EQ(doc.Get("T", "x").value_or("?"), "0");
    EXPECT_TRUE(doc.DeleteKey("S", "k"));
    EXPECT_EQ(doc.Get("S", "k").value_or("?"), "2");
    // new sits after k=2, the last key of [S], ahead of [T].
    EXPECT_EQ(doc.Text(), "[S]\nname=v\nk=2\nnew=4\n[T]\nx=0\ny=5\n");
}

TEST(IniDocumentTest, FirstMatchWins) {
    KoIniDocument doc("[A]\nk=1\nk=2\n[a]\nk=3\nj=4\n");
    EXPECT_EQ(doc.Get("A", "k").value_or("?"), "1");
    EXPECT_FALSE(doc.Get("A", "j"));
    // A second header differing only in case is ignored for lookups and in the section list, so j
    // is not found.
    EXPECT_EQ(doc.Sections(), std::vector<std::string>{"A"});
}

}  // namespace
