// Keeping windows on the screen: a restored or default place and size is
// moved and shrunk into the area the desktop leaves free (or into a client
// area, for the shell's document windows).
#pragma once

#include <QRect>

#include "support/koexport.h"

class QWidget;

namespace Kovra {

// `rect` shrunk to fit `area` and moved the least distance into it.
KO_EXPORT QRect KoFitRect(const QRect& rect, const QRect& area);

// Moves and shrinks a top-level window, frame included as far as it is
// known, into the available area of the screen its centre lies on (else
// its own screen, else the primary one). Maximised and full-screen windows
// are left alone.
KO_EXPORT void KoFitToScreen(QWidget* window);

}  // namespace Kovra
