// The object file of a sample module, frame by frame, against goldens written
// by hand for the 16-bit and the 8-bit target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/textfile.h"
#include "tests/asm/asmframes.h"
#include "tests/asm/asmtestkit.h"

namespace {

// Assembles the sample module with the default options, which give the 16-bit target, and compares
// the object file frame by frame with its golden. The pinned clock holds SOURCE_DATE_EPOCH fixed
// while the run lives.
TEST(AsmSampleTest, ObjectFileOfTheSixteenBitTarget) {
    KoPinnedClock clock;
    KoAsmBench bench;
    KoAssembleAndCompare(bench, "sample", "sample.kas", "sample.obj", "sample16.frames");
}

TEST(AsmSampleTest, ObjectFileOfTheEightBitTarget) {
    KoPinnedClock clock;
    KoAsmBench bench;
    KoAsmOptions narrow;
    narrow.wide = false;
    // Clearing wide selects the 8-bit target, whose object file and golden frames are kept apart
    // from the 16-bit ones.
    KoAssembleAndCompare(bench, "sample", "sample.kas", "sample8.obj", "sample08.frames", narrow);
}

// The text of a report after its header (which ends with a rule line and an
// empty line).
std::string AfterHeader(const std::string& text) {
    // The header ends at the first rule of 96 dashes and a newline (97 characters) that follows
    // the BUILD line.
    const std::string rule = std::string(96, '-') + "\n";
    const size_t build = text.find("BUILD     : ");
    if (build == std::string::npos) return text;
    const size_t end = text.find(rule, build);
    if (end == std::string::npos) return text;
    // The result starts end + 97 + 2 characters in, past the rule and two more characters, and min
    // keeps that start within the text. A text without the BUILD line or the rule comes back
    // whole.
    return text.substr(std::min(text.size(), end + rule.size() + 2));
}

TEST(AsmSampleTest, ListingAndMap) {
    KoPinnedClock clock;
    KoAsmBench bench;
    const KoFixture fixture = KoFixture::Case("asm", "sample");
    const std::string source = fixture.Read("sample.kas");
    KoAsmOptions reports;
    reports.map = true;
    reports.listing = true;
    // Only the text after each header is compared with the goldens, so the BUILD line and the rest
    // of the header never reach them.
    const KoAsmResult result = bench.Run("sample.kas", source.c_str(), "sample.obj", reports);
    ASSERT_TRUE(result.ok) << (result.log.empty() ? result.exception : result.log.front());
    EXPECT_EQ(AfterHeader(bench.dir.Read("sample.map")), fixture.Read("sample.map.txt"));
    EXPECT_EQ(AfterHeader(bench.dir.Read("sample.lst")), fixture.Read("sample.lst.txt"));
}

TEST(AsmSampleTest, ResourceBlocksAddNothingToTheReports) {
    KoAsmBench bench;
    KoAsmOptions reports;
    reports.map = true;
    reports.listing = true;
    // A text list, a palette and a macro definition: after the header, the listing holds only its
    // end marker and the map names nothing LOCAL.
    const KoAsmResult result = bench.Run("prog.kas",
                                         "t TXTLST #1\nTEXT a EQU #1, \"x\"\nt END\n"
                                         "p PALETTE #2\nDEFINE c EQU #1, #2, #3, #4, #5\np END\n"
                                         "m MACRO\n ret\nm END\n",
                                         "prog.obj", reports);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(AfterHeader(bench.dir.Read("prog.lst")), "\n/* EOF */\n");
    const std::string map = AfterHeader(bench.dir.Read("prog.map"));
    EXPECT_EQ(map.find("(LOCAL)"), std::string::npos) << map;
}

TEST(AsmSampleTest, AMessageIsListedWithItsBrackets) {
    KoAsmBench bench;
    KoAsmOptions reports;
    reports.listing = true;
    const KoAsmResult result =
        bench.Run("prog.kas", "alarm MESSAGE MONO #2, #5\n ret ; once\nalarm END\n", "prog.obj", reports);
    ASSERT_TRUE(result.ok);
    const std::string rule = std::string(96, '-') + "\n";
    // Builds one listing line: the head holds the address and byte columns, the source is padded
    // to 30 characters, then come a space and the comment padded to 30. For "ret" that is 27
    // spaces.
    auto line = [](const char* head, const char* source, const char* comment = "") {
        return std::string(head) + source + std::string(30 - std::string(source).size(), ' ') + " " + comment +
               std::string(30 - std::string(comment).size(), ' ') + "\n";
    };
    // Fills the byte column of the MESSAGE and END lines, which emit no bytes; their address
    // repeats that of the line after them.
    const std::string blank(30, ' ');
    EXPECT_EQ(AfterHeader(bench.dir.Read("prog.lst")),
              rule + "***  Message: alarm ***\n" + rule +
                  line(("0000000000: " + blank).c_str(), "alarm MESSAGE MONO 2,5") +
                  line("0000000000: 00 60                         ", "  monostart") +
                  line("0000000002: 00 54                         ", "ret", "; once") +
                  line(("0000000004: " + blank).c_str(), "alarm END") +
                  line("0000000004: 00 61                         ", "  monoend") + "\n\n/* EOF */\n");
}

}  // namespace
