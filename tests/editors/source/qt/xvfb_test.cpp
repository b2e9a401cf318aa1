// The source editor's main window on a real X server (a private Xvfb
// display, through scripts/with-xvfb): a source of the sample project built
// by the real narv32, its message list and the drawn window. The screenshot
// is kept in the build's artefacts folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>

#include "components/koresource.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainform.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/screenshots.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace KoSrcEdt;
namespace fs = std::filesystem;

std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

TEST(SourceEditorOnX, MainWindowAfterABuild) {
    kotest::QtAppOn("xcb");
    KoTempDir dir;
    QStandardPaths::setTestModeEnabled(true);
    setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    Kovra::ResSetStringTable(SourceStringTable());
    const std::string programDir = dir.path() + "/prog/";
    fs::create_directories(programDir + "lib");
    fs::create_symlink(KO_NARV32, programDir + "narv32");
    const std::string demo = dir.path() + "/demo/";
    fs::copy(KO_EXAMPLES "/demo", demo, fs::copy_options::recursive);
    fs::copy_file(KO_PROGRAM_LIB "/narvall.kch", programDir + "lib/narvall.kch");

    TMainForm window;
    window.SetProgramDir(programDir);
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const Kovra::KoStringList args{"-def=" + demo + "src/demo.def", demo + "src/panel.kas",
                                   demo + "src/main.kcs"};
    window.ProcessCmdLine(1, &args);
    ASSERT_EQ(window.EditorCount(), 2);
    window.MenuCompileFileClick();
    window.TimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.isEnabled() && !window.Shell(); }, 120000));
    ASSERT_GE(window.Message()->count(), 1);
    window.ActiveEditor()->HighlightLine(5, 1);

    // The server paints on its own time: the shot is taken again until the
    // message list's first row shows its text (dark pixels on the list's
    // light ground) and no progress dialog is left, or a generous deadline
    // passes.
    EXPECT_EQ(window.CompileDialog(), nullptr);
    QListWidget* list = window.Message();
    const QRect row = list->visualItemRect(list->item(0));
    const QPoint origin = list->viewport()->mapTo(&window, row.topLeft());
    const auto rowHasText = [&](const QImage& image) {
        for (int y = origin.y(); y < origin.y() + row.height() && y < image.height(); ++y)
            for (int x = origin.x(); x < origin.x() + 60 && x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 100) return true;
        return false;
    };
    QImage shot;
    const bool drawn = QTest::qWaitFor(
        [&] {
            window.repaint();
            shot = window.screen()->grabWindow(window.winId()).toImage();
            return !shot.isNull() && rowHasText(shot);
        },
        30000);
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kosrcedt-main.png"))));
    EXPECT_TRUE(drawn) << "the message list is not drawn; see " << Artefact("kosrcedt-main.png");
    window.CloseAll();
}

}  // namespace
