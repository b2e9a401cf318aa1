// The main window's tree views: Groups (labels edited in place, nodes
// dragged onto others) and Screens, each over its tree of the project.
#include <QTreeView>

#include "editors/common/qt/kotreemodel.h"
#include "editors/common/qt/kotreeview.h"
#include "editors/palette/qt/kopalmainform.h"
#include "editors/palette/qt/kopaltreemodel.h"

namespace KoPalEdt {

void TMainForm::CreateTreeViews() {
    const auto makeTree = [this](KoPalTree* tree, KoPalTreeModel*& model) {
        auto* view = new QTreeView(this);
        model = new KoPalTreeModel(tree);
        Kovra::KoSetUpTreeView(view, model);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, view] { Run([this, view] { ViewChange(view); }); });
        return view;
    };
    groupsView_ = makeTree(&project_.Groups(), groupsModel_);
    screensView_ = makeTree(&project_.Screens(), screensModel_);
    groupsView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    groupsView_->viewport()->installEventFilter(this);
    // Groups: labels edited in place, nodes dragged onto others.
    groupsView_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    groupsView_->setItemDelegate(
        new Kovra::KoTreeLabelDelegate([](char key) { return LabelKeyPress(key); }, groupsView_));
    groupsModel_->CanEdit = [this](const Kovra::KoTreeNode* node) {
        return LabelEditing(static_cast<const KoPalNode*>(node));
    };
    groupsModel_->LabelEdited = [this](Kovra::KoTreeNode* edited, const std::string& label) {
        auto* node = static_cast<KoPalNode*>(edited);
        // After the editor has closed: the rename may ask a question.
        const int index = project_.Groups().AbsoluteIndex(node);
        QMetaObject::invokeMethod(
            this,
            [this, node, index, label] {
                if (project_.Groups().NodeAt(index) == node)
                    Run([this, node, label] { LabelEdited(node, label); });
            },
            Qt::QueuedConnection);
    };
    groupsModel_->SetDragEnabled(true);
    groupsView_->setDragEnabled(true);
    groupsView_->setAcceptDrops(true);
    groupsView_->setDragDropMode(QAbstractItemView::DragDrop);
}

}  // namespace KoPalEdt
