// The project pane and the assistant on a real X server (a private Xvfb
// display, through scripts/with-xvfb): the thumbnails' and the preview's
// colours reach the screen. Screenshots are kept in the build's artefacts
// folder.
#include <gtest/gtest.h>
#include <utime.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <string>

#include "editors/bitmap/model/kobmpcreate.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/qt/kobmpcreatedialogs.h"
#include "editors/bitmap/qt/kobmpexpert.h"
#include "editors/bitmap/qt/kobmpprojectpane.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/screenshots.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoBmpEdt;
using namespace std::chrono_literals;

// Every test in this file runs on the xcb platform, a real X display, unlike the offscreen tests.
QApplication& XApp() {
    return kotest::QtAppOn("xcb");
}

std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

bool Holds(const QImage& image, QRgb colour) {
    return kotest::HoldsColour(image, colour);
}

// Shoots the widget's window until it shows every colour or a generous
// deadline passes; saves the last shot.
bool ShowsColours(QWidget& widget, std::initializer_list<QRgb> colours, const std::string& file) {
    // Each round waits 50 ms and grabs the widget's window. A round counts as complete only if the
    // grab is non-null and holds every listed colour. The last shot is saved whether or not the
    // check passed, so a failure can be inspected.
    QImage shot;
    bool all = false;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!all && std::chrono::steady_clock::now() < end) {
        QTest::qWait(50);
        shot = widget.screen()->grabWindow(widget.winId()).toImage();
        all = !shot.isNull();
        for (QRgb c : colours)
            all = all && Holds(shot, c);
    }
    shot.save(QString::fromStdString(Artefact(file)));
    return all;
}

TEST(BitmapCreationOnX, ProjectPane) {
    XApp();
    // Qt's test mode points the standard locations at test folders, keeping the user's own ones
    // out of the run.
    QStandardPaths::setTestModeEnabled(true);
    KoTempDir dir;
    dir.Write("proj.def",
              "[Bitmap]\nLogo=1\nzed=2\n\n[IncludeBitmap]\nMain=a.bmp, c.bmp, sub/d.bmp\n\n"
              "[Screen]\nMain=5\n");
    dir.Write("proj.kft", "[Files]\nlogo.kob=Logo\nc.kob=zed\n");
    // Only a.bmp, logo.bmp and sub/d.bmp are drawn; c.bmp is left missing.
    std::filesystem::create_directory(dir / "sub");
    // Values keep red in the low byte. For example, 0x2020C0 is qRgb(0xC0, 0x20, 0x20), which is
    // why the expected colours below list the bytes in reverse order.
    const uint32_t colours[] = {0x2020C0, 0x20C020, 0xC02020};  // red, green, blue pictures
    const char* names[] = {"a.bmp", "logo.bmp", "sub/d.bmp"};
    for (int i = 0; i < 3; ++i) {
        KoImage image;
        ASSERT_TRUE(image.Create(64, 48, 24, colours[i]));
        ASSERT_TRUE(SaveBitmapImage(dir / names[i], image));
    }
    KoBmpProjectPane pane;
    pane.resize(300, 420);
    // The load must report kShown before the pane is shown and photographed.
    ASSERT_EQ(pane.LoadProjectView(true, dir / "proj.def"), KoBmpProjectPane::Load::kShown);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    EXPECT_TRUE(ShowsColours(pane, {qRgb(0xC0, 0x20, 0x20), qRgb(0x20, 0xC0, 0x20), qRgb(0x20, 0x20, 0xC0)},
                             "kobmpedt-projectpane.png"))
        << "see " << Artefact("kobmpedt-projectpane.png");
    // The second page is only photographed; no colour check follows.
    pane.setCurrentIndex(1);
    QTest::qWait(200);
    pane.screen()
        ->grabWindow(pane.winId())
        .save(QString::fromStdString(Artefact("kobmpedt-projectscreens.png")));
}

TEST(BitmapCreationOnX, AssistantPages) {
    XApp();
    QStandardPaths::setTestModeEnabled(true);
    // A green 1000 x 500 picture with a red 600 x 300 block from (200, 100) to (799, 399). It is
    // larger than the 640 x 480 limit set below, so the assistant has to fit it.
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(qRgb(0, 160, 0));
    for (int y = 100; y < 400; ++y)
        for (int x = 200; x < 800; ++x)
            picture.setPixel(x, y, qRgb(200, 0, 0));
    QApplication::clipboard()->setImage(picture);
    TExpertCreate assistant(DefaultCreateDialogs());
    assistant.Model().maxWidth = 640;
    assistant.Model().maxHeight = 480;
    assistant.Model().maxBits = 8;
    // These limits match the ones passed to MakeAssistTemplate below.
    assistant.Model().mode = kAssistCreate;
    KoImage templ;
    ASSERT_TRUE(MakeAssistTemplate({true, 640, 480, 8}, templ));
    assistant.SetWizardBitmap(&templ);
    assistant.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&assistant));
    // The first Next leaves the opening page. With the clipboard chosen as source, the second Next
    // has to land on the size page.
    assistant.NextButton()->click();
    assistant.PCFromClipboard->setChecked(true);
    assistant.NextButton()->click();
    ASSERT_EQ(assistant.CurrentPage(), kPageSize);
    assistant.EditWidth2->setText("600");
    // The 300 ms wait lets the page redraw after the new width before it is photographed.
    QTest::qWait(300);
    assistant.screen()
        ->grabWindow(assistant.winId())
        .save(QString::fromStdString(Artefact("kobmpedt-assist-size.png")));
    assistant.NextButton()->click();
    assistant.NextButton()->click();
    ASSERT_EQ(assistant.CurrentPage(), kPageFinish);
    // The preview shows the converted picture: its two colours survive the
    // reduction to 222 colours.
    EXPECT_TRUE(ShowsColours(assistant, {qRgb(0, 160, 0), qRgb(200, 0, 0)}, "kobmpedt-assist-finish.png"))
        << "see " << Artefact("kobmpedt-assist-finish.png");
    // Closes the assistant without creating anything.
    assistant.reject();
}

}  // namespace
