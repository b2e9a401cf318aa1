#include "toolchain/link/parseridnames.h"

#include <gtest/gtest.h>

#include <iomanip>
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

    std::ostringstream out;
    out << std::left;
    PrintParserId(out, 19) << "|";
    PrintParserId(out, 34) << "|";
    PrintParserId(out, 99) << "|";
    out << std::setw(0);
    EXPECT_EQ(out.str(), "Task    |Variable|        |");
}

}  // namespace
