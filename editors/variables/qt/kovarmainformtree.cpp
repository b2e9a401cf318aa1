// The main window's tree editing: New, Delete, Cut, Rename, drag and drop
// in the Groups and Texts trees, the pages opened by a tree's selection,
// and Move Up and Move Down. The edits themselves are KoVarTreeEditor's.
#include <QDropEvent>
#include <QPointer>
#include <QTreeView>
#include <functional>

#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovartreeedit.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovartreemodel.h"

namespace KoVarEdt {

namespace {

// Hands the drag events of a tree's viewport to a function; the events it
// takes go no further.
class KoDragFilter : public QObject {
public:
    KoDragFilter(std::function<bool(QDropEvent*, bool drop)> handler, QObject* parent)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
            return handler_(static_cast<QDropEvent*>(event), type == QEvent::Drop);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QDropEvent*, bool)> handler_;
};

}  // namespace

void TMainForm::ConnectTreeEditing() {
    for (size_t i = 0; i < views_.size(); ++i) {
        QTreeView* view = views_[i];
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    KoVarNode* node = KoVarTreeModel::NodeOf(current);
                    Run([this, node] {
                        ViewChanging();
                        ViewChange(node);
                    });
                });
    }
    for (KoTreeView tv : {KoTreeView::Groups, KoTreeView::Texts}) {
        QTreeView* view = TreeView(tv);
        KoVarTreeModel* model = models_[static_cast<size_t>(tv)];
        KoVarTree* tree = &doc_.Tree(tv);
        // Labels edited in place, typed keys filtered.
        view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        view->setItemDelegate(new Kovra::KoTreeLabelDelegate(
            [this, view](char key) {
                return LabelKeyPress(key, KoVarTreeModel::NodeOf(view->currentIndex()));
            },
            view));
        model->CanEdit = [this](const Kovra::KoTreeNode* node) {
            return LabelEditing(static_cast<const KoVarNode*>(node));
        };
        model->LabelEdited = [this, tree](Kovra::KoTreeNode* edited, const std::string& text) {
            auto* node = static_cast<KoVarNode*>(edited);
            // After the editor has closed: the rename may ask a question.
            const int index = tree->AbsoluteIndex(node);
            QPointer<TMainForm> self(this);
            QMetaObject::invokeMethod(
                this,
                [self, tree, node, index, text] {
                    if (self && tree->NodeAt(index) == node)
                        self->Run([&] { self->LabelEdited(node, text); });
                },
                Qt::QueuedConnection);
        };
        // Nodes dragged onto others of the same tree.
        model->SetDragEnabled(true);
        view->setDragEnabled(true);
        view->setAcceptDrops(true);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->viewport()->installEventFilter(new KoDragFilter(
            [this, view](QDropEvent* drop, bool dropped) {
                if (drop->source() != view) {
                    drop->ignore();
                    return true;
                }
                KoVarNode* target = KoVarTreeModel::NodeOf(view->indexAt(drop->position().toPoint()));
                if (!GroupsDragOver(target) && (dropped || drop->type() != QEvent::DragEnter)) {
                    drop->ignore();
                    return true;
                }
                // The drag leaves the node where it is; the drop moves it.
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                if (dropped) Run([this, target] { GroupsDragDrop(target); });
                return true;
            },
            view));
    }
}

void TMainForm::ActionEditNewExecute() {
    treeEditor_.NewItem();
}

void TMainForm::ActionEditDeleteExecute() {
    treeEditor_.Delete();
}

void TMainForm::ActionEditCutExecute() {
    doc_.EditCopy();
    treeEditor_.Delete();
}

void TMainForm::ActionEditRenameExecute() {
    const int current = CurrentView();
    KoVarNode* node = CurrentTreeNode();
    if (node && node->Parent() && current >= 0 && current < kTreeViewCount) {
        QTreeView* view = views_[static_cast<size_t>(current)];
        view->edit(models_[static_cast<size_t>(current)]->IndexOf(node));
    }
    UpdateActionStates();
}

bool TMainForm::GroupsDragOver(const KoVarNode* target) const {
    const KoVarNode* selected = CurrentTreeNode();
    return KoVarTreeEditor::CanDrop(selected, target) && target->Tree() == selected->Tree();
}

void TMainForm::GroupsDragDrop(KoVarNode* target) {
    KoVarNode* selected = CurrentTreeNode();
    // The move takes the node out of the view, which selects a neighbour:
    // the moved node is selected again.
    if (selected && treeEditor_.Drop(selected, target)) SelectTreeNode(selected);
    UpdateActionStates();
}

bool TMainForm::LabelEditing(const KoVarNode* node) {
    return treeEditor_.LabelEditing(node);
}

void TMainForm::LabelEdited(KoVarNode* node, const std::string& text) {
    treeEditor_.Rename(node, text);
    UpdateActionStates();
}

void TMainForm::ViewChanging() {
    if (TEditorForm* page = ActiveEditor()) page->CloseEditor();
}

void TMainForm::ViewChange(KoVarNode* node) {
    const KoVarTree* tree = doc_.CurrentTreeView();
    // Only the tree shown opens pages.
    if (node && doc_.HasDocument() && node->Tree() == tree) {
        KoVarNode* shown = node;
        // A screen under a variable stands for its node in Screens.
        if (tree == &doc_.Variables() && node->Kind() == kNodeScreen && node->ScreenNode())
            shown = node->ScreenNode();
        const bool groupOfTexts =
            tree == &doc_.Texts() && (node->Kind() == kNodeProject || node->Kind() == kNodeGroup);
        if (!groupOfTexts) OpenEditor(shown->Text(), shown);
        FocusCurrentTree();
    }
    UpdateActionStates();
}

void TMainForm::ActionVarMoveUpExecute() {
    MoveVariable(false);
}

void TMainForm::ActionVarMoveDownExecute() {
    MoveVariable(true);
}

void TMainForm::MoveVariable(bool down) {
    if (moveGuard_) return;
    moveGuard_ = true;
    KoVarNode* node = EditorSelectedNode();
    if (KoVariable* variable = node ? node->Variable() : nullptr) doc_.MoveVariable(variable, down);
    moveGuard_ = false;
    UpdateActionStates();
}

}  // namespace KoVarEdt
