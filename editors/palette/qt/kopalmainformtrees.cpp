// The main window's trees: the page shown and its selected node, the right
// mouse button on Groups, and the tree edits with the Edit menu's commands,
// the clipboard and drag and drop.
#include <QDropEvent>
#include <QMenu>
#include <QTreeView>

#include "components/kowaitcursor.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopalettecopy.h"
#include "editors/palette/model/kopaletteplace.h"
#include "editors/palette/model/kopaletteprompt.h"
#include "editors/palette/qt/kopalmainform.h"
#include "editors/palette/qt/kopaltreemodel.h"

namespace KoPalEdt {

namespace {

// Positions of the two pages in treePages_: Groups first, Screens second. CurrentTreeView and
// ShowPage translate between these and the views.
constexpr int kPageGroupsIndex = 0;
constexpr int kPageScreensIndex = 1;

}  // namespace

// --- trees

QTreeView* TMainForm::CurrentTreeView() const {
    // Any other page index gives null, so the callers below check the view before using it.
    switch (treePages_->currentIndex()) {
        case kPageGroupsIndex:
            return groupsView_;
        case kPageScreensIndex:
            return screensView_;
        default:
            return nullptr;
    }
}

KoPalNode* TMainForm::SelectedNode() const {
    const QTreeView* view = CurrentTreeView();
    // The node comes from the current index, but only while the selection model holds a selection;
    // a current index left after clearing counts as no node.
    if (!view || !view->selectionModel()->hasSelection()) return nullptr;
    return KoPalTreeModel::NodeOf(view->currentIndex());
}

int TMainForm::NodeKind(const KoPalNode* node) {
    // A null node has kind kKindNone, so callers can test the kind without testing for null.
    return node ? node->Kind() : kKindNone;
}

void TMainForm::SelectNode(QTreeView* view, KoPalNode* node) {
    if (!view) return;
    auto* model = static_cast<KoPalTreeModel*>(view->model());
    const QModelIndex index = model->IndexOf(node);
    // A node the view's model has no index for clears the selection instead of leaving an old one
    // in place.
    if (!index.isValid()) {
        view->selectionModel()->clear();
        return;
    }
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index);
}

void TMainForm::ShowPage(int page) {
    // Any page value other than kPageScreens shows Groups.
    treePages_->setCurrentIndex(page == kPageScreens ? kPageScreensIndex : kPageGroupsIndex);
}

KoPalNode* TMainForm::FindPaletteNode(const KoPaletteData* palette) const {
    return project_.Groups().FindData(palette);
}

void TMainForm::ViewChange(QTreeView* view) {
    KoPalNode* node = KoPalTreeModel::NodeOf(view->currentIndex());
    // Runs on each change of current row in either view. A palette window opens only when the
    // project has a file, while the action states are refreshed in any case.
    if (node && project_.HasFile()) OpenPaletteWindow(node->Text(), node);
    UpdateActionStates();
}

void TMainForm::GroupsMouseDown(const QPoint& at) {
    // A click on blank space keeps the current selection; the menu opens at the click point mapped
    // from the viewport to the screen.
    const QModelIndex index = groupsView_->indexAt(at);
    if (index.isValid()) SelectNode(groupsView_, KoPalTreeModel::NodeOf(index));
    groupsView_->setFocus(Qt::MouseFocusReason);
    treeMenu_->popup(groupsView_->viewport()->mapToGlobal(at));
}

// --- tree editing

KoPalNode* TMainForm::InsertTreeNode(int kind, KoPalNode* anchor) {
    // Both edits work on the Groups tree, whichever page is shown.
    return KoPalEdt::InsertTreeNode(project_.Groups(), kind, anchor);
}

bool TMainForm::MoveTreeNode(KoPalNode* node, KoPalNode* target) {
    return KoPalEdt::MoveTreeNode(project_.Groups(), node, target);
}

bool TMainForm::DeleteNode(KoPalNode* node, KoUndoItem* parent) {
    return editor_.DeleteNode(node, parent);
}

std::string TMainForm::MakeIdentifier(int kind, const std::string& name) const {
    // A non-palette kind is made unique among the Screens nodes only while the Screens page is
    // shown; palettes, and everything on the Groups page, are checked against Groups.
    const bool shown = kind != kKindPalette && CurrentTreeView() == screensView_;
    return KoPalEdt::MakeIdentifier(shown ? project_.Screens() : project_.Groups(), kind, name);
}

bool TMainForm::LabelEditing(const KoPalNode* node) const {
    // Only Groups nodes that LabelEditable allows are renamed in place; the Groups model's CanEdit
    // asks this.
    return node && node->Tree() == &project_.Groups() && LabelEditable(node);
}

void TMainForm::LabelEdited(KoPalNode* node, const std::string& label) {
    editor_.Rename(node, label);
    UpdateActionStates();
}

bool TMainForm::LabelKeyPress(char key) {
    // Backspace is always let through so a label can be shortened; other keys only when
    // IsLabelCharacter accepts them.
    return key == '\b' || IsLabelCharacter(key);
}

bool TMainForm::GroupsDragOver(const KoPalNode* target) const {
    if (CurrentTreeView() != groupsView_) return false;
    const KoPalNode* selected = SelectedNode();
    // The node dragged is the selection, not the drag payload. The Groups root cannot move, and a
    // drop onto blank space (null target) or onto the node itself is refused.
    return selected && selected != project_.Groups().Root() && target && target != selected;
}

void TMainForm::GroupsDragDrop(KoPalNode* target) {
    // The same test as during the drag, so a drop the cursor showed as refused does nothing.
    if (!GroupsDragOver(target)) return;
    editor_.Drop(SelectedNode(), target);
    UpdateActionStates();
}

bool TMainForm::GroupsDragEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    // Used as the filter on the Groups viewport: returning true consumes the three drag events,
    // and false lets every other event through.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    // Only nodes of this tree are dropped.
    if (drop->source() != groupsView_) {
        drop->ignore();
        return true;
    }
    // The position is in viewport coordinates, so indexAt finds the node under the pointer; over
    // blank space the target is null.
    KoPalNode* target = KoPalTreeModel::NodeOf(groupsView_->indexAt(drop->position().toPoint()));
    if (type == QEvent::DragEnter) {
        // Entering is accepted without judging the target, so that move events follow; the target
        // is judged on each move.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    if (!GroupsDragOver(target)) {
        drop->ignore();
        return true;
    }
    // The drag leaves the dragged node where it is; the drop moves it.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // The move itself goes through Run and GroupsDragDrop, which tests the target once more.
    if (type == QEvent::Drop) Run([this, target] { GroupsDragDrop(target); });
    return true;
}

void TMainForm::TreeChanged() {
    // Each tree edit clears the definition date and rebuilds the cross reference before the
    // actions are refreshed.
    project_.SetDefinitionDate({});
    BuildCrossReference();
    UpdateActionStates();
}

// --- the Edit menu

void TMainForm::ActionEditNewExecute() {
    // The new node is selected and focused; TreeChanged runs even when NewItem made nothing.
    if (KoPalNode* node = editor_.NewItem(SelectedNode())) {
        SelectNode(groupsView_, node);
        groupsView_->setFocus();
    }
    TreeChanged();
}

void TMainForm::ActionEditDeleteExecute() {
    KoPalNode* node = SelectedNode();
    // Only Groups nodes are deleted, and only after the user confirms.
    if (node && node->Tree() == &project_.Groups() && ConfirmDelete(node)) {
        // The neighbour and parent are taken before the delete, while the node is still in its
        // tree.
        KoPalNode* next = NodeAfterDelete(node);
        KoPalNode* parent = node->Parent();
        const bool gone = editor_.DeleteNode(node, nullptr);
        // The project node stays; a node without siblings leaves its parent selected.
        SelectNode(groupsView_, next ? next : gone ? parent : node);
    }
    // Focus returns to the shown view even when nothing was deleted.
    if (QTreeView* view = CurrentTreeView()) view->setFocus();
    TreeChanged();
}

void TMainForm::ActionEditCutExecute() {
    // Copy runs first, so if the delete is then declined, the node stays in the tree and is also
    // on the clipboard.
    ActionEditCopyExecute();
    ActionEditDeleteExecute();
}

void TMainForm::ActionEditCopyExecute() {
    KoPalNode* node = SelectedNode();
    if (!node || node->Tree() != &project_.Groups()) return;
    // Only Groups nodes are copied, as text together with the current file.
    PutOnClipboard(*clipboard_, CopyNodeTexts(node, project_.CurrentFile()));
    UpdateActionStates();
}

void TMainForm::ActionEditPasteExecute() {
    KoPalNode* anchor = SelectedNode();
    if (!anchor || anchor->Tree() != &project_.Groups()) return;
    const std::optional<KoPalClipPaste> paste = ReadClipboard(*clipboard_);
    // Nothing happens when the clipboard holds nothing that reads as a paste.
    if (!paste) return;
    const Kovra::KoStringList& lines = paste->lines;
    const std::optional<Kovra::KoLogPalette>& palette = paste->palette;
    KoPalNode* first = nullptr;
    {
        // The wait cursor lasts only for the paste itself and ends before the selection moves.
        Kovra::KoWaitCursor wait;
        try {
            first = editor_.Paste(anchor, lines, palette ? &*palette : nullptr, PaletteSizeLimit());
        } catch (...) {
            // On an exception, the action states are brought up to date with the tree before the
            // exception passes on.
            UpdateActionStates();
            throw;
        }
    }
    if (first) SelectNode(groupsView_, first);
    groupsView_->setFocus();
    UpdateActionStates();
}

void TMainForm::ActionEditRenameExecute() {
    KoPalNode* node = SelectedNode();
    QTreeView* view = CurrentTreeView();
    // The root of either tree is never renamed.
    if (!node || !view || node->Tree()->Root() == node) return;
    view->edit(static_cast<KoPalTreeModel*>(view->model())->IndexOf(node));
}

}  // namespace KoPalEdt
