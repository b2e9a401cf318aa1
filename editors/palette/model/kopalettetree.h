// The palette editor's trees without widgets: the Groups tree (project node,
// its groups, their palettes) that the palette file is read into and written
// from, and the Screens tree. A window shows a tree through an observer.
//
// A node's kind is its image index, image 4 (protected palette) counted as
// kind 2. The absolute index of a node counts every node of the tree in tree
// order (each node before its children) from the first top-level node,
// expanded or not.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace KoPalEdt {

class KoPaletteData;
class KoPalTree;

enum KoNodeImage { kImageProject = 0, kImageGroup = 1, kImagePalette = 2, kImageScreen = 3, kImageProtected = 4 };
enum KoNodeKind { kKindNone = -1, kKindProject = 0, kKindGroup = 1, kKindPalette = 2, kKindScreen = 3 };

// The image of a palette node: protected or plain.
int PaletteImage(const KoPaletteData* palette);

class KoPalNode {
public:
    KoPalNode(const KoPalNode&) = delete;
    KoPalNode& operator=(const KoPalNode&) = delete;

    KoPalTree* Tree() const { return tree_; }
    // The parent; null for a top-level node.
    KoPalNode* Parent() const;
    int Count() const { return static_cast<int>(children_.size()); }
    // Child `i`; null outside.
    KoPalNode* Item(int i) const;
    // The position among its siblings.
    int Index() const;
    KoPalNode* NextSibling() const;
    KoPalNode* PrevSibling() const;
    // Whether `node` is this node or lies below it.
    bool Contains(const KoPalNode* node) const;

    const std::string& Text() const { return text_; }
    int ImageIndex() const { return image_; }
    // 0 project, 1 group, 2 palette, 3 screen; -1 for another image.
    int Kind() const;
    // The palette of a palette node (owned by the palette table); else null.
    KoPaletteData* Data() const { return data_; }
    bool Expanded() const { return expanded_; }

private:
    friend class KoPalTree;
    KoPalNode(KoPalTree* tree, KoPalNode* parent, std::string text, int image, KoPaletteData* data)
        : tree_(tree), parent_(parent), text_(std::move(text)), image_(image), data_(data) {}

    KoPalTree* tree_;
    KoPalNode* parent_;  // the tree's hidden root for a top-level node
    std::vector<std::unique_ptr<KoPalNode>> children_;
    std::string text_;
    int image_;
    KoPaletteData* data_;
    bool expanded_ = false;
};

// What a window hears of a tree's changes, to show them. A move is a
// removal followed by an insertion of the same node (with its subtree).
class KoPalTreeObserver {
public:
    virtual ~KoPalTreeObserver() = default;
    // A node goes in as child `index` of `parent` (null: top level).
    virtual void NodeInserting(KoPalNode* /*parent*/, int /*index*/) {}
    virtual void NodeInserted(KoPalNode* /*node*/) {}
    // `node` (with its subtree) goes out.
    virtual void NodeRemoving(KoPalNode* /*node*/) {}
    virtual void NodeRemoved(KoPalNode* /*parent*/, int /*index*/) {}
    // Label, image, data or expansion of `node` changed.
    virtual void NodeChanged(KoPalNode* /*node*/) {}
    virtual void TreeClearing() {}
    virtual void TreeCleared() {}
};

class KoPalTree {
public:
    KoPalTree();
    ~KoPalTree();
    KoPalTree(const KoPalTree&) = delete;
    KoPalTree& operator=(const KoPalTree&) = delete;

    // The observer (null: none); not owned.
    void SetObserver(KoPalTreeObserver* observer) { observer_ = observer; }

    int TopCount() const { return root_->Count(); }
    KoPalNode* Top(int i) const { return root_->Item(i); }
    // The first top-level node (the project node); null for an empty tree.
    KoPalNode* Root() const { return root_->Item(0); }
    // The number of nodes.
    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // Removes every node.
    void Clear();
    // Adds a node as the last child of `parent` (null: top level).
    KoPalNode* Add(KoPalNode* parent, std::string text, int image, KoPaletteData* data = nullptr);
    // Adds a node as child `index` of `parent` (cut to 0 .. Count()).
    KoPalNode* Insert(KoPalNode* parent, int index, std::string text, int image, KoPaletteData* data = nullptr);
    // Removes a node with its subtree.
    void Delete(KoPalNode* node);
    // Moves a node with its subtree to child `index` of `newParent` (null:
    // top level), counted after the node left its old place; false (nothing
    // moved) when `newParent` lies in the node's own subtree.
    bool Move(KoPalNode* node, KoPalNode* newParent, int index);

    void SetText(KoPalNode* node, std::string text);
    void SetImage(KoPalNode* node, int image);
    void SetData(KoPalNode* node, KoPaletteData* data);
    void SetExpanded(KoPalNode* node, bool expanded);

    // The absolute index of a node; -1 for null or a node of another tree.
    int AbsoluteIndex(const KoPalNode* node) const;
    // The node at an absolute index; null outside the tree.
    KoPalNode* NodeAt(int index) const;
    // The node after `node` in tree order; null after the last.
    KoPalNode* NextInOrder(const KoPalNode* node) const;
    // The first palette node whose data is `palette`.
    KoPalNode* FindData(const KoPaletteData* palette) const;

    // Calls f(node) for every node in tree order; f must not change the tree.
    template <class F>
    void ForEach(F&& f) const {
        Walk(root_.get(), f);
    }

private:
    template <class F>
    static void Walk(const KoPalNode* node, F& f) {
        for (const auto& child : node->children_) {
            f(child.get());
            Walk(child.get(), f);
        }
    }

    KoPalNode* Parent(KoPalNode* parent) const { return parent ? parent : root_.get(); }
    static int SubtreeSize(const KoPalNode* node);

    std::unique_ptr<KoPalNode> root_;  // hidden; its children are the top-level nodes
    int count_ = 0;
    KoPalTreeObserver* observer_ = nullptr;
};

}  // namespace KoPalEdt
