// The component package's controls on an offscreen display: the palette
// grid, the colour combo box, the string grid and the draw grid.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include "components/qt/kocolorcombobox.h"
#include "components/qt/kodrawgrid.h"
#include "components/qt/kopalette.h"
#include "components/qt/kostringgrid.h"
#include "tests/components/qt/qtapp.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;

// `n` distinct colours.
KoLogPalette Colours(int n) {
    // Entry i is (10i+5, 250-9i, 37i mod 256) with zero flags. For example, i = 2 gives (25, 232,
    // 74). The red parts all differ, so the colours are distinct for up to 25 entries.
    KoLogPalette p(n);
    for (int i = 0; i < n; ++i)
        p.Set(i, {static_cast<uint8_t>(10 * i + 5), static_cast<uint8_t>(250 - 9 * i), static_cast<uint8_t>(i * 37 % 256),
                  0});
    return p;
}

// Drops the flags byte so the result can be compared with a grabbed pixel.
QRgb Rgb(const KoPaletteEntry& e) {
    return qRgb(e.red, e.green, e.blue);
}

QPoint Centre(const KoPalette& grid, int index) {
    // SquareRect needs the same both-selections-enabled flag that the grid draws with, or the
    // centre point may land in a different place.
    const KoGridRect r = grid.Grid().SquareRect(index, grid.ForegroundEnabled() && grid.BackgroundEnabled());
    return QPoint(r.left + r.width / 2, r.top + r.height / 2);
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at) {
    // sendEvent delivers the event at once, so the grid's state can be read straight after the
    // call.
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class PaletteGridTest : public ::testing::Test {
protected:
    void SetUp() override { kotest::QtApp(); }
};

TEST_F(PaletteGridTest, NewControl) {
    KoPalette grid;
    // The stock palette has 20 entries laid out as 4 rows of 5.
    EXPECT_EQ(grid.GetNumPaletteEntries(), 20);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Columns(), 5);
    EXPECT_EQ(grid.ForegroundIndex(), 0);  // black
    EXPECT_EQ(grid.BackgroundIndex(), 0);
    EXPECT_EQ(grid.BevelOuter(), boCorel);
    EXPECT_EQ(grid.SelectWindow(), swNone);
    EXPECT_EQ(grid.width(), 100);
}

TEST_F(PaletteGridTest, LayoutFollowsPalettesAndColumns) {
    KoPalette grid;
    grid.SetColumns(7);
    // With 7 columns, 20 entries need ceil(20/7) = 3 rows. After the 16-entry palette the 3 rows
    // are kept and the columns become ceil(16/3) = 6.
    EXPECT_EQ(grid.Rows(), 3);
    const KoLogPalette sixteen = Colours(16);
    grid.SetPalette(&sixteen);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Columns(), 6);

    KoPalette autoGrid;
    autoGrid.resize(100, 400);
    autoGrid.SetPalette(&sixteen);
    autoGrid.SetCellAutoSize(true);
    // 16 cells fill the 100 x 400 control as 2 columns by 8 rows of 50 px squares.
    EXPECT_EQ(autoGrid.Columns(), 2);
    EXPECT_EQ(autoGrid.Rows(), 8);
    EXPECT_EQ(autoGrid.Grid().CellWidth(), 50);
    EXPECT_EQ(autoGrid.Grid().CellHeight(), 50);
    // A new size lays the automatic grid out again.
    autoGrid.show();
    autoGrid.resize(400, 100);
    EXPECT_EQ(autoGrid.Columns(), 8);
}

TEST_F(PaletteGridTest, ScrollButtons) {
    KoPalette grid;
    grid.show();  // a hidden control hears of a new size only when shown
    grid.SetSelectWindow(swLeft);
    grid.SetDefaultCellXSize(18);
    grid.SetDefaultCellYSize(18);
    grid.resize(162, 72);
    EXPECT_EQ(grid.LeftButton(), nullptr);
    grid.resize(108, 72);
    ASSERT_NE(grid.LeftButton(), nullptr);
    ASSERT_NE(grid.RightButton(), nullptr);
    EXPECT_EQ(grid.LeftButton()->geometry(), QRect(36, 0, 18, 72));
    EXPECT_FALSE(grid.RightButton()->isEnabled());
    // The offset stops at 3, so the fourth click is ignored and the left button is turned off at
    // that limit.
    for (int i = 0; i < 4; ++i)
        grid.LeftButton()->click();  // the fourth does nothing
    EXPECT_EQ(grid.Grid().ScrollOffset(), 3);
    EXPECT_FALSE(grid.LeftButton()->isEnabled());
    EXPECT_TRUE(grid.RightButton()->isEnabled());
    grid.RightButton()->click();
    EXPECT_EQ(grid.Grid().ScrollOffset(), 2);
    grid.resize(162, 72);
    EXPECT_EQ(grid.LeftButton(), nullptr);
}

TEST_F(PaletteGridTest, EachEntryShowsItsColourAtItsCellCentre) {
    const KoLogPalette colours = Colours(24);
    for (TBevelOuter style : {boNone, boPlain, boLowered, boRaised, boFrame, boCorel}) {
        KoPalette grid;
        grid.resize(240, 160);
        grid.SetBevelOuter(style);
        // Text is turned off so nothing is drawn over the centres, and each centre pixel must be
        // the plain entry colour under every bevel style.
        grid.EnableFgBgText(false);
        grid.SetPalette(&colours);
        grid.show();
        const QImage image = grid.grab().toImage();
        for (int i = 0; i < colours.Count(); ++i)
            EXPECT_EQ(image.pixel(Centre(grid, i)), Rgb(colours.At(i))) << "style " << style << " entry " << i;
    }
}

TEST_F(PaletteGridTest, MarksAndSelectWindowShowTheChosenColours) {
    const KoLogPalette colours = Colours(20);
    KoPalette grid;
    grid.resize(280, 160);
    grid.SetSelectWindow(swRight);
    grid.SetPalette(&colours);
    grid.EnableBackground(false);
    grid.SetForegroundIndex(6);
    QFont font = grid.font();
    font.setPixelSize(16);
    font.setBold(true);
    grid.setFont(font);
    grid.show();
    const QImage image = grid.grab().toImage();
    // The mark "X" in the contrasting colour somewhere in the square.
    const KoGridRect r = grid.Grid().SquareRect(6, false);
    const KoPaletteEntry e = colours.At(6);
    // Colour numbers keep red in the low byte, so the mark colour is taken apart low byte first.
    // For example, 0x3264C8 is red 0xC8, green 0x64, blue 0x32.
    const uint32_t contrast = ContrastColor(e.Value() & 0xFFFFFF);
    const QRgb markColour = qRgb(contrast & 0xFF, (contrast >> 8) & 0xFF, (contrast >> 16) & 0xFF);
    bool marked = false;
    // The whole square is scanned because the test only requires the mark to be somewhere inside
    // it.
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x)
            marked = marked || image.pixel(x, y) == markColour;
    EXPECT_TRUE(marked);
    // One preview in the select window, in the foreground colour.
    KoGridRect fg, bg;
    // With the background turned off, only the foreground preview has a rectangle.
    grid.Grid().PreviewRects(false, fg, bg);
    EXPECT_TRUE(bg.Empty());
    EXPECT_EQ(image.pixel(fg.left + fg.width / 2, fg.top + fg.height / 2), Rgb(e));
}

TEST_F(PaletteGridTest, SetPaletteKeepsTheChosenColoursNearest) {
    KoPalette grid;
    int changes = 0;
    grid.OnChange = [&changes](KoPalette*) { ++changes; };
    grid.SetForegroundIndex(13);  // red in the stock palette
    grid.SetBackgroundIndex(16);  // blue
    EXPECT_EQ(changes, 2);
    KoLogPalette p(3);
    p.Set(0, {0, 0, 250, 0});
    p.Set(1, {250, 0, 0, 0});
    p.Set(2, {0, 250, 0, 0});
    // The new palette moves each chosen index to its nearest colour: red entry 13 goes to entry 1
    // (250, 0, 0) and blue entry 16 goes to entry 0. The foreground colour number 250 is red in
    // the low byte.
    grid.SetPalette(&p);
    EXPECT_EQ(grid.ForegroundIndex(), 1);
    EXPECT_EQ(grid.BackgroundIndex(), 0);
    EXPECT_EQ(grid.GetForegroundColor(), 250u);
    // Out of range, the same index and a disabled selection are ignored.
    changes = 0;
    // Index 3 is past the three entries, 1 is already chosen, and 2 comes after the foreground was
    // turned off, so none of them calls OnChange.
    grid.SetForegroundIndex(3);
    grid.SetForegroundIndex(1);
    grid.EnableForeground(false);
    grid.SetForegroundIndex(2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(grid.ForegroundIndex(), 1);
    // Entries by colour number; flags dropped.
    EXPECT_TRUE(grid.SetPaletteEntry(2, 0x01020304u));
    uint32_t c = 0;
    EXPECT_TRUE(grid.GetPaletteEntry(2, c));
    // The top byte 0x01 is dropped: the colour reads back as 0x020304 and the entry's flags stay
    // 0.
    EXPECT_EQ(c, 0x020304u);
    EXPECT_EQ(grid.Palette()->At(2).flags, 0);
    // An index out of range answers false and still sets the output to 0.
    EXPECT_FALSE(grid.GetPaletteEntry(3, c));
    EXPECT_EQ(c, 0u);
    EXPECT_FALSE(grid.SetPaletteEntry(3, 0u));
    // An empty palette changes nothing.
    KoLogPalette none;
    grid.SetPalette(&none);
    grid.SetPalette(nullptr);
    // Both the empty palette and nullptr are ignored, so the three entries remain.
    EXPECT_EQ(grid.GetNumPaletteEntries(), 3);
}

TEST_F(PaletteGridTest, Keys) {
    KoPalette grid;
    grid.SetTabStop(true);
    grid.show();
    grid.setFocus();
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    // Left from 0 and Right from 19 wrap around the 20 entries, and Space moves on by one. Up from
    // 7 goes to 2, one row above, while Up from the top row wraps (3 to 17) and Down from 17 comes
    // back to 3. The unhandled key A moves nothing.
    const Case cases[] = {
        {0, Qt::Key_Left, 19}, {19, Qt::Key_Down, 0}, {19, Qt::Key_Right, 0}, {4, Qt::Key_Space, 5},
        {7, Qt::Key_Up, 2},    {3, Qt::Key_Up, 17},   {17, Qt::Key_Down, 3}, {9, Qt::Key_Home, 0},
        {2, Qt::Key_End, 19},  {5, Qt::Key_A, 5},
    };
    for (const Case& c : cases) {
        grid.SetSelection(c.from);
        QTest::keyClick(&grid, c.key);
        EXPECT_EQ(grid.Selection(), c.to) << c.from << " key " << c.key;
    }

    // B switches the background selection on when a click may enable it.
    int clicks = 0;
    grid.OnClick = [&clicks](KoPalette*) { ++clicks; };
    grid.EnableBackground(false);
    grid.SetSelection(8);
    // With the background off and no click-enables flag, B still counts as a click but chooses
    // nothing.
    QTest::keyClick(&grid, Qt::Key_B);
    EXPECT_FALSE(grid.BackgroundEnabled());
    EXPECT_EQ(grid.BackgroundIndex(), 0);
    EXPECT_EQ(clicks, 1);
    grid.SetClickEnablesColor(true);
    // Once clicks may enable colours, B turns the background on and takes the selected index 8.
    QTest::keyClick(&grid, Qt::Key_B);
    EXPECT_TRUE(grid.BackgroundEnabled());
    EXPECT_EQ(grid.BackgroundIndex(), 8);
    EXPECT_EQ(clicks, 2);
    grid.SetSelection(11);
    QTest::keyClick(&grid, Qt::Key_F);
    EXPECT_EQ(grid.ForegroundIndex(), 11);

    // The key handler runs first and may take the key.
    grid.OnKeyDown = [](KoPalette*, int& key) {
        // Setting the key to 0 consumes it, so Right no longer moves the selection.
        if (key == Qt::Key_Right) key = 0;
    };
    grid.SetSelection(4);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.Selection(), 4);
}

TEST_F(PaletteGridTest, MouseChoosesForegroundAndBackground) {
    const KoLogPalette colours = Colours(20);
    KoPalette grid;
    grid.resize(200, 160);
    grid.SetPalette(&colours);
    grid.SetTabStop(true);
    grid.show();
    int clicks = 0, doubleClicks = 0;
    grid.OnClick = [&clicks](KoPalette*) { ++clicks; };
    grid.OnDblClick = [&doubleClicks](KoPalette*) { ++doubleClicks; };

    // A left click chooses the foreground, moves the selection, calls OnClick and takes the focus,
    // since the grid is a tab stop.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, Centre(grid, 7));
    EXPECT_EQ(grid.ForegroundIndex(), 7);
    EXPECT_EQ(grid.Selection(), 7);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid.focusWidget(), &grid);

    QTest::mouseClick(&grid, Qt::RightButton, Qt::NoModifier, Centre(grid, 12));
    EXPECT_EQ(grid.BackgroundIndex(), 12);
    EXPECT_EQ(grid.ForegroundIndex(), 7);
    EXPECT_EQ(clicks, 1);  // only a left click is a click

    // A right-button drag chooses the background all the way and holds the
    // mouse until the release.
    SendMouse(&grid, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Centre(grid, 0));
    // The press grabs the mouse, so moves keep reaching the grid until the button is released.
    EXPECT_EQ(QWidget::mouseGrabber(), &grid);
    std::vector<int> seen;
    for (int i : {1, 2, 3, 8}) {
        SendMouse(&grid, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, Centre(grid, i));
        seen.push_back(grid.BackgroundIndex());
    }
    // Every move while the right button is held chooses the background under the mouse.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 8}));
    EXPECT_EQ(grid.Selection(), 8);
    SendMouse(&grid, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Centre(grid, 8));
    // The release gives the mouse back, so the move to 9 afterwards changes nothing.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    SendMouse(&grid, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Centre(grid, 9));
    EXPECT_EQ(grid.BackgroundIndex(), 8);  // the drag is over

    // A double-click also chooses the foreground, besides calling OnDblClick.
    QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, Centre(grid, 4));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(grid.ForegroundIndex(), 4);
}

// --- colour combo box

class ColorComboTest : public ::testing::Test {
protected:
    void SetUp() override { kotest::QtApp(); }
    // Each test gets its own folder for the palette files it writes.
    KoTempDir dir;
};

TEST_F(ColorComboTest, ReadsOneSectionOfAPaletteFile) {
    // Palette1 says Size=3 but has no Entry1; Palette2 has two entries.
    const std::string file = dir.Write("demo.kpf",
                                       "[Palette1]\nSize=3\nEntry0=255\nEntry2=16776960\n"
                                       "[Palette2]\nSize=2\nEntry0=16777471\nEntry1=65280\n");
    KoColorComboBox box;
    EXPECT_EQ(box.count(), 20);  // the stock palette to start with
    box.setCurrentIndex(2);
    box.SetIniFile(file);
    EXPECT_EQ(box.count(), 20);  // no section yet
    box.SetIniSection("Palette1");
    ASSERT_EQ(box.count(), 3);
    // Reading a section clears the current index.
    EXPECT_EQ(box.currentIndex(), -1);
    // 255 is red, and 16776960 is 0xFFFF00. An index past the end (3) reads as 0, and with no
    // current item the selected colour is also 0.
    EXPECT_EQ(box.GetColor(0), 0xFFu);
    EXPECT_EQ(box.GetColor(1), 0u);  // Entry1 missing: black
    EXPECT_EQ(box.GetColor(2), 0xFFFF00u);
    EXPECT_EQ(box.GetColor(3), 0u);
    EXPECT_EQ(box.GetSelectedColor(), 0u);

    // The same name again reads nothing; another name reads.
    dir.Write("demo.kpf", "[Palette1]\nSize=1\nEntry0=1\n[Palette2]\nSize=2\nEntry0=16777471\nEntry1=65280\n");
    // The same section name again does not reread the file, so the rewritten Size=1 is not seen.
    box.SetIniSection("Palette1");
    EXPECT_EQ(box.count(), 3);
    box.SetIniSection("Palette2");
    ASSERT_EQ(box.count(), 2);
    // 16777471 is 0x10000FF; only the low three bytes make up the colour.
    EXPECT_EQ(box.GetColor(0), 0xFFu);  // the flags byte does not change the colour
    // A missing file keeps what the box shows.
    box.SetIniFile(dir / "missing.kpf");
    EXPECT_EQ(box.count(), 2);
}

TEST_F(ColorComboTest, SelectedColour) {
    KoColorComboBox box;
    KoLogPalette p(4);
    p.Set(0, {1, 2, 3, 0});
    p.Set(1, {9, 9, 9, 0});
    p.Set(2, {1, 2, 3, 0});
    p.Set(3, {200, 100, 50, 7});
    box.SetPaletteHandle(&p);
    ASSERT_EQ(box.count(), 4);
    // 0x030201 is entries 0 and 2 (1, 2, 3), and the first match wins.
    box.SetSelectedColor(0x030201);
    EXPECT_EQ(box.currentIndex(), 0);  // the first of two
    box.SetSelectedColor(0x3264C8);
    EXPECT_EQ(box.currentIndex(), 3);
    box.SetSelectedColor(0x123456);  // no such colour
    EXPECT_EQ(box.currentIndex(), 3);
    EXPECT_EQ(box.GetSelectedColor(), 0x3264C8u);
    // Changing the selected entry changes the selected colour too.
    EXPECT_TRUE(box.SetPaletteEntry(3, 0x0000FFu));
    EXPECT_EQ(box.GetSelectedColor(), 0xFFu);
    EXPECT_FALSE(box.SetPaletteEntry(4, 0u));

    // The box shows the selected colour in its field.
    box.resize(120, 28);
    box.show();
    const QImage image = box.grab().toImage();
    // Entry 3 is now 0xFF, red, and it is drawn in the box's field.
    EXPECT_EQ(image.pixel(20, 14), qRgb(255, 0, 0));
}

// --- grids

TEST(StringGrid, LastColumnTakesWhatTheOthersLeave) {
    // 300 less the other columns' 64 and 64 and 3 px of lines gives 169. At 100 px the remainder
    // would be negative, so the last column keeps 64. With no columns it takes the whole 300.
    EXPECT_EQ(AdaptedLastColWidth(300, 1, {64, 64, 10}, 64), 169);
    EXPECT_EQ(AdaptedLastColWidth(100, 1, {64, 64, 10}, 64), 64);
    EXPECT_EQ(AdaptedLastColWidth(300, 0, {}, 64), 300);
    kotest::QtApp();

    KoStringGrid grid;
    grid.setFrameShape(QFrame::NoFrame);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.SetColCount(3);
    grid.resize(300, 200);
    grid.show();
    EXPECT_EQ(grid.ColWidths(2), 64);  // no presentation yet
    grid.SetPresentations(gpAdaptWidth);
    EXPECT_EQ(grid.ColWidths(2), 169);
    grid.resize(100, 200);
    EXPECT_EQ(grid.ColWidths(2), 64);
    grid.resize(400, 200);
    EXPECT_EQ(grid.ColWidths(2), 269);
    grid.SetColWidths(0, 100);  // a column's width changed
    EXPECT_EQ(grid.ColWidths(2), 233);
    // Without the presentation the widths stay as they are.
    grid.SetPresentations(0);
    grid.resize(300, 200);
    // With the presentation turned off a new size leaves the last width alone.
    EXPECT_EQ(grid.ColWidths(2), 233);

    grid.SetCells(1, 2, "Gr\xF6\xDF" "e");
    // Cell text is kept as the exact bytes it was given.
    EXPECT_EQ(grid.Cells(1, 2), "Gr\xF6\xDF" "e");
    EXPECT_EQ(grid.Cells(0, 0), "");
    // Row 7 is outside the grid, so the write is dropped and reading it gives "".
    grid.SetCells(7, 0, "outside");
    EXPECT_EQ(grid.Cells(7, 0), "");
}

TEST(DrawGrid, OwnerErasesTheBackground) {
    kotest::QtApp();
    KoDrawGrid grid;
    grid.setRowCount(0);
    grid.setColumnCount(0);
    grid.resize(120, 80);
    grid.show();
    QPainter none;
    // Without a handler the default erase is used, even with a painter that was never opened.
    EXPECT_EQ(grid.EraseBackground(&none), KoDrawGrid::KoEraseResult::Default);

    int calls = 0;
    grid.SetOnEraseBgnd([&calls](KoDrawGrid*, QPainter* painter, bool& handled) {
        ++calls;
        EXPECT_FALSE(handled);
        painter->fillRect(QRect(0, 0, 1000, 1000), Qt::red);
        handled = true;
    });
    // While a handler is set the viewport does not fill itself, so Qt's fill cannot paint over the
    // handler's red.
    EXPECT_FALSE(grid.viewport()->autoFillBackground());
    const QImage image = grid.viewport()->grab().toImage();
    EXPECT_GT(calls, 0);
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), qRgb(255, 0, 0));

    // A handler that leaves the flag alone still replaces the default erase.
    grid.SetOnEraseBgnd([](KoDrawGrid*, QPainter*, bool&) {});
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter painter(&scratch);
    // Any handler at all replaces the default erase, even one that leaves handled false.
    EXPECT_EQ(grid.EraseBackground(&painter), KoDrawGrid::KoEraseResult::NotErased);
    EXPECT_FALSE(grid.viewport()->autoFillBackground());
    grid.SetOnEraseBgnd({});
    // Clearing the handler turns the viewport's own fill back on.
    EXPECT_TRUE(grid.viewport()->autoFillBackground());
}

}  // namespace
