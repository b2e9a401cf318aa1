// The variable editor's window titles as a project's running instance, and its About box.
#include <gtest/gtest.h>

#include "editors/common/qt/koeditormsgbox.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovarsearchdialog.h"
#include "tests/editors/common/qt/instancetitle.h"
#include "tests/kit/tempdir.h"

namespace {

TEST(VariableTitles, MainWindowDialogBoxAndAbout) {
    kotest::QtApp();
    Kovra::ResSetStringTable(KoVarEdt::VarEditorStringTable());
    KoTempDir dir;
    std::unique_ptr<TOneInstance> guard;
    const QString title =
        kotest::RunAsInstance(guard, KoEditorProfileOf(KoEditorKind::Variables), dir.path());
    KoVarEdt::TMainForm window;
    window.show();
    // As the program entry does once the main window stands.
    KoInstallEditorMessageBox(&window);
    KoVarEdt::TDlgSearchVariable dialog(&window);
    kotest::ExpectTitlesAndAbout(title, &window, &dialog, "Find", window.Action(KoVarEdt::kActionHelpAbout));
    Kovra::ResSetMessageHandler(nullptr);
}

}  // namespace
