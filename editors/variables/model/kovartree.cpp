/*
 * Implements the node tree. Each node owns its children through unique_ptr, and the tree owns a
 * hidden root whose children are the top-level nodes. All structural changes go through KoVarTree,
 * which brackets each one with the observer's before and after calls and uses Outer to report the
 * hidden root as no parent. A node's setters store the value and then call Changed, which sends
 * NodeChanged. Absolute indexes are found by walking the whole tree in pre-order on every call, so
 * they cost time linear in the number of nodes.
 */
#include "editors/variables/model/kovartree.h"

#include <algorithm>

namespace KoVarEdt {

int GetNodeKind(const KoVarNode* node) {
    return node ? node->GetKind() : kNodeNone;
}

void KoVarNode::Changed() {
    // The hidden root has no parent_, so a change to it is never reported, and nodes of a tree
    // without an observer change silently.
    if (tree_ && tree_->observer_ && parent_) tree_->observer_->NodeChanged(this);
}

void KoVarNode::SetText(const std::string& text) {
    text_ = text;
    Changed();
}

void KoVarNode::SetKind(int kind) {
    kind_ = kind;
    Changed();
}

void KoVarNode::SetVariable(KoVariable* variable) {
    variable_ = variable;
    Changed();
}

void KoVarNode::SetListId(int listId) {
    listId_ = listId;
    Changed();
}

void KoVarNode::SetScreenNode(KoVarNode* screen) {
    screen_ = screen;
    Changed();
}

void KoVarNode::Expand(bool expanded) {
    expanded_ = expanded;
    Changed();
}

KoVarNode* KoVarNode::GetParent() const {
    // For a top-level node parent_ is the hidden root, which Outer turns into none.
    return tree_ ? tree_->Outer(parent_) : parent_;
}

int KoVarNode::Index() const {
    // A linear scan of the parent's children; -1 only when the node is not found among them.
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

KoVarNode* KoVarNode::NextSibling() const {
    if (!parent_) return nullptr;
    const int i = Index() + 1;
    return i < parent_->Count() ? parent_->Child(i) : nullptr;
}

KoVarNode* KoVarNode::PrevSibling() const {
    if (!parent_) return nullptr;
    const int i = Index();
    return i > 0 ? parent_->Child(i - 1) : nullptr;
}

KoVarNode* KoVarNode::Next() const {
    // Pre-order: the first child if there is one, else the next sibling of the nearest ancestor
    // that has one. The climb stops at the hidden root, which has no parent_. Example: for A with
    // children B and C, Next of C climbs to A and answers A's next sibling.
    if (!children_.empty()) return children_.front().get();
    for (const KoVarNode* n = this; n && n->parent_; n = n->parent_) {
        if (KoVarNode* sibling = n->NextSibling()) return sibling;
    }
    return nullptr;
}

KoVarTree::KoVarTree() : root_(new KoVarNode(this, nullptr)) {}

KoVarTree::~KoVarTree() {
    observer_ = nullptr;
}

void KoVarTree::Clear() {
    // The observer gets one bracketing pair of calls, not one removal per node; the hidden root
    // itself stays.
    if (observer_) observer_->TreeClearing();
    root_->children_.clear();
    if (observer_) observer_->TreeCleared();
}

KoVarNode* KoVarTree::Add(KoVarNode* parent, const std::string& text, int kind) {
    return Insert(parent, Parent(parent)->Count(), text, kind);
}

KoVarNode* KoVarTree::Insert(KoVarNode* parent, int position, const std::string& text, int kind) {
    KoVarNode* p = Parent(parent);
    // Example: with 3 children, position 7 becomes 3 (last) and -1 becomes 0.
    position = std::clamp(position, 0, p->Count());
    std::unique_ptr<KoVarNode> node(new KoVarNode(this, p));
    // Text and kind are stored directly rather than through the setters, so no NodeChanged fires
    // for a node that is not yet in the tree.
    node->text_ = text;
    node->kind_ = kind;
    KoVarNode* result = node.get();
    if (observer_) observer_->NodeInserting(Outer(p), position);
    p->children_.insert(p->children_.begin() + position, std::move(node));
    if (observer_) observer_->NodeInserted(result);
    return result;
}

void KoVarTree::Delete(KoVarNode* node) {
    // Nodes of another tree and the hidden root, which has no parent_, are ignored.
    if (!node || node->tree_ != this || !node->parent_) return;
    KoVarNode* p = node->parent_;
    const int position = node->Index();
    if (observer_) observer_->NodeRemoving(node);
    // Erasing the unique_ptr destroys the node and everything below it. NodeRemoving runs while
    // they still exist, and pointers to them held elsewhere dangle afterwards.
    p->children_.erase(p->children_.begin() + position);
    if (observer_) observer_->NodeRemoved(Outer(p), position);
}

bool KoVarTree::Move(KoVarNode* node, KoVarNode* parent, int position) {
    if (!node || node->tree_ != this || !node->parent_) return false;
    KoVarNode* p = Parent(parent);
    const KoVarNode* before = nullptr;
    // A position outside 0 to Count-1 leaves before as none, which MoveBefore takes as last.
    if (position >= 0 && position < p->Count()) {
        // The node that is to follow the moved one, skipping the node itself.
        int i = position;
        // The node is still among the children here. Example: with children [a,N,b,c,d] and N
        // moved to position 3, i becomes 4, before is d, and the result is [a,b,c,N,d] with N at
        // index 3.
        if (node->parent_ == p && node->Index() <= i) ++i;
        before = i < p->Count() ? p->Child(i) : nullptr;
    }
    return MoveBefore(node, parent, before);
}

bool KoVarTree::MoveBefore(KoVarNode* node, KoVarNode* parent, const KoVarNode* before) {
    if (!node || node->tree_ != this || !node->parent_ || before == node) return false;
    KoVarNode* p = Parent(parent);
    if (before && before->parent_ != p) return false;
    // Climbs from the target parent up through the hidden root. If the node is that parent or one
    // of its ancestors, the move would put a subtree inside itself.
    for (const KoVarNode* a = p; a; a = a->parent_) {
        if (a == node) return false;
    }
    KoVarNode* from = node->parent_;
    const int oldPosition = node->Index();
    if (observer_) observer_->NodeRemoving(node);
    // Ownership is taken first, so the erase below destroys only an empty pointer, not the node.
    std::unique_ptr<KoVarNode> owned = std::move(from->children_[static_cast<size_t>(oldPosition)]);
    from->children_.erase(from->children_.begin() + oldPosition);
    if (observer_) observer_->NodeRemoved(Outer(from), oldPosition);
    // Read after the removal, so before's index already accounts for the gap the node left.
    const int position = before ? before->Index() : p->Count();
    if (observer_) observer_->NodeInserting(Outer(p), position);
    owned->parent_ = p;
    p->children_.insert(p->children_.begin() + position, std::move(owned));
    if (observer_) observer_->NodeInserted(node);
    return true;
}

namespace {

// Visits the nodes below `parent` in tree order until `visit` answers true;
// true when it did.
bool Walk(const std::vector<std::unique_ptr<KoVarNode>>& nodes,
          const std::function<bool(KoVarNode*)>& visit) {
    // Pre-order walk; the recursion is as deep as the tree.
    for (const auto& node : nodes) {
        if (visit(node.get())) return true;
        if (Walk(node->Children(), visit)) return true;
    }
    return false;
}

}  // namespace

int KoVarTree::AbsoluteIndex(const KoVarNode* node) const {
    if (!node || node->tree_ != this || !node->parent_) return -1;
    int index = 0;
    const bool found = Walk(root_->children_, [&](KoVarNode* n) {
        if (n == node) return true;
        ++index;
        return false;
    });
    return found ? index : -1;
}

KoVarNode* KoVarTree::NodeAt(int index) const {
    if (index < 0) return nullptr;
    KoVarNode* result = nullptr;
    Walk(root_->children_, [&](KoVarNode* n) {
        // Counts down. Example: index 2 passes over the first two nodes and answers the third.
        if (index-- > 0) return false;
        result = n;
        return true;
    });
    return result;
}

int KoVarTree::NodeCount() const {
    int count = 0;
    Walk(root_->children_, [&](KoVarNode*) {
        ++count;
        return false;
    });
    return count;
}

void KoVarTree::ForEach(const std::function<void(KoVarNode*)>& visit) const {
    Walk(root_->children_, [&](KoVarNode* n) {
        visit(n);
        return false;
    });
}

KoVarNode* KoVarTree::FindFirst(const std::function<bool(const KoVarNode*)>& match) const {
    KoVarNode* result = nullptr;
    Walk(root_->children_, [&](KoVarNode* n) {
        if (!match(n)) return false;
        result = n;
        return true;
    });
    return result;
}

}  // namespace KoVarEdt
