// Windows kept on the screen, the About text every program shows, and the
// recent-file list's full names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <filesystem>

#include "components/qt/koabout.h"
#include "components/qt/komrulist.h"
#include "components/qt/koscreenfit.h"
#include "tests/components/qt/qtapp.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;

TEST(ScreenFit, RectsAreShrunkAndMovedIntoTheArea) {
    const QRect area(0, 0, 1280, 1024);
    struct Case {
        QRect rect, fitted;
    };
    const Case cases[] = {
        {{100, 100, 640, 480}, {100, 100, 640, 480}},     // inside: unchanged
        {{597, 512, 683, 527}, {597, 497, 683, 527}},     // bottom off: moved up
        {{900, 339, 900, 700}, {380, 324, 900, 700}},     // right and bottom off
        {{-50, -20, 300, 200}, {0, 0, 300, 200}},         // left and top off
        {{10, 10, 2000, 1100}, {0, 0, 1280, 1024}},       // larger: shrunk to the area
        {{5000, 5000, 100, 100}, {1180, 924, 100, 100}},  // far away: into the corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(KoFitRect(c.rect, area), c.fitted) << c.rect.x() << "," << c.rect.y();
    // An area that does not start at the origin (a panel on the left and the top).
    EXPECT_EQ(KoFitRect({0, 0, 400, 300}, {64, 32, 1216, 992}), QRect(64, 32, 400, 300));
    EXPECT_EQ(KoFitRect({1000, 900, 400, 300}, {64, 32, 1216, 992}), QRect(880, 724, 400, 300));
}

TEST(ScreenFit, AWindowIsKeptInTheScreensAvailableArea) {
    kotest::QtApp();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(area.right() - 100, area.bottom() - 50, area.width() + 200, area.height() / 2);
    KoFitToScreen(&window);
    EXPECT_TRUE(area.contains(window.geometry())) << window.x() << "," << window.y();
    EXPECT_EQ(window.width(), area.width());
    EXPECT_EQ(window.height(), area.height() / 2);
    // Once shown, the frame counts as well.
    window.show();
    window.move(area.right() - 10, area.bottom() - 10);
    KoFitToScreen(&window);
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    // A maximised window is the window system's to place.
    window.showMaximized();
    const QRect maximised = window.geometry();
    KoFitToScreen(&window);
    EXPECT_EQ(window.geometry(), maximised);
}

TEST(About, OneVersionAndTheSupportAddresses) {
    EXPECT_EQ(KoKitVersion(), QStringLiteral(KO_TEST_KIT_VERSION));
    EXPECT_EQ(KoAboutText("KOVRA Test\nWhat it does."),
              "KOVRA Test\nWhat it does.\nVersion " KO_TEST_KIT_VERSION
              "\nsupport@kovra-velmor.example\nhttps://www.kovra-velmor.example");
}

TEST(RecentFiles, RelativeNamesAreKeptFull) {
    kotest::QtApp();
    KoTempDir dir;
    std::filesystem::create_directories(dir / "a/src");
    std::filesystem::create_directories(dir / "b");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir / "a");
    {
        QMenu menu;
        KoMruList list(&menu, "KOVRA Test", "Recent " + QString::number(getpid()), "MRU", 10, nullptr);
        list.Add("src/logo.bmp");
        list.Add(dir / "b/other.bmp");
        list.Add("./src/../src/logo.bmp");  // the same file: moved to the top
        list.Remove("../b/other.bmp");
        EXPECT_EQ(list.Files(), std::vector<std::string>{dir / "a/src/logo.bmp"});
    }
    // Read again from another folder, the entry still names the file.
    std::filesystem::current_path(dir / "b");
    QMenu menu;
    KoMruList list(&menu, "KOVRA Test", "Recent " + QString::number(getpid()), "MRU", 10, nullptr);
    std::filesystem::current_path(before);
    EXPECT_EQ(list.Files(), std::vector<std::string>{dir / "a/src/logo.bmp"});
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_TRUE(menu.actions()[0]->text().endsWith(QString::fromStdString(dir / "a/src/logo.bmp")));
}

}  // namespace
