/*
 * Tests the text file helpers: splitting text into lines, mapping a path with backslashes and
 * wrong letter case onto existing files, replacing a file's content in one write, and pinning the
 * clock through SOURCE_DATE_EPOCH.
 */
#include "support/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/koclock.h"
#include "tests/kit/tempdir.h"

namespace {

namespace fs = std::filesystem;

TEST(TextFileTest, SplitsEveryLineEnd) {
    using V = std::vector<std::string>;
    // Each of \n, \r\n and a lone \r ends a line; a final line end adds no empty line, while
    // "\r\r\n" gives two empty lines because \r\n counts as a single end.
    EXPECT_EQ(KoSplitLines("a\nb\r\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(KoSplitLines("a\n\nb\n"), (V{"a", "", "b"}));
    // The three leading bytes are dropped rather than kept in the first line.
    EXPECT_EQ(KoSplitLines("\xEF\xBB\xBFx\r\n"), V{"x"});
    EXPECT_EQ(KoSplitLines(""), V{});
    EXPECT_EQ(KoSplitLines("\r\r\n"), (V{"", ""}));
}

TEST(TextFileTest, ResolvesSeparatorsAndLetterCase) {
    KoTempDir tmp;
    const fs::path dir = tmp.path();
    fs::create_directories(dir / "Sub");
    std::ofstream(dir / "Sub" / "Main.KAS") << "x";
    const std::string base = dir.string();
    // Backslashes become slashes and each existing component takes its case from disk; for a
    // missing file only the separators change.
    EXPECT_EQ(KoResolvePath(base + "\\sub\\main.kas"), base + "/Sub/Main.KAS");
    EXPECT_EQ(KoResolvePath(base + "/Sub/Main.KAS"), base + "/Sub/Main.KAS");
    EXPECT_EQ(KoResolvePath(base + "\\sub\\none.kas"), base + "/sub/none.kas");
    // Two names that differ only in case are ambiguous: no guess.
    std::ofstream(dir / "Sub" / "main.kas") << "y";
    EXPECT_EQ(KoResolvePath(base + "/sub/MAIN.kas"), base + "/sub/MAIN.kas");
}

TEST(TextFileTest, AtomicWriteReplacesWholeFile) {
    KoTempDir tmp;
    const std::string path = tmp / "atomic.txt";
    ASSERT_TRUE(KoWriteFileAtomic(path, "one\n"));
    ASSERT_TRUE(KoWriteFileAtomic(path, "two\n"));
    std::string content;
    ASSERT_TRUE(KoReadWholeFile(path, content));
    EXPECT_EQ(content, "two\n");
    // A folder that does not exist makes the write fail.
    EXPECT_FALSE(KoWriteFileAtomic("/nonexistent-dir/x.txt", "x"));
}

TEST(ClockTest, SourceDateEpochPinsTheClock) {
    // The variable is process-wide, so the test removes it before ending; KoClockPinned then
    // reports false, which shows the pin is taken from the environment.
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    EXPECT_EQ(KoNow(), 1700000000);
    EXPECT_EQ(KoFormatDateTime(KoNow()), "14/11/2023 22:13:20");
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_FALSE(KoClockPinned());
}

}  // namespace
