/*
 * Gives the variable editor's tree model one icon per node kind and a role that reports each
 * node's kind. VarNodeIcon draws the variable and text-list images itself and takes the shared
 * drawers for the project, group and screen kinds. KoVarTreeModel passes it to KoTreeItemModel,
 * and data answers kNodeKindRole from the node while every other role goes to the base model.
 */
#include "editors/variables/qt/kovartreemodel.h"

#include <QPainter>

#include "editors/common/qt/kotreeicons.h"

namespace KoVarEdt {

QIcon VarNodeIcon(int kind) {
    switch (kind) {
        case kNodeProject:
            return Kovra::KoTreeIcon(Kovra::KoDrawProjectNode);
        case kNodeGroup:
            return Kovra::KoTreeIcon(Kovra::KoDrawGroupNode);
        case kNodeVariable:
            // A data word: a box with "x".
            return Kovra::KoTreeIcon([](QPainter& p) {
                p.setPen(Qt::black);
                p.setBrush(QColor(200, 230, 200));
                // The box spans pixels 2 to 13, and the two diagonals drawn next cross inside it.
                p.drawRect(2, 2, 11, 11);
                p.setPen(QPen(QColor(0, 110, 0), 2));
                p.drawLine(5, 5, 10, 10);
                p.drawLine(10, 5, 5, 10);
            });
        case kNodeScreen:
            return Kovra::KoTreeIcon(Kovra::KoDrawScreenNode);
        case kNodeTextList:
            return Kovra::KoTreeIcon([](QPainter& p) {
                p.setPen(Qt::black);
                p.setBrush(Qt::white);
                p.drawRect(2, 1, 11, 13);
                p.setPen(QColor(60, 60, 160));
                // With y set to 4, 7 and 10, three text lines are drawn; 13 is past the 11 limit.
                for (int y = 4; y <= 11; y += 3)
                    p.drawLine(4, y, 11, y);
            });
        default:
            return {};
    }
}

QVariant KoVarTreeModel::data(const QModelIndex& index, int role) const {
    if (role == kNodeKindRole) {
        const KoVarNode* node = NodeOf(index);
        // An index with no node gives an empty QVariant rather than a kind.
        return node ? QVariant(node->Kind()) : QVariant();
    }
    return KoTreeItemModel::data(index, role);
}

}  // namespace KoVarEdt
