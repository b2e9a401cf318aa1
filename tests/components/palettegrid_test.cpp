// The palette grid's rules without a window: layout, geometry, keys, marks,
// and a palette section of a palette file.
#include "components/kopalettegrid.h"

#include <gtest/gtest.h>

#include "components/kopalettesection.h"
#include "components/kostockpalette.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;

// A new control's grid after the stock default palette.
KoPaletteGrid NewGrid() {
    KoPaletteGrid grid;
    grid.SetEntries(StockDefaultPalette().Count());
    return grid;
}

TEST(PaletteGrid, RowsAndColumnsFollowTheEntries) {
    KoPaletteGrid grid = NewGrid();
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Columns(), 5);
    EXPECT_TRUE(grid.LayoutFixed());

    EXPECT_TRUE(grid.SetColumns(7));
    EXPECT_EQ(grid.Rows(), 3);
    // A later palette keeps the rows and gets the columns it needs.
    grid.SetEntries(16);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Columns(), 6);

    // 0 and the current value change nothing.
    EXPECT_FALSE(grid.SetRows(0));
    EXPECT_FALSE(grid.SetRows(3));
    EXPECT_TRUE(grid.SetRows(2));
    EXPECT_EQ(grid.Columns(), 8);
}

TEST(PaletteGrid, FirstPaletteOfAnUnfixedLayoutTakesTheSquareRoot) {
    KoPaletteGrid grid;
    EXPECT_FALSE(grid.LayoutFixed());
    grid.SetEntries(30);  // sqrt 5.47 -> 5 rows of 6
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.Columns(), 6);
}

TEST(PaletteGrid, ComputedCellsFillTheControl) {
    KoPaletteGrid grid = NewGrid();
    grid.SetSize(100, 80);
    EXPECT_EQ(grid.CellWidth(), 20);
    EXPECT_EQ(grid.CellHeight(), 20);
    EXPECT_EQ(grid.VisibleColumns(), 5);
    EXPECT_EQ(grid.VisibleRows(), 4);
    EXPECT_FALSE(grid.ButtonsShown());
    // The select window takes two cells.
    grid.SetSelectWindow(swTop);
    EXPECT_EQ(grid.CellHeight(), 80 / 6);
    grid.SetSelectWindow(swRight);
    EXPECT_EQ(grid.CellWidth(), 100 / 7);
    EXPECT_EQ(grid.CellHeight(), 20);
}

TEST(PaletteGrid, AutomaticSize) {
    struct Case {
        int entries, width, height, columns, rows;
    };
    const Case cases[] = {
        {16, 100, 400, 2, 8},   // cells 50 x 50
        {20, 200, 160, 5, 4},   // 40 x 40
        {256, 320, 320, 16, 16},
        {1, 100, 100, 1, 1},    // no count to try
        {20, 15, 15, 1, 20},    // every cell under 10 pixels
        {7, 140, 40, 6, 2},     // 7 is prime: the squarest uneven count (23 x 20)
    };
    for (const Case& c : cases) {
        KoPaletteGrid grid;
        grid.SetEntries(c.entries);
        grid.SetSize(c.width, c.height);
        grid.SetCellAutoSize(true);
        EXPECT_EQ(grid.Columns(), c.columns) << c.entries << " in " << c.width << "x" << c.height;
        EXPECT_EQ(grid.Rows(), c.rows) << c.entries << " in " << c.width << "x" << c.height;
    }
    EXPECT_EQ(PaletteAutoColumns(16, 100, 400), 2);
}

TEST(PaletteGrid, AutomaticSizeFollowsTheControlAndClearsFixedSizes) {
    KoPaletteGrid grid = NewGrid();
    grid.SetCellXSize(18);
    grid.SetCellYSize(18);
    grid.SetCellAutoSize(true);
    EXPECT_EQ(grid.CellXSize(), 0);
    EXPECT_EQ(grid.CellYSize(), 0);
    // 10 columns give cells of 40 x 50; the best uneven count, 9, 44 x 33.
    grid.SetSize(400, 100);
    EXPECT_EQ(grid.Columns(), 10);
    EXPECT_EQ(grid.Rows(), 2);
    // A fixed size switches the automatic size off.
    grid.SetCellXSize(18);
    EXPECT_FALSE(grid.CellAutoSize());
}

TEST(PaletteGrid, FixedCellsScrollWithButtons) {
    // Select window on the left, 18-pixel cells, 4 rows of 5 columns.
    KoPaletteGrid grid = NewGrid();
    grid.SetSelectWindow(swLeft);
    grid.SetCellXSize(18);
    grid.SetCellYSize(18);
    grid.SetSize(162, 72);
    EXPECT_FALSE(grid.ButtonsShown());
    EXPECT_EQ(grid.VisibleColumns(), 5);

    grid.SetSize(108, 72);
    EXPECT_TRUE(grid.ButtonsShown());
    EXPECT_EQ(grid.VisibleColumns(), 2);
    EXPECT_EQ(grid.MaxScrollOffset(), 3);
    EXPECT_FALSE(grid.ScrollBack());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(grid.ScrollOn());
        EXPECT_EQ(grid.ScrollOffset(), i);
    }
    EXPECT_FALSE(grid.ScrollOn());
    EXPECT_EQ(grid.ScrollOffset(), 3);
    // Entry 3 (row 0, column 3) now shows in the first visible column,
    // after the select window (two cells) and the left button (one cell).
    EXPECT_EQ(grid.SquareRect(3, true), (KoGridRect{54, 0, 18, 18}));
    EXPECT_EQ(grid.SquareFromPos(54 + 5, 5, true), 3);
    EXPECT_EQ(grid.SquareFromPos(54 + 18 + 5, 18 + 5, true), 9);
    EXPECT_TRUE(grid.SquareRect(2, true).Empty());  // scrolled out
    EXPECT_EQ(grid.LeftButtonRect(true), (KoGridRect{36, 0, 18, 72}));
    EXPECT_EQ(grid.RightButtonRect(true), (KoGridRect{90, 0, 18, 72}));
    // Any new layout goes back to the start.
    grid.SetSize(108, 72);
    EXPECT_EQ(grid.ScrollOffset(), 0);
}

TEST(PaletteGrid, SquaresAndPointsAgree) {
    KoPaletteGrid grid = NewGrid();
    for (TSelectWindowPosition sw : {swNone, swTop, swBottom, swLeft, swRight}) {
        for (bool both : {false, true}) {
            grid.SetSelectWindow(sw);
            grid.SetSize(140, 120);
            for (int i = 0; i < 20; ++i) {
                const KoGridRect r = grid.SquareRect(i, both);
                ASSERT_FALSE(r.Empty()) << sw << " " << i;
                EXPECT_EQ(grid.SquareFromPos(r.left + r.width / 2, r.top + r.height / 2, both), i) << sw << " " << i;
                EXPECT_EQ(grid.SquareFromPos(r.left, r.top, both), i);
            }
        }
    }
}

TEST(PaletteGrid, PointsBesideTheGridHitNoEntry) {
    KoPaletteGrid grid = NewGrid();
    grid.SetSelectWindow(swRight);
    grid.SetSize(140, 80);  // cells 20 x 20; the select window right of column 5
    EXPECT_EQ(grid.SquareFromPos(5, 5, true), 0);
    EXPECT_EQ(grid.SquareFromPos(105, 5, true), -1);  // on the select window
    EXPECT_EQ(grid.SquareFromPos(-1, 5, true), -1);
    EXPECT_EQ(grid.SquareFromPos(5, 80, true), -1);
    grid.SetSelectWindow(swTop);
    grid.SetSize(100, 120);  // cells 20 x 20, two rows of select window on top
    EXPECT_EQ(grid.SquareFromPos(5, 5, true), -1);
    EXPECT_EQ(grid.SquareFromPos(5, 45, true), 0);
    // With one selection the select window is one cell high.
    EXPECT_EQ(grid.SquareFromPos(5, 25, false), 0);
}

TEST(PaletteGrid, SelectWindowAndPreviews) {
    KoPaletteGrid grid = NewGrid();
    grid.SetSelectWindow(swLeft);
    grid.SetSize(140, 80);  // cells 20 x 20
    EXPECT_EQ(grid.SelectWindowRect(true), (KoGridRect{0, 0, 40, 80}));
    KoGridRect fg, bg;
    grid.PreviewRects(true, fg, bg);
    // Each preview a cell wide and half the area high; the background a
    // quarter lower right of the foreground's place.
    EXPECT_EQ(bg, (KoGridRect{15, 30, 20, 40}));
    EXPECT_EQ(fg, (KoGridRect{5, 10, 20, 40}));
    // One selection: one square, s = 10 smaller, s / 2 in from the corner.
    EXPECT_EQ(grid.SelectWindowRect(false), (KoGridRect{0, 0, 20, 80}));
    grid.PreviewRects(false, fg, bg);
    EXPECT_EQ(fg, (KoGridRect{5, 5, 10, 70}));
    EXPECT_TRUE(bg.Empty());
    grid.SetSelectWindow(swNone);
    EXPECT_TRUE(grid.SelectWindowRect(true).Empty());
}

TEST(PaletteGrid, KeyTable) {
    // 4 rows of 5 columns: N = 20.
    struct Case {
        KoPaletteKey key;
        int from, to;
    };
    const Case cases[] = {
        {kKeySpace, 3, 4},  {kKeyRight, 19, 0}, {kKeyRight, 4, 5},  {kKeyLeft, 0, 19},  {kKeyLeft, 7, 6},
        {kKeyUp, 12, 7},    {kKeyUp, 5, 0},     {kKeyUp, 0, 19},    {kKeyUp, 3, 17},    {kKeyUp, 1, 15},
        {kKeyDown, 7, 12},  {kKeyDown, 19, 0},  {kKeyDown, 17, 3},  {kKeyDown, 15, 1},  {kKeyHome, 13, 0},
        {kKeyEnd, 2, 19},   {kKeyOther, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteKeyStep(c.key, c.from, 5, 4), c.to) << c.key << " from " << c.from;
    EXPECT_EQ(PaletteKeyStep(kKeyRight, 0, 0, 0), -1);
}

TEST(PaletteGrid, Marks) {
    struct Case {
        int fg, bg;
        bool fgOn, bgOn;
        const char* fgMark;
        const char* bgMark;
    };
    const Case cases[] = {
        {1, 2, true, true, "FG", "BG"}, {3, 3, true, true, "FB", ""}, {1, 2, true, false, "X", ""},
        {1, 2, false, true, "", "BG"},  {-1, 2, true, true, "", "BG"}, {1, 20, true, true, "FG", ""},
    };
    for (const Case& c : cases) {
        const KoPaletteMarks m = PaletteMarks(c.fg, c.bg, c.fgOn, c.bgOn, 20);
        EXPECT_EQ(m.foreground, c.fgMark) << c.fg << "/" << c.bg;
        EXPECT_EQ(m.background, c.bgMark) << c.fg << "/" << c.bg;
    }
    EXPECT_EQ(ContrastColor(0x000000), 0xFFFFFFu);
    EXPECT_EQ(ContrastColor(0x80FF7F), 0x0000FFu);
}

TEST(StockPalette, TwentyStaticColours) {
    const KoLogPalette& p = StockDefaultPalette();
    ASSERT_EQ(p.Count(), 20);
    EXPECT_EQ(p.At(0), (KoPaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(p.At(19), (KoPaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(p.NearestIndex(10, 10, 10), 0);
}

TEST(PaletteSection, ReadsSizeAndEntries) {
    KoTempDir dir;
    const std::string file = dir.Write("p.kpf",
                                       "[Palette1]\nSize=3\nEntry0=255\nEntry2=16777216\n"
                                       "[Palette2]\nSize=2\nEntry0=-16711681\nEntry1=65280\n"
                                       "[Bad]\nSize=-4\n");
    const auto p1 = ReadPaletteSection(file, "Palette1");
    ASSERT_TRUE(p1);
    ASSERT_EQ(p1->Count(), 3);
    EXPECT_EQ(p1->At(0), (KoPaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(p1->At(1), (KoPaletteEntry{}));  // missing key: black
    EXPECT_EQ(p1->At(2), (KoPaletteEntry{}));  // the flags byte is dropped
    const auto p2 = ReadPaletteSection(file, "palette2");
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->At(0), (KoPaletteEntry{255, 255, 0, 0}));  // 0xFF00FFFF: flags dropped
    EXPECT_EQ(p2->At(1), (KoPaletteEntry{0, 255, 0, 0}));
    EXPECT_EQ(ReadPaletteSection(file, "Bad")->Count(), 0);
    EXPECT_EQ(ReadPaletteSection(file, "Missing")->Count(), 0);
    EXPECT_FALSE(ReadPaletteSection(dir / "none.kpf", "Palette1"));
    EXPECT_FALSE(ReadPaletteSection(file, ""));
    EXPECT_FALSE(ReadPaletteSection("", "Palette1"));
}

}  // namespace
