// The variable editor on a real X server (a private Xvfb display, through
// scripts/with-xvfb): the program opens the project named on its command
// line; a screenshot of the screen is kept in the build's artefacts folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "editors/variables/qt/kodlgmsglist.h"
#include "editors/variables/qt/kolisteditor.h"
#include "editors/variables/qt/kovarvariableeditor.h"
#include "tests/editors/common/qt/screenshots.h"
#include "tests/editors/variables/qt/varedtest.h"

namespace {

using namespace std::chrono_literals;

// Every test first calls this to get the Qt application on the xcb platform, before any widget is
// made.
QApplication& XApp() {
    return kotest::QtAppOn("xcb");
}

// Artefact paths lie under the KO_ARTEFACTS folder, so screenshots survive the temporary test
// folders.
std::string Artefact(const std::string& name) {
    return kotest::ArtefactPath(KO_ARTEFACTS, name);
}

bool Holds(const QImage& image, QRgb colour) {
    return kotest::HoldsColour(image, colour);
}

// The names of the X server's windows (xwininfo), empty without the tool.
std::string WindowNames() {
    // Reads xwininfo's output through a pipe in chunks of up to 4096 bytes until fread returns 0.
    // If popen fails or the tool prints nothing, the result is empty.
    std::string out;
    if (FILE* pipe = popen("xwininfo -root -tree 2>/dev/null", "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Starts the built program as its own process with the project copy as argument, the copy's folder
// as working folder and xcb as platform. Its standard error goes to a file that the failure
// message prints.
TEST(VariableEditorOnX, ProgramShowsTheProject) {
    XApp();
    varedtest::ProjectCopy project;
    varedtest::Program program(KO_KOVAREDT, {project.Kvf()}, project.dir.path(), "xcb",
                               project.dir / "stderr.txt");
    ASSERT_GT(program.Pid(), 0);
    // The trees' images of a group and of a variable appear on the screen
    // (the project's node is selected, its image drawn tinted).
    const QRgb variableImage = qRgb(200, 230, 200);
    const QRgb groupImage = qRgb(235, 200, 90);
    QImage shot;
    bool shown = false;
    const auto end = std::chrono::steady_clock::now() + 60s;
    // Takes a screenshot every 250 ms, for up to 60 s and only while the program runs, until both
    // colours appear together.
    while (!shown && std::chrono::steady_clock::now() < end && program.Running()) {
        std::this_thread::sleep_for(250ms);
        shot = XApp().primaryScreen()->grabWindow(0).toImage();
        shown = Holds(shot, variableImage) && Holds(shot, groupImage);
    }
    // After success, one more shot 300 ms later is kept; the comma operator runs both steps under
    // the if.
    if (shown) std::this_thread::sleep_for(300ms), shot = XApp().primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kovaredt-main.png"))));
    EXPECT_TRUE(shown) << "no project tree on the screen; see " << Artefact("kovaredt-main.png") << "\n"
                       << project.dir.Read("stderr.txt");
    // Without a window manager no title bar is drawn: the window's name
    // carries the caption.
    const std::string names = WindowNames();
    // Checks the caption only when xwininfo printed something. The leading quote matches the
    // window name as xwininfo quotes it.
    if (!names.empty()) EXPECT_NE(names.find("\"KOVRA Variable Editor"), std::string::npos) << names;
}

TEST(VariableEditorOnX, TheStatusBarShowsTheLockKeys) {
    XApp();
    varedtest::PrepareApplication();
    KoVarEdt::TMainForm window;
    window.show();
    // The labels are read only after the window is exposed and about a second of events has
    // passed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(1100);
    // A fresh server has every lock key off.
    EXPECT_EQ(window.InfoLabel(1)->text().toStdString(), "Num: Off");
    EXPECT_EQ(window.InfoLabel(2)->text().toStdString(), "Scroll: Off");
    EXPECT_EQ(window.InfoLabel(3)->text().toStdString(), "Caps: Off");
}

// The window is shown and exposed before loading, so the page is built on the real server. Lamp's
// page must carry the colour page, and row 6 is selected before the 300 ms wait and the grab.
TEST(VariableEditorOnX, TheVariablePageShowsItsColourPage) {
    XApp();
    varedtest::PrepareApplication();
    varedtest::Settings()->clear();
    KoTempDir dir;
    for (const char* name : {"page.kvf", "page.def", "page.ktf"})
        std::filesystem::copy_file(std::string(KO_FIXTURES) + "/variables/varpage16/input/" + name,
                                   dir / name);
    KoVarEdt::TMainForm window;
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const Kovra::KoStringList args = varedtest::Args({dir / "page.kvf"});
    window.ProcessCmdLine(1, &args);
    window.SetCurrentView(static_cast<int>(KoVarEdt::KoTreeView::Groups));
    KoVarEdt::KoVarNode* lamp = window.Document().Groups().FindFirst(
        [](const KoVarEdt::KoVarNode* n) { return n->Text() == "Lamp"; });
    ASSERT_NE(lamp, nullptr);
    window.SelectTreeNode(lamp);
    auto* page = dynamic_cast<KoVarEdt::TVariableEditor*>(window.ActiveEditor());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->LowerPage(), nullptr);
    EXPECT_EQ(page->LowerPage()->objectName().toStdString(), "FormColorEdt");
    page->SelectRow(6);
    QTest::qWait(300);
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kovaredt-varpage.png"))));
    // The type line is drawn in blue.
    EXPECT_TRUE(Holds(shot, qRgb(0, 0, 255)));
    // The undo stack is emptied so destroying the window asks nothing.
    window.Document().ClearUndo(false);
}

// In a small window on a real window system the lower pages scroll in
// their pane: the window keeps its size and stays on the screen; a
// screenshot of each page is kept.
TEST(VariableEditorOnX, ASmallWindowKeepsItsSizeWithEveryLowerPage) {
    // The window is set to 701x446 and each of Lamp, Label and Logo is selected in turn. Each must
    // keep that size and stay inside the screen's available area.
    XApp();
    varedtest::PrepareApplication();
    varedtest::Settings()->clear();
    KoTempDir dir;
    for (const char* name : {"page.kvf", "page.def", "page.ktf"})
        std::filesystem::copy_file(std::string(KO_FIXTURES) + "/variables/lowerpane/input/" + name,
                                   dir / name);
    KoVarEdt::TMainForm window;
    window.resize(701, 446);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const Kovra::KoStringList args = varedtest::Args({dir / "page.kvf"});
    window.ProcessCmdLine(1, &args);
    window.SetCurrentView(static_cast<int>(KoVarEdt::KoTreeView::Groups));
    const QSize chosen = window.size();
    const QRect screen = window.screen()->availableGeometry();
    for (const char* name : {"Lamp", "Label", "Logo"}) {
        KoVarEdt::KoVarNode* node = window.Document().Groups().FindFirst(
            [name](const KoVarEdt::KoVarNode* n) { return n->Text() == name; });
        ASSERT_NE(node, nullptr) << name;
        window.SelectTreeNode(node);
        auto* page = dynamic_cast<KoVarEdt::TVariableEditor*>(window.ActiveEditor());
        ASSERT_NE(page, nullptr) << name;
        ASSERT_NE(page->LowerPage(), nullptr) << name;
        QTest::qWait(300);
        EXPECT_EQ(window.size(), chosen) << name;
        EXPECT_TRUE(screen.contains(window.frameGeometry())) << name;
        // The page scrolls in the pane: the parts below stay in reach.
        const auto* scroll = page->findChild<QScrollArea*>("FormDisplayScroll");
        ASSERT_NE(scroll, nullptr);
        // The scroll bar is required only when the page's minimum height exceeds the viewport. A
        // page that fits is not checked.
        if (page->LowerPage()->minimumSizeHint().height() > scroll->viewport()->height()) {
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << name;
        }
        const QImage shot = window.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(
            shot.save(QString::fromStdString(Artefact(std::string("kovaredt-small-") + name + ".png"))));
    }
    window.Document().ClearUndo(false);
}

TEST(VariableEditorOnX, TheListPageShowsItsMoveArrows) {
    XApp();
    varedtest::PrepareApplication();
    varedtest::Settings()->clear();
    varedtest::ProjectCopy project;
    KoVarEdt::TMainForm window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const Kovra::KoStringList args = varedtest::Args({project.Kvf()});
    window.ProcessCmdLine(1, &args);
    window.SetCurrentView(static_cast<int>(KoVarEdt::KoTreeView::Groups));
    // Selecting the root of the Groups tree opens a list page, not a variable page, so the cast
    // checks for the list editor.
    window.SelectTreeNode(window.Document().Groups().Root());
    auto* page = dynamic_cast<KoVarEdt::TListEditor*>(window.ActiveEditor());
    ASSERT_NE(page, nullptr);
    // With the move option on and the first row selected, UpdateActionStates must enable the
    // move-up button before its image is grabbed.
    window.SetMoveOption(true);
    ASSERT_GT(page->RowCount(), 0);
    page->SelectNode(page->RowNode(0));
    window.UpdateActionStates();
    ASSERT_TRUE(page->ButtonMoveUp()->isEnabled());
    QTest::qWait(300);
    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kovaredt-listpage.png"))));
    // The arrows of the enabled move buttons are drawn in green.
    EXPECT_TRUE(Holds(page->ButtonMoveUp()->grab().toImage(), qRgb(40, 150, 40)));
    window.Document().ClearUndo(false);
}

TEST(VariableEditorOnX, TheQuestionDialogLaysOutItsTexts) {
    XApp();
    varedtest::PrepareApplication();
    KoVarEdt::TDlgMsgList dialog;
    Kovra::KoStringList names;
    for (const char* name : {"Speed", "Level", "Torque"})
        names.Add(name);
    // Fills the dialog with a caption, the upper label, three names and the lower question. The
    // same texts appear in the overlap question of the variable page tests.
    dialog.Prepare(
        "KOVRA Variable Editor - plant.kvf",
        "This data word is already used by the following variables:", &names,
        "Do you still want to use the data word?\n\nYou must enter -1 for the data word if you want to\n"
        "search for a free area in the data block automatically!");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(300);
    const QImage shot = dialog.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(Artefact("kovaredt-question.png"))));
    // grab returns device pixels, so the expected 384x214 layout size is scaled by the image's
    // device pixel ratio.
    EXPECT_EQ(shot.size(), QSize(384, 214) * shot.devicePixelRatio());
    dialog.hide();
}

}  // namespace
