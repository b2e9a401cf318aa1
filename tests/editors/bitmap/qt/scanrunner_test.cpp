// The scanner commands over a fake scanner and over SANE's test backend
// (SANE_CONFIG_DIR naming only it): pages become images in the GUI thread,
// errors show message 160, Acquire without a device selects one first.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <cstdlib>
#include <thread>

#include "editors/bitmap/qt/kobmpcapturecommands.h"
#include "editors/bitmap/qt/kobmpdlgcapture.h"
#include "editors/bitmap/qt/kobmpsane.h"
#include "editors/bitmap/qt/kobmpscanrunner.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/bitmap/fakescanner.h"
#include "tests/editors/bitmap/qt/bmpqttest.h"

namespace {

using namespace KoBmpEdt;
using bmpqttest::BoxCapture;
using bmpqttest::RecordingSource;
using bmpqttest::TopLevel;
using bmpqttest::WhenShown;
using bmptest::FakeScanner;
using bmptest::SolidPage;

// Drives ScanRunner, the scanner commands and the scanner-select dialog against FakeScanner pages
// and against SANE's test backend, checking the images, the message boxes and the device opens and
// closes. The fixture starts the Qt application and sets an empty string table before each test.
// RunAcquire starts Acquire with one callback for each image and one for the end, turns the event
// loop until the end callback runs, and notes whether every image arrived in the calling thread.
// BoxCapture records the text and flags of each box shown, and WhenShown answers the select dialog
// when Acquire opens it.
class ScanCommands : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::QtApp();
        Kovra::ResSetStringTable({});
    }
};

// Runs Acquire and the event loop until its end; the images in the order
// they came, each with the thread it came in.
struct Acquired {
    bool started = false;
    // Images in the order they arrived.
    std::vector<KoImage> images;
    // Stays true only while every image callback has run in the thread that called RunAcquire.
    bool inGuiThread = true;
};

Acquired RunAcquire(ScanRunner& runner) {
    Acquired result;
    bool done = false;
    const std::thread::id gui = std::this_thread::get_id();
    // Acquire's return says whether a scan started; images arrive through the first callback and
    // the end through the second.
    result.started = runner.Acquire(
        nullptr,
        [&](KoImage&& image) {
            result.inGuiThread = result.inGuiThread && std::this_thread::get_id() == gui;
            result.images.push_back(std::move(image));
        },
        [&] { done = true; });
    // The wait covers only a scan that started; qWaitFor keeps the event loop running for up to 60
    // seconds so queued images can reach the GUI thread.
    if (result.started) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    }
    // Whether or not a scan ran, the runner must be idle afterwards.
    EXPECT_FALSE(runner.Busy());
    return result;
}

TEST_F(ScanCommands, ThreePagesGiveThreeImages) {
    BoxCapture boxes;
    FakeScanner scanner;
    scanner.pages = {SolidPage(10, 20, false, 1), SolidPage(30, 40, true, 2), SolidPage(50, 60, false, 3)};
    ScanRunner runner(&scanner);
    runner.SetDevice("fake:0");
    const Acquired a = RunAcquire(runner);
    ASSERT_TRUE(a.started);
    // One image per page, in page order: the second page's width 30 and the third page's height 60
    // show up at indexes 1 and 2.
    ASSERT_EQ(a.images.size(), size_t{3});
    EXPECT_TRUE(a.inGuiThread);
    EXPECT_EQ(a.images[1].Width(), 30);
    EXPECT_EQ(a.images[2].Height(), 60);
    EXPECT_TRUE(boxes.texts.empty());
    // The device is closed once for the whole three-page run and not once per page.
    EXPECT_EQ(scanner.closes, 1);
}

TEST_F(ScanCommands, FailuresShowMessage160AndAddNothing) {
    struct Case {
        const char* name;
        bmptest::FakePage page;
        std::string message;
    };
    bmptest::FakePage failing = SolidPage(10, 10, false, 1);
    // The page fails at its start with this error text, which the box must show after the Scanner
    // Error line.
    failing.startStatus = ScanStatus::Error;
    failing.error = "Error during device I/O";
    // 100 bytes a line for 200 RGB pixels.
    bmptest::FakePage wide = SolidPage(200, 10, true, 1);
    // 200 pixels of 24 bits need 600 bytes a line, so a frame that claims 100 is rejected with the
    // message below.
    wide.frame.bytesPerLine = 100;
    const Case cases[] = {
        {"failing", failing, "Scanner Error:\nError during device I/O"},
        {"bad frame", wide, "Scanner Error:\nthe scanner sends 100 bytes a line for 200 pixels of 24 bits"},
    };
    for (const Case& c : cases) {
        BoxCapture boxes;
        FakeScanner scanner;
        scanner.pages = {c.page};
        ScanRunner runner(&scanner);
        runner.SetDevice("fake:0");
        const Acquired a = RunAcquire(runner);
        EXPECT_TRUE(a.images.empty()) << c.name;
        ASSERT_EQ(boxes.texts.size(), size_t{1}) << c.name;
        EXPECT_EQ(boxes.texts[0], c.message);
        EXPECT_EQ(boxes.flags[0] & Kovra::kMbIconMask, Kovra::kMbIconError);
        // Even after a failure the device is closed exactly once.
        EXPECT_EQ(scanner.closes, 1) << c.name;
    }
}

TEST_F(ScanCommands, AcquireWithoutADeviceSelectsFirst) {
    BoxCapture boxes;
    FakeScanner scanner;
    scanner.pages = {SolidPage(10, 20, false, 1)};
    ScanRunner runner(&scanner);
    // None chosen: Acquire ends.
    WhenShown([] { return TopLevel("ScannerSelect"); },
              [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(RunAcquire(runner).started);
    EXPECT_EQ(scanner.starts, 0);
    EXPECT_EQ(runner.Device(), "");
    // One chosen: it is kept and scanned.
    WhenShown([] { return TopLevel("ScannerSelect"); },
              [](QWidget* w) {
                  auto* select = static_cast<ScannerSelectDialog*>(w);
                  EXPECT_EQ(select->windowTitle(), "Scanner Select");
                  ASSERT_EQ(select->List()->count(), 1);
                  EXPECT_EQ(select->List()->item(0)->text(), "fake:0 (Kovra Test scanner)");
                  // Accepting with the single listed device keeps it as the runner's device for
                  // the scan.
                  select->accept();
              });
    const Acquired a = RunAcquire(runner);
    EXPECT_TRUE(a.started);
    EXPECT_EQ(a.images.size(), size_t{1});
    EXPECT_EQ(runner.Device(), "fake:0");
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ScanCommands, ADeviceListThatFailsShowsItsError) {
    BoxCapture boxes;
    FakeScanner scanner;
    scanner.devicesError = "Access to resource has been denied";
    ScanRunner runner(&scanner);
    // Select returns false when listing the devices fails, and it shows the listing error in one
    // box.
    EXPECT_FALSE(runner.Select(nullptr));
    ASSERT_EQ(boxes.texts.size(), size_t{1});
    EXPECT_EQ(boxes.texts[0], "Scanner Error:\nAccess to resource has been denied");
}

TEST_F(ScanCommands, TheMainWindowKeepsItsScannerAndItsDevice) {
    BoxCapture boxes;
    FakeScanner scanner;
    scanner.pages = {SolidPage(10, 20, false, 1), SolidPage(10, 20, false, 1)};
    QWidget main;
    ScanRunner& runner = ScanRunnerOf(&main);
    // A second call for the same widget returns the same runner, and that runner keeps the source
    // and device set on it.
    EXPECT_EQ(&ScanRunnerOf(&main), &runner);
    runner.SetSource(&scanner);
    runner.SetDevice("fake:0");
    int pages = 0;
    // The command starts the scan and returns; the wait below lasts until both pages have arrived
    // and the runner is idle.
    ScannerAcquireCommand(&main, [&](KoImage&&) { ++pages; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !runner.Busy() && pages == 2; }, 60000));
    EXPECT_EQ(ScanRunnerOf(&main).Device(), "fake:0");
}

TEST_F(ScanCommands, SaneTestBackendGivesOnePageOfItsFrame) {
    // Points SANE at the fixture configuration before the scanner is made, so the list offers the
    // test backend.
    setenv("SANE_CONFIG_DIR", KO_FIXTURES "/sane", 1);
    BoxCapture boxes;
    // RecordingSource wraps the SANE scanner and records its opens, its closes and the frames it
    // passed on.
    RecordingSource source(SaneScanner());
    ScanRunner runner(&source);
    WhenShown([] { return TopLevel("ScannerSelect"); },
              [](QWidget* w) {
                  auto* select = static_cast<ScannerSelectDialog*>(w);
                  ASSERT_GE(select->List()->count(), 1);
                  EXPECT_TRUE(select->List()->item(0)->text().startsWith("test:0"));
                  select->List()->setCurrentRow(0);
                  select->accept();
              });
    const Acquired a = RunAcquire(runner);
    ASSERT_TRUE(a.started);
    EXPECT_EQ(runner.Device(), "test:0");
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    ASSERT_EQ(source.frames.size(), size_t{1});  // a flatbed: one page
    ASSERT_EQ(a.images.size(), size_t{1});
    // The image size matches the recorded frame's pixels per line and its line count.
    EXPECT_EQ(a.images[0].Width(), source.frames[0].pixelsPerLine);
    EXPECT_EQ(a.images[0].Height(), source.frames[0].lines);
    EXPECT_GT(a.images[0].Width(), 1);
    EXPECT_EQ(source.opens, 1);
    EXPECT_EQ(source.closes, 1);
}

}  // namespace
