// The paint window in the main window offscreen: the tool, line-width,
// pattern and zoom handlers, the zoom box, strokes with the palette bar's
// colours and Undo, Copy, Paste, Paste from File, the status bar and the
// question after the file changed on disk.
#include <gtest/gtest.h>
#include <utime.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <ctime>

#include "components/qt/kopalette.h"
#include "editors/bitmap/qt/kobmpimageview.h"
#include "editors/bitmap/qt/kobmppanwindow.h"
#include "tests/editors/bitmap/qt/bmpedtest.h"

namespace bmpedtest {

// Always returns false, which print paths treat as a cancelled dialog, so no test here produces
// printer output.
bool WindowTest::PreparePrinter(QPrinter&) {
    return false;
}

}  // namespace bmpedtest

namespace {

using namespace KoBmpEdt;
using bmpedtest::BoxCapture;

// Helpers that drive one bitmap tab through its view's viewport with synthetic mouse events and
// through menu actions. Each action is followed by processing events, so its effects show before
// the checks.
class PaintWindowTest : public bmpedtest::WindowTest {
protected:
    // A tab with a white 24-bit bitmap shown 1:1 from the top left.
    TPaintWindow* Tab(int width = 100, int height = 80) {
        TPaintWindow* tab = NewBitmap(24, width, height);
        // Repainting and processing events lets the view lay itself out, so viewport points map
        // one to one onto bitmap pixels before any mouse event arrives.
        tab->ForceRepaint();
        QCoreApplication::processEvents();
        return tab;
    }
    void Trigger(const char* item) {
        window->Item(item)->trigger();
        QCoreApplication::processEvents();
    }
    // Emitting aboutToShow runs the menu's enabled-state update without showing the menu.
    void OpenMenu(const char* menu) { emit window->Menu(menu)->aboutToShow(); }
    // Sends one mouse event to the viewport at a point in viewport coordinates. A release carries
    // no held buttons. Following Qt's convention, a move names no button of its own but carries
    // the held ones. A move with Qt::NoButton is a plain hover.
    static void Mouse(TPaintWindow* tab, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton) {
        QWidget* target = tab->View()->viewport();
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // A press, a move and a release; with from equal to to, it is a click at one point.
    static void Drag(TPaintWindow* tab, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        Mouse(tab, QEvent::MouseButtonPress, from, button);
        Mouse(tab, QEvent::MouseMove, to, button);
        Mouse(tab, QEvent::MouseButtonRelease, to, button);
    }
    QString ZoomText() const { return window->ComboBoxZoom()->currentText(); }
};

// The pencil, width 1 and no fill are the starting state. A click paints one pixel in the
// foreground colour. After one Undo nothing more can be undone, so the second click's pixel goes,
// the first stays, and a second Undo changes nothing.
TEST_F(PaintWindowTest, StartsWithThePencilAndDrawsWithThePaletteBar) {
    TPaintWindow* tab = Tab();
    EXPECT_EQ(window->CurrentTool(), kToolPencil);
    EXPECT_EQ(window->PenWidth(), 1);
    EXPECT_EQ(window->FillStyle(), kFillNone);
    // Colours are 0xBBGGRR, so 0x0000FF is red. Masking to 24 bits compares only the colour.
    window->Palette()->SetForegroundColor(0x0000FF);
    const uint32_t red = window->Palette()->GetForegroundColor() & 0xFFFFFF;
    Drag(tab, QPoint(5, 5), QPoint(5, 5));
    EXPECT_EQ(tab->Image().Pixel(5, 5), red);
    Drag(tab, QPoint(6, 6), QPoint(6, 6));
    EXPECT_TRUE(window->CanUndo());
    EXPECT_TRUE(tab->Document().Modified());
    // Undo: the first stroke stays; a second Undo does nothing.
    Trigger("MainMenuUndo");
    EXPECT_EQ(tab->Image().Pixel(5, 5), red);
    EXPECT_EQ(tab->Image().Pixel(6, 6), 0xFFFFFFu);
    EXPECT_FALSE(window->CanUndo());
    Trigger("MainMenuUndo");
    EXPECT_EQ(tab->Image().Pixel(5, 5), red);
    // The picker with the middle button changes nothing; the left one takes
    // the colour into the palette bar.
    Trigger("ToolSelectColor");
    EXPECT_EQ(window->CurrentTool(), kToolPicker);
    window->Palette()->SetForegroundColor(0x000000);
    // The middle button leaves the foreground black; the left button then picks up the red pixel.
    Drag(tab, QPoint(5, 5), QPoint(5, 5), Qt::MiddleButton);
    EXPECT_EQ(window->Palette()->GetForegroundColor() & 0xFFFFFF, 0u);
    Drag(tab, QPoint(5, 5), QPoint(5, 5));
    EXPECT_EQ(window->Palette()->GetForegroundColor() & 0xFFFFFF, red);
}

// Menu items, buttons and combo boxes share one state, so a choice made in one place updates the
// others.
TEST_F(PaintWindowTest, ToolButtonsLineWidthAndPattern) {
    Tab();
    window->Button("ToolButtonRectangle")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->CurrentTool(), kToolRectangle);
    EXPECT_TRUE(window->Item("ToolRectangle")->isChecked());
    Trigger("PenWidth5");
    EXPECT_EQ(window->PenWidth(), 5);
    EXPECT_EQ(window->ComboBoxLines()->currentText(), "5");
    window->ComboBoxLines()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the
    // signal is emitted by hand. Index 2 holds width 3.
    emit window->ComboBoxLines()->activated(2);
    EXPECT_EQ(window->PenWidth(), 3);
    EXPECT_TRUE(window->Item("PenWidth3")->isChecked());
    Trigger("FillStyleCross");
    EXPECT_EQ(window->FillStyle(), 6);
    EXPECT_EQ(window->ComboBoxFillStyle()->currentIndex(), 6);
    window->ComboBoxFillStyle()->setCurrentIndex(0);
    emit window->ComboBoxFillStyle()->activated(0);
    // Index 0 of the fill box is the solid style, and choosing it checks the matching menu item.
    EXPECT_EQ(window->FillStyle(), kFillSolid);
    EXPECT_TRUE(window->Item("FillStyleSolid")->isChecked());
    // Region types count only with a tab open.
    Trigger("RegionEllipse");
    EXPECT_EQ(window->RegionType(), kRegionEllipse);
}

// Zoom items set the tab's zoom and the box text. The zoom tool steps up with the left button and
// down with the right, from 150% to 200% or to 100%, and goes no further up at 6400%. Digits typed
// in the box zoom at each key.
TEST_F(PaintWindowTest, ZoomItemsToolAndBox) {
    TPaintWindow* tab = Tab();
    Trigger("Zoom150");
    EXPECT_EQ(tab->GetZoom(), 150);
    EXPECT_EQ(ZoomText(), "150%");
    EXPECT_TRUE(window->Item("MainMenuZoom")->isChecked());
    // A zoom click at 150%: left 200%, right 100%.
    Trigger("ToolZoom");
    Drag(tab, QPoint(20, 20), QPoint(20, 20));
    EXPECT_EQ(tab->GetZoom(), 200);
    EXPECT_EQ(ZoomText(), "200%");
    EXPECT_TRUE(window->Item("Zoom200")->isChecked());
    Trigger("Zoom150");
    Drag(tab, QPoint(20, 20), QPoint(20, 20), Qt::RightButton);
    EXPECT_EQ(tab->GetZoom(), 100);
    // At 6400% the left button changes nothing.
    Trigger("Zoom6400");
    Drag(tab, QPoint(20, 20), QPoint(20, 20));
    EXPECT_EQ(tab->GetZoom(), 6400);
    // The size modes: their items are checked.
    Trigger("MainMenuZoomFitSides");
    EXPECT_EQ(tab->SizeMode(), kSizeFitSides);
    EXPECT_TRUE(window->Item("MainMenuZoomFitSides")->isChecked());
    Trigger("MainMenuZoomNormal");
    EXPECT_EQ(tab->GetZoom(), 100);

    // Typing 2 and then 5 zooms to 2% and to 25%; a letter is refused with
    // a beep.
    int beeps = 0;
    // Beep is replaced by a counter so refused keys can be counted offscreen.
    window->Beep = [&beeps] { ++beeps; };
    QLineEdit* box = window->ComboBoxZoom()->lineEdit();
    box->setFocus();
    box->clear();
    // After clear, "2" zooms to 2% and "25" to 25%. "A" is refused with one beep and the text
    // stays "25". Backspace leaves "2", zooms back to 2% and does not beep.
    QTest::keyClick(box, Qt::Key_2);
    EXPECT_EQ(tab->GetZoom(), 2);
    QTest::keyClick(box, Qt::Key_5);
    EXPECT_EQ(tab->GetZoom(), 25);
    EXPECT_EQ(box->text(), "25");
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(box->text(), "25");
    EXPECT_EQ(tab->GetZoom(), 25);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(tab->GetZoom(), 2);
}

// Hovering shows the position. With the picker tool, the pixel's colour comes first: red 0x0000FF
// shows as 255, 000, 000 in three-digit fields.
TEST_F(PaintWindowTest, StatusBarShowsThePosition) {
    TPaintWindow* tab = Tab();
    Mouse(tab, QEvent::MouseMove, QPoint(3, 4), Qt::NoButton);
    EXPECT_EQ(window->statusBar()->currentMessage(), "Position: 3, 4");
    tab->Image().SetPixel(7, 8, 0x0000FF);
    Trigger("ToolSelectColor");
    Mouse(tab, QEvent::MouseMove, QPoint(7, 8), Qt::NoButton);
    EXPECT_EQ(window->statusBar()->currentMessage(), "RGB: 255, 000, 000 - Position: 7, 8");
}

// With no region, Edit > Copy is off but the Copy button copies the whole 100 x 80 bitmap. A
// region dragged from (10, 10) to (29, 39) includes both corners and copies 20 x 30. Deleting the
// region turns copying off.
TEST_F(PaintWindowTest, CopyTakesTheRegionOrTheWholeBitmap) {
    TPaintWindow* tab = Tab();
    QApplication::clipboard()->clear();
    // Without a region Edit > Copy is disabled, the Copy button is not, and
    // copies the whole bitmap.
    OpenMenu("MainMenuEdit");
    EXPECT_FALSE(window->Item("MainMenuCopy")->isEnabled());
    EXPECT_TRUE(window->Button("ToolButtonCopy")->isEnabled());
    window->Button("ToolButtonCopy")->click();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(100, 80));
    // A lifted region of 20 x 30.
    Trigger("ToolRegion");
    Drag(tab, QPoint(10, 10), QPoint(29, 39));
    ASSERT_TRUE(tab->HasRegion());
    EXPECT_TRUE(window->CanCopy());
    OpenMenu("MainMenuEdit");
    EXPECT_TRUE(window->Item("MainMenuCopy")->isEnabled());
    Trigger("MainMenuCopy");
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(20, 30));
    // Region > Delete ends it.
    Trigger("MainMenuRegionDelete");
    EXPECT_FALSE(window->CanCopy());
    // Clearing the clipboard keeps the copied image from reaching later tests.
    QApplication::clipboard()->clear();
}

// The drag from (10, 10) to (14, 14) makes a 5 x 5 region, and the second drag, starting inside
// it, moves it 20 pixels right. An image command opened while the region is moved settles it
// first. The command therefore sees the red pixel at (30, 10), and the region keeps its new place.
// Undo returns to the settled state rather than to before the move.
TEST_F(PaintWindowTest, AnImageCommandFindsMovedPixelsInThePicture) {
    TPaintWindow* tab = Tab();
    tab->Image().SetPixel(10, 10, 0x0000FF);
    const uint32_t corner = tab->Image().Pixel(10, 10);
    // The red corner must differ from its neighbour for the later checks to show where the region
    // went.
    ASSERT_NE(corner, tab->Image().Pixel(11, 10));
    Trigger("ToolRegion");
    Drag(tab, QPoint(10, 10), QPoint(14, 14));
    Drag(tab, QPoint(10, 10), QPoint(30, 10));
    ASSERT_TRUE(tab->View()->RegionMoved());
    {
        ImageCommandGuard guard(window.get());
        // The command's undo copy holds the moved pixels.
        EXPECT_EQ(tab->Image().Pixel(30, 10), 0x0000FFu);
    }
    // The region stays where it was moved to, its pixels settled.
    EXPECT_TRUE(tab->HasRegion());
    EXPECT_FALSE(tab->View()->RegionMoved());
    EXPECT_EQ(tab->View()->RegionRect(), QRect(30, 10, 5, 5));
    // Undo takes the command's step back, not the move.
    OpenMenu("MainMenuEdit");
    Trigger("MainMenuUndo");
    EXPECT_EQ(tab->Image().Pixel(30, 10), 0x0000FFu);
}

// Paste replaces the whole bitmap with the clipboard picture as a single change, leaving the file
// name, caption and tab text alone. One Undo restores the 100-pixel-wide bitmap.
TEST_F(PaintWindowTest, PasteReplacesTheBitmapAsOneUndoStep) {
    TPaintWindow* tab = Tab();
    tab->Document().SetFileName(dir / "logo.bmp");
    const std::string caption = tab->Document().Caption();
    const int tabIndex = window->MainTabControl()->currentIndex();
    const QString tabText = window->MainTabControl()->tabText(tabIndex);
    // With an empty clipboard Paste is disabled when the Edit menu opens.
    clipboard = false;
    OpenMenu("MainMenuEdit");
    EXPECT_FALSE(window->Item("MainMenuPaste")->isEnabled());
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    QApplication::clipboard()->setImage(picture);
    clipboard = true;
    OpenMenu("MainMenuEdit");
    EXPECT_TRUE(window->Item("MainMenuPaste")->isEnabled());
    const int32_t changes = tab->ChangeCount();
    Trigger("MainMenuPaste");
    EXPECT_EQ(tab->Image().Width(), 5);
    EXPECT_EQ(tab->Image().Height(), 4);
    // QColor(0, 0, 255) is blue, which in 0xBBGGRR order is 0xFF0000.
    EXPECT_EQ(tab->Image().Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(tab->FileName(), dir / "logo.bmp");
    EXPECT_EQ(tab->Document().Caption(), caption);
    EXPECT_EQ(window->MainTabControl()->tabText(tabIndex), tabText);
    EXPECT_EQ(tab->ChangeCount(), changes + 1);
    OpenMenu("MainMenuEdit");
    EXPECT_TRUE(window->Item("MainMenuUndo")->isEnabled());
    Trigger("MainMenuUndo");
    EXPECT_EQ(tab->Image().Width(), 100);
    QApplication::clipboard()->clear();
}

// Paste from File replaces the tab's bitmap with the 7 x 3, 8-bit file as an undoable step,
// without giving the tab that file's name. A file that cannot be read shows the open error and
// leaves the pasted bitmap.
TEST_F(PaintWindowTest, PasteFromFile) {
    TPaintWindow* tab = Tab();
    KoImage other;
    ASSERT_TRUE(other.Create(7, 3, 8, 0x00FF00));
    const std::string file = dir / "other.bmp";
    ASSERT_TRUE(SaveBitmapImage(file, other));
    openName = file;
    Trigger("MenuPasteFromFile");
    EXPECT_EQ(tab->Image().Width(), 7);
    EXPECT_EQ(tab->Image().Bits(), 8);
    EXPECT_TRUE(tab->FileName().empty());
    EXPECT_TRUE(window->CanUndo());
    // A file that cannot be read: message 1, the bitmap stays.
    BoxCapture boxes;
    openName = dir / "missing.bmp";
    Trigger("MenuPasteFromFile");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to open file '" + dir / "missing.bmp" + "'!");
    EXPECT_EQ(tab->Image().Width(), 7);
}

TEST_F(PaintWindowTest, AsksOnceAfterTheFileChanged) {
    KoImage picture;
    ASSERT_TRUE(picture.Create(10, 10, 24, 0xFFFFFF));
    const std::string file = dir / "watched.bmp";
    ASSERT_TRUE(SaveBitmapImage(file, picture));
    // Times an hour in the past keep base, base + 2 and base + 4 apart from the moment the file
    // was written.
    const time_t base = time(nullptr) - 3600;
    auto setTime = [&](time_t t) {
        const utimbuf times{t, t};
        ASSERT_EQ(utime(file.c_str(), &times), 0);
    };
    setTime(base);
    ASSERT_TRUE(window->OpenFile(file));
    TPaintWindow* tab = window->ActivePaintWindow();
    ASSERT_NE(tab, nullptr);
    {
        BoxCapture boxes({Kovra::kIdNo});
        // Activating with the time unchanged since opening asks nothing.
        tab->FormActivate();
        EXPECT_TRUE(boxes.texts.empty());
    }
    // Moved by 2 s: asked once; No keeps the bitmap.
    setTime(base + 2);
    tab->Image().SetPixel(0, 0, 0x000000);
    {
        BoxCapture boxes({Kovra::kIdNo});
        tab->FormActivate();
        // The second activation sees a time already answered and stays silent.
        tab->FormActivate();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "Time/Date of the Source '" + file + "' has changed!\nReload?");
        EXPECT_EQ(tab->Image().Pixel(0, 0), 0u);
    }
    // The next change asks again; Yes loads the file.
    ASSERT_TRUE(picture.Create(12, 6, 24, 0xFFFFFF));
    ASSERT_TRUE(SaveBitmapImage(file, picture));
    setTime(base + 4);
    {
        BoxCapture boxes({Kovra::kIdYes});
        // A newer time asks again, and Yes reloads the 12-pixel-wide file over the edited bitmap.
        tab->FormActivate();
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(tab->Image().Width(), 12);
    }
}

// The pan window opens with the menu item and closes with it again. For a 240 x 126 bitmap it is
// 150 wide and 126 × 150 / 240 = 78.75, rounded to 79, high.
TEST_F(PaintWindowTest, PanWindowFollowsTheMenuItem) {
    TPaintWindow* tab = Tab(240, 126);
    Trigger("MainMenuPanWindow");
    ASSERT_TRUE(tab->View()->PanWindowShown());
    EXPECT_EQ(tab->View()->PanWindow()->size(), QSize(150, 79));
    Trigger("MainMenuPanWindow");
    EXPECT_FALSE(tab->View()->PanWindowShown());
}

// Picture > Trim > To Region keeps what the region holds.
TEST_F(PaintWindowTest, ToRegionKeepsTheRegionsPicture) {
    TPaintWindow* tab = Tab();
    tab->Image().SetPixel(10, 10, 0x0000FF);
    const uint32_t corner = tab->Image().Pixel(10, 10);
    ASSERT_NE(corner, tab->Image().Pixel(11, 10));
    Trigger("ToolRegion");
    Drag(tab, QPoint(10, 10), QPoint(29, 39));
    ASSERT_TRUE(tab->HasRegion());
    const int32_t changes = tab->ChangeCount();
    // Trimming to the 20 x 30 region keeps the region's pixels from its top left corner, drops the
    // region and counts as one change.
    Trigger("ImageMaskTrim");
    EXPECT_EQ(tab->Image().Width(), 20);
    EXPECT_EQ(tab->Image().Height(), 30);
    EXPECT_EQ(tab->Image().Pixel(0, 0), corner);
    EXPECT_FALSE(tab->HasRegion());
    EXPECT_EQ(tab->ChangeCount(), changes + 1);
}

}  // namespace
