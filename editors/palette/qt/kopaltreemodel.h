// The palette editor's trees (KoPalTree) in the editors' one item model,
// with the images of the palette editor's node kinds.
#pragma once

#include <QIcon>

#include "editors/common/qt/kotreemodel.h"
#include "editors/palette/model/kopalettetree.h"

namespace KoPalEdt {

// Draws the 16 x 16 image of a node image index (KoNodeImage); a null icon
// for another. The tree's model keeps what it drew.
QIcon PaletteNodeIcon(int image);

// The item model of a palette tree, answering in palette nodes.
class KoPalTreeModel : public Kovra::KoTreeItemModel {
public:
    explicit KoPalTreeModel(KoPalTree* tree, QObject* parent = nullptr)
        : KoTreeItemModel(tree, PaletteNodeIcon, parent) {}

    static KoPalNode* NodeOf(const QModelIndex& index) {
        return static_cast<KoPalNode*>(KoTreeItemModel::NodeOf(index));
    }
};

}  // namespace KoPalEdt
