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

// The application's title: what its boxes are captioned with and what its
// single-instance guard is known by. It is kept out of Qt's display name,
// which the platform would append to every window's title. Unset: Qt's
// display name (the application name unless someone set one).
KO_EXPORT QString KoApplicationTitle();
KO_EXPORT void KoSetApplicationTitle(const QString& title);
// The title when one was set, else `fallback`.
KO_EXPORT QString KoApplicationTitleOr(const QString& fallback);

// Installs the Qt message box (captioned with the application's title), the error display, the screen cursor
// and the desktop opener.
KO_EXPORT void KoQtInstall();
// Takes them out again (before the QApplication ends).
KO_EXPORT void KoQtUninstall();

// Opens a local document with the desktop's viewer; false when the file is
// missing or no viewer took it.
KO_EXPORT bool KoQtOpenDocument(const std::string& document, const std::string& directory);

}  // namespace Kovra
