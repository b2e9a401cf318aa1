// The project trees as plain data: nodes with a text, a kind (the node's
// image index in the window) and the model object they stand for, kept in
// tree order. The window shows them; the model builds and reads them. A
// window that shows a tree registers an observer to follow its changes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/koupdatefuncs.h"
#include "editors/variables/model/kovartypes.h"

namespace KoVarEdt {

class KoVariable;
class KoVarTree;

class KoVarNode {
public:
    KoVarNode(const KoVarNode&) = delete;
    KoVarNode& operator=(const KoVarNode&) = delete;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text);
    // The node kind (kNodeProject ... kNodeTextList); the image index.
    int GetKind() const { return kind_; }
    void SetKind(int kind);
    // A variable node's variable; none otherwise.
    KoVariable* GetVariable() const { return variable_; }
    void SetVariable(KoVariable* variable);
    // A text-list node's list id; -1 otherwise.
    int GetListId() const { return listId_; }
    void SetListId(int listId);
    // In the Variables tree, a screen node's node in the Screens tree.
    KoVarNode* GetScreenNode() const { return screen_; }
    void SetScreenNode(KoVarNode* screen);
    bool IsExpanded() const { return expanded_; }
    void Expand(bool expanded = true);

    // The parent; none for a top-level node.
    KoVarNode* GetParent() const;
    KoVarTree* GetTree() const { return tree_; }
    int Count() const { return static_cast<int>(children_.size()); }
    KoVarNode* Child(int i) const { return children_.at(static_cast<size_t>(i)).get(); }
    KoVarNode* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    const std::vector<std::unique_ptr<KoVarNode>>& Children() const { return children_; }
    // The node's position among its parent's children.
    int Index() const;
    KoVarNode* NextSibling() const;
    KoVarNode* PrevSibling() const;
    // The next node in tree order (children first), none after the last.
    KoVarNode* Next() const;

private:
    friend class KoVarTree;
    KoVarNode(KoVarTree* tree, KoVarNode* parent) : tree_(tree), parent_(parent) {}
    void Changed();

    KoVarTree* tree_;
    KoVarNode* parent_;  // the tree's hidden root for top-level nodes
    std::string text_;
    int kind_ = kNodeProject;
    KoVariable* variable_ = nullptr;
    int listId_ = -1;
    KoVarNode* screen_ = nullptr;
    bool expanded_ = false;
    std::vector<std::unique_ptr<KoVarNode>> children_;
};

// Told of every change of a tree, so that a window can follow it.
class KoVarTreeObserver {
public:
    virtual ~KoVarTreeObserver() = default;
    // A node is about to be inserted under `parent` (none: top level) at `position`.
    virtual void NodeInserting(KoVarNode* /*parent*/, int /*position*/) {}
    virtual void NodeInserted(KoVarNode* /*node*/) {}
    // A node (with everything below it) is about to leave the tree.
    virtual void NodeRemoving(KoVarNode* /*node*/) {}
    virtual void NodeRemoved(KoVarNode* /*parent*/, int /*position*/) {}
    // Text, kind, data or expansion of a node changed.
    virtual void NodeChanged(KoVarNode* /*node*/) {}
    // Every node is about to go / went.
    virtual void TreeClearing() {}
    virtual void TreeCleared() {}
};

// The four project trees.
enum class KoTreeView { Groups = 0, Screens = 1, Variables = 2, Texts = 3 };
constexpr int kTreeViewCount = 4;

class KoVarTree : public Kovra::KoUpdateTarget {
public:
    KoVarTree();
    ~KoVarTree() override;
    KoVarTree(const KoVarTree&) = delete;
    KoVarTree& operator=(const KoVarTree&) = delete;

    // Removes every node.
    void Clear() override;
    // Brackets a batch of changes (the window repaints once at the end).
    void BeginUpdate() override { ++updateCount_; }
    void EndUpdate() override {
        if (updateCount_ > 0) --updateCount_;
    }
    int UpdateCount() const { return updateCount_; }

    // Adds a node of a kind as the last child of `parent` (none: a new
    // top-level node).
    KoVarNode* Add(KoVarNode* parent, const std::string& text, int kind);
    // Inserts a node of a kind as child `position` of `parent`.
    KoVarNode* Insert(KoVarNode* parent, int position, const std::string& text, int kind);
    // Removes a node with everything below it.
    void Delete(KoVarNode* node);
    // Moves a node with everything below it to child `position` of
    // `parent` (none: top level); false when `parent` lies below the node.
    bool Move(KoVarNode* node, KoVarNode* parent, int position);
    // The same, placing the node right before `before` (a child of `parent`
    // other than the node), or last when `before` is none.
    bool MoveBefore(KoVarNode* node, KoVarNode* parent, const KoVarNode* before);

    // The first top-level node (the project root); none in an empty tree.
    KoVarNode* FirstNode() const { return root_->FirstChild(); }
    int TopCount() const { return root_->Count(); }
    KoVarNode* Top(int i) const { return root_->Child(i); }
    // The position of a node when the whole tree is counted from the first
    // root in tree order, expanded or not; -1 for none or a foreign node.
    int AbsoluteIndex(const KoVarNode* node) const;
    // The node at an absolute index; none outside the tree.
    KoVarNode* NodeAt(int index) const;
    // The number of nodes.
    int NodeCount() const;
    // Calls `visit` for every node in tree order (which must not change the tree).
    void ForEach(const std::function<void(KoVarNode*)>& visit) const;
    // The first node in tree order for which `match` answers true; none.
    KoVarNode* FindFirst(const std::function<bool(const KoVarNode*)>& match) const;

    void SetObserver(KoVarTreeObserver* observer) { observer_ = observer; }
    KoVarTreeObserver* GetObserver() const { return observer_; }

private:
    friend class KoVarNode;
    KoVarNode* Parent(KoVarNode* parent) const { return parent ? parent : root_.get(); }
    // The parent as observers see it: none for the hidden root.
    KoVarNode* Outer(KoVarNode* parent) const { return parent == root_.get() ? nullptr : parent; }

    std::unique_ptr<KoVarNode> root_;
    KoVarTreeObserver* observer_ = nullptr;
    int updateCount_ = 0;
};

// The kind of a node; -1 for none.
int GetNodeKind(const KoVarNode* node);

}  // namespace KoVarEdt
