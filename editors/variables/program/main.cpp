// kovaredt: the variable editor. One instance runs per project directory; a
// second start hands its command line over to it.
#include "editors/common/qt/program/koeditorprogram.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"

int main(int argc, char** argv) {
    return KoEditorProgramMain(
        argc, argv,
        {.kind = KoEditorKind::Variables,
         .strings = &KoVarEdt::VarEditorStringTable(),
         .createMainWindow = KoMainWindowOf<KoVarEdt::TMainForm>(&KoVarEdt::TMainForm::ProcessCmdLine),
         .needsDisplay = true,
         .buttonTexts = {}});
}
