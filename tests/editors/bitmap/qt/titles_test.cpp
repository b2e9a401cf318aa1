// The bitmap editor's window titles as a project's running instance, and its About box.
#include <gtest/gtest.h>

#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/bitmap/qt/kobmptrimsize.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/common/qt/koenvironment.h"
#include "tests/editors/common/qt/instancetitle.h"
#include "tests/kit/tempdir.h"

namespace {

// Checks the bitmap editor's titles. As a project's running instance, the main window, the Change
// Size dialog and the About box opened from the Help menu must carry the title that RunAsInstance
// returns. A paint window's title and tab text must follow each Save As name. The first test
// installs the editor's message box and removes its handler at the end.
TEST(BitmapTitles, MainWindowDialogBoxAndAbout) {
    kotest::QtApp();
    Kovra::ResSetStringTable(KoBmpEdt::BitmapStringTable());
    KoTempDir dir;
    std::unique_ptr<TOneInstance> guard;
    const QString title = kotest::RunAsInstance(guard, KoEditorProfileOf(KoEditorKind::Bitmap), dir.path());
    KoBmpEdt::TMainWindow window;
    window.show();
    // As the program entry does once the main window stands.
    KoInstallEditorMessageBox(&window);
    KoBmpEdt::TDlgSize dialog(&window);
    kotest::ExpectTitlesAndAbout(title, &window, &dialog, "Change Size", window.Item("MainMenuHelpAbout"));
    Kovra::ResSetMessageHandler(nullptr);
}

TEST(BitmapTitles, APaintWindowsTitleFollowsItsFileThroughSaveAs) {
    kotest::QtApp();
    Kovra::ResSetStringTable(KoBmpEdt::BitmapStringTable());
    KoTempDir dir;
    KoBmpEdt::TMainWindow window;
    // Each Save As takes the next queued name, and the stub answers with no choice once the queue
    // is empty.
    std::vector<KoBmpEdt::KoSaveChoice> names{{dir / "first.bmp", 73, 8}, {dir / "second.bmp", 73, 8}};
    window.Dialogs().chooseSaveName = [&names](QWidget*, const std::vector<KoBmpEdt::KoSaveFormat>&,
                                               const std::string&) {
        std::optional<KoBmpEdt::KoSaveChoice> choice;
        if (!names.empty()) {
            choice = names.front();
            names.erase(names.begin());
        }
        return choice;
    };
    window.show();
    const Kovra::KoStringList create{"-kovra", "-command=create", "-width=4", "-height=4", "-bitspixel=8"};
    window.ExecuteCommand(1, &create);
    // Stops the close timer after CREATE so it can't act on the window during the test.
    window.TimerClose()->Stop();
    ASSERT_EQ(window.PaintWindowCount(), 1);
    KoBmpEdt::TPaintWindow* paint = window.PaintWindow(0);
    // An unsaved new sheet has a bitmap_ title before any save.
    EXPECT_TRUE(paint->windowTitle().startsWith("bitmap_"));
    for (const char* name : {"first.bmp", "second.bmp"}) {
        window.MainMenuSaveAsClick(0);
        EXPECT_EQ(paint->windowTitle(), name);
        EXPECT_EQ(window.MainTabControl()->tabText(0), name);
    }
    // The main window's title stays the application title and is not changed by the paint window's
    // renames.
    EXPECT_EQ(window.windowTitle(), Kovra::KoApplicationTitleOr(QStringLiteral("KOVRA Bitmap Editor")));
}

}  // namespace
