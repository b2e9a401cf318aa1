// The palette editor on a real X server (a private Xvfb display, through
// scripts/with-xvfb): the program opens a project given on its command line,
// and the main window with a palette window is drawn as it should be.
// Screenshots of both are kept in the build's artefacts folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "components/qt/kopalette.h"
#include "editors/palette/model/kopalettedata.h"
#include "editors/palette/qt/kopaleditorform.h"
#include "editors/palette/qt/kopalmainform.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/screenshots.h"
#include "tests/editors/palette/qt/paledtest.h"

namespace {

using namespace KoPalEdt;
using namespace std::chrono_literals;

QApplication& XApp() {
    return kotest::QtAppOn("xcb");
}

std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

bool Holds(const QImage& image, QRgb colour) {
    return kotest::HoldsColour(image, colour);
}

TEST(PaletteEditorOnX, MainWindowWithAPaletteWindow) {
    XApp();
    paledtest::PrepareApplication();
    paledtest::ProjectCopy project;
    TMainForm window;
    window.resize(900, 620);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Kovra::KoStringList args{project.Kpf()};
    window.ProcessCmdLine(1, &args);
    window.BuildCrossReference();
    window.SelectNode(window.GroupsView(), paledtest::NodeOf(window.Project().Groups(), "Warm"));
    window.SelectNode(window.GroupsView(), paledtest::NodeOf(window.Project().Groups(), "System_Palette"));
    TEditorForm* editor = window.ActiveEditor();
    ASSERT_NE(editor, nullptr);
    Kovra::KoPalette* grid = editor->ColorGrid();
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Every colour of the palette at its cell's centre, as the X server shows
    // it: the server paints on its own time, so the shot is taken again until
    // the colours are there or a generous deadline passes.
    const KoPaletteData* palette = editor->Palette();
    const auto mismatches = [&](const QImage& shot) {
        std::vector<std::string> wrong;
        for (int i = 1; i < palette->Count(); ++i) {  // entry 0 carries the mark
            const Kovra::KoGridRect r = grid->Grid().SquareRect(i, false);
            const QPoint at = grid->mapTo(&window, QPoint(r.left + r.width / 2, r.top + r.height / 2));
            const Kovra::KoPaletteEntry e = palette->Entry(i);
            if ((shot.pixel(at) & 0xFFFFFF) != (qRgb(e.red, e.green, e.blue) & 0xFFFFFF))
                wrong.push_back("entry " + std::to_string(i));
        }
        return wrong;
    };
    QImage shot;
    std::vector<std::string> wrong{"no shot"};
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!wrong.empty() && std::chrono::steady_clock::now() < end) {
        QTest::qWait(50);
        shot = window.screen()->grabWindow(window.winId()).toImage();
        if (!shot.isNull()) wrong = mismatches(shot);
    }
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kopaledt-main.png"))));
    EXPECT_TRUE(wrong.empty()) << wrong.front() << " differs; see " << Artefact("kopaledt-main.png");
    EXPECT_EQ(editor->StatusPanel(2)->text().toStdString(), "Index: 000 - R:000 G:000 B:000 ");
    // The X display tells the lock keys (all off on a fresh server).
    EXPECT_EQ(window.InfoLabel(1)->text().toStdString(), "Num: Off");
    EXPECT_EQ(window.InfoLabel(2)->text().toStdString(), "Scroll: Off");
    window.Project().CloseFile();
}

TEST(PaletteEditorOnX, ProgramOpensTheProjectTree) {
    XApp();
    paledtest::ProjectCopy project;
    paledtest::Program program(KO_KOPALEDT, {project.Kpf()}, project.dir.path(), "xcb");
    ASSERT_GT(program.Pid(), 0);
    // The project tree shows palette nodes: their images (a red square, and
    // the protected palette's yellow lock) appear on the screen.
    const QRgb paletteImage = qRgb(220, 30, 30);
    const QRgb protectedImage = qRgb(250, 230, 120);
    QImage shot;
    bool shown = false;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!shown && std::chrono::steady_clock::now() < end && program.Running()) {
        std::this_thread::sleep_for(250ms);
        shot = XApp().primaryScreen()->grabWindow(0).toImage();
        shown = Holds(shot, paletteImage) && Holds(shot, protectedImage);
    }
    if (shown) std::this_thread::sleep_for(300ms), shot = XApp().primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kopaledt-start.png"))));
    EXPECT_TRUE(shown) << "no project tree on the screen; see " << Artefact("kopaledt-start.png");
}

}  // namespace
