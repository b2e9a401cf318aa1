// kopaledt: the palette editor. One instance runs per project directory; a
// second start hands its command line over to it.
#include <memory>

#include "components/kocmdline.h"
#include "components/koresource.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koeditormain.h"
#include "editors/palette/model/kopalettecmdline.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopalmainform.h"

// Qt's font set-up keeps fontconfig caches for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    Kovra::ResSetStringTable(KoPalEdt::PaletteStringTable());
    // The environment's commands run without anyone watching; saving and
    // closing needs no display at all.
    const KoPalEdt::KoPalCmdLine own = KoPalEdt::ParsePaletteCmdLine(Kovra::KoProgramArguments());
    const int command = own.environment ? KoPalEdt::CommandOfWord(own.command) : 0;
    const bool needsDisplay = command != KoPalEdt::kCommandClose;
    return KoRunEditor(
        argc, argv, KoEditorProfileOf(KoEditorKind::Palette),
        [command](TOneInstance& guard) {
            auto window = std::make_unique<KoPalEdt::TMainForm>();
            KoPalEdt::TMainForm* w = window.get();
            w->SetUnattended(command != 0);
            w->SetProgramArguments(guard.Arguments());
            guard.SetCmdLineHandler([w](int source, const Kovra::KoStringList& lines) {
                return w->ProcessCmdLine(source, &lines);
            });
            return std::unique_ptr<QWidget>(std::move(window));
        },
        needsDisplay);
}
