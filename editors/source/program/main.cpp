// kosrcedt: the source editor. One instance runs per project directory; a
// second start hands its command line over to it.
#include "editors/common/qt/program/koeditorprogram.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrcmainform.h"

int main(int argc, char** argv) {
    return KoEditorProgramMain(argc, argv,
                               {.kind = KoEditorKind::Source,
                                .strings = &KoSrcEdt::SourceStringTable(),
                                .createMainWindow = KoMainWindowOf<KoSrcEdt::TMainForm>(
                                    &KoSrcEdt::TMainForm::ProcessCmdLine,
                                    [](KoSrcEdt::TMainForm& window) { window.SetCommandRun(true); }),
                                .needsDisplay = true,
                                .buttonTexts = {}});
}
