// The capture dialog, offscreen: its texts, the Hide Application rule, the
// option dialogs, the Resource tab's answer, and a capture of the program's
// own screen through the overlay (the keys, Esc, an area drag).
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "editors/bitmap/qt/kobmpcaptureoverlay.h"
#include "editors/bitmap/qt/kobmpdlgcapture.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/bitmap/qt/bmpqttest.h"

namespace {

using namespace KoBmpEdt;
using bmpqttest::BoxCapture;
using bmpqttest::TopLevel;
using bmpqttest::WhenShown;

// Fixture of the capture dialog tests: SetUp makes sure the Qt application exists and replaces the
// string table with an empty one, so the English texts expected below are the ones the dialog
// gives when the table has no entries.
class CaptureDialog : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::QtApp();
        Kovra::ResSetStringTable({});
    }
};

// A fresh dialog has five tabs in this order, no radio button checked on any choice tab, one
// button per item of CaptureTabOf for that tab, and Hide Application checked.
TEST_F(CaptureDialog, TextsAndNothingChosenAtStart) {
    TDlgCapture dialog;
    EXPECT_EQ(dialog.windowTitle(), "Capture");
    const QStringList tabs = {"Area", "Screen", "Object", "Resource", "Options"};
    ASSERT_EQ(dialog.CapPageCtrl()->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog.CapPageCtrl()->tabText(i), tabs[i]);
    for (CaptureTab tab : {CaptureTab::Area, CaptureTab::Screen, CaptureTab::Object, CaptureTab::Resource}) {
        // QButtonGroup answers -1 from checkedId when no button of the group is checked.
        EXPECT_EQ(dialog.RadioGroup(tab)->checkedId(), -1);
        EXPECT_EQ(dialog.RadioGroup(tab)->buttons().size(),
                  static_cast<qsizetype>(CaptureTabOf(tab).items.size()));
    }
    EXPECT_EQ(dialog.RadioGroup(CaptureTab::Area)->button(1)->text(), "Rounded Rectangle");
    EXPECT_EQ(dialog.RadioGroup(CaptureTab::Object)->button(3)->text(), "Window Under Cursor");
    EXPECT_EQ(dialog.HideAppChkBox()->text(), "Hide Application");
    EXPECT_TRUE(dialog.HideAppChkBox()->isChecked());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(dialog.ResourceKindBox(i)->isChecked());
    EXPECT_EQ(dialog.OptionsButton(2)->text(), "Capture &Region Options ...");
    EXPECT_EQ(dialog.BtnCapture()->text(), "Capture");
    EXPECT_EQ(dialog.BtnCancel()->text(), "Cancel");
}

TEST_F(CaptureDialog, ResourceTabDisablesHideApplication) {
    TDlgCapture dialog;
    dialog.show();
    dialog.CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Resource));
    EXPECT_FALSE(dialog.HideAppChkBox()->isEnabled());
    dialog.CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Screen));
    EXPECT_TRUE(dialog.HideAppChkBox()->isEnabled());
    dialog.CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Options));
    EXPECT_TRUE(dialog.HideAppChkBox()->isEnabled());
}

// Capture on the Resource tab shows an error box and rejects the dialog, leaving it without a
// picture.
TEST_F(CaptureDialog, ResourceCaptureIsNotSupported) {
    BoxCapture boxes;
    TDlgCapture dialog;
    dialog.show();
    dialog.CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Resource));
    dialog.CaptureBtnClick();
    ASSERT_EQ(boxes.texts.size(), size_t{1});  // no key message on this tab
    EXPECT_EQ(boxes.texts[0], "Screen Capturing Error:\nresources of program files are not supported");
    // Masking with kMbIconMask compares only the icon bits of the box's flags.
    EXPECT_EQ(boxes.flags[0] & Kovra::kMbIconMask, Kovra::kMbIconError);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.Picture());
}

// Item 0 of the Screen tab and item 0 of the Object tab both fail after the key prompt: first the
// prompt box, then the error box, and the dialog is rejected.
TEST_F(CaptureDialog, WallPaperAndMouseCursorAreNotOnThisDisplay) {
    for (auto [tab, item] : {std::pair{CaptureTab::Screen, 0}, std::pair{CaptureTab::Object, 0}}) {
        BoxCapture boxes;
        TDlgCapture dialog;
        dialog.show();
        dialog.CapPageCtrl()->setCurrentIndex(static_cast<int>(tab));
        dialog.RadioGroup(tab)->button(item)->setChecked(true);
        dialog.CaptureBtnClick();
        ASSERT_EQ(boxes.texts.size(), size_t{2});
        EXPECT_EQ(boxes.texts[0],
                  "Press 'F11' key to start the capture\nand 'Esc' key to abort the capture!");
        EXPECT_EQ(boxes.texts[1], "Screen Capturing Error:\nnot available on this display");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

// On the Options tab, Capture shows no box and the dialog stays open.
TEST_F(CaptureDialog, CaptureOnTheOptionsTabDoesNothing) {
    BoxCapture boxes;
    TDlgCapture dialog;
    dialog.show();
    dialog.CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Options));
    dialog.CaptureBtnClick();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(dialog.isVisible());
}

// WhenShown is set up before the click because the options dialog runs its own event loop; the
// polling timer fires inside that loop, checks and picks a shape, and accepts, and only then does
// the click return.
TEST_F(CaptureDialog, AreaOptionsSetTheBoundary) {
    TDlgCapture dialog;
    dialog.show();
    // The shapes are listed by kind: 4 is the ellipse.
    WhenShown([] { return TopLevel("CaptureChoice"); },
              [](QWidget* w) {
                  auto* choice = static_cast<CaptureChoiceDialog*>(w);
                  EXPECT_EQ(choice->Chosen(), 1);  // the rectangle, taken when nothing is chosen
                  choice->Group()->button(3)->setChecked(true);
                  choice->accept();
              });
    dialog.BtnCaptureAreaOptionsClick();
    EXPECT_EQ(dialog.RadioGroup(CaptureTab::Area)->checkedId(), BoundaryItemOfAreaKind(kAreaEllipse));
    EXPECT_EQ(dialog.RadioGroup(CaptureTab::Area)->checkedButton()->text(), "Ellipse");
}

TEST_F(CaptureDialog, KeyOptionsNameTheKeysOfTheMessage) {
    BoxCapture boxes;
    TDlgCapture dialog;
    dialog.show();
    WhenShown([] { return TopLevel("CaptureKeys"); },
              [](QWidget* w) {
                  auto* keys = static_cast<CaptureKeysDialog*>(w);
                  EXPECT_EQ(keys->HotKey(), QKeySequence(Qt::Key_F11));
                  keys->HotKeyEdit()->setKeySequence(QKeySequence(Qt::Key_F9));
                  keys->CancelKeyEdit()->clear();
                  keys->accept();
              });
    dialog.BtnGeneralCaptureOptionsClick();
    EXPECT_EQ(dialog.HotKey(), QKeySequence(Qt::Key_F9));
    dialog.CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Screen));
    // This item fails at once, so the prompt box appears without any overlay to drive.
    dialog.RadioGroup(CaptureTab::Screen)->button(0)->setChecked(true);  // fails at once
    dialog.CaptureBtnClick();
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts[0], "Press 'F9' key to start the capture\nand '\?\?\?' key to abort the capture!");
}

// Sends `keys` to the overlay once it shows.
void OnOverlay(std::function<void(CaptureOverlay*)> act) {
    // Current() gives the overlay while one exists; the cast fits it to WhenShown's find, which
    // wants a QWidget.
    WhenShown([] { return static_cast<QWidget*>(CaptureOverlay::Current()); },
              [act](QWidget* w) { act(static_cast<CaptureOverlay*>(w)); });
}

// The dialog has a real main window as parent, so the test can see it minimised while the overlay
// shows: Hide Application is checked by default.
TEST_F(CaptureDialog, FullScreenAfterTheHotKeyAndEscAborts) {
    QMainWindow main;
    main.resize(300, 200);
    main.show();
    BoxCapture boxes;
    TDlgCapture dialog(&main);
    dialog.show();
    dialog.CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Screen));
    // Esc: the dialog stays.
    OnOverlay([](CaptureOverlay* o) { QTest::keyClick(o, Qt::Key_Escape); });
    // Esc in the overlay gives the prompt box and then an abort box with the error icon; the
    // dialog stays visible with result 0, neither accepted nor rejected.
    dialog.CaptureBtnClick();
    ASSERT_EQ(boxes.texts.size(), size_t{2});
    EXPECT_EQ(boxes.texts[1], "Screen capturing aborted by the user!");
    EXPECT_EQ(boxes.flags[1] & Kovra::kMbIconMask, Kovra::kMbIconError);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    // The hot key: the whole screen; the main window is minimised meanwhile.
    bool minimised = false;
    // The state of the main window is read from inside the overlay, while the capture is in
    // progress; after it the window is restored.
    OnOverlay([&](CaptureOverlay* o) {
        minimised = main.isMinimized();
        QTest::keyClick(o, Qt::Key_F11);
    });
    dialog.CaptureBtnClick();
    EXPECT_TRUE(minimised);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.Picture());
    // The hot key captures the whole primary screen at 24 bits per pixel.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(dialog.Picture()->Width(), screen.width());
    EXPECT_EQ(dialog.Picture()->Height(), screen.height());
    EXPECT_EQ(dialog.Picture()->Bits(), 24);
}

// For each of the six Area items, with Hide Application off, the picture is the bounding box of
// the shape. Polygon: clicks at (100,100) and (120,100), then a double click at (110,130), span x
// 100..120 and y 100..130, giving 20 x 30. Drag: from (100,100), released at (120,130), gives 20 x
// 30 as well; the moves in between stay inside that box.
TEST_F(CaptureDialog, AreaShapesGiveTheirBoundingSize) {
    for (int item = 0; item < 6; ++item) {
        BoxCapture boxes;
        TDlgCapture dialog;
        dialog.HideAppChkBox()->setChecked(false);
        dialog.show();
        dialog.RadioGroup(CaptureTab::Area)->button(item)->setChecked(true);
        const int kind = CaptureTabOf(CaptureTab::Area).items[static_cast<size_t>(item)].areaKind;
        OnOverlay([kind](CaptureOverlay* o) {
            if (kind == kAreaPolygon) {
                QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(100, 100));
                QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(120, 100));
                QTest::mouseDClick(o, Qt::LeftButton, {}, QPoint(110, 130));
                return;
            }
            QTest::mousePress(o, Qt::LeftButton, {}, QPoint(100, 100));
            QTest::mouseMove(o, QPoint(105, 130));
            QTest::mouseMove(o, QPoint(120, 110));
            QTest::mouseRelease(o, Qt::LeftButton, {}, QPoint(120, 130));
        });
        dialog.CaptureBtnClick();
        ASSERT_TRUE(dialog.Picture()) << "item " << item;
        EXPECT_EQ(dialog.Picture()->Width(), 20) << "item " << item;
        EXPECT_EQ(dialog.Picture()->Height(), 30) << "item " << item;
    }
}

// RunCaptureCommand shows the dialog itself, so the test drives it by finding it through its
// object name; the callback gets the picture only when a capture succeeds.
TEST_F(CaptureDialog, ACommandHandsThePictureOn) {
    BoxCapture boxes;
    int pictures = 0;
    WhenShown([] { return TopLevel("DlgCapture"); },
              [](QWidget* w) {
                  auto* dialog = static_cast<TDlgCapture*>(w);
                  dialog->CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Screen));
                  // The overlay poll is registered before Capture is clicked, because the click
                  // does not return until the overlay has finished.
                  OnOverlay([](CaptureOverlay* o) { QTest::keyClick(o, Qt::Key_F11); });
                  dialog->BtnCapture()->click();
              });
    RunCaptureCommand(nullptr, [&](KoImage&& image) {
        ++pictures;
        EXPECT_GT(image.Width(), 0);
    });
    EXPECT_EQ(pictures, 1);
    // Cancel: no picture.
    WhenShown([] { return TopLevel("DlgCapture"); },
              [](QWidget* w) { static_cast<TDlgCapture*>(w)->BtnCancel()->click(); });
    // Cancelling the dialog never calls the callback, so the count stays at 1.
    RunCaptureCommand(nullptr, [&](KoImage&&) { ++pictures; });
    EXPECT_EQ(pictures, 1);
}

}  // namespace
