// The editors' message box: every box of an editor is captioned with its
// main window's title. The program entry installs it once the main window
// exists; from then on Kovra::ResMessageBox shows its texts this way.
#pragma once

#include <functional>
#include <string>

#include "support/koexport.h"

class QWidget;

// The caption of a box's button by the answer it gives (kIdOk ... kIdNo);
// an empty caption keeps Qt's.
using KoBoxButtonTexts = std::function<std::string(int answer)>;

// Shows `text` (Windows-1252) with message-box flags over the main window,
// captioned with its title and its buttons named by `buttons` (when given),
// and answers the button (kIdOk ... kIdNo); 2 when showing the box raised an
// exception, which is then shown as an error.
KO_EXPORT int EditorMessageBox(QWidget* mainWindow, const std::string& text, unsigned flags,
                               const KoBoxButtonTexts& buttons = {});

// Makes EditorMessageBox over `mainWindow` the message handler of
// Kovra::ResMessageBox. When the window is gone the application's box serves.
KO_EXPORT void KoInstallEditorMessageBox(QWidget* mainWindow, KoBoxButtonTexts buttons = {});
