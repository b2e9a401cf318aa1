// The part every editor's program shares: main() names the editor's kind,
// its string table and its main window; this installs the table and runs
// the editors' program entry (KoRunEditor). Linked into each program (not
// into a library), so that the leak checker's suppressions for Qt's caches
// come with it.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "components/koresource.h"
#include "components/kostringlist.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koeditormain.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/common/qt/toneinstance.h"

// A main window's member that handles a command line: the program's own
// (source 1) or one a later start hands over (source 0).
template <class Window>
using KoCommandLineMember = bool (Window::*)(int source, const Kovra::KoStringList* lines);

// Makes a `Window` for KoRunEditor: `prepare` runs on it first (when
// given), then it keeps the program's arguments for its first show, and
// `handle` becomes the guard's handler of handed-over command lines.
template <class Window>
KoMainWindowFactory KoMainWindowOf(KoCommandLineMember<Window> handle,
                                   std::function<void(Window&)> prepare = {}) {
    return [handle, prepare = std::move(prepare)](TOneInstance& guard) {
        auto window = std::make_unique<Window>();
        Window* w = window.get();
        if (prepare) prepare(*w);
        w->SetProgramArguments(guard.Arguments());
        guard.SetCmdLineHandler([w, handle](int source, const Kovra::KoStringList& lines) {
            return (w->*handle)(source, &lines);
        });
        return std::unique_ptr<QWidget>(std::move(window));
    };
}

// What an editor's program says about itself.
struct KoEditorProgram {
    KoEditorKind kind = KoEditorKind::Palette;
    // The editor's string table, installed before anything else.
    const std::vector<Kovra::KoResString>* strings = nullptr;
    KoMainWindowFactory createMainWindow;
    // False for a run that only saves and closes (KoRunEditor).
    bool needsDisplay = true;
    // The message box's button captions; none: Qt's.
    KoBoxButtonTexts buttonTexts;
};

// main() of an editor's program: the exit status of KoRunEditor.
int KoEditorProgramMain(int& argc, char** argv, const KoEditorProgram& program);
