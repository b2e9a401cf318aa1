// The screen capture on a real X server (a private Xvfb display of
// 1280 x 900, through scripts/with-xvfb): the overlay takes the focus, the
// hot key captures the whole screen as it shows, an area drag its size, a
// window under the cursor its rectangle from the display's window list;
// Esc aborts and Hide Application minimises the main window meanwhile.
// Screenshots go to the build's artefacts folder.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QMainWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <QAction>
#include <QStandardPaths>
#include "components/koprocess.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpcaptureoverlay.h"
#include "editors/bitmap/qt/kobmpdlgcapture.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/common/qt/kosettings.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/bitmap/qt/bmpqttest.h"
#include "tests/editors/common/qt/screenshots.h"

namespace {

using namespace KoBmpEdt;
using bmpqttest::BoxCapture;
using bmpqttest::WhenShown;

// Joins the file name onto the build's artefacts folder given by KO_ARTEFACTS, so every screenshot
// of these tests lands in the same place.
std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

// Copies a KoImage into an RGB32 QImage pixel by pixel. KoImage keeps red in the low byte, green
// in the next and blue in the third, so the channels are swapped on the way: the stored value 200
// (0x0000C8) becomes qRgb(200, 0, 0), the red of the main window.
QImage ToPicture(const KoImage& image) {
    QImage picture(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t c = image.Pixel(x, y);
            picture.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    return picture;
}

// A red main window at a fixed place, and the dialog beside it.
class CaptureOnX : public ::testing::Test {
protected:
    // The main window's client area spans x 60..460 and y 80..380, and the dialog sits at 700,500,
    // outside it. The full-screen and window tests rely on that to find unobstructed red at points
    // inside the main window.
    void SetUp() override {
        Kovra::ResSetStringTable({});
        auto* red = new QWidget(&main);
        red->setAutoFillBackground(true);
        QPalette palette = red->palette();
        palette.setColor(QPalette::Window, QColor(200, 0, 0));
        red->setPalette(palette);
        main.setCentralWidget(red);
        main.setGeometry(60, 80, 400, 300);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        // The dialog is parented to the main window, so Hide Application has a main window to
        // minimise while the dialog itself stays.
        dialog = std::make_unique<TDlgCapture>(&main);
        dialog->show();
        dialog->move(700, 500);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Arms a one-time handler that runs once CaptureOverlay::Current() returns a widget. Each test
    // calls it before CaptureBtnClick, because the overlay only appears during the capture. The
    // handler records whether the overlay became active and took the focus within 10 s, and
    // whether the main window was minimised at that moment, before the test's keys or mouse act on
    // it.
    void OnOverlay(std::function<void(CaptureOverlay*)> act) {
        WhenShown([] { return static_cast<QWidget*>(CaptureOverlay::Current()); },
                  [this, act](QWidget* w) {
                      overlayActive = QTest::qWaitForWindowActive(w, 10000) && w->hasFocus();
                      mainMinimised = main.isMinimized();
                      act(static_cast<CaptureOverlay*>(w));
                  });
    }
    // Switches the page control to the tab's index, then checks the radio button whose id in that
    // tab's group is `item`.
    void Choose(CaptureTab tab, int item) {
        dialog->CapPageCtrl()->setCurrentIndex(static_cast<int>(tab));
        dialog->RadioGroup(tab)->button(item)->setChecked(true);
    }

    // The application before any widget.
    struct XApp {
        // Members are built in declaration order, so this member sets up the application on the
        // xcb platform before `main` and the dialog, which as widgets need it to exist.
        XApp() { kotest::QtAppOn("xcb"); }
    } app;
    QMainWindow main;
    std::unique_ptr<TDlgCapture> dialog;
    // Filled in by the overlay handler, read after CaptureBtnClick returns.
    bool overlayActive = false;
    bool mainMinimised = false;
};

// Hide Application is switched off so the red main window stays on screen and appears in the shot.
// F11 on the overlay starts the capture, and the only message box is the hint shown beforehand.
// The picture has the whole 1280 x 900 display.
TEST_F(CaptureOnX, FullScreenAfterTheHotKey) {
    BoxCapture boxes;
    QImage shot = dialog->screen()->grabWindow(dialog->winId()).toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kobmpedt-capture-dialog.png"))));
    Choose(CaptureTab::Screen, 1);
    dialog->HideAppChkBox()->setChecked(false);
    OnOverlay([](CaptureOverlay* o) { QTest::keyClick(o, Qt::Key_F11); });
    dialog->CaptureBtnClick();
    ASSERT_EQ(boxes.texts.size(), size_t{1});
    EXPECT_EQ(boxes.texts[0], "Press 'F11' key to start the capture\nand 'Esc' key to abort the capture!");
    EXPECT_EQ(boxes.flags[0] & Kovra::kMbIconMask, Kovra::kMbIconInformation);
    EXPECT_TRUE(overlayActive);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_TRUE(dialog->Picture());
    EXPECT_EQ(dialog->Picture()->Width(), 1280);
    EXPECT_EQ(dialog->Picture()->Height(), 900);
    // The screen as it showed: the red main window at its place.
    const QImage picture = ToPicture(*dialog->Picture());
    EXPECT_TRUE(picture.save(QString::fromStdString(Artefact("kobmpedt-capture-fullscreen.png"))));
    // 260,230 lies inside the main window's client area (60..460, 80..380). The mask drops the
    // alpha byte before comparing.
    EXPECT_EQ(picture.pixel(260, 230) & 0xFFFFFF, qRgb(200, 0, 0) & 0xFFFFFF);
}

// Hide Application is on by default. The main window is minimised while the overlay shows and
// restored once the capture ends.
TEST_F(CaptureOnX, HideApplicationMinimisesTheMainWindowMeanwhile) {
    BoxCapture boxes;
    Choose(CaptureTab::Screen, 1);
    ASSERT_TRUE(dialog->HideAppChkBox()->isChecked());
    OnOverlay([](CaptureOverlay* o) { QTest::keyClick(o, Qt::Key_F11); });
    dialog->CaptureBtnClick();
    EXPECT_TRUE(mainMinimised);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_TRUE(dialog->Picture());
}

// Pressing at 200,200 and releasing at 220,230 spans 20 x 30 pixels. The move in between gives the
// overlay a drag rather than a bare click.
TEST_F(CaptureOnX, AnAreaDragGivesItsSize) {
    BoxCapture boxes;
    Choose(CaptureTab::Area, 0);
    OnOverlay([](CaptureOverlay* o) {
        QTest::mousePress(o, Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseMove(o, QPoint(210, 215));
        QTest::mouseRelease(o, Qt::LeftButton, {}, QPoint(220, 230));
    });
    dialog->CaptureBtnClick();
    ASSERT_TRUE(dialog->Picture());
    EXPECT_EQ(dialog->Picture()->Width(), 20);
    EXPECT_EQ(dialog->Picture()->Height(), 30);
}

// Esc gives a second box after the hint, the abort message. The dialog stays open with no result
// and no picture.
TEST_F(CaptureOnX, EscAbortsAndTheDialogStays) {
    BoxCapture boxes;
    Choose(CaptureTab::Area, 0);
    OnOverlay([](CaptureOverlay* o) { QTest::keyClick(o, Qt::Key_Escape); });
    dialog->CaptureBtnClick();
    ASSERT_EQ(boxes.texts.size(), size_t{2});
    EXPECT_EQ(boxes.texts[1], "Screen capturing aborted by the user!");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_FALSE(dialog->Picture());
}

// The cursor at 160,180 is inside the main window, so object capture takes its 400 x 300
// rectangle. On failure, the message from the second box, if any, is shown.
TEST_F(CaptureOnX, TheWindowUnderTheCursor) {
    ASSERT_NE(Kovra::KoCurrentWindowSystem(), nullptr);
    BoxCapture boxes;
    Choose(CaptureTab::Object, 3);
    dialog->HideAppChkBox()->setChecked(false);
    QCursor::setPos(160, 180);
    OnOverlay([](CaptureOverlay* o) { QTest::keyClick(o, Qt::Key_F11); });
    dialog->CaptureBtnClick();
    ASSERT_TRUE(dialog->Picture()) << (boxes.texts.size() > 1 ? boxes.texts[1] : "");
    EXPECT_EQ(dialog->Picture()->Width(), 400);
    EXPECT_EQ(dialog->Picture()->Height(), 300);
    // The centre of the 400 x 300 window. Red 200 is 200u in KoImage's byte order, see ToPicture.
    EXPECT_EQ(dialog->Picture()->Pixel(200, 150), 200u);  // red
}

// Runs the whole editor: the bitmap string table is loaded and its settings are cleared, so the
// dialog starts from defaults. The handlers are nested: the outer one drives the capture dialog
// once it appears, and it arms the inner one for the overlay before clicking Capture. Both must be
// armed before NewCapture is triggered, since everything runs within that call.
TEST(BitmapEditorOnX, CaptureMakesATabOfTheScreen) {
    kotest::QtAppOn("xcb");
    QStandardPaths::setTestModeEnabled(true);
    Kovra::ResSetStringTable(BitmapStringTable());
    Kovra::KoOpenSettings(KoEditorKind::Bitmap)->clear();
    TMainWindow window;
    window.resize(700, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    BoxCapture boxes;
    bool minimised = false;
    WhenShown([] { return bmpqttest::TopLevel("DlgCapture"); },
              [&](QWidget* w) {
                  auto* dialog = static_cast<TDlgCapture*>(w);
                  dialog->CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Screen));
                  WhenShown([] { return static_cast<QWidget*>(CaptureOverlay::Current()); },
                            [&](QWidget* o) {
                                minimised = window.isMinimized();
                                QTest::keyClick(o, Qt::Key_F11);
                            });
                  dialog->BtnCapture()->click();
              });
    window.Item("NewCapture")->trigger();
    ASSERT_EQ(boxes.texts.size(), size_t{1});
    EXPECT_EQ(boxes.texts[0], "Press 'F11' key to start the capture\nand 'Esc' key to abort the capture!");
    EXPECT_TRUE(minimised);
    EXPECT_FALSE(window.isMinimized());
    // The capture becomes exactly one new paint window holding a screen-sized image.
    ASSERT_EQ(window.PaintWindowCount(), 1);
    EXPECT_EQ(window.ActiveImage()->Width(), 1280);
    EXPECT_EQ(window.ActiveImage()->Height(), 900);
    // Gives the window time to paint the new tab before its screenshot is taken.
    QTest::qWait(200);
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kobmpedt-capture-tab.png"))));
}

}  // namespace
