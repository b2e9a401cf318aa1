/*
 * Implements the windowless core of the document: the file names derived from the variable file,
 * the tree shown and its selection as the view reports them, identifiers, undo recording and
 * replay, and the tree deletes, data-block moves and text-list nodes the commands build on. Each
 * recorded change is a KoVarUndoItem stamped with the page shown, its selected node's absolute
 * index and the active page's state, and EditUndo replays the top item in the view recorded in it.
 * A delete recurses into the children, whose items nest in the parent's item, so one Undo takes
 * back a whole subtree. After trees or variables change, CrossReferenceChanged clears the
 * definition file's date and drops stale variable pointers from the Screens and Variables trees.
 */
#include "editors/variables/model/kovardocument.h"

#include "components/koresource.h"
#include "editors/common/koidentifier.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarpaths.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartreerules.h"

namespace KoVarEdt {

// A null view falls back to the document's own headless view, so view_ is never null and the calls
// through it need no check.
KoVarDocument::KoVarDocument(KoVarView* view)
    : view_(view ? view : &headless_), textTable_(this), variableTable_(this) {}

KoVarDocument::~KoVarDocument() = default;

std::string KoVarDocument::GetDefFileName() const {
    return WithExtension(varFileName_, ".def");
}

std::string KoVarDocument::GetTextFileName() const {
    return WithExtension(varFileName_, ".ktf");
}

// Only page numbers 0 to kTreeViewCount - 1 are trees; any other page answers null.
KoVarTree* KoVarDocument::CurrentTreeView() {
    const int view = view_->CurrentView();
    if (view < 0 || view >= kTreeViewCount) return nullptr;
    return &trees_[static_cast<size_t>(view)];
}

const KoVarTree* KoVarDocument::CurrentTreeView() const {
    return const_cast<KoVarDocument*>(this)->CurrentTreeView();
}

// The view's selected node counts only when it belongs to the tree shown; a node still selected in
// another tree gives null.
KoVarNode* KoVarDocument::CurrentTreeNode() const {
    const KoVarTree* tree = CurrentTreeView();
    KoVarNode* node = view_->CurrentTreeNode();
    return tree && node && node->Tree() == tree ? node : nullptr;
}

KoVarNode* KoVarDocument::FocusedTreeNode() const {
    KoVarEditorPage* page = ActiveEditor();
    if (page && page->IsListFocused()) return page->GetSelectedNode();
    return CurrentTreeNode();
}

// Projects and groups need only be unique in the tree shown, while variables are checked against
// the Groups tree and text lists against the Texts tree whichever page is shown.
std::string KoVarDocument::MakeIdentifier(int kind, const std::string& name) const {
    switch (kind) {
        case kNodeProject:
            return MakeTreeIdentifier(CurrentTreeView(), kind, name, Kovra::ResLoadStr(kStrProject));
        case kNodeGroup:
            return MakeTreeIdentifier(CurrentTreeView(), kind, name, Kovra::ResLoadStr(kStrGroup));
        case kNodeVariable:
            return MakeTreeIdentifier(&Tree(KoTreeView::Groups), kind, name, Kovra::ResLoadStr(kStrVariable));
        case kNodeTextList:
            return MakeTreeIdentifier(&Tree(KoTreeView::Texts), kind, name, Kovra::ResLoadStr(kStrTextList));
        default:
            return Kovra::KoCleanIdentifier(name);
    }
}

// Without a tree shown, both the view and the index are -1; the answer is the active page's, or
// true when no page is active.
bool KoVarDocument::StampUndoItem(KoUndoStamp& stamp) const {
    const KoVarTree* tree = CurrentTreeView();
    stamp.view = tree ? view_->CurrentView() : -1;
    stamp.selectedIndex = tree ? tree->AbsoluteIndex(CurrentTreeNode()) : -1;
    KoVarEditorPage* page = ActiveEditor();
    return page ? page->SaveUndoState(stamp) : true;
}

bool KoVarDocument::UpdateVariableNodes(KoVariable* variable) {
    if (!variable) return false;
    const auto isNode = [variable](const KoVarNode* n) {
        return n->Kind() == kNodeVariable && n->Variable() == variable;
    };
    // Only the first matching node is renamed in Groups and in Variables, but every matching node
    // is renamed in Screens.
    if (KoVarNode* node = Groups().FindFirst(isNode)) node->SetText(variable->GetName());
    Screens().ForEach([&](KoVarNode* n) {
        if (isNode(n)) n->SetText(variable->GetName());
    });
    if (KoVarNode* node = Variables().FindFirst(isNode)) node->SetText(variable->GetName());
    return true;
}

// --- Undo ---

std::unique_ptr<KoVarUndoItem> KoVarDocument::NewUndoItem(uint8_t kind, uint8_t subKind) const {
    auto item = std::make_unique<KoVarUndoItem>(kind, subKind);
    StampUndoItem(item->stamp);
    return item;
}

bool KoVarDocument::PushUndo(std::unique_ptr<KoVarUndoItem> item) {
    if (!undoStack_.Push(std::move(item))) return false;
    UpdateActionStates();
    promptDue = true;
    return true;
}

void KoVarDocument::EditUndo() {
    if (undoStack_.Empty()) return;
    if (KoVarEditorPage* page = ActiveEditor()) page->CloseEditor();
    // Each item first brings back the page it was recorded on, so its indices refer to that tree;
    // with no tree shown, the item is answered false and nothing of it is applied.
    undoStack_.Replay([&](KoVarUndoItem& item) {
        if (item.stamp.view >= 0) view_->SetCurrentView(item.stamp.view);
        KoVarTree* tree = CurrentTreeView();
        if (!tree) return false;
        switch (item.kind) {
            case Kovra::kUndoInsert:
                UndoInsert(*tree, item);
                break;
            case Kovra::kUndoDelete:
                UndoDelete(*tree, item);
                break;
            case Kovra::kUndoMove:
                UndoMove(*tree, item);
                break;
            case Kovra::kUndoModify:
                UndoModify(item);
                break;
            default:
                break;
        }
        return true;
    });
    // The view and selection are read from the top item before DropTop removes it; the cross
    // reference is then marked stale and built again, since the replay may have added or removed
    // Groups nodes.
    RestoreUndoView(undoStack_);
    undoStack_.DropTop();
    CrossReferenceChanged();
    BuildCrossReference();
    UpdateActionStates();
}

// Reverses an insert: the node at the recorded index goes, with its variable when it is a variable
// node of the Groups tree, or with its text list; the node's pointer is cleared before the table
// destroys the variable.
void KoVarDocument::UndoInsert(KoVarTree& tree, const KoVarUndoItem& item) {
    KoVarNode* node = tree.NodeAt(item.nodeIndex);
    if (!node) return;
    if (node->Kind() == kNodeVariable && node->Variable() && &tree == &Groups()) {
        KoVariable* variable = node->Variable();
        node->SetVariable(nullptr);
        variableTable_.DeleteVariable(variable);
    } else if (node->Kind() == kNodeTextList) {
        textTable_.DeleteList(node->ListId());
    }
    tree.Delete(node);
}

// The node is put back after the node just above its old index, so index 0 cannot be restored; its
// kind comes from what the item saved: a variable, else a text list, else a group named by the
// stack's top text.
void KoVarDocument::UndoDelete(KoVarTree& tree, const KoVarUndoItem& item) {
    if (item.nodeIndex <= 0) return;
    KoVarNode* before = tree.NodeAt(item.nodeIndex - 1);
    const KoVariable* saved = item.GetVariable();
    const int kind = saved ? kNodeVariable : item.GetTextList() ? kNodeTextList : kNodeGroup;
    KoVarNode* node = before ? InsertTreeNode(kind, before) : nullptr;
    if (!node) return;
    if (saved) {
        auto copy = std::make_unique<KoVariable>();
        copy->Assign(saved);
        // Its section is still in the file: the delete was never committed.
        copy->SetStored(saved->IsStored());
        node->SetText(saved->GetName());
        // The table may give it another id when its own was taken meanwhile.
        if (KoVariable* added = variableTable_.AddVariable(std::move(copy))) node->SetVariable(added);
    } else if (kind == kNodeTextList) {
        const int id = textTable_.RestoreListFromUndo(&undoStack_);
        if (id >= 0) {
            node->SetListId(id);
            node->SetText(textTable_.GetListName(id));
        }
    } else {
        node->SetText(undoStack_.GetTopText());
    }
}

// When the recorded second index lies before the node, the target is the node one above it: node 5
// with second index 2 moves to node 1, while node 2 with second index 5 moves to node 5.
void KoVarDocument::UndoMove(KoVarTree& tree, const KoVarUndoItem& item) {
    const int n = item.nodeIndex;
    int s = item.secondIndex;
    if (s < n) --s;
    if (n < 0 || s < 0) return;
    KoVarNode* node = tree.NodeAt(n);
    KoVarNode* target = tree.NodeAt(s);
    if (!node || !target) return;
    MoveTreeNode(node, target);
    node->SetExpanded();
}

// The saved copy finds its live variable by section name, not by pointer; a saved text list is
// restored from the stack and put on the Texts node at the stamped selection when that node is a
// list node.
void KoVarDocument::UndoModify(const KoVarUndoItem& item) {
    if (const KoVariable* saved = item.GetVariable()) {
        // Assign renames the variable's nodes through the table.
        if (KoVariable* live = variableTable_.FindBySection(saved->GetSectionName())) live->Assign(saved);
    }
    if (item.GetTextList()) {
        const int id = textTable_.RestoreListFromUndo(&undoStack_);
        KoVarNode* node = Texts().NodeAt(item.stamp.selectedIndex);
        if (id >= 0 && node && node->Kind() == kNodeTextList) {
            node->SetListId(id);
            node->SetText(textTable_.GetListName(id));
        }
    }
}

void KoVarDocument::RestoreUndoView(KoVarUndoStack& stack) {
    stack.SetDescend(false);
    const KoVarUndoItem* top = stack.Top();
    // Without a top item, or one with no recorded view, the Groups page is shown, and the first
    // node is selected when the recorded one is missing.
    const int view = top && top->stamp.view >= 0 ? top->stamp.view : static_cast<int>(KoTreeView::Groups);
    view_->SetCurrentView(view);
    if (KoVarTree* tree = CurrentTreeView()) {
        view_->SelectTreeNode(nullptr);
        KoVarNode* node = tree->NodeAt(top ? top->stamp.selectedIndex : -1);
        if (!node) node = tree->NodeAt(0);
        view_->SelectTreeNode(node);
    }
    KoVarEditorPage* page = ActiveEditor();
    if (page && top) page->RestoreUndoState(top->stamp);
}

// The ids kept are those of the Texts tree's list nodes together with those still in the text
// table.
KoUndoLive KoVarDocument::UndoLive() {
    KoUndoLive live;
    live.table = &variableTable_;
    Texts().ForEach([&](KoVarNode* n) {
        if (n->Kind() == kNodeTextList) live.listIds.insert(n->ListId());
    });
    for (const auto& [id, list] : textTable_.Lists())
        live.listIds.insert(id);
    return live;
}

bool KoVarDocument::ClearUndo(bool commit, const std::string& varFileName) {
    // Without commit nothing is written and the answer is true; the stack is emptied whether or
    // not the commit succeeded.
    const bool written = !commit || CommitUndo(undoStack_, varFileName, UndoLive());
    undoStack_.Clear();
    return written;
}

// --- Commands' work on the model ---

bool KoVarDocument::DeleteTreeNode(KoVarNode* node, KoVarUndoItem* enclosing) {
    // The index and the text are taken before anything is removed, as they tell Undo where to put
    // the node back.
    if (!node || !node->Tree()) return false;
    KoVarTree* tree = node->Tree();
    auto item = NewUndoItem(Kovra::kUndoDelete);
    item->nodeIndex = tree->AbsoluteIndex(node);
    item->text = node->Text();
    bool deleted = true;
    // Deleting the first child each time walks all the children, each child's item nesting in this
    // node's item; the loop stops at the first child that cannot be deleted.
    while (deleted && node->FirstChild())
        deleted = DeleteTreeNode(node->FirstChild(), item.get());
    // The project node itself stays: its children's item is pushed only at the top level and only
    // when it holds nested items, and the answer is false, as for a failed delete.
    if (node->Kind() == kNodeProject) {
        if (!enclosing && item->HasNested()) PushUndo(std::move(item));
        CrossReferenceChanged();
        return false;
    }
    if (!deleted) return false;
    if (KoVarEditorPage* page = ActiveEditor()) page->CloseEditor();
    // A variable belongs to its node in the Groups tree; elsewhere only the
    // node goes.
    if (node->Kind() == kNodeVariable && node->Variable() && tree == &Groups()) {
        KoVariable* variable = node->Variable();
        // The item takes the variable before the node lets go of it and the table deletes it.
        item->SetVariable(variable);
        node->SetVariable(nullptr);
        variableTable_.DeleteVariable(variable);
    } else if (node->Kind() == kNodeTextList) {
        // The list goes into the item before the table deletes it, so that Undo can bring it back.
        textTable_.SaveListForUndo(node->ListId(), item.get());
        textTable_.DeleteList(node->ListId());
    }
    tree->Delete(node);
    // A nested delete only records into its parent's item; only the outermost call pushes the item
    // and marks the cross reference changed.
    if (enclosing) {
        enclosing->NestedStack().Push(std::move(item));
    } else {
        PushUndo(std::move(item));
        CrossReferenceChanged();
    }
    return true;
}

bool KoVarDocument::MoveVariable(KoVariable* variable, bool down) {
    // moving_ refuses a move started while another one is still running, including one reached
    // through the page update below.
    if (moving_ || !variableTable_.Contains(variable)) return false;
    moving_ = true;
    auto item = NewUndoItem(Kovra::kUndoModify);
    item->SetVariable(variable);
    if (down)
        variableTable_.MoveDown(variable, item.get());
    else
        variableTable_.MoveUp(variable, item.get());
    item->subKind = kChangeDataWord;
    if (KoVarEditorPage* page = ActiveEditor()) page->UpdateView();
    PushUndo(std::move(item));
    moving_ = false;
    return true;
}

bool KoVarDocument::PlaceVariable(KoVariable* variable) {
    // Only a failed search for a free place reaches the user, as an error box.
    if (variableTable_.PlaceVariable(variable)) return true;
    ShowMessageBox(Kovra::ResLoadStr(kMsgNoFreePlace), Kovra::kMbOk | Kovra::kMbIconError);
    return false;
}

void KoVarDocument::CrossReferenceChanged() {
    // An empty date makes the definition file look changed, so the next build of the cross
    // reference reads it again.
    defFileDate_ = Kovra::KoDateTime();
    // The Screens and Variables nodes are scanned only after VariableDeleting was called; a node
    // whose variable the table no longer holds loses its pointer, and the flag is then reset.
    if (!variablesDeleted_) return;
    const auto drop = [&](KoVarNode* n) {
        if (n->Variable() && !variableTable_.Contains(n->Variable())) n->SetVariable(nullptr);
    };
    Screens().ForEach(drop);
    Variables().ForEach(drop);
    variablesDeleted_ = false;
}

void KoVarDocument::VariableDeleting(const KoVariable* /*variable*/) {
    variablesDeleted_ = true;
}

int KoVarDocument::GetTextListNames(Kovra::KoStringList* names) {
    // A null list or a failed read answers 0, not the list's count.
    if (!names || !textTable_.GetListNames(names)) return 0;
    return names->Count();
}

int KoVarDocument::GetTextListLines(int listId, const std::string& name, const std::string& separator,
                                    Kovra::KoStringList* lines) {
    const int id = textTable_.GetListLines(listId, name, separator, lines);
    // For id -1, when the table answers a new id, that list gets its node under Default and,
    // during a paste, an insert item in the paste's undo group.
    if (listId == -1 && id >= 0) AddTextListNode(id, pasteItem_);
    return id;
}

std::string KoVarDocument::GetTextListFormat(int listId, int a, int b) {
    return textTable_.GetFormat(listId, a, b);
}

std::string KoVarDocument::GetTextListName(int listId) {
    return textTable_.GetListName(listId);
}

KoVarNode* KoVarDocument::AddTextListNode(int listId, KoVarUndoItem* group) {
    KoVarTree& texts = Texts();
    KoVarNode* root = texts.Root();
    if (listId < 0 || !root) return nullptr;
    const std::string defaultName = Kovra::ResLoadStr(kStrDefaultGroup);
    // The first group whose text is the Default resource text is reused; when there is none, one
    // is inserted as the root's first child.
    KoVarNode* parent = texts.FindFirst(
        [&](const KoVarNode* n) { return n->Kind() == kNodeGroup && n->Text() == defaultName; });
    if (!parent) parent = texts.Insert(root, 0, defaultName, kNodeGroup);
    KoVarNode* node = texts.Add(parent, textTable_.GetListName(listId), kNodeTextList);
    node->SetListId(listId);
    if (group) {
        // The item is stamped by hand with the Texts page and selection -1, not from the page
        // shown, and holds a copy of the list, so the node and its list go with the group's undo.
        auto item = std::make_unique<KoVarUndoItem>(Kovra::kUndoInsert);
        item->stamp.view = static_cast<int>(KoTreeView::Texts);
        item->stamp.selectedIndex = -1;
        item->nodeIndex = texts.AbsoluteIndex(node);
        item->text = node->Text();
        textTable_.SaveListForUndo(listId, item.get());
        group->NestedStack().Push(std::move(item));
    }
    return node;
}

}  // namespace KoVarEdt
