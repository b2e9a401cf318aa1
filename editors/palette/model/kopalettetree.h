// The palette editor's trees without widgets: the Groups tree (project node,
// its groups, their palettes) that the palette file is read into and written
// from, and the Screens tree, both trees of the editors' one tree. A window
// shows a tree through an observer.
//
// A node's kind is its image index, image 4 (protected palette) counted as
// kind 2.
#pragma once

#include <string>

#include "editors/common/kotree.h"

namespace KoPalEdt {

class KoPaletteData;
class KoPalTree;

enum KoNodeImage {
    kImageProject = 0,
    kImageGroup = 1,
    kImagePalette = 2,
    kImageScreen = 3,
    kImageProtected = 4
};
enum KoNodeKind { kKindNone = -1, kKindProject = 0, kKindGroup = 1, kKindPalette = 2, kKindScreen = 3 };

// The image of a palette node: protected or plain.
int PaletteImage(const KoPaletteData* palette);

class KoPalNode : public Kovra::KoTreeNodeOf<KoPalNode, KoPalTree> {
public:
    // 0 project, 1 group, 2 palette, 3 screen; -1 for another image.
    int Kind() const;
    // The palette of a palette node (owned by the palette table); else null.
    KoPaletteData* Data() const { return data_; }
    void SetData(KoPaletteData* data);

private:
    friend class KoPalTree;
    KoPaletteData* data_ = nullptr;
};

// What a window hears of a palette tree's changes.
using KoPalTreeObserver = Kovra::KoTreeObserver;

class KoPalTree : public Kovra::KoTreeOf<KoPalNode> {
public:
    using KoTreeOf::Add;
    using KoTreeOf::Insert;
    // Adds a node as the last child of `parent` (null: top level).
    KoPalNode* Add(KoPalNode* parent, std::string text, int image, KoPaletteData* data);
    // Adds a node as child `index` of `parent` (cut to 0 .. Count()).
    KoPalNode* Insert(KoPalNode* parent, int index, std::string text, int image, KoPaletteData* data);
    // The first palette node whose data is `palette`.
    KoPalNode* FindData(const KoPaletteData* palette) const;
};

}  // namespace KoPalEdt
