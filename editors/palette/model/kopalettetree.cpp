/*
 * Gives palette nodes their image and kind, and lets a tree add, insert and find nodes that carry
 * a palette of the table.
 */
#include "editors/palette/model/kopalettetree.h"

#include <algorithm>

#include "editors/palette/model/kopalettedata.h"

namespace KoPalEdt {

int PaletteImage(const KoPaletteData* palette) {
    return palette && palette->Protected() ? kImageProtected : kImagePalette;
}

int KoPalNode::Kind() const {
    const int image = Image();
    if (image == kImageProtected) return kKindPalette;
    // Image 4 counts as a palette; images 0 to 3 are their own kind, and any other image gives -1.
    return image >= kImageProject && image <= kImageScreen ? image : kKindNone;
}

void KoPalNode::SetData(KoPaletteData* data) {
    data_ = data;
    Changed();
}

KoPalNode* KoPalTree::Add(KoPalNode* parent, std::string text, int image, KoPaletteData* data) {
    const int index = parent ? parent->Count() : TopCount();
    return Insert(parent, index, std::move(text), image, data);
}

KoPalNode* KoPalTree::Insert(KoPalNode* parent, int index, std::string text, int image, KoPaletteData* data) {
    auto node = std::make_unique<KoPalNode>();
    // The data is set before Place adds the node to the tree.
    node->data_ = data;
    return static_cast<KoPalNode*>(Place(parent, index, std::move(node), std::move(text), image));
}

KoPalNode* KoPalTree::FindData(const KoPaletteData* palette) const {
    if (!palette) return nullptr;
    // Protected palette nodes match too, since their kind is the palette kind.
    return FindFirst(
        [&](const KoPalNode* node) { return node->Kind() == kKindPalette && node->Data() == palette; });
}

}  // namespace KoPalEdt
