// kopaledt: the palette editor. One instance runs per project directory; a
// second start hands its command line over to it.
#include "components/kocmdline.h"
#include "editors/common/qt/program/koeditorprogram.h"
#include "editors/palette/model/kopalettecmdline.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopalmainform.h"

int main(int argc, char** argv) {
    // The environment's commands run without anyone watching; saving and
    // closing needs no display at all.
    const KoPalEdt::KoPalCmdLine own = KoPalEdt::ParsePaletteCmdLine(Kovra::KoProgramArguments());
    const int command = own.environment ? KoPalEdt::CommandOfWord(own.command) : 0;
    return KoEditorProgramMain(
        argc, argv,
        {.kind = KoEditorKind::Palette,
         .strings = &KoPalEdt::PaletteStringTable(),
         .createMainWindow = KoMainWindowOf<KoPalEdt::TMainForm>(
             &KoPalEdt::TMainForm::ProcessCmdLine,
             [command](KoPalEdt::TMainForm& window) { window.SetUnattended(command != 0); }),
         .needsDisplay = command != KoPalEdt::kCommandClose,
         .buttonTexts = KoPalEdt::PaletteButtonText});
}
