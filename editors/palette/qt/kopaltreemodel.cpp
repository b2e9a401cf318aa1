#include "editors/palette/qt/kopaltreemodel.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace KoPalEdt {

namespace {

// A folder in a colour.
void DrawFolder(QPainter& p, const QColor& color) {
    p.setPen(color.darker(160));
    p.setBrush(color);
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
}

// Four colour squares.
void DrawSquares(QPainter& p) {
    const std::array<QColor, 4> colors = {QColor(220, 30, 30), QColor(30, 170, 30), QColor(30, 60, 220),
                                          QColor(240, 200, 20)};
    p.setPen(Qt::black);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colors[static_cast<size_t>(i)]);
        p.drawRect(1 + (i % 2) * 7, 1 + (i / 2) * 7, 6, 6);
    }
}

QPixmap Draw(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (image) {
        case kImageProject:
            DrawFolder(p, QColor(110, 140, 200));
            p.setPen(Qt::white);
            p.drawLine(4, 7, 11, 7);
            p.drawLine(4, 10, 11, 10);
            break;
        case kImageGroup:
            DrawFolder(p, QColor(235, 200, 90));
            break;
        case kImagePalette:
            DrawSquares(p);
            break;
        case kImageScreen:
            p.setPen(Qt::black);
            p.setBrush(QColor(60, 90, 140));
            p.drawRect(1, 2, 13, 9);
            p.setBrush(QColor(160, 200, 240));
            p.drawRect(3, 4, 9, 5);
            p.setBrush(Qt::gray);
            p.drawRect(5, 12, 5, 2);
            break;
        case kImageProtected:
            DrawSquares(p);
            p.setPen(QPen(QColor(150, 0, 0), 1));
            p.setBrush(QColor(250, 230, 120));
            p.drawRect(8, 8, 7, 7);
            p.drawLine(10, 11, 13, 11);
            break;
        default:
            break;
    }
    return pixmap;
}

}  // namespace

QIcon PaletteNodeIcon(int image) {
    static const std::array<QIcon, 5> icons = [] {
        std::array<QIcon, 5> all;
        for (int i = 0; i < 5; ++i)
            all[static_cast<size_t>(i)] = QIcon(Draw(i));
        return all;
    }();
    return image >= 0 && image < 5 ? icons[static_cast<size_t>(image)] : QIcon();
}

}  // namespace KoPalEdt
