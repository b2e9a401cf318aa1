// Placeholders and the save transform of sources.
#include <gtest/gtest.h>

#include <set>

#include "editors/source/model/kosrcexpand.h"

using namespace KoSrcEdt;

namespace {

// A context whose files are the set given; 86400 is 02/01/1970 00:00:00 UTC.
KoExpandContext Context(std::set<std::string> files, std::string source = "/p/src/prog.kcs") {
    KoExpandContext c;
    c.sourcePath = std::move(source);
    c.programDir = "/opt/kovra/bin/";
    // 86400 plus an hour plus 62 seconds is 02/01/1970 01:01:02, the date and time the tests below
    // expect.
    c.now = 86400 + 3600 + 62;
    // The set is moved into the lambda, so the context answers whether a file exists from it
    // rather than from the disk.
    c.fileExists = [files = std::move(files)](const std::string& f) { return files.count(f) > 0; };
    return c;
}

class SrcExpandTest : public ::testing::Test {
protected:
    // The variable is set before each test and removed after, so it does not reach other tests.
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", "86400", 1); }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
};

TEST_F(SrcExpandTest, DefinitionFileByNameBesideTheSourceElseByPath) {
    KoExpandContext c = Context({"/p/src/prog.kcs", "/p/src/prj.def"});
    c.defFile = "/p/src/prj.def";
    // A definition file beside the source gives its name alone; one elsewhere gives its full path,
    // in every occurrence.
    EXPECT_EQ(ExpandPlaceholders("$FILEDEF$", c), "prj.def");
    c = Context({"/p/src/prog.kcs", "/p/prj.def"});
    c.defFile = "/p/prj.def";
    EXPECT_EQ(ExpandPlaceholders("$FILEDEF$ $FILEDEF$", c), "/p/prj.def /p/prj.def");
    // No main window: the placeholder stays.
    c.defFile.reset();
    EXPECT_EQ(ExpandPlaceholders("$FILEDEF$", c), "$FILEDEF$");
}

TEST_F(SrcExpandTest, DateTimeAndFoldersAreTheKitsForms) {
    KoExpandContext c = Context({"/p/src/prog.kcs"});
    EXPECT_EQ(ExpandPlaceholders("$DATE$ $TIME$ $PATHSRC$ $PATHLIB$ $FILEKAS$ $file$", c),
              "02/01/1970 01:01:02 /p/src/ /opt/kovra/bin/lib/ prog.kas $file$");
    c.programDir.clear();
    c.sourcePath.clear();
    // With no program folder or source path, these placeholders stay as written.
    EXPECT_EQ(ExpandPlaceholders("$PATHHDR$ $FILE$", c), "$PATHHDR$ $FILE$");
}

TEST_F(SrcExpandTest, AnInvalidRecordLeavesItsPlaceholders) {
    KoTemplate record;
    record.task = "Main";
    record.params = {"v"};
    KoExpandContext c = Context({});
    c.record = &record;
    // Record placeholders need valid to be set; until then they stay.
    EXPECT_EQ(ExpandPlaceholders("$TASK$ $PARAM1$", c), "$TASK$ $PARAM1$");
    record.valid = true;
    EXPECT_EQ(ExpandPlaceholders("$TASK$ $PARAM1$", c), "Main v");
}

TEST_F(SrcExpandTest, LaterPlaceholdersFillEarlierValuesAndEveryOccurrence) {
    KoTemplate record;
    record.valid = true;
    record.task = "T$";
    record.comment = "key $PARAM1$ on $DATE$";
    record.params = {"KEY_F1", "$TASK$"};
    KoExpandContext c = Context({"/p/src/prog.kcs"});
    c.record = &record;
    // A value is not searched again for its own name, but later names are
    // filled in it; $PARAM2$'s value names an earlier placeholder and stays.
    EXPECT_EQ(ExpandPlaceholders("$COMMENT$|$TASK$TASK$|$PARAM2$|$$FILE$$", c),
              "key KEY_F1 on 02/01/1970|T$TASK$|$TASK$|$prog.kcs$");
    // Many occurrences in a long text, each replaced.
    std::string text;
    std::string expected;
    // 20000 copies hold 40000 placeholders, and each is expected to be replaced.
    for (int i = 0; i < 20000; ++i) {
        text += "a$FILE$b$PARAM1$";
        expected += "aprog.kcsbKEY_F1";
    }
    EXPECT_EQ(ExpandPlaceholders(text, c), expected);
}

TEST_F(SrcExpandTest, SaveTransformCutsTrailingBlanksAndControlsOnly) {
    const KoExpandContext c = Context({});
    // Trailing blanks and other control bytes go, each line ends with the given line end, a last
    // one is added to a non-empty text, and placeholders are expanded; bytes from 0x80 up and
    // empty lines stay.
    const struct {
        std::string in, lineEnd, out;
    } cases[] = {
        {"a  \t\n b\x01\x1f\n", "\n", "a\n b\n"},
        {"a \r\nb", "\r\n", "a\r\nb\r\n"},
        {"\xe4\xff\xa0 \n", "\n", "\xe4\xff\xa0\n"},
        {"x\r\ry\n", "\r", "x\r\ry\r"},
        {"", "\n", ""},
        {"   \n\n", "\n", "\n\n"},
        {"d=$DATE$ \n", "\n", "d=02/01/1970\n"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(SaveTransform(t.in, t.lineEnd, c), t.out) << t.in;
}

TEST_F(SrcExpandTest, ASourceKeepsItsLineEnds) {
    // The first line end found decides; a text without one gets "\n".
    EXPECT_EQ(LineEndOf("a\r\nb\n"), "\r\n");
    EXPECT_EQ(LineEndOf("a\nb\r\n"), "\n");
    EXPECT_EQ(LineEndOf("a\rb"), "\r");
    EXPECT_EQ(LineEndOf("no end"), "\n");
}

}  // namespace
