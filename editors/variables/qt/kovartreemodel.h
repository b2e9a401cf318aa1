// The variable editor's project trees (KoVarTree) in the editors' one item
// model, with the images of the node kinds; the node's kind is also given
// in a data role of its own.
#pragma once

#include <QIcon>

#include "editors/common/qt/kotreemodel.h"
#include "editors/variables/model/kovartree.h"

namespace KoVarEdt {

// The role that answers a node's kind (its image index) as an int.
constexpr int kNodeKindRole = Qt::UserRole + 1;

// Draws the 16 x 16 image of a node kind (0 project ... 4 text list); a null
// icon for another. The tree's model keeps what it drew.
QIcon VarNodeIcon(int kind);

class KoVarTreeModel : public Kovra::KoTreeItemModel {
public:
    explicit KoVarTreeModel(KoVarTree* tree, QObject* parent = nullptr)
        : KoTreeItemModel(tree, VarNodeIcon, parent) {}

    static KoVarNode* NodeOf(const QModelIndex& index) {
        return static_cast<KoVarNode*>(KoTreeItemModel::NodeOf(index));
    }

    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace KoVarEdt
