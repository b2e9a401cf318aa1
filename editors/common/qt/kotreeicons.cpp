/*
 * Draws the shared 16 x 16 tree node icons. The painting is done by callbacks that KoTreeIcon runs
 * on a transparent pixmap.
 */
#include "editors/common/qt/kotreeicons.h"

#include <QPainter>
#include <QPixmap>

namespace Kovra {

QIcon KoTreeIcon(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(16, 16);
    // A new QPixmap holds no defined pixels, so it is cleared to transparent before drawing.
    pixmap.fill(Qt::transparent);
    {
        // The painter is scoped so that painting ends before the pixmap is wrapped in an icon.
        QPainter p(&pixmap);
        draw(p);
    }
    return QIcon(pixmap);
}

void KoDrawFolderNode(QPainter& p, const QColor& color) {
    p.setPen(color.darker(160));
    p.setBrush(color);
    // The folder's body, with its tab drawn just above it.
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
}

void KoDrawGroupNode(QPainter& p) {
    KoDrawFolderNode(p, QColor(235, 200, 90));
}

void KoDrawProjectNode(QPainter& p) {
    KoDrawFolderNode(p, QColor(110, 140, 200));
    // Two white lines across the blue folder's body.
    p.setPen(Qt::white);
    p.drawLine(4, 7, 11, 7);
    p.drawLine(4, 10, 11, 10);
}

void KoDrawScreenNode(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(QColor(60, 90, 140));
    // Display casing, then the lighter screen inside it, then the foot below.
    p.drawRect(1, 2, 13, 9);
    p.setBrush(QColor(160, 200, 240));
    p.drawRect(3, 4, 9, 5);
    p.setBrush(Qt::gray);
    p.drawRect(5, 12, 5, 2);
}

}  // namespace Kovra
