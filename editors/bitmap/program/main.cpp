// kobmpedt: the bitmap editor. One instance runs per project directory; a
// second start hands its arguments over to it.
#include <memory>

#include "components/koresource.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koeditormain.h"

// Qt's font set-up keeps fontconfig caches for the life of the process.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    Kovra::ResSetStringTable(KoBmpEdt::BitmapStringTable());
    return KoRunEditor(argc, argv, KoEditorProfileOf(KoEditorKind::Bitmap), [](TOneInstance& guard) {
        auto window = std::make_unique<KoBmpEdt::TMainWindow>();
        KoBmpEdt::TMainWindow* w = window.get();
        w->SetProgramArguments(guard.Arguments());
        guard.SetCmdLineHandler(
            [w](int source, const Kovra::KoStringList& lines) { return w->ExecuteCommand(source, &lines); });
        return std::unique_ptr<QWidget>(std::move(window));
    });
}
