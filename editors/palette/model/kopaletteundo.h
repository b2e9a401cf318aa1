// One recorded change of the palette editor. The main window keeps them on
// its undo stack (KoPalUndoStack), which is also the project's modified
// state: while it holds items the editor asks to save before dropping the
// project, and a save empties it. An item may own a nested stack of further
// items that one Undo takes back together (a paste, a deleted group with its
// palettes); node positions are absolute indexes of the Groups tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editors/common/koundostack.h"
#include "editors/palette/model/kopalettedata.h"

namespace KoPalEdt {

// The item kinds are the shared ones; a change of a palette is a modify item.
using Kovra::kUndoDelete;
using Kovra::kUndoInsert;
using Kovra::kUndoMove;
using Kovra::kUndoNone;
constexpr uint8_t kUndoChange = Kovra::kUndoModify;

// Sub-kind of a rename that kept a copy of the palette.
constexpr uint8_t kUndoSubRenameCopy = 1;

// The tree page shown when a change was made.
enum KoTreePage { kPageNone = -1, kPageGroups = 0, kPageScreens = 1 };

class KoUndoItem : public Kovra::KoUndoItemBase<KoUndoItem> {
public:
    explicit KoUndoItem(uint8_t kind, uint8_t subKind = 0) : KoUndoItemBase(kind, subKind) {}

    // Keeps a copy of a palette's id, name, colours and flags; none clears
    // it. A copy that fails leaves none.
    void SetPalette(const KoPaletteData* palette);
    const KoPaletteData* Palette() const { return palette_.get(); }

    int view = kPageNone;        // the page shown
    int32_t selectedIndex = -1;  // absolute index of the shown tree's selected node

private:
    std::unique_ptr<KoPaletteData> palette_;
};

using KoPalUndoStack = Kovra::KoUndoStack<KoUndoItem>;

}  // namespace KoPalEdt
