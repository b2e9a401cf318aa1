#include "toolchain/link/reportheader.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "support/filestatus.h"
#include "tests/link/objtestfiles.h"
#include "tests/kit/tempdir.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ReportHeaderTest, HeaderOfAFile) {
    // The variable pins the build time the BUILD line checks; it is unset right after the header
    // so later tests see the real clock.
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    KoTempDir dir;
    const std::string path = dir / "a.kas";
    kotest::WriteBytes(path, "12345");
    // Access and modification times are both set so the ModifyTime line is exact.
    struct timeval tv[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(utimes(path.c_str(), tv), 0);

    std::ostringstream out;
    WriteReportHeader(out, "NARV Assembler", path.c_str());
    unsetenv("SOURCE_DATE_EPOCH");
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], std::string(96, '-'));
    EXPECT_EQ(lines[1], kKoCopyright);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "TOOL      : NARV Assembler V2.70");
    EXPECT_EQ(lines[4], "SOURCEFILE: " + KoFileStatus::Query(path.c_str()).fullPath);
    // The character after the twelve-column label is a slash, so the reported path is absolute.
    EXPECT_EQ(lines[4].substr(12, 1), "/");
    // The birth time, clamped to the pinned clock, or the modification time.
    EXPECT_TRUE(lines[5] == "            CreateTime: 14/11/2023 22:13:20" ||
                lines[5] == "            CreateTime: 13/09/2020 12:26:40")
        << lines[5];
    EXPECT_EQ(lines[6], "            ModifyTime: 13/09/2020 12:26:40");
    EXPECT_EQ(lines[7], "            Size      : 5");
    EXPECT_EQ(lines[8], "BUILD     : 14/11/2023 22:13:20");
    EXPECT_EQ(lines[9], std::string(96, '-'));
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "");
}

// The header describes the file the tools open for a name with other letter
// case or "\" separators.
TEST(ReportHeaderTest, NameIsResolvedLikeTheToolsOpenIt) {
    KoTempDir dir;
    const std::string path = dir / "a.kas";
    kotest::WriteBytes(path, "123");
    std::ostringstream out;
    // The name has a backslash and upper case, yet the header shows the full path and the 3-byte
    // size of a.kas.
    WriteReportHeader(out, "NARV OBJ-Reader", (std::string(dir.path()) + "\\A.KAS").c_str());
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[4], "SOURCEFILE: " + KoFileStatus::Query(path.c_str()).fullPath);
    EXPECT_EQ(lines[7], "            Size      : 3");
}

TEST(ReportHeaderTest, MissingFileShowsPlaceholders) {
    KoTempDir dir;
    std::ostringstream out;
    WriteReportHeader(out, "NARV Linker", (dir / "image.bin").c_str());
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[4], "SOURCEFILE: " + KoFileStatus::Query((dir / "image.bin").c_str()).fullPath);
    // A file that cannot be found still gives all twelve lines, with the placeholder constants in
    // place of its times and size.
    EXPECT_EQ(lines[5], std::string("            CreateTime: ") + kKoNoFileTime);
    EXPECT_EQ(lines[6], std::string("            ModifyTime: ") + kKoNoFileTime);
    EXPECT_EQ(lines[7], std::string("            Size      : ") + kKoNoFileSize);
}

TEST(ReportHeaderTest, RuleKeepsStreamSettingsAndEndEndsTheLine) {
    std::ostringstream out;
    out << std::setfill('*') << std::setw(5);
    WriteReportRule(out);
    EXPECT_EQ(out.fill(), '*');
    EXPECT_EQ(out.width(), 5);
    out << std::setw(0) << "last";
    WriteReportEnd(out);
    // WriteReportRule restores fill and width after its dashes; WriteReportEnd ends the pending
    // line before writing the EOF marker line.
    EXPECT_EQ(out.str(), std::string(96, '-') + "\nlast\n/* EOF */\n");
}

}  // namespace
