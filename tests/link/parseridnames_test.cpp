/*
 * Checks that ParserIdName gives the name of each ID in the table and of 255, and an empty string
 * for every other value, and that PrintParserId pads a name to a fixed width without changing the
 * stream's own width.
 */
#include "toolchain/link/parseridnames.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <iterator>
#include <sstream>

namespace {

TEST(ParserIdNamesTest, NamesAndColumns) {
    EXPECT_EQ(ParserIdName(1), "Local");
    EXPECT_EQ(ParserIdName(18), "End");
    EXPECT_EQ(ParserIdName(45), "End");
    EXPECT_EQ(ParserIdName(56), "Colors");
    EXPECT_EQ(ParserIdName(255), "Eol");
    EXPECT_EQ(ParserIdName(0), "");
    EXPECT_EQ(ParserIdName(57), "");

    const char* const all[] = {
        "",        "Local",   "Global", "DBlock",  "Status", "At",       "Init",   "Extern",   "Public",
        "Declare", "Include", "Equ",    "Proc",    "Macro",  "NoAllocP", "Uses",   "Param",    "EndD",
        "End",     "Task",    "Word",   "DWord",   "String", "PWord",    "PDWord", "Low",      "High",
        "Offset",  "Ptr",     "Screen", "Message", "TxtLst", "Text",     "VarLst", "Variable", "Charset",
        "Define",  "Mono",    "Multi",  "Font",    "Bitmap", "Command",  "Label",  "Value",    "Begin",
        "End",     "Colon",   "Comma",  "Plus",    "Minus",  "Mul",      "Div",    "NoInit",   "Palette",
        "Pragma",  "Blank",   "Colors",
    };
    for (unsigned int id = 0; id < 300; ++id) {
        // IDs 18 and 45 both read End; the table ends at 56, so 57 to 254 and 256 to 299 expect an
        // empty string.
        const std::string want = id < std::size(all) ? all[id] : id == 255 ? "Eol" : "";
        EXPECT_EQ(ParserIdName(id), want) << id;
    }

    // The width in force before is in force afterwards.
    std::ostringstream kept;
    kept << std::right << std::setfill('.') << std::setw(3);
    PrintParserId(kept, 12);
    EXPECT_EQ(kept.width(), 3);
    kept << "x";
    // Proc is padded to eight columns with the caller's fill and right alignment, and the kept
    // width of 3 then pads x to ..x.
    EXPECT_EQ(kept.str(), "....Proc..x");

    std::ostringstream out;
    out << std::left;
    PrintParserId(out, 19) << "|";
    PrintParserId(out, 34) << "|";
    PrintParserId(out, 99) << "|";
    out << std::setw(0);
    // With left alignment the padding follows each name: Task gets four blanks, Variable fills all
    // eight columns, and 99 gives eight blanks.
    EXPECT_EQ(out.str(), "Task    |Variable|        |");
}

}  // namespace
