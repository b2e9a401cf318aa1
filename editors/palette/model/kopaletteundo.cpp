/*
 * Keeps a copy of a palette inside an undo item.
 */
#include "editors/palette/model/kopaletteundo.h"

namespace KoPalEdt {

void KoUndoItem::SetPalette(const KoPaletteData* palette) {
    palette_.reset();
    if (!palette) return;
    auto copy = std::make_unique<KoPaletteData>();
    copy->Assign(*palette);
    copy->SetFlags(palette->Flags());
    // Entries in the source but none in the copy mean a failed copy, and the item then keeps no
    // palette.
    if (palette->HasEntries() && !copy->HasEntries()) return;
    palette_ = std::move(copy);
}

}  // namespace KoPalEdt
