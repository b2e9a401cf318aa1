// The main window's project pane and its three ways to a new bitmap,
// offscreen: the pane in and out of launcher mode, New through the dialog,
// the assistant from the menu and from the command ASSIST, New from
// Clipboard. Modal dialogs are answered through the creation dialogs' port.
#include <gtest/gtest.h>
#include <utime.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>

#include "editors/bitmap/qt/kobmpexpert.h"
#include "editors/bitmap/qt/kobmpnewbitmap.h"
#include "editors/bitmap/qt/kobmpprojectpane.h"
#include "editors/common/qt/koenvironment.h"
#include "tests/editors/bitmap/qt/bmpedtest.h"

namespace bmpedtest {

bool WindowTest::PreparePrinter(QPrinter&) {
    return false;
}

std::vector<std::string> WindowTest::VisibleMenus() const {
    return {};
}

}  // namespace bmpedtest

namespace {

using namespace KoBmpEdt;
using bmpedtest::BoxCapture;

class CreateWindowTest : public bmpedtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The definition lists a.bmp and x.bmp under [IncludeBitmap] and Logo under [Bitmap], and
        // proj.kft names logo.kob for Logo. Only a.bmp and logo.bmp are written below, so x.bmp
        // stays missing and appears as a placeholder thumbnail.
        dir.Write("proj.def",
                  "[Define]\n__TERMINAL__=750\n\n[Bitmap]\nLogo=1\n\n[IncludeBitmap]\nMain=a.bmp, x.bmp\n\n"
                  "[Screen]\nMain=5\n");
        dir.Write("proj.kft", "[Files]\nlogo.kob=Logo\n");
        for (const char* name : {"a.bmp", "logo.bmp"}) {
            KoImage image;
            ASSERT_TRUE(image.Create(20, 10, 8, 0x808080));
            ASSERT_TRUE(SaveBitmapImage(dir / name, image));
        }
        // Fixes the modification time of proj.def. The first test shows the pane rebuilding only
        // after this time changes.
        SetTime(1700000000);
        KoBmpCreateDialogs& d = window->CreateDialogs();
        // The colour and image-file choosers give no answer, so no test here receives a value from
        // them.
        d.chooseColor = [](QWidget*, uint32_t) -> std::optional<uint32_t> { return std::nullopt; };
        d.chooseImageFile = [](QWidget*) -> std::optional<std::string> { return std::nullopt; };
        // Every modal dialog goes through here. The run is counted in modalRuns and handed to
        // answer; with no answer set, the dialog counts as rejected, which is how these tests
        // cancel.
        d.runModal = [this](QDialog* dialog) {
            ++modalRuns;
            return answer ? answer(dialog) : static_cast<int>(QDialog::Rejected);
        };
    }
    // Sets both the access and modification time of proj.def to t. The assertion fails the test if
    // utime reports an error.
    void SetTime(time_t t) {
        utimbuf times{t, t};
        ASSERT_EQ(utime((dir / "proj.def").c_str(), &times), 0);
    }
    void Launch(std::vector<std::string> more = {}) {
        // "-kovra" puts the window in launcher mode and "-def=" names the project. Extra
        // arguments, such as a command, follow after them.
        std::vector<std::string> args{"-kovra", "-def=" + (dir / "proj.def")};
        args.insert(args.end(), more.begin(), more.end());
        Execute(args);
        // Stops the timer returned by TimerClose right after each Execute, before the test goes
        // on.
        window->TimerClose()->Stop();
    }
    // The assistant answered: create page, new-bitmap page w x h, Finish.
    static int AnswerAssistant(QDialog* dialog, const char* width, const char* height) {
        // Any other dialog is rejected, so an unexpected modal shows up as a cancelled creation.
        auto* a = dynamic_cast<TExpertCreate*>(dialog);
        if (a == nullptr) return QDialog::Rejected;
        a->FormShow();
        a->NextButton()->click();
        a->NextButton()->click();
        a->EditWidth1->setText(width);
        a->EditHeight1->setText(height);
        a->NextButton()->click();
        a->NextButton()->click();
        // The assistant's own result after Finish is what runModal hands back to the window.
        return a->result();
    }

    // Set per test. Left empty, it makes every modal dialog rejected.
    std::function<int(QDialog*)> answer;
    int modalRuns = 0;
};

TEST_F(CreateWindowTest, PaneOnlyInLauncherModeAndRebuiltAfterChanges) {
    // Before any Execute the window is not in launcher mode, so the pane stays hidden.
    window->LoadProjectView();
    EXPECT_TRUE(window->PageControlSurvey()->isHidden());
    Launch();
    window->LoadProjectView();
    EXPECT_FALSE(window->PageControlSurvey()->isHidden());
    ASSERT_EQ(window->ProjectImageList()->count(), 3);  // a.bmp, Logo, x.bmp (a placeholder)
    EXPECT_EQ(window->ProjectPane()->BuildCount(), 1);
    // The modification time is unchanged, so the pane is not built again.
    window->LoadProjectView();
    EXPECT_EQ(window->ProjectPane()->BuildCount(), 1);
    // Two seconds after SetUp's time, so the next load builds the pane a second time.
    SetTime(1700000002);
    window->LoadProjectView();
    EXPECT_EQ(window->ProjectPane()->BuildCount(), 2);
    // Without "-kovra" the next activation hides the pane.
    Execute({});
    window->LoadProjectView();
    EXPECT_TRUE(window->PageControlSurvey()->isHidden());
}

TEST_F(CreateWindowTest, ThumbnailOpensItsFileAndAMissingOneIsReported) {
    Launch();
    window->LoadProjectView();
    BoxCapture boxes;
    // Selecting a row opens its file in a paint window; row 1 gives logo.bmp.
    window->ProjectImageList()->setCurrentRow(1);  // Logo
    ASSERT_EQ(window->PaintWindowCount(), 1);
    EXPECT_EQ(window->ActivePaintWindow()->Document().FileName(), dir / "logo.bmp");
    // The missing file opens no window and is reported exactly once.
    window->ProjectImageList()->setCurrentRow(2);  // x.bmp, not drawn yet
    EXPECT_EQ(window->PaintWindowCount(), 1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Unable to open file '" + (dir / "x.bmp") + "'!");
}

TEST_F(CreateWindowTest, NewThroughTheDialogWithinTheTerminal) {
    Launch();
    answer = [](QDialog* dialog) {
        auto* d = dynamic_cast<TDlgNewBitmap*>(dialog);
        if (d == nullptr) return static_cast<int>(QDialog::Rejected);
        d->FormShow();
        // The 750 terminal: 640 x 480 and up to 8 bits.
        EXPECT_EQ(d->EditWidth()->text(), "640");
        EXPECT_EQ(d->EditColorMode()->count(), 2);
        // 641 is one more than the terminal's 640 width, so OK is disabled. 64 is within the limit
        // and accepted, while the height keeps its first value of 480.
        d->EditWidth()->setText("641");
        EXPECT_FALSE(d->Ok()->isEnabled());
        d->EditWidth()->setText("64");
        d->Ok()->click();
        return d->result();
    };
    window->Item("NewBitmap")->trigger();
    ASSERT_EQ(window->PaintWindowCount(), 1);
    const KoImage& image = window->ActivePaintWindow()->Document().Image();
    EXPECT_EQ(image.Width(), 64);
    EXPECT_EQ(image.Height(), 480);
    EXPECT_EQ(image.Bits(), 8);
    // With no answer, runModal rejects, so no second paint window appears.
    answer = nullptr;  // Cancel
    window->Item("NewBitmap")->trigger();
    EXPECT_EQ(window->PaintWindowCount(), 1);
}

TEST_F(CreateWindowTest, AssistantFromTheMenuAndCancel) {
    // No Launch here, so the window stays outside launcher mode.
    answer = [](QDialog* dialog) { return AnswerAssistant(dialog, "30", "20"); };
    window->Item("NewAssist")->trigger();
    ASSERT_EQ(window->PaintWindowCount(), 1);
    EXPECT_EQ(window->ActivePaintWindow()->Document().Image().Width(), 30);
    // Outside launcher mode nothing is saved.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.bmp"));
    answer = nullptr;
    window->Item("NewAssist")->trigger();
    EXPECT_EQ(window->PaintWindowCount(), 1);
    // Both triggers ran the assistant: the accepted one and the cancelled one.
    EXPECT_EQ(modalRuns, 2);
}

TEST_F(CreateWindowTest, CommandAssistSavesAtTheTerminalsDepthAndRefreshesTheThumbnail) {
    answer = [](QDialog* dialog) { return AnswerAssistant(dialog, "40", "30"); };
    Launch();
    window->LoadProjectView();
    // Thumbnail 2 is x.bmp, which does not exist yet.
    ASSERT_TRUE(window->ProjectPane()->View().Thumbnails()[2].placeholder);
    // A second call asks for the assistant, which starts once the command's
    // event is over.
    Launch({"-command=assist", "-file=x.bmp", "-bitspixel=1"});
    // Runs the queued events, among them the start of the requested assistant.
    QCoreApplication::processEvents();
    EXPECT_EQ(modalRuns, 1);
    ASSERT_EQ(window->PaintWindowCount(), 1);
    // The name given by -file=x.bmp is resolved against the project's folder.
    EXPECT_EQ(window->Settings().file, dir / "x.bmp");
    KoImageFileInfo info;
    ASSERT_TRUE(ReadBitmapInfo(dir / "x.bmp", info)) << window->Settings().file;
    EXPECT_EQ(info.width, 40);
    // The width 40 comes from the assistant's answer, and the depth of 1 bit comes from
    // -bitspixel=1.
    EXPECT_EQ(info.bits, 1);
    // Saving x.bmp replaced its placeholder thumbnail with a real one.
    EXPECT_FALSE(window->ProjectPane()->View().Thumbnails()[2].placeholder);
    EXPECT_FALSE(window->Settings().AssistRequested);
}

TEST_F(CreateWindowTest, NewFromClipboard) {
    QApplication::clipboard()->clear();
    // With an empty clipboard no paint window is made.
    window->NewFromClipboardClick(0);
    EXPECT_EQ(window->PaintWindowCount(), 0);
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    QApplication::clipboard()->setImage(picture);
    window->NewFromClipboardClick(0);
    ASSERT_EQ(window->PaintWindowCount(), 1);
    const KoImage& image = window->ActivePaintWindow()->Document().Image();
    EXPECT_EQ(image.Width(), 12);
    EXPECT_EQ(image.Bits(), 24);
    // qRgb(10, 200, 30) is stored as 0x1EC80A. Red 10 (0x0A) sits in the low byte, green 200
    // (0xC8) in the middle and blue 30 (0x1E) in the high byte.
    EXPECT_EQ(image.Pixel(3, 3), 0x1EC80Au);
}

}  // namespace
