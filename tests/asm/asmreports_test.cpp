// Lines of the map and the listing.
#include "toolchain/asm/asmreports.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The fill is set to '*' before printing, so the check below catches PrintMapItem leaving its own
// padding character on the caller's stream.
std::string MapLine(const KoMapItem& entry) {
    std::ostringstream out;
    out.fill('*');
    PrintMapItem(out, entry);
    EXPECT_EQ(out.fill(), '*');  // the stream's fill comes back
    return out.str();
}

TEST(AsmReportsTest, MapLineOfAGlobalWord) {
    KoMapItem entry("counter", false);
    entry.cls = 8;
    entry.scope = 2;
    entry.typ = 20;
    entry.dgroup = 2;
    entry.off = 2;
    entry.len = 1;
    EXPECT_EQ(MapLine(entry),
              "counter............... Data... ....... Modul.. Word.... ........ Global.. ....2 ....1 .........0 \n");
}

// The name field is 22 wide, followed by a space. An 18-letter name gets four padding dots, and a
// 25-letter name is cut to 19 letters and three dots.
TEST(AsmReportsTest, LongNamesAreCutAt19) {
    KoMapItem eighteen(std::string(18, 'a'), false);
    EXPECT_EQ(MapLine(eighteen).substr(0, 23), std::string(18, 'a') + ".... ");
    KoMapItem long25(std::string(25, 'b'), false);
    EXPECT_EQ(MapLine(long25).substr(0, 23), std::string(19, 'b') + "... ");
}

TEST(AsmReportsTest, ListingTextShowsControlCharactersAs127) {
    std::ostringstream out;
    // The tab and the byte 0xe4 each become 0x7f. The instruction and the comment are each padded
    // to 30 columns: "ret" plus 27 spaces, and six comment characters plus 24 spaces.
    PrintListingText(out, KoLstItem(0, "ret", "; a\tb\xe4"));
    EXPECT_EQ(out.str(), "ret" + std::string(27, ' ') + " ; a\x7f" "b\x7f" + std::string(24, ' ') + "\n");
}

TEST(AsmReportsTest, NamesOfLineTypesAndScopes) {
    std::ostringstream out;
    // Type 14 and scope 3 have names. Type 15 and scope 0 print as blanks of the same 7-column
    // width.
    PrintCmdType(out, 14) << "|";
    PrintCmdType(out, 15) << "|";
    PrintScope(out, 3) << "|";
    PrintScope(out, 0) << "|";
    // The stream's adjustment applies (right by default).
    EXPECT_EQ(out.str(), " Pragma|       | Global|       |");
}

}  // namespace
