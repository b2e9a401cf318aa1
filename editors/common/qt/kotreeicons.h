// The node pictures of the editors' trees: a 16 x 16 picture drawn on a
// transparent ground, and the pictures more than one editor shows.
#pragma once

#include <QColor>
#include <QIcon>
#include <functional>

#include "support/koexport.h"

class QPainter;

namespace Kovra {

// A 16 x 16 node picture on a transparent ground, drawn by `draw`.
KO_EXPORT QIcon KoTreeIcon(const std::function<void(QPainter&)>& draw);

// A folder in a colour, outlined in a darker shade.
KO_EXPORT void KoDrawFolderNode(QPainter& p, const QColor& color);
// A group: a yellow folder.
KO_EXPORT void KoDrawGroupNode(QPainter& p);
// A project: a blue folder with two lines on it.
KO_EXPORT void KoDrawProjectNode(QPainter& p);
// A screen: a terminal's display on its foot.
KO_EXPORT void KoDrawScreenNode(QPainter& p);

}  // namespace Kovra
