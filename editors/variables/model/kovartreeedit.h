// The edits of the Groups and Texts trees without windows: New Item, Delete
// with its question, Rename and drag and drop, each recorded as one undo
// item on the document's stack, and the rules of in-place renaming. The
// window's handlers call them; what they ask of the window (the selection,
// the active page, the message box, opening a page) goes through the
// document's KoVarView.
//
// What each edit records (node positions are absolute indexes):
//   New Item        insert (1), the new node
//   Delete, Cut     delete (2), the node, its text and a copy of its
//                   variable or list; its children as nested deletes
//   drag and drop   move (3), the node after the move, its index before
//   Rename          modify (4), sub-kind 1, a copy of the variable or list
#pragma once

#include <string>

#include "editors/variables/model/kovardocument.h"

namespace KoVarEdt {

// The key filter of in-place renaming: whether a typed key reaches the
// editor. With a selected node every key but backspace is filtered: "_"
// and letters pass, digits only while the node's name is not empty.
bool LabelKeyPress(char key, const KoVarNode* selected);

// The kind of node New Item makes at the focused node (-1: none): a group
// at the project, at a group a variable in the Groups tree and a text list
// elsewhere, a variable at a variable, a text list at a text list.
int NewItemKind(const KoVarNode* focused, bool groupsView);

class KoVarTreeEditor {
public:
    explicit KoVarTreeEditor(KoVarDocument& doc) : doc_(doc) {}

    // Edit New at the focused node. The new node is selected in its tree;
    // when the command came from the page's list, the tree's selection is
    // selected anew and the page selects the new node. The cross reference
    // is built again. The new node; none when nothing was made.
    KoVarNode* NewItem();

    // Edit Delete of the focused node after its question (messages 17 to
    // 20); a screen node asks nothing and changes nothing. The page's list
    // selects the neighbour of the node deleted (none after No). Whether
    // anything was deleted.
    bool Delete();

    // Whether the label of a node may be edited in place: not the root of
    // its tree, and a text list only while it is not automatic.
    bool LabelEditing(const KoVarNode* node);

    // A text typed for a node: a text that the identifier rule changes is
    // offered as changed (message 21; No drops the rename). The node, its
    // variable or list take the new name, recorded as one modify item, and
    // the node's page opens. Whether the name changed.
    bool Rename(KoVarNode* node, const std::string& text);

    // Whether the selection of its tree may be dropped on the target: not
    // the root, and a target other than itself.
    static bool CanDrop(const KoVarNode* selected, const KoVarNode* target);
    // Moves the node to the target (MoveTreeNode) as one move item, the node
    // expanded; whether it moved.
    bool Drop(KoVarNode* node, KoVarNode* target);

private:
    // Reselects the tree's selection when the command came from the page's
    // list, and lets the page select `node`; else selects `node` anew.
    void Reselect(KoVarNode* selection, KoVarNode* focused, KoVarNode* node, bool selectNode);
    // The trees changed: the cross reference is built again.
    void TreesChanged();

    KoVarDocument& doc_;
};

}  // namespace KoVarEdt
