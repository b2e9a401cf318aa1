// The main window's capture and scanner commands, offscreen: the menu
// items run them, and each picture becomes a new untitled tab; scanner
// errors and bad frames add no tab.
#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>

#include "editors/bitmap/model/kobmpdocument.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpcapturecommands.h"
#include "editors/bitmap/qt/kobmpcaptureoverlay.h"
#include "editors/bitmap/qt/kobmpdlgcapture.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/bitmap/qt/kobmpsane.h"
#include "editors/bitmap/qt/kobmpscanrunner.h"
#include "editors/common/qt/kosettings.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/bitmap/fakescanner.h"
#include "tests/editors/bitmap/qt/bmpqttest.h"

namespace {

using namespace KoBmpEdt;
using bmpqttest::BoxCapture;
using bmpqttest::TopLevel;
using bmpqttest::WhenShown;
using bmptest::FakeScanner;
using bmptest::SolidPage;

class MainWindowCapture : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::QtApp();
        // Qt's test mode moves the standard paths into a test location, so the settings below do
        // not touch the user's own.
        QStandardPaths::setTestModeEnabled(true);
        Kovra::ResSetStringTable(BitmapStringTable());
        // Cleared before the window is built, so settings stored earlier have no effect on it.
        Kovra::KoOpenSettings(KoEditorKind::Bitmap)->clear();
        window = std::make_unique<TMainWindow>();
        window->resize(800, 600);
        window->show();
        // Lets the window finish showing before a test triggers its items.
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        // Delivers the pending deleteLater calls so that nothing of this window lingers into the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs a scanner item and waits for the scan to end.
    void Scan(const char* item) {
        window->Item(item)->trigger();
        // Waits at most 60 seconds for the runner to go idle; a timeout fails the check but the
        // test goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ScanRunnerOf(window.get()).Busy(); }, 60000));
        // Handles the events the scan's end leaves queued, such as new tabs, before the counts are
        // read.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TMainWindow> window;
};

TEST_F(MainWindowCapture, TheItemsAndTheirTexts) {
    EXPECT_EQ(window->Item("MainMenuTwainSelect")->text(), "Scanner S&elect...");
    EXPECT_EQ(window->Item("MainMenuTwainAcquire")->text(), "Scanner Acq&uire...");
    EXPECT_EQ(Kovra::ResLoadStr(kMsgScannerError), "Scanner Error:\n%s");
    EXPECT_EQ(Kovra::ResLoadStr(kMsgNoScanner), "No access to the scanner!");
}

TEST_F(MainWindowCapture, ThreePagesGiveThreeTabs) {
    BoxCapture boxes;
    FakeScanner scanner;
    // Three pages of 10 x 20, 30 x 40 and 50 x 60, so each tab can be matched to its page by size.
    scanner.pages = {SolidPage(10, 20, false, 1), SolidPage(30, 40, true, 2), SolidPage(50, 60, false, 3)};
    ScanRunnerOf(window.get()).SetSource(&scanner);
    ScanRunnerOf(window.get()).SetDevice("fake:0");
    Scan("MainMenuTwainAcquire");
    ASSERT_EQ(window->PaintWindowCount(), 3);
    EXPECT_EQ(window->PaintWindow(1)->Image().Width(), 30);
    EXPECT_EQ(window->PaintWindow(2)->Image().Height(), 60);
    for (int i = 0; i < 3; ++i) {
        // Scanned pictures come untitled and unchanged.
        EXPECT_EQ(window->PaintWindow(i)->FileName(), "");
        EXPECT_EQ(window->PaintWindow(i)->ChangeCount(), 0);
    }
    // A good scan shows no message box.
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(MainWindowCapture, ScannerFailuresAddNoTab) {
    bmptest::FakePage failing = SolidPage(10, 10, false, 1);
    // This page fails as soon as it starts.
    failing.startStatus = ScanStatus::Error;
    failing.error = "Error during device I/O";
    bmptest::FakePage wide = SolidPage(200, 10, true, 1);
    // 200 RGB pixels need 600 bytes a line, so this frame's lines are too short.
    wide.frame.bytesPerLine = 100;  // for 200 RGB pixels
    // Each case gets its own box capture and scanner, so counts cannot pass from one to the next.
    for (const bmptest::FakePage& page : {failing, wide}) {
        BoxCapture boxes;
        FakeScanner scanner;
        scanner.pages = {page};
        ScanRunnerOf(window.get()).SetSource(&scanner);
        ScanRunnerOf(window.get()).SetDevice("fake:0");
        Scan("NewFromScanner");
        EXPECT_EQ(window->PaintWindowCount(), 0);
        ASSERT_EQ(boxes.texts.size(), size_t{1});
        // rfind from position 0 returns 0 only when the text begins with the prefix.
        EXPECT_EQ(boxes.texts[0].rfind("Scanner Error:\n", 0), 0u) << boxes.texts[0];
    }
}

TEST_F(MainWindowCapture, AcquireWithoutASourceEndsWhenNoneIsChosen) {
    BoxCapture boxes;
    FakeScanner scanner;
    // No device is set, so acquiring has to ask for one first.
    scanner.pages = {SolidPage(10, 20, false, 1)};
    ScanRunnerOf(window.get()).SetSource(&scanner);
    bool asked = false;
    WhenShown([] { return TopLevel("ScannerSelect"); },
              [&](QWidget* w) {
                  asked = true;
                  static_cast<QDialog*>(w)->reject();
              });
    Scan("MainMenuTwainAcquire");
    EXPECT_TRUE(asked);
    // Rejecting the choice ends the command before the scanner is started.
    EXPECT_EQ(scanner.starts, 0);
    EXPECT_EQ(window->PaintWindowCount(), 0);
}

TEST_F(MainWindowCapture, SaneTestScannerGivesOneTabOfItsFrame) {
    // Points SANE at the fixture configuration, replacing any value already set.
    setenv("SANE_CONFIG_DIR", KO_FIXTURES "/sane", 1);
    BoxCapture boxes;
    // Wraps the real SANE scanner and records its frames, opens and closes for the checks below.
    bmpqttest::RecordingSource source(SaneScanner());
    ScanRunnerOf(window.get()).SetSource(&source);
    WhenShown([] { return TopLevel("ScannerSelect"); },
              [](QWidget* w) {
                  auto* select = static_cast<ScannerSelectDialog*>(w);
                  EXPECT_EQ(select->Chosen(), "test:0");
                  select->accept();
              });
    window->Item("MainMenuTwainSelect")->trigger();
    EXPECT_EQ(ScanRunnerOf(window.get()).Device(), "test:0");
    Scan("MainMenuTwainAcquire");
    ASSERT_EQ(source.frames.size(), size_t{1});
    ASSERT_EQ(window->PaintWindowCount(), 1);
    EXPECT_EQ(window->ActiveImage()->Width(), source.frames[0].pixelsPerLine);
    EXPECT_EQ(window->ActiveImage()->Height(), source.frames[0].lines);
    // The device is opened and closed exactly once for the scan.
    EXPECT_EQ(source.opens, 1);
    EXPECT_EQ(source.closes, 1);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(MainWindowCapture, CaptureAddsATab) {
    BoxCapture boxes;
    WhenShown([] { return TopLevel("DlgCapture"); },
              [](QWidget* w) {
                  auto* dialog = static_cast<TDlgCapture*>(w);
                  // Switches the dialog to the screen tab; the inner handler presses F11 on the
                  // overlay once it appears, and only then is the capture button clicked.
                  dialog->CapPageCtrl()->setCurrentIndex(static_cast<int>(CaptureTab::Screen));
                  WhenShown([] { return static_cast<QWidget*>(CaptureOverlay::Current()); },
                            [](QWidget* o) { QTest::keyClick(o, Qt::Key_F11); });
                  dialog->BtnCapture()->click();
              });
    window->Item("NewCapture")->trigger();
    ASSERT_EQ(window->PaintWindowCount(), 1);
    // The captured picture is as wide as the primary screen.
    EXPECT_EQ(window->ActiveImage()->Width(), QGuiApplication::primaryScreen()->size().width());
    EXPECT_FALSE(window->isMinimized());
    // The screen capture leaves exactly one message box text.
    ASSERT_EQ(boxes.texts.size(), size_t{1});
    // Cancelled: no tab.
    WhenShown([] { return TopLevel("DlgCapture"); },
              [](QWidget* w) { static_cast<TDlgCapture*>(w)->BtnCancel()->click(); });
    window->Item("NewCapture")->trigger();
    // Cancelling the dialog adds no tab to the one already there.
    EXPECT_EQ(window->PaintWindowCount(), 1);
}

}  // namespace
