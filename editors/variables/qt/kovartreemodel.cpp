#include "editors/variables/qt/kovartreemodel.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace KoVarEdt {

namespace {

void DrawFolder(QPainter& p, const QColor& color) {
    p.setPen(color.darker(160));
    p.setBrush(color);
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 2, 5, 2);
}

QPixmap Draw(int kind) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (kind) {
        case kNodeProject:
            DrawFolder(p, QColor(110, 140, 200));
            p.setPen(Qt::white);
            p.drawLine(4, 7, 11, 7);
            p.drawLine(4, 10, 11, 10);
            break;
        case kNodeGroup:
            DrawFolder(p, QColor(235, 200, 90));
            break;
        case kNodeVariable:
            // A data word: a box with "x".
            p.setPen(Qt::black);
            p.setBrush(QColor(200, 230, 200));
            p.drawRect(2, 2, 11, 11);
            p.setPen(QPen(QColor(0, 110, 0), 2));
            p.drawLine(5, 5, 10, 10);
            p.drawLine(10, 5, 5, 10);
            break;
        case kNodeScreen:
            p.setPen(Qt::black);
            p.setBrush(QColor(60, 90, 140));
            p.drawRect(1, 2, 13, 9);
            p.setBrush(QColor(160, 200, 240));
            p.drawRect(3, 4, 9, 5);
            p.setBrush(Qt::gray);
            p.drawRect(5, 12, 5, 2);
            break;
        case kNodeTextList:
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawRect(2, 1, 11, 13);
            p.setPen(QColor(60, 60, 160));
            for (int y = 4; y <= 11; y += 3)
                p.drawLine(4, y, 11, y);
            break;
        default:
            break;
    }
    return pixmap;
}

}  // namespace

QIcon VarNodeIcon(int kind) {
    static const std::array<QIcon, 5> icons = [] {
        std::array<QIcon, 5> all;
        for (int i = 0; i < 5; ++i)
            all[static_cast<size_t>(i)] = QIcon(Draw(i));
        return all;
    }();
    return kind >= 0 && kind < 5 ? icons[static_cast<size_t>(kind)] : QIcon();
}

QVariant KoVarTreeModel::data(const QModelIndex& index, int role) const {
    if (role == kNodeKindRole) {
        const KoVarNode* node = NodeOf(index);
        return node ? QVariant(node->Kind()) : QVariant();
    }
    return KoTreeItemModel::data(index, role);
}

}  // namespace KoVarEdt
