/*
 * Carries out the tree-editing commands against the document. Each command reads the tree's
 * selection and the focused node from doc_, changes the tree and the variable or text tables, and
 * then reselects in the view and rebuilds the cross reference through TreesChanged. New Item,
 * Rename and Drop create their undo item before the change; New Item and Drop push it only when
 * the change took hold. Free functions decide which keys and which node kinds are allowed without
 * touching the document.
 */
#include "editors/variables/model/kovartreeedit.h"

#include <memory>

#include "components/koresource.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartreerules.h"

namespace KoVarEdt {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A name as a message shows it: "???" for an empty one.
std::string Shown(const std::string& name) {
    return name.empty() ? std::string("???") : name;
}

}  // namespace

bool LabelKeyPress(char key, const KoVarNode* selected) {
    // With no selected node, or for backspace, the key passes unfiltered.
    if (!selected || key == '\b') return true;
    if (key == '_' || IsAsciiLetter(key)) return true;
    // A digit passes only while the selected node's stored text is non-empty. Any other key, such
    // as punctuation, a blank or a non-ASCII byte, is refused.
    if (key >= '0' && key <= '9') return !selected->Text().empty();
    return false;
}

int NewItemKind(const KoVarNode* focused, bool groupsView) {
    // When nothing is focused, GetNodeKind gives -1, which falls to the default.
    switch (GetNodeKind(focused)) {
        case kNodeProject:
            return kNodeGroup;
        case kNodeGroup:
            return groupsView ? kNodeVariable : kNodeTextList;
        case kNodeVariable:
            return kNodeVariable;
        case kNodeTextList:
            return kNodeTextList;
        default:
            return -1;
    }
}

KoVarNode* KoVarTreeEditor::NewItem() {
    // The selection is the tree's current node, while the focused node may come from the page's
    // list; Reselect compares the two.
    KoVarNode* selection = doc_.CurrentTreeNode();
    KoVarNode* focused = doc_.FocusedTreeNode();
    KoVarNode* node = nullptr;
    if (focused) {
        const bool groupsView = doc_.GetView()->CurrentView() == static_cast<int>(KoTreeView::Groups);
        const int kind = NewItemKind(focused, groupsView);
        // When the kind is -1 or InsertTreeNode places nothing, this item is dropped without being
        // pushed.
        auto item = doc_.NewUndoItem(Kovra::kUndoInsert);
        node = kind >= 0 ? InsertTreeNode(kind, focused) : nullptr;
        if (node) {
            KoVarTree* tree = node->Tree();
            // Recorded right after insertion; the naming steps below change the node's data, not
            // its position.
            item->nodeIndex = tree->AbsoluteIndex(node);
            if (kind == kNodeVariable) {
                // A null answer means the table took no variable; the fresh node is then removed
                // again.
                KoVariable* variable = doc_.GetVariableTable().AddVariable(std::make_unique<KoVariable>());
                if (variable) {
                    // An empty name makes MakeIdentifier produce a fresh default name.
                    variable->SetName(doc_.MakeIdentifier(kNodeVariable, std::string()));
                    node->SetText(variable->GetName());
                    node->SetVariable(variable);
                }
                if (!variable) {
                    tree->Delete(node);
                    node = nullptr;
                }
            } else if (kind == kNodeTextList) {
                const std::string name = doc_.MakeIdentifier(kNodeTextList, std::string());
                node->SetText(name);
                const int id = doc_.GetTextTable().GetListLines(-1, name, std::string(), nullptr);
                // Without a list id the node would stand for nothing.
                if (id >= 0) {
                    node->SetListId(id);
                } else {
                    tree->Delete(node);
                    node = nullptr;
                }
            } else {
                // Any other kind, which here is a group, only takes a generated name.
                node->SetText(doc_.MakeIdentifier(kNodeGroup, std::string()));
            }
            if (node) doc_.PushUndo(std::move(item));
        }
        if (node) Reselect(selection, focused, node, true);
        doc_.GetView()->FocusCurrentTree();
    }
    // Runs even when nothing was focused and nothing changed.
    TreesChanged();
    return node;
}

bool KoVarTreeEditor::Delete() {
    KoVarNode* selection = doc_.CurrentTreeNode();
    KoVarNode* focused = doc_.FocusedTreeNode();
    bool deleted = false;
    int question = -1;
    switch (GetNodeKind(focused)) {
        case kNodeProject:
            question = kMsgDeleteProject;
            break;
        case kNodeGroup:
            question = kMsgDeleteGroup;
            break;
        case kNodeVariable:
            question = kMsgDeleteVariable;
            break;
        case kNodeTextList:
            // An automatic list belongs to its variable.
            if (!doc_.IsTextListAuto(focused->ListId())) question = kMsgDeleteTextList;
            break;
        default:
            break;
    }
    if (question >= 0) {
        KoVarNode* neighbour = nullptr;
        const std::string text = Kovra::ResFmtLoadStr(question, {Shown(NodeName(focused))});
        if (doc_.ShowMessageBox(text, Kovra::kMbYesNo | Kovra::kMbIconQuestion) == Kovra::kIdYes) {
            // Chosen before the deletion: the next sibling first, then the previous one; with
            // neither, the parent is selected below.
            neighbour = focused->NextSibling() ? focused->NextSibling() : focused->PrevSibling();
            KoVarNode* parent = focused->Parent();
            const int before = doc_.GetUndoStack().Count();
            const bool gone = doc_.DeleteTreeNode(focused, nullptr);
            // Whether anything was deleted is judged by the undo stack's growth across
            // DeleteTreeNode. Its own result only decides the reselection.
            deleted = doc_.GetUndoStack().Count() != before;
            // The tree's selection went with the node: its neighbour follows.
            if (gone && selection == focused) doc_.GetView()->SelectTreeNode(neighbour ? neighbour : parent);
        }
        // After No, neighbour stays none, so a page that issued the command is told to select
        // none.
        Reselect(selection, focused, neighbour, false);
        doc_.GetView()->FocusCurrentTree();
    }
    TreesChanged();
    return deleted;
}

void KoVarTreeEditor::Reselect(KoVarNode* selection, KoVarNode* focused, KoVarNode* node, bool selectNode) {
    KoVarView* view = doc_.GetView();
    if (selection && selection != focused) {
        // The command came from the page's list: its page opens again.
        view->SelectTreeNode(nullptr);
        // The selection is cleared and then set to the same node again, rather than left as it
        // was.
        view->SelectTreeNode(selection);
        if (KoVarEditorPage* page = doc_.ActiveEditor()) page->SelectNode(node);
    } else if (selectNode) {
        view->SelectTreeNode(nullptr);
        view->SelectTreeNode(node);
    }
}

void KoVarTreeEditor::TreesChanged() {
    // In order: the reference is marked changed, then rebuilt, then the action states are updated
    // from the rebuilt reference.
    doc_.CrossReferenceChanged();
    doc_.BuildCrossReference();
    doc_.UpdateActionStates();
}

bool KoVarTreeEditor::LabelEditing(const KoVarNode* node) {
    // A top-level node, which is the root of its tree, has no Parent and is never renamed in
    // place.
    if (!node || !node->Parent()) return false;
    return node->Kind() != kNodeTextList || !doc_.IsTextListAuto(node->ListId());
}

bool KoVarTreeEditor::Rename(KoVarNode* node, const std::string& text) {
    if (!node) return false;
    std::string name = text;
    if (name != node->Text()) {
        const std::string candidate = doc_.MakeIdentifier(node->Kind(), name);
        // Example: when the identifier rule alters the typed name, the user is asked. No restores
        // the old text, and the check below then drops the rename.
        if (candidate != name) {
            const std::string question =
                Kovra::ResFmtLoadStr(kMsgIdentifierChanged, {Shown(name), Shown(candidate)});
            const bool accept =
                doc_.ShowMessageBox(question, Kovra::kMbYesNo | Kovra::kMbIconWarning) == Kovra::kIdYes;
            name = accept ? candidate : node->Text();
        }
    }
    if (name == node->Text()) return false;
    // Any active page is closed after the node takes the name; the node's page is opened under the
    // new name further down.
    node->SetText(name);
    if (KoVarEditorPage* page = doc_.ActiveEditor()) page->CloseEditor();
    auto item = doc_.NewUndoItem(Kovra::kUndoModify);
    if (node->Kind() == kNodeVariable && node->Variable()) {
        // The item takes the variable here, before SetName, and the text list is saved before
        // RenameTextList, so the item holds the state from before the rename.
        item->SetVariable(node->Variable());
        item->subKind = kChangeName;
        // Renames its nodes in the other trees too.
        node->Variable()->SetName(name);
    } else if (node->Kind() == kNodeTextList) {
        doc_.SaveTextListForUndo(node->ListId(), item.get());
        item->subKind = kChangeName;
        doc_.RenameTextList(node->ListId(), name);
    }
    doc_.GetView()->OpenEditor(name, node);
    // The name changed whether or not its page opened: the undo stack
    // is what makes the change count at close.
    doc_.PushUndo(std::move(item));
    return true;
}

bool KoVarTreeEditor::CanDrop(const KoVarNode* selected, const KoVarNode* target) {
    // A node without a parent (the top-level root) cannot be dragged; MoveTreeNode checks the
    // rest.
    return selected && selected->Parent() && target && target != selected;
}

bool KoVarTreeEditor::Drop(KoVarNode* node, KoVarNode* target) {
    if (!node || !node->Tree()) return false;
    KoVarTree* tree = node->Tree();
    auto item = doc_.NewUndoItem(Kovra::kUndoMove);
    // Example: a node at absolute index 5 that lands at 2 records nodeIndex 2 and secondIndex 5.
    const int old = tree->AbsoluteIndex(node);
    // A failed move returns before the item is pushed or TreesChanged runs.
    if (!MoveTreeNode(node, target)) return false;
    item->nodeIndex = tree->AbsoluteIndex(node);
    item->secondIndex = old;
    node->SetExpanded();
    doc_.PushUndo(std::move(item));
    return true;
}

}  // namespace KoVarEdt
