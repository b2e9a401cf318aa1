// The editors' trees without widgets: nodes with a label, an image index
// and an expansion state, kept in tree order; an editor's node class derives
// from the node base (KoTreeNodeOf) to add what it stands for. A window shows
// a tree through the tree's observer.
//
// The absolute index of a node counts every node of the tree in tree order
// (each node before its children) from the first top-level node, expanded or
// not.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/koexport.h"

namespace Kovra {

class KoTree;

class KO_EXPORT KoTreeNode {
public:
    KoTreeNode() = default;
    virtual ~KoTreeNode();
    KoTreeNode(const KoTreeNode&) = delete;
    KoTreeNode& operator=(const KoTreeNode&) = delete;

    KoTree* Tree() const { return tree_; }
    // The parent; null for a top-level node.
    KoTreeNode* Parent() const;
    int Count() const { return static_cast<int>(children_.size()); }
    // Child `i`; null outside.
    KoTreeNode* Child(int i) const;
    KoTreeNode* FirstChild() const { return Child(0); }
    // The position among its siblings.
    int Index() const;
    KoTreeNode* NextSibling() const;
    KoTreeNode* PrevSibling() const;
    // The node after this one in tree order (children first); null after the last.
    KoTreeNode* Next() const;
    // Whether `node` is this node or lies below it.
    bool Contains(const KoTreeNode* node) const;

    // Each setter tells the tree's observer.
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    int Image() const { return image_; }
    void SetImage(int image);
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded = true);

protected:
    // Tells the tree's observer that something of the node changed.
    void Changed();

private:
    friend class KoTree;

    KoTree* tree_ = nullptr;
    KoTreeNode* parent_ = nullptr;  // the tree's hidden root for a top-level node
    std::vector<std::unique_ptr<KoTreeNode>> children_;
    std::string text_;
    int image_ = 0;
    bool expanded_ = false;
};

// What a window hears of a tree's changes, to show them. A move is a
// removal followed by an insertion of the same node (with its subtree).
class KoTreeObserver {
public:
    virtual ~KoTreeObserver() = default;
    // A node goes in as child `index` of `parent` (null: top level).
    virtual void NodeInserting(KoTreeNode* /*parent*/, int /*index*/) {}
    virtual void NodeInserted(KoTreeNode* /*node*/) {}
    // `node` (with its subtree) goes out.
    virtual void NodeRemoving(KoTreeNode* /*node*/) {}
    virtual void NodeRemoved(KoTreeNode* /*parent*/, int /*index*/) {}
    // Label, image, data or expansion of `node` changed.
    virtual void NodeChanged(KoTreeNode* /*node*/) {}
    // Every node is about to go / went.
    virtual void TreeClearing() {}
    virtual void TreeCleared() {}
};

class KO_EXPORT KoTree {
public:
    KoTree();
    virtual ~KoTree();
    KoTree(const KoTree&) = delete;
    KoTree& operator=(const KoTree&) = delete;

    // The observer (null: none); not owned.
    void SetObserver(KoTreeObserver* observer) { observer_ = observer; }
    KoTreeObserver* Observer() const { return observer_; }

    int TopCount() const { return root_->Count(); }
    KoTreeNode* Top(int i) const { return root_->Child(i); }
    // The first top-level node (the project node); null for an empty tree.
    KoTreeNode* Root() const { return root_->Child(0); }
    // The number of nodes.
    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // Removes every node.
    void Clear();
    // Adds a node as the last child of `parent` (null: top level).
    KoTreeNode* Add(KoTreeNode* parent, std::string text, int image);
    // Adds a node as child `index` of `parent` (cut to 0 .. Count()).
    KoTreeNode* Insert(KoTreeNode* parent, int index, std::string text, int image);
    // Removes a node with its subtree.
    void Delete(KoTreeNode* node);
    // Moves a node with its subtree to child `index` of `newParent` (null:
    // top level), counted after the node left its old place; false (nothing
    // moved) when `newParent` lies in the node's own subtree.
    bool Move(KoTreeNode* node, KoTreeNode* newParent, int index);
    // The same, placing the node right before `before` (a child of
    // `newParent` other than the node), or last when `before` is null.
    bool MoveBefore(KoTreeNode* node, KoTreeNode* newParent, const KoTreeNode* before);

    // The absolute index of a node; -1 for null or a node of another tree.
    int AbsoluteIndex(const KoTreeNode* node) const;
    // The node at an absolute index; null outside the tree.
    KoTreeNode* NodeAt(int index) const;
    // Calls `visit` for every node in tree order; it must not change the tree.
    void ForEach(const std::function<void(KoTreeNode*)>& visit) const;
    // The first node in tree order for which `match` answers true; null.
    KoTreeNode* FindFirst(const std::function<bool(const KoTreeNode*)>& match) const;

protected:
    // A new node of the tree's node class.
    virtual std::unique_ptr<KoTreeNode> NewNode();
    // Insert with a node made by the caller (whose own fields are set).
    KoTreeNode* Place(KoTreeNode* parent, int index, std::unique_ptr<KoTreeNode> node, std::string text,
                      int image);

private:
    friend class KoTreeNode;
    KoTreeNode* Parent(KoTreeNode* parent) const { return parent ? parent : root_.get(); }
    // The parent as observers see it: null for the hidden root.
    KoTreeNode* Outer(KoTreeNode* parent) const { return parent == root_.get() ? nullptr : parent; }
    bool Owns(const KoTreeNode* node) const { return node && node->tree_ == this && node->parent_; }
    static int SubtreeSize(const KoTreeNode* node);

    std::unique_ptr<KoTreeNode> root_;  // hidden; its children are the top-level nodes
    int count_ = 0;
    KoTreeObserver* observer_ = nullptr;
};

// The node base of an editor's node class `Node` in a tree of class `Tree`:
// the links answer in the editor's own classes.
template <class Node, class OwnerTree>
class KoTreeNodeOf : public KoTreeNode {
public:
    OwnerTree* Tree() const { return static_cast<OwnerTree*>(KoTreeNode::Tree()); }
    Node* Parent() const { return static_cast<Node*>(KoTreeNode::Parent()); }
    Node* Child(int i) const { return static_cast<Node*>(KoTreeNode::Child(i)); }
    Node* FirstChild() const { return static_cast<Node*>(KoTreeNode::FirstChild()); }
    Node* NextSibling() const { return static_cast<Node*>(KoTreeNode::NextSibling()); }
    Node* PrevSibling() const { return static_cast<Node*>(KoTreeNode::PrevSibling()); }
    Node* Next() const { return static_cast<Node*>(KoTreeNode::Next()); }
};

// A tree of `Node`s (a class deriving from KoTreeNodeOf): the tree's
// operations answer in that class.
template <class Node>
class KoTreeOf : public KoTree {
public:
    Node* Top(int i) const { return static_cast<Node*>(KoTree::Top(i)); }
    Node* Root() const { return static_cast<Node*>(KoTree::Root()); }
    Node* Add(Node* parent, std::string text, int image) {
        return static_cast<Node*>(KoTree::Add(parent, std::move(text), image));
    }
    Node* Insert(Node* parent, int index, std::string text, int image) {
        return static_cast<Node*>(KoTree::Insert(parent, index, std::move(text), image));
    }
    Node* NodeAt(int index) const { return static_cast<Node*>(KoTree::NodeAt(index)); }
    template <class F>
    void ForEach(F&& visit) const {
        KoTree::ForEach([&](KoTreeNode* node) { visit(static_cast<Node*>(node)); });
    }
    template <class F>
    Node* FindFirst(F&& match) const {
        return static_cast<Node*>(
            KoTree::FindFirst([&](const KoTreeNode* node) { return match(static_cast<const Node*>(node)); }));
    }

protected:
    std::unique_ptr<KoTreeNode> NewNode() override { return std::make_unique<Node>(); }
};

}  // namespace Kovra
