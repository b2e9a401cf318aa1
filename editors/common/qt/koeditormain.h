// The program entry every editor shares: the application, the
// single-instance guard with the editor's prefix and title, the main window
// with its command-line handler, the event loop.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koeditormsgbox.h"
#include "editors/common/qt/toneinstance.h"
#include "support/koexport.h"

// Makes the main window (not yet shown) once the guard let this process run.
// It installs its command-line handler into the guard and keeps the
// guard's Arguments() for its first show (source 1).
using KoMainWindowFactory = std::function<std::unique_ptr<QWidget>(TOneInstance& guard)>;

// Creates the QApplication and the component package's Qt pieces, the guard
// for `profile`'s prefix with the option "def", sets the application title,
// and when this process is to run: makes the main window, installs the
// editors' message box over it (its buttons named by `buttonTexts` when
// given), shows it and runs the event loop until it
// closes. A second start of a project that runs already ends without a
// window: with 0 when the running instance took its command line, else with
// 1 and a line on standard error. An exception that reaches here is shown as an error.
// A run that `needsDisplay` says needs no display (a command of the
// environment that only saves and closes) runs on the offscreen platform.
// Without a display a start prints one line on standard error and answers
// 1; otherwise it answers what KoSetEditorExitCode set last (0 unless set).
KO_EXPORT int KoRunEditor(int& argc, char** argv, const KoEditorProfile& profile,
                          const KoMainWindowFactory& createMainWindow, bool needsDisplay = true,
                          const KoBoxButtonTexts& buttonTexts = {});

// The status the editor's process ends with once its window has closed; a
// command of the environment that failed sets 1.
KO_EXPORT void KoSetEditorExitCode(int code);
