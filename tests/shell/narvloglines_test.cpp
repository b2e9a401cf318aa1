// The list view's lines and the source position a message line leads to.
#include "shell/narvloglines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KoLogLinesTest, LoadKeepsEveryByteOfLongLines) {
    KoLogLines list;
    list.Load("a\r\nb\rc\n" + std::string(1000, 'x') + "\nlast");
    ASSERT_EQ(list.Lines().size(), 7u);
    EXPECT_EQ(list.Lines()[2], "c");
    EXPECT_EQ(list.Lines()[3].size(), 499u);
    EXPECT_EQ(list.Lines()[4].size(), 499u);
    EXPECT_EQ(list.Lines()[5], "xx");
    EXPECT_EQ(list.Entry(7), "-EOF-");
    EXPECT_EQ(list.EntryCount(), 8u);
    EXPECT_FALSE(list.Dirty());
}

TEST(KoLogLinesTest, EmptyLogHoldsOnlyTheMarker) {
    KoLogLines list;
    list.Load("");
    EXPECT_EQ(list.EntryCount(), 1u);
    EXPECT_EQ(list.Entry(0), "-EOF-");
    EXPECT_FALSE(list.Copy(0));
    EXPECT_FALSE(list.Delete(0));
    EXPECT_FALSE(list.ClearAll());
    EXPECT_FALSE(list.Dirty());
}

TEST(KoLogLinesTest, Edits) {
    KoLogLines list;
    list.Load("one\ntwo\n");
    EXPECT_EQ(list.Copy(1).value(), "two");
    EXPECT_FALSE(list.Copy(2));            // the marker
    EXPECT_EQ(list.Paste(-1, "zero"), 1);  // before the first when none is selected
    EXPECT_EQ(list.Paste(3, "three"), 4);  // before the marker
    EXPECT_EQ(list.Text(), "zero\none\ntwo\nthree\n");
    EXPECT_TRUE(list.Dirty());
    EXPECT_TRUE(list.Delete(0));
    EXPECT_FALSE(list.Delete(3));
    EXPECT_EQ(list.Insert(1, "inserted"), 2);
    EXPECT_EQ(list.Text(), "one\ninserted\ntwo\nthree\n");
    EXPECT_EQ(list.Paste(0, "a\nb"), 2);  // lines of the clipboard become entries
    EXPECT_EQ(list.Lines()[1], "b");
    EXPECT_TRUE(list.ClearAll());
    EXPECT_EQ(list.Text(), "");  // a commit after Clear All writes an empty file
    EXPECT_EQ(list.EntryCount(), 1u);
}

TEST(NarvJumpTargetTest, SourcesAreLookedForInTheLogsDirectory) {
    const struct {
        const char* entry;
        const char* path;  // empty: no target
        int line, column;
    } cases[] = {
        {"C:\\other\\a.kcs[12,5] Error 4000: Could not allocate memory!", "/p/a.kcs", 12, 5},
        {"/elsewhere/b.kas[3,0] Warning 10: x", "/p/b.kas", 3, 0},
        {"main.kcs[7] Error 1: text", "/p/main.kcs", 7, 0},
        {"main.kcs[2,0] stop", "/p/main.kcs", 2, 0},
        {"Error 7008: Invalid instruction!($(XYZ))", "", 0, 0},
        {"just text", "", 0, 0},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        const auto jump = NarvJumpTarget("/p/message.log", c.entry);
        if (!*c.path) {
            EXPECT_FALSE(jump) << c.entry;
            continue;
        }
        ASSERT_TRUE(jump) << c.entry;
        EXPECT_EQ(jump->path, c.path) << c.entry;
        EXPECT_EQ(jump->line, c.line) << c.entry;
        EXPECT_EQ(jump->column, c.column) << c.entry;
    }
}

}  // namespace
