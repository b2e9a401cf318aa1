// kobmpedt: the bitmap editor. One instance runs per project directory; a
// second start hands its arguments over to it.
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/common/qt/program/koeditorprogram.h"

int main(int argc, char** argv) {
    return KoEditorProgramMain(
        argc, argv,
        {.kind = KoEditorKind::Bitmap,
         .strings = &KoBmpEdt::BitmapStringTable(),
         .createMainWindow = KoMainWindowOf<KoBmpEdt::TMainWindow>(&KoBmpEdt::TMainWindow::ExecuteCommand),
         .needsDisplay = true,
         .buttonTexts = {}});
}
