// The project trees, trees of the editors' one tree: nodes with a text, a
// kind (the node's image index in the window) and the model object they
// stand for, kept in tree order. The window shows them; the model builds and
// reads them. A window that shows a tree registers an observer to follow its
// changes.
#pragma once

#include "components/koupdatefuncs.h"
#include "editors/common/kotree.h"
#include "editors/variables/model/kovartypes.h"

namespace KoVarEdt {

class KoVariable;
class KoVarTree;

class KoVarNode : public Kovra::KoTreeNodeOf<KoVarNode, KoVarTree> {
public:
    // The node kind (kNodeProject ... kNodeTextList); the image index.
    int Kind() const { return Image(); }
    void SetKind(int kind) { SetImage(kind); }
    // A variable node's variable; none otherwise.
    KoVariable* Variable() const { return variable_; }
    void SetVariable(KoVariable* variable);
    // A text-list node's list id; -1 otherwise.
    int ListId() const { return listId_; }
    void SetListId(int listId);
    // In the Variables tree, a screen node's node in the Screens tree.
    KoVarNode* ScreenNode() const { return screen_; }
    void SetScreenNode(KoVarNode* screen);

private:
    KoVariable* variable_ = nullptr;
    int listId_ = -1;
    KoVarNode* screen_ = nullptr;
};

// Told of every change of a tree, so that a window can follow it.
using KoVarTreeObserver = Kovra::KoTreeObserver;

// The four project trees.
enum class KoTreeView { Groups = 0, Screens = 1, Variables = 2, Texts = 3 };
constexpr int kTreeViewCount = 4;

class KoVarTree : public Kovra::KoTreeOf<KoVarNode>, public Kovra::KoUpdateTarget {
public:
    // Removes every node.
    void Clear() override { KoTreeOf::Clear(); }
    // Brackets a batch of changes (the window repaints once at the end).
    void BeginUpdate() override { ++updateCount_; }
    void EndUpdate() override {
        if (updateCount_ > 0) --updateCount_;
    }
    int UpdateCount() const { return updateCount_; }

private:
    int updateCount_ = 0;
};

// The kind of a node; -1 for none.
int GetNodeKind(const KoVarNode* node);

}  // namespace KoVarEdt
