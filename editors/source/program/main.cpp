// kosrcedt: the source editor. One instance runs per project directory; a
// second start hands its command line over to it.
#include <memory>

#include "components/koresource.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koeditormain.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrcmainform.h"

// Qt's font set-up keeps fontconfig caches for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    Kovra::ResSetStringTable(KoSrcEdt::SourceStringTable());
    return KoRunEditor(argc, argv, KoEditorProfileOf(KoEditorKind::Source), [](TOneInstance& guard) {
        auto window = std::make_unique<KoSrcEdt::TMainForm>();
        KoSrcEdt::TMainForm* w = window.get();
        w->SetProgramArguments(guard.Arguments());
        guard.SetCmdLineHandler(
            [w](int source, const Kovra::KoStringList& lines) { return w->ProcessCmdLine(source, &lines); });
        return std::unique_ptr<QWidget>(std::move(window));
    });
}
