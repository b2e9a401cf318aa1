// The component package's interfaces served by Qt: message boxes with the
// flags and answers of koresource.h, the error display, the screen cursor
// and the desktop's document opener. A program calls KoQtInstall once its
// QApplication exists.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <string>

#include "support/koexport.h"

class QWidget;

namespace Kovra {

// A message box for `text` (Windows-1252) with the buttons, icon and default
// button of `flags`, not yet shown.
KO_EXPORT std::unique_ptr<QMessageBox> KoMakeMessageBox(QWidget* parent, const QString& title,
                                                        const std::string& text, unsigned flags);
// The answer (kIdOk ... kIdNo) for a button of such a box; kIdCancel for none.
KO_EXPORT int KoMessageBoxAnswer(QMessageBox::StandardButton button);
// Shows the box modally and answers the button pressed.
KO_EXPORT int KoShowMessageBox(QWidget* parent, const QString& title, const std::string& text,
                               unsigned flags);

// Installs the Qt message box (captioned with the application's display
// name), the error display, the screen cursor and the desktop opener.
KO_EXPORT void KoQtInstall();
// Takes them out again (before the QApplication ends).
KO_EXPORT void KoQtUninstall();

// Opens a local document with the desktop's viewer; false when the file is
// missing or no viewer took it.
KO_EXPORT bool KoQtOpenDocument(const std::string& document, const std::string& directory);

}  // namespace Kovra
