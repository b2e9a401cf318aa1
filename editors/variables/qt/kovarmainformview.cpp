// The main window's pages and views: the editor pages in the tab control,
// the four trees as the document sees them (the current view, its selected
// node, the right mouse button), and the rest of the document's questions
// (KoVarView).
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTabWidget>
#include <QTreeView>
#include <algorithm>
#include <exception>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/common/koeditorguard.h"
#include "editors/variables/qt/kovarclipqt.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovartreemodel.h"

namespace KoVarEdt {

// Selects the node later, from the event loop, once the current handler has returned. A null node,
// or one whose tree has no model here, is dropped at once. The QPointer lets the queued call see
// that the form was destroyed before it ran.
void TMainForm::PostSelectNode(KoVarNode* node) {
    KoVarTreeModel* model = node ? ModelOf(node->Tree()) : nullptr;
    if (!model) return;
    // The node travels as a persistent index: one deleted meanwhile is
    // passed over.
    const QPersistentModelIndex index(model->IndexOf(node));
    QPointer<TMainForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, index] {
            if (!self || !index.isValid()) return;
            self->SelectTreeNode(KoVarTreeModel::NodeOf(index));
        },
        Qt::QueuedConnection);
}

// --- pages

int TMainForm::EditorCount() const {
    return mainTabControl_->count();
}

// Null for a tab that is out of range or whose widget is not a TEditorForm.
TEditorForm* TMainForm::Editor(int tab) const {
    return dynamic_cast<TEditorForm*>(mainTabControl_->widget(tab));
}

TEditorForm* TMainForm::ActiveEditor() const {
    // Unlike EditorCount and Editor, this tolerates a missing tab control and then answers null.
    return mainTabControl_ ? dynamic_cast<TEditorForm*>(mainTabControl_->currentWidget()) : nullptr;
}

// Kinds outside kNodeProject..kNodeTextList, or a factory that returns null, give a bare
// TEditorForm. The page becomes the current tab before it learns its main form. On any failure the
// error box shows and null is returned; the action states are refreshed either way.
TEditorForm* TMainForm::OpenEditorTab(int kind) {
    TEditorForm* page = nullptr;
    try {
        if (pageFactory_ && kind >= kNodeProject && kind <= kNodeTextList) page = pageFactory_(kind);
        if (!page) page = new TEditorForm();
        // Added with an empty caption; SetEditorTabCaption names the tab later.
        const int index = mainTabControl_->addTab(page, QString());
        // The page is in no tab, so nothing else owns it and it is deleted here.
        if (index < 0) {
            delete page;
            page = nullptr;
        } else {
            mainTabControl_->setCurrentIndex(index);
            page->SetMainForm(this);
        }
    } catch (const std::exception&) {
        // KoRethrowSevere runs first; if it returns, the page counts as not created.
        KoRethrowSevere();
        page = nullptr;
    }
    if (!page) Kovra::ResMessageBox(Kovra::ResLoadStr(kMsgCreateWindow), Kovra::kMbOk | Kovra::kMbIconError);
    UpdateActionStates();
    return page;
}

bool TMainForm::OpenEditor(const std::string& caption, KoVarNode* node) {
    // Any step that fails or throws (caption, settings, shown node) removes the new tab, and the
    // result is false.
    TEditorForm* page = OpenEditorTab(GetNodeKind(node));
    if (!page) return false;
    bool ok = false;
    try {
        if (page->SetEditorCaption(caption) && page->LoadSettings()) {
            // The roots of Screens and Variables show the whole project.
            KoVarNode* shown = node;
            // For example, opening the Screens root makes the page show the Groups root instead.
            if (node && (node == doc_.Screens().Root() || node == doc_.Variables().Root()))
                shown = doc_.Groups().Root();
            if (page->ShowNode(shown)) {
                // The page is editable only while the Groups tree is the current view.
                page->SetEditable(CurrentView() == static_cast<int>(KoTreeView::Groups));
                ok = true;
            }
        }
    } catch (const std::exception&) {
        KoRethrowSevere();
        ok = false;
    }
    if (!ok) RemoveEditor(page);
    return ok;
}

// Always returns true. A null page still refreshes the action states.
bool TMainForm::RemoveEditor(TEditorForm* page) {
    if (page) {
        const int tab = mainTabControl_->indexOf(page);
        if (tab >= 0) mainTabControl_->removeTab(tab);
        // Hidden and detached, so the page neither shows nor belongs to the form while it waits
        // for deletion.
        page->hide();
        page->setParent(nullptr);
        // Destroyed once the event that closes it is over.
        page->deleteLater();
    }
    UpdateActionStates();
    return true;
}

bool TMainForm::SetEditorTabCaption(TEditorForm* page, const std::string& caption) {
    // False for a null page or one that is not in the tab control.
    const int tab = page ? mainTabControl_->indexOf(page) : -1;
    if (tab < 0) return false;
    mainTabControl_->setTabText(tab, KoToQString(caption));
    return true;
}

void TMainForm::CloseAllEditors() {
    // Always works on tab 0 until no tab is left.
    while (EditorCount() > 0) {
        TEditorForm* page = Editor(0);
        if (page) page->CloseEditor();
        // A page that stays would keep the loop going for ever.
        if (EditorCount() > 0 && Editor(0) == page) {
            if (page) {
                RemoveEditor(page);
            } else {
                // A tab at 0 that holds no TEditorForm is removed by its index.
                mainTabControl_->removeTab(0);
            }
        }
    }
}

// --- trees

KoVarNode* TMainForm::EditorSelectedNode() const {
    TEditorForm* page = ActiveEditor();
    return page ? page->GetSelectedNode() : nullptr;
}

KoVarTreeModel* TMainForm::ModelOf(const KoVarTree* tree) const {
    // models_ is indexed by KoTreeView value and matched by the address of the document's tree
    // there: for example, &doc_.Tree(Texts) yields the model at the Texts position. A null tree,
    // or one that is not among them, gives null.
    for (size_t i = 0; i < models_.size(); ++i)
        if (tree && tree == &doc_.Tree(static_cast<KoTreeView>(i))) return models_[i];
    return nullptr;
}

QTreeView* TMainForm::ViewOf(const KoVarTree* tree) const {
    // Same matching as ModelOf, over the views.
    for (size_t i = 0; i < views_.size(); ++i)
        if (tree && tree == &doc_.Tree(static_cast<KoTreeView>(i))) return views_[i];
    return nullptr;
}

int TMainForm::CurrentView() const {
    // -1 when there is no selector control.
    return pageControlSelect_ ? pageControlSelect_->currentIndex() : -1;
}

void TMainForm::SetCurrentView(int view) {
    // Views out of range are ignored.
    if (view >= 0 && view < kTreeViewCount) pageControlSelect_->setCurrentIndex(view);
}

KoVarNode* TMainForm::CurrentTreeNode() const {
    const int view = CurrentView();
    if (view < 0 || view >= kTreeViewCount) return nullptr;
    const QTreeView* tree = views_[static_cast<size_t>(view)];
    // A current index without a selection (which focus alone can give) counts as no node.
    if (!tree->selectionModel()->hasSelection()) return nullptr;
    return KoVarTreeModel::NodeOf(tree->currentIndex());
}

// A null node clears the selection of the current view. Any other node is selected in its own
// tree, which need not be the current view; a node without a valid index changes nothing and
// leaves the action states as they are.
void TMainForm::SelectTreeNode(KoVarNode* node) {
    if (!node) {
        const int view = CurrentView();
        if (view >= 0 && view < kTreeViewCount) views_[static_cast<size_t>(view)]->selectionModel()->clear();
        UpdateActionStates();
        return;
    }
    QTreeView* view = ViewOf(node->Tree());
    KoVarTreeModel* model = ModelOf(node->Tree());
    if (!view || !model) return;
    const QModelIndex index = model->IndexOf(node);
    if (!index.isValid()) return;
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view->scrollTo(index);
    UpdateActionStates();
}

void TMainForm::FocusCurrentTree() {
    const int view = CurrentView();
    if (view >= 0 && view < kTreeViewCount) views_[static_cast<size_t>(view)]->setFocus();
}

void TMainForm::PageControlSelectChange(int index) {
    // The node of the page left, as the new page shows it.
    KoVarNode* remembered = nullptr;
    // lastView_ still holds the page being left.
    if (lastView_ >= 0 && lastView_ < kTreeViewCount) {
        const QTreeView* old = views_[static_cast<size_t>(lastView_)];
        if (old->selectionModel()->hasSelection()) remembered = KoVarTreeModel::NodeOf(old->currentIndex());
    }
    // Updated before selecting, so that the next change remembers from this page.
    lastView_ = index;
    // MatchingNode gets the remembered node first; if it yields none, the new page's own selection
    // is used.
    KoVarNode* node = MatchingNode(remembered);
    if (!node) node = CurrentTreeNode();
    if (node) {
        // Selected anew, so that its page opens.
        if (QTreeView* view = ViewOf(node->Tree())) view->selectionModel()->clear();
        SelectTreeNode(node);
    } else if (TEditorForm* page = ActiveEditor()) {
        // With no node to show, the active page is closed.
        page->CloseEditor();
    }
    FocusCurrentTree();
    UpdateActionStates();
}

void TMainForm::ViewMouseDown(QTreeView* view, const QPoint& at) {
    // A right press on an empty area does nothing.
    const QModelIndex index = view->indexAt(at);
    if (!index.isValid()) return;
    // The node is selected before the menu pops up, so the menu acts on it.
    SelectTreeNode(KoVarTreeModel::NodeOf(index));
    view->setFocus(Qt::MouseFocusReason);
    // Only the Groups and Texts trees have a context menu.
    if (view == TreeView(KoTreeView::Groups) || view == TreeView(KoTreeView::Texts))
        treeMenu_->popup(view->viewport()->mapToGlobal(at));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Right presses on any tree's viewport are consumed here, so the view's own press handling
    // never runs. Other buttons break out to the default handling. position() is in viewport
    // coordinates, the same ones indexAt expects.
    if (event->type() == QEvent::MouseButtonPress) {
        for (QTreeView* view : views_) {
            if (watched != view->viewport()) continue;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::RightButton) break;
            const QPoint at = mouse->position().toPoint();
            Run([this, view, at] { ViewMouseDown(view, at); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- KoVarView

std::optional<std::string> TMainForm::ChooseOpenName(const std::string& filter) {
    // nullopt when no chooser was set.
    return dialogs_.chooseOpenName ? dialogs_.chooseOpenName(this, filter) : std::nullopt;
}

std::optional<std::string> TMainForm::ChooseSaveName(const std::string& defaultExt, const std::string& filter,
                                                     const std::string& current) {
    return dialogs_.chooseSaveName ? dialogs_.chooseSaveName(this, defaultExt, filter, current)
                                   : std::nullopt;
}

void TMainForm::BringToFront() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

bool TMainForm::IsShown() const {
    return isVisible();
}

void TMainForm::MessageAdded(const KoMsgLine& line) {
    // Each message line becomes one row; CurrentMessage and SelectedMessages answer in these rows.
    messages_->addItem(KoToQString(line.text));
}

void TMainForm::MessagesCleared() {
    messages_->clear();
}

int TMainForm::CurrentMessage() const {
    // The focus gives the pane a current line without selecting it: that
    // counts as none, so that a copy takes the whole pane.
    return messages_->selectionModel()->hasSelection() ? messages_->currentRow() : -1;
}

std::vector<int> TMainForm::SelectedMessages() const {
    std::vector<int> rows;
    for (const QModelIndex& index : messages_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Sorted ascending, because the selection model lists rows in the order they were selected.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TMainForm::SetClipboardText(const std::string& text) {
    // Always reports success.
    QGuiApplication::clipboard()->setText(KoToQString(text));
    return true;
}

Kovra::KoClipboardPort* TMainForm::Clipboard() const {
    return clipboard_.get();
}

}  // namespace KoVarEdt
