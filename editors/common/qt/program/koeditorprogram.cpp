#include "editors/common/qt/program/koeditorprogram.h"

// Qt's font set-up keeps fontconfig caches for the life of the process. The
// leak checker looks the suppressions up in the program itself.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int KoEditorProgramMain(int& argc, char** argv, const KoEditorProgram& program) {
    if (program.strings) Kovra::ResSetStringTable(*program.strings);
    return KoRunEditor(argc, argv, KoEditorProfileOf(program.kind), program.createMainWindow,
                       program.needsDisplay, program.buttonTexts);
}
