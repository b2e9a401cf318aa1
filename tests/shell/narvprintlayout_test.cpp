// Lines on printed pages and the pages the preview shows.
#include "shell/narvprintlayout.h"

#include <gtest/gtest.h>

namespace {

TEST(NarvPrintLayoutTest, LinesOfPages) {
    EXPECT_EQ(NarvPageCount(130, 60), 3);
    EXPECT_EQ(NarvPageCount(120, 60), 2);  // no empty page behind the last line
    EXPECT_EQ(NarvPageCount(0, 60), 1);
    EXPECT_EQ(NarvPageCount(5, 0), 1);
    const struct {
        int page;
        size_t first, count;
    } cases[] = {{1, 0, 60}, {2, 60, 60}, {3, 120, 10}, {4, 180, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        const NarvPageLines lines = NarvLinesOfPage(130, 60, c.page);
        EXPECT_EQ(lines.count, c.count) << c.page;
        if (c.count) {
            EXPECT_EQ(lines.first, c.first) << c.page;
        }
    }
}

TEST(NarvPreviewPagesTest, OnePageDocument) {
    NarvPreviewPages p(1);
    EXPECT_FALSE(p.CanPrevious());
    EXPECT_FALSE(p.CanNext());
    EXPECT_EQ(p.Text(), "Page 1");
    p.TwoPage();
    EXPECT_TRUE(p.TwoPages());
    EXPECT_EQ(p.First(), 1);
    EXPECT_EQ(p.Second(), 0);  // an empty page beside it
    EXPECT_EQ(p.Text(), "Page 1");
    EXPECT_FALSE(p.CanNext());
}

TEST(NarvPreviewPagesTest, Paging) {
    NarvPreviewPages p(3);
    EXPECT_TRUE(p.CanNext());
    p.Next();
    p.Next();
    EXPECT_EQ(p.First(), 3);
    EXPECT_FALSE(p.CanNext());
    p.TwoPage();  // at the last page the pair moves back
    EXPECT_EQ(p.First(), 2);
    EXPECT_EQ(p.Second(), 3);
    EXPECT_EQ(p.Text(), "Page 2 - 3");
    EXPECT_FALSE(p.CanNext());
    p.Previous();
    EXPECT_EQ(p.Text(), "Page 1 - 2");
    EXPECT_FALSE(p.CanPrevious());
    p.Next();
    p.OnePage();
    EXPECT_EQ(p.Text(), "Page 2");
    EXPECT_EQ(p.Second(), 0);
}

}  // namespace
