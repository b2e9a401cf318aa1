// The main window's place and splitters in the editors' settings: the
// geometry under "MainForm", the two splitters' states under "MainSplitPanel".
#pragma once

#include "editors/common/koeditorstart.h"
#include "support/koexport.h"

class QMainWindow;
class QSplitter;

namespace Kovra {

// Restores the main window of `kind`; without a stored place it is centred
// on the primary screen at its current size.
KO_EXPORT void KoRestoreWindowLayout(QMainWindow* window, QSplitter* horizontal, QSplitter* vertical,
                                     KoEditorKind kind);
KO_EXPORT void KoSaveWindowLayout(const QMainWindow* window, const QSplitter* horizontal,
                                  const QSplitter* vertical, KoEditorKind kind);

}  // namespace Kovra
