#include "editors/palette/model/kopalettetree.h"

#include <algorithm>

#include "editors/palette/model/kopalettedata.h"

namespace KoPalEdt {

int PaletteImage(const KoPaletteData* palette) {
    return palette && palette->Protected() ? kImageProtected : kImagePalette;
}

// KoPalNode

KoPalNode* KoPalNode::Parent() const {
    return parent_ && parent_->parent_ ? parent_ : nullptr;
}

KoPalNode* KoPalNode::Item(int i) const {
    return i >= 0 && i < Count() ? children_[static_cast<size_t>(i)].get() : nullptr;
}

int KoPalNode::Index() const {
    if (!parent_) return -1;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

KoPalNode* KoPalNode::NextSibling() const {
    return parent_ ? parent_->Item(Index() + 1) : nullptr;
}

KoPalNode* KoPalNode::PrevSibling() const {
    return parent_ ? parent_->Item(Index() - 1) : nullptr;
}

bool KoPalNode::Contains(const KoPalNode* node) const {
    for (; node; node = node->parent_) {
        if (node == this) return true;
    }
    return false;
}

int KoPalNode::Kind() const {
    if (image_ == kImageProtected) return kKindPalette;
    return image_ >= kImageProject && image_ <= kImageScreen ? image_ : kKindNone;
}

// KoPalTree

KoPalTree::KoPalTree() : root_(new KoPalNode(this, nullptr, {}, -1, nullptr)) {}

KoPalTree::~KoPalTree() = default;

void KoPalTree::Clear() {
    if (observer_) observer_->TreeClearing();
    root_->children_.clear();
    count_ = 0;
    if (observer_) observer_->TreeCleared();
}

KoPalNode* KoPalTree::Add(KoPalNode* parent, std::string text, int image, KoPaletteData* data) {
    return Insert(parent, Parent(parent)->Count(), std::move(text), image, data);
}

KoPalNode* KoPalTree::Insert(KoPalNode* parent, int index, std::string text, int image, KoPaletteData* data) {
    KoPalNode* p = Parent(parent);
    index = std::clamp(index, 0, p->Count());
    if (observer_) observer_->NodeInserting(parent, index);
    auto node = std::unique_ptr<KoPalNode>(new KoPalNode(this, p, std::move(text), image, data));
    KoPalNode* added = node.get();
    p->children_.insert(p->children_.begin() + index, std::move(node));
    ++count_;
    if (observer_) observer_->NodeInserted(added);
    return added;
}

void KoPalTree::Delete(KoPalNode* node) {
    if (!node || node->tree_ != this || !node->parent_) return;
    KoPalNode* p = node->parent_;
    const int index = node->Index();
    if (observer_) observer_->NodeRemoving(node);
    count_ -= SubtreeSize(node);
    p->children_.erase(p->children_.begin() + index);
    if (observer_) observer_->NodeRemoved(p == root_.get() ? nullptr : p, index);
}

bool KoPalTree::Move(KoPalNode* node, KoPalNode* newParent, int index) {
    if (!node || node->tree_ != this || !node->parent_ || (newParent && newParent->tree_ != this)) return false;
    if (newParent && node->Contains(newParent)) return false;
    KoPalNode* from = node->parent_;
    const int oldIndex = node->Index();
    if (observer_) observer_->NodeRemoving(node);
    std::unique_ptr<KoPalNode> moved = std::move(from->children_[static_cast<size_t>(oldIndex)]);
    from->children_.erase(from->children_.begin() + oldIndex);
    if (observer_) observer_->NodeRemoved(from == root_.get() ? nullptr : from, oldIndex);
    KoPalNode* to = Parent(newParent);
    index = std::clamp(index, 0, to->Count());
    if (observer_) observer_->NodeInserting(newParent, index);
    moved->parent_ = to;
    to->children_.insert(to->children_.begin() + index, std::move(moved));
    if (observer_) observer_->NodeInserted(node);
    return true;
}

void KoPalTree::SetText(KoPalNode* node, std::string text) {
    if (!node) return;
    node->text_ = std::move(text);
    if (observer_) observer_->NodeChanged(node);
}

void KoPalTree::SetImage(KoPalNode* node, int image) {
    if (!node) return;
    node->image_ = image;
    if (observer_) observer_->NodeChanged(node);
}

void KoPalTree::SetData(KoPalNode* node, KoPaletteData* data) {
    if (!node) return;
    node->data_ = data;
    if (observer_) observer_->NodeChanged(node);
}

void KoPalTree::SetExpanded(KoPalNode* node, bool expanded) {
    if (!node || node->expanded_ == expanded) return;
    node->expanded_ = expanded;
    if (observer_) observer_->NodeChanged(node);
}

int KoPalTree::SubtreeSize(const KoPalNode* node) {
    int size = 1;
    for (const auto& child : node->children_)
        size += SubtreeSize(child.get());
    return size;
}

int KoPalTree::AbsoluteIndex(const KoPalNode* node) const {
    if (!node || node->tree_ != this || !node->parent_) return -1;
    // The nodes before it: for each ancestor level, the earlier siblings'
    // subtrees and the parent itself.
    int index = 0;
    for (const KoPalNode* n = node; n->parent_; n = n->parent_) {
        const auto& siblings = n->parent_->children_;
        for (const auto& sibling : siblings) {
            if (sibling.get() == n) break;
            index += SubtreeSize(sibling.get());
        }
        if (n->parent_ != root_.get()) ++index;
    }
    return index;
}

KoPalNode* KoPalTree::NodeAt(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    const KoPalNode* level = root_.get();
    for (;;) {
        for (const auto& child : level->children_) {
            const int size = SubtreeSize(child.get());
            if (index < size) {
                if (index == 0) return child.get();
                --index;
                level = child.get();
                break;
            }
            index -= size;
        }
    }
}

KoPalNode* KoPalTree::NextInOrder(const KoPalNode* node) const {
    if (!node) return nullptr;
    if (node->Count() > 0) return node->Item(0);
    for (; node && node->parent_; node = node->parent_) {
        if (KoPalNode* next = node->NextSibling()) return next;
    }
    return nullptr;
}

KoPalNode* KoPalTree::FindData(const KoPaletteData* palette) const {
    KoPalNode* found = nullptr;
    if (!palette) return found;
    ForEach([&](KoPalNode* node) {
        if (!found && node->Kind() == kKindPalette && node->Data() == palette) found = node;
    });
    return found;
}

}  // namespace KoPalEdt
