// The test kit the fixture runner and the suites share: the fixture reader,
// its hex text and its patterns.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/kit/fixture.h"
#include "tests/kit/tempdir.h"

namespace {

// KoFixtureMatch compares expected text with output: @DIR@ stands for the folder given as third
// argument, and @ANY@ for any run of characters within one line, the empty run included. The
// literal pieces must appear in order from the very start to the very end, so 'x@ANY@' refuses
// 'yx', and line ends must agree exactly.
TEST(TestKitTest, Patterns) {
    const struct {
        const char* expected;
        const char* got;
        bool match;
    } cases[] = {
        {"a\nb\n", "a\nb\n", true},
        {"a\nb\n", "a\nb", false},
        {"a\nb", "a\nb\n", false},
        {"@DIR@/x.kas[1,2] Error", "/w/x.kas[1,2] Error", true},
        {"@DIR@/x.kas", "/v/x.kas", false},
        {"T: @ANY@\nB\n", "T: 14/11/2023 22:13:20\nB\n", true},
        {"T: @ANY@\nB\n", "T: 14/11\n2023\nB\n", false},  // never across a line end
        {"@ANY@", "", true},
        {"a@ANY@b@ANY@c", "a--b--b--c", true},
        {"a@ANY@b@ANY@c", "a--c--b", false},
        {"ab@ANY@ba", "aba", false},  // the pieces must not overlap
        {"x@ANY@", "yx", false},
        {"\"@ANY@\",1", "\"t\",1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KoFixtureMatch(c.expected, c.got, "/w"), c.match) << c.expected << " | " << c.got;
}

// Hex text is pairs of hex digits in either case, separated by blanks, tabs or line ends, with '#'
// starting a comment to the end of the line; the expected string is built with an explicit length
// of 5 so that its zero byte counts.
TEST(TestKitTest, HexText) {
    EXPECT_EQ(KoDecodeHexText("1b 1B 00 # comment 41\n7f\tFF"), std::string("\x1b\x1b\x00\x7f\xff", 5));
    EXPECT_EQ(KoDecodeHexText(""), "");
    // Whole pairs only: a lone digit, a pair split by a blank or a letter
    // that is no hex digit makes the text broken.
    for (const auto& [text, whole] :
         std::vector<std::pair<const char*, bool>>{{"1b 1B 00 # comment 4\n7f\tFF", true},
                                                   {"", true},
                                                   {"0a0b\n", true},
                                                   {"0a 0", false},
                                                   {"0 a", false},
                                                   {"0a 0g", false},
                                                   {"0a 0# comment\n", false}})
        EXPECT_EQ(KoHexTextValid(text), whole) << text;
}

TEST(TestKitTest, RepeatText) {
    EXPECT_EQ(KoDecodeRepeatText("1 @path_src=\n3 ab\n1 \\n$(FILE) a\\\\b\\n\n"),
              "@path_src=ababab\n$(FILE) a\\b\n");
    EXPECT_EQ(KoDecodeRepeatText("no count\n0 x\n"), "");
}

// The inputs are the remaining names in sorted order, leaving out case.limits, dot files and the
// expected folder. Inputs ending in .hex or .repeat are decoded when read, and expected outputs
// are named without their .hex suffix.
TEST(TestKitTest, CaseFolder) {
    KoTempDir tmp;
    ASSERT_EQ(mkdir((tmp / "expected").c_str(), 0755), 0);
    tmp.Write("case.mak", "$(ASM) a.kas\n");
    tmp.Write("a.kas", "x\n");
    tmp.Write("b.obj.hex", "41 42 # AB\n");
    tmp.Write("case.limits", "seconds 1\n");
    tmp.Write("long.kas.repeat", "2 xy\n");
    tmp.Write(".gitattributes", "* -text\n");
    tmp.Write("expected/a.obj.hex", "01 02");
    tmp.Write("expected/a.lst", "@DIR@/a.kas\n");
    const KoFixture fixture(tmp.path());
    EXPECT_EQ(fixture.Inputs(),
              (std::vector<std::string>{"a.kas", "b.obj.hex", "case.mak", "long.kas.repeat"}));
    EXPECT_EQ(fixture.Read("long.kas.repeat"), "xyxy");
    EXPECT_EQ(KoFixture::InputName("long.kas.repeat"), "long.kas");
    EXPECT_EQ(fixture.ExpectedOutputs(), (std::vector<std::string>{"a.lst", "a.obj"}));
    EXPECT_EQ(fixture.ExpectedOutput("a.obj"), "\x01\x02");
    EXPECT_EQ(fixture.Read("b.obj.hex"), "AB");
    EXPECT_FALSE(fixture.MustFail());

    KoTempDir work;
    // WriteInputs writes decoded contents under the decoded names, so b.obj appears and b.obj.hex
    // does not.
    ASSERT_TRUE(fixture.WriteInputs(work.path()));
    EXPECT_EQ(work.Read("b.obj"), "AB");
    EXPECT_EQ(work.Read("a.kas"), "x\n");
    EXPECT_FALSE(work.Exists("b.obj.hex"));

    // The fixture built before expected.log existed now reports MustFail, so the check reads the
    // folder when called; the log does not count as an input.
    tmp.Write("expected.log", "@DIR@/a.kas[1,1] Error 2001: x\n");
    EXPECT_TRUE(fixture.MustFail());
    EXPECT_EQ(KoFixture(tmp.path()).Inputs().size(), 4u);
}

}  // namespace
