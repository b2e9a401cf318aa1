/*
 * Gives each node image index of the palette trees its 16 x 16 icon. Project, group and screen use
 * the shared drawings, a palette is drawn here as four coloured squares, and the protected image
 * adds a small box over them. Any other index gets a null icon.
 */
#include "editors/palette/qt/kopaltreemodel.h"

#include <QPainter>
#include <array>

#include "editors/common/qt/kotreeicons.h"

namespace KoPalEdt {

namespace {

// Four colour squares.
void DrawSquares(QPainter& p) {
    const std::array<QColor, 4> colors = {QColor(220, 30, 30), QColor(30, 170, 30), QColor(30, 60, 220),
                                          QColor(240, 200, 20)};
    p.setPen(Qt::black);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colors[static_cast<size_t>(i)]);
        // A 2 x 2 grid of 6-pixel squares: i = 0, 1, 2, 3 sit at (1,1), (8,1), (1,8) and (8,8).
        p.drawRect(1 + (i % 2) * 7, 1 + (i / 2) * 7, 6, 6);
    }
}

}  // namespace

QIcon PaletteNodeIcon(int image) {
    switch (image) {
        case kImageProject:
            return Kovra::KoTreeIcon(Kovra::KoDrawProjectNode);
        case kImageGroup:
            return Kovra::KoTreeIcon(Kovra::KoDrawGroupNode);
        case kImagePalette:
            return Kovra::KoTreeIcon(DrawSquares);
        case kImageScreen:
            return Kovra::KoTreeIcon(Kovra::KoDrawScreenNode);
        case kImageProtected:
            return Kovra::KoTreeIcon([](QPainter& p) {
                DrawSquares(p);
                p.setPen(QPen(QColor(150, 0, 0), 1));
                p.setBrush(QColor(250, 230, 120));
                // The box covers the lower right square, reaching from 8 to 15.
                p.drawRect(8, 8, 7, 7);
                p.drawLine(10, 11, 13, 11);
            });
        default:
            return {};
    }
}

}  // namespace KoPalEdt
