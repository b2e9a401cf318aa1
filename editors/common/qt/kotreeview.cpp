/*
 * Configures a QTreeView for a KoTreeItemModel and keeps its folding in step with the nodes'
 * expansion.
 */
#include "editors/common/qt/kotreeview.h"

#include <QHeaderView>
#include <QTreeView>

namespace Kovra {

void KoSetUpTreeView(QTreeView* view, KoTreeItemModel* model) {
    view->setModel(model);
    view->setHeaderHidden(true);
    // A column sized to its contents and not stretched makes long labels scroll sideways.
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->header()->setStretchLastSection(false);
    // No user gesture starts an edit; editing must be started from code.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    model->ExpansionChanged = [view, model](KoTreeNode* node) {
        const QModelIndex index = model->IndexOf(node);
        // Compares first, so that the view is only told when it differs from the node.
        if (index.isValid() && view->isExpanded(index) != node->Expanded())
            view->setExpanded(index, node->Expanded());
    };
}

}  // namespace Kovra
