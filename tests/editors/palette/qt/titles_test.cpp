// The palette editor's window titles as a project's running instance, and its About box.
#include <gtest/gtest.h>

#include "editors/common/qt/koeditormsgbox.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopalmainform.h"
#include "editors/palette/qt/kopalsizedialog.h"
#include "tests/editors/common/qt/instancetitle.h"
#include "tests/kit/tempdir.h"

namespace {

TEST(PaletteTitles, MainWindowDialogBoxAndAbout) {
    kotest::QtApp();
    Kovra::ResSetStringTable(KoPalEdt::PaletteStringTable());
    KoTempDir dir;
    std::unique_ptr<TOneInstance> guard;
    const QString title = kotest::RunAsInstance(guard, KoEditorProfileOf(KoEditorKind::Palette), dir.path());
    KoPalEdt::TMainForm window;
    window.show();
    // The program entry's box over the main window.
    KoInstallEditorMessageBox(&window, KoPalEdt::PaletteButtonText);
    KoPalEdt::TDlgSize dialog(&window);
    kotest::ExpectTitlesAndAbout(title, &window, &dialog, "Resize", window.Actions().helpAbout);
    Kovra::ResSetMessageHandler(nullptr);
}

}  // namespace
