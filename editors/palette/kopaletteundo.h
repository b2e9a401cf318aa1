// One recorded change of the palette editor. The main window keeps them on
// its undo stack, which is also the project's modified state: while it holds
// items the editor asks to save before dropping the project, and a save
// empties it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editors/palette/kopalettedata.h"

namespace KoPalEdt {

enum KoUndoKind : uint8_t { kUndoNone = 0, kUndoInsert = 1, kUndoDelete = 2, kUndoMove = 3, kUndoChange = 4 };

// The tree page shown when a change was made.
enum KoTreePage { kPageNone = -1, kPageGroups = 0, kPageScreens = 1 };

class KoUndoItem {
public:
    explicit KoUndoItem(uint8_t kind, uint8_t subKind = 0) : kind(kind), subKind(subKind) {}
    KoUndoItem(const KoUndoItem&) = delete;
    KoUndoItem& operator=(const KoUndoItem&) = delete;

    // Keeps a copy of a palette's id, name and colours (flags included);
    // none clears it. A copy that fails leaves none.
    void SetPalette(const KoPaletteData* palette);
    const KoPaletteData* Palette() const { return palette_.get(); }

    uint8_t kind;
    uint8_t subKind;
    std::string text;                 // the label or palette name the change concerns
    int view = kPageNone;             // the page shown
    int32_t selectedIndex = -1;       // absolute index of the shown tree's selected node
    int32_t nodeIndex = -1;           // absolute index of the node changed
    int32_t secondIndex = -1;         // a move: the node's index before it

private:
    std::unique_ptr<KoPaletteData> palette_;
};

}  // namespace KoPalEdt
