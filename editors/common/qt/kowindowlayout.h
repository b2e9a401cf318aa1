// The main window's place and splitters in the editors' settings: the
// geometry under "MainForm", the two splitters' states under "MainSplitPanel".
#pragma once

#include <QString>

#include "support/koexport.h"

class QMainWindow;
class QSplitter;

namespace Kovra {

// Restores the window of `organization`/`product`; without a stored place it
// is centred on the primary screen at its current size.
KO_EXPORT void KoRestoreWindowLayout(QMainWindow* window, QSplitter* horizontal, QSplitter* vertical,
                                     const QString& organization, const QString& product);
KO_EXPORT void KoSaveWindowLayout(const QMainWindow* window, const QSplitter* horizontal,
                                  const QSplitter* vertical, const QString& organization,
                                  const QString& product);

}  // namespace Kovra
