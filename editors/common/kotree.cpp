/*
 * Keeps a tree of owned nodes under a hidden root, each node pointing to its parent and its tree.
 * KoTree adds, deletes and moves nodes, telling its observer before and after each change, and
 * keeps count_ equal to the number of nodes below the root. Positions in tree order (first the
 * node, then its subtrees) are computed from subtree sizes by AbsoluteIndex and NodeAt; FindFirst
 * and ForEach walk that same order.
 */
#include "editors/common/kotree.h"

#include <algorithm>

namespace Kovra {

// KoTreeNode

KoTreeNode::~KoTreeNode() = default;

KoTreeNode* KoTreeNode::Parent() const {
    // Top-level nodes have the hidden root as their parent, so they report nullptr; the root
    // itself has no parent.
    return parent_ && parent_->parent_ ? parent_ : nullptr;
}

KoTreeNode* KoTreeNode::Child(int i) const {
    return i >= 0 && i < Count() ? children_[static_cast<size_t>(i)].get() : nullptr;
}

// A linear search among the siblings, so each call costs up to the sibling count.
int KoTreeNode::Index() const {
    if (!parent_) return -1;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

KoTreeNode* KoTreeNode::NextSibling() const {
    return parent_ ? parent_->Child(Index() + 1) : nullptr;
}

KoTreeNode* KoTreeNode::PrevSibling() const {
    return parent_ ? parent_->Child(Index() - 1) : nullptr;
}

// Tree order: the first child, otherwise the next sibling of this node or of its nearest ancestor
// that has one; after the last node, the climb reaches the root and answers nullptr.
KoTreeNode* KoTreeNode::Next() const {
    if (!children_.empty()) return children_.front().get();
    for (const KoTreeNode* n = this; n && n->parent_; n = n->parent_) {
        if (KoTreeNode* sibling = n->NextSibling()) return sibling;
    }
    return nullptr;
}

// A node contains itself as well as every node below it.
bool KoTreeNode::Contains(const KoTreeNode* node) const {
    for (; node; node = node->parent_) {
        if (node == this) return true;
    }
    return false;
}

void KoTreeNode::Changed() {
    // The hidden root and nodes outside a tree send no notification.
    if (tree_ && tree_->observer_ && parent_) tree_->observer_->NodeChanged(this);
}

void KoTreeNode::SetText(std::string text) {
    text_ = std::move(text);
    Changed();
}

void KoTreeNode::SetImage(int image) {
    image_ = image;
    Changed();
}

void KoTreeNode::SetExpanded(bool expanded) {
    // Setting an unchanged state sends no notification.
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    Changed();
}

// KoTree

KoTree::KoTree() : root_(std::make_unique<KoTreeNode>()) {
    root_->tree_ = this;
    root_->image_ = -1;
}

KoTree::~KoTree() {
    observer_ = nullptr;
}

std::unique_ptr<KoTreeNode> KoTree::NewNode() {
    return std::make_unique<KoTreeNode>();
}

void KoTree::Clear() {
    if (observer_) observer_->TreeClearing();
    // Destroys every node below the root at once, so count_ is reset instead of reduced.
    root_->children_.clear();
    count_ = 0;
    if (observer_) observer_->TreeCleared();
}

KoTreeNode* KoTree::Add(KoTreeNode* parent, std::string text, int image) {
    return Insert(parent, Parent(parent)->Count(), std::move(text), image);
}

KoTreeNode* KoTree::Insert(KoTreeNode* parent, int index, std::string text, int image) {
    return Place(parent, index, NewNode(), std::move(text), image);
}

KoTreeNode* KoTree::Place(KoTreeNode* parent, int index, std::unique_ptr<KoTreeNode> node, std::string text,
                          int image) {
    // Rejects a missing node and a parent that this tree does not own; a null parent is accepted.
    if (!node || (parent && !Owns(parent))) return nullptr;
    KoTreeNode* p = Parent(parent);
    // Out-of-range indexes are clamped: -5 inserts first, and any index past the end appends.
    index = std::clamp(index, 0, p->Count());
    node->tree_ = this;
    node->parent_ = p;
    node->text_ = std::move(text);
    node->image_ = image;
    KoTreeNode* added = node.get();
    if (observer_) observer_->NodeInserting(parent, index);
    p->children_.insert(p->children_.begin() + index, std::move(node));
    ++count_;
    if (observer_) observer_->NodeInserted(added);
    return added;
}

void KoTree::Delete(KoTreeNode* node) {
    if (!Owns(node)) return;
    KoTreeNode* p = node->parent_;
    // The index is taken before the erase, both for the erase itself and for NodeRemoved.
    const int index = node->Index();
    if (observer_) observer_->NodeRemoving(node);
    // The node and all its descendants are subtracted before the erase destroys them.
    count_ -= SubtreeSize(node);
    p->children_.erase(p->children_.begin() + index);
    if (observer_) observer_->NodeRemoved(Outer(p), index);
}

bool KoTree::Move(KoTreeNode* node, KoTreeNode* newParent, int index) {
    if (!Owns(node) || (newParent && !Owns(newParent)) || node->Contains(newParent)) return false;
    KoTreeNode* to = Parent(newParent);
    // The sibling that is to follow the moved node, counted without it.
    int i = std::max(index, 0);
    // Moving the node at 1 to index 3 under the same parent makes i 4; the child now at 4 sits at
    // 3 once the node is removed, so the node ends up at index 3.
    if (node->parent_ == to && node->Index() <= i) ++i;
    return MoveBefore(node, newParent, to->Child(i));
}

bool KoTree::MoveBefore(KoTreeNode* node, KoTreeNode* newParent, const KoTreeNode* before) {
    // Contains includes the node itself, so a node can move neither into itself nor below any of
    // its descendants.
    if (!Owns(node) || (newParent && !Owns(newParent)) || before == node || node->Contains(newParent))
        return false;
    KoTreeNode* to = Parent(newParent);
    // `before` must already be a child of the target parent; nullptr appends.
    if (before && before->parent_ != to) return false;
    KoTreeNode* from = node->parent_;
    const int oldIndex = node->Index();
    if (observer_) observer_->NodeRemoving(node);
    std::unique_ptr<KoTreeNode> moved = std::move(from->children_[static_cast<size_t>(oldIndex)]);
    from->children_.erase(from->children_.begin() + oldIndex);
    if (observer_) observer_->NodeRemoved(Outer(from), oldIndex);
    // Taken after the removal, so before->Index() already reflects the shifted positions.
    const int index = before ? before->Index() : to->Count();
    if (observer_) observer_->NodeInserting(Outer(to), index);
    moved->parent_ = to;
    to->children_.insert(to->children_.begin() + index, std::move(moved));
    if (observer_) observer_->NodeInserted(node);
    return true;
}

// Counts the node and everything below it by visiting them all, so each call costs the size of the
// subtree.
int KoTree::SubtreeSize(const KoTreeNode* node) {
    int size = 1;
    for (const auto& child : node->children_)
        size += SubtreeSize(child.get());
    return size;
}

int KoTree::AbsoluteIndex(const KoTreeNode* node) const {
    if (!Owns(node)) return -1;
    // The nodes before it: for each ancestor level, the earlier siblings'
    // subtrees and the parent itself.
    int index = 0;
    // Example: A is first at the top level, its first child B has two children, and C follows B;
    // for C this adds 3 for B's subtree and 1 for A, giving 4 (A 0, B 1, B's children 2 and 3, C
    // 4).
    for (const KoTreeNode* n = node; n->parent_; n = n->parent_) {
        for (const auto& sibling : n->parent_->children_) {
            if (sibling.get() == n) break;
            index += SubtreeSize(sibling.get());
        }
        if (n->parent_ != root_.get()) ++index;
    }
    return index;
}

KoTreeNode* KoTree::NodeAt(int index) const {
    // With count_ matching the nodes, an index in range always lies in some child's subtree, so
    // the descent ends.
    if (index < 0 || index >= count_) return nullptr;
    const KoTreeNode* level = root_.get();
    for (;;) {
        for (const auto& child : level->children_) {
            const int size = SubtreeSize(child.get());
            if (index < size) {
                // Index 0 of a subtree is the child itself; otherwise the index loses 1 for the
                // child and the search continues among its children.
                if (index == 0) return child.get();
                --index;
                level = child.get();
                break;
            }
            index -= size;
        }
    }
}

void KoTree::ForEach(const std::function<void(KoTreeNode*)>& visit) const {
    FindFirst([&](const KoTreeNode* node) {
        // The predicate never matches, so every node is visited in tree order.
        visit(const_cast<KoTreeNode*>(node));
        return false;
    });
}

KoTreeNode* KoTree::FindFirst(const std::function<bool(const KoTreeNode*)>& match) const {
    // Tree order, each node's children taken by position: Next() would look
    // every node's place up among its siblings again.
    std::vector<std::pair<const KoTreeNode*, size_t>> stack{{root_.get(), 0}};
    while (!stack.empty()) {
        const KoTreeNode* parent = stack.back().first;
        // The cursor advances before the child's frame is pushed, so when that frame is popped,
        // the next sibling follows.
        const size_t at = stack.back().second++;
        if (at >= parent->children_.size()) {
            stack.pop_back();
            continue;
        }
        KoTreeNode* node = parent->children_[at].get();
        // Nodes are matched in tree order; the hidden root is never offered.
        if (match(node)) return node;
        stack.emplace_back(node, 0);
    }
    return nullptr;
}

}  // namespace Kovra
