/*
 * Keeps a control's optional palette and reads or writes it one entry at a time, in entry or
 * plain-colour form, calling the control's PaletteEntryChanged after each successful write.
 */
#include "components/kopalettecolor.h"

namespace Kovra {

KoPaletteHolder::~KoPaletteHolder() = default;

bool KoPaletteHolder::SetPaletteEntry(int index, KoPaletteEntry entry) {
    // A missing palette or an index outside it fails before the notification, so the control hears
    // only of entries that were really set.
    if (!palette_ || !palette_->Set(index, entry)) return false;
    PaletteEntryChanged();
    return true;
}

bool KoPaletteHolder::SetPaletteEntry(int index, uint32_t color) {
    return SetPaletteEntry(index, EntryOfColor(color));
}

bool KoPaletteHolder::GetPaletteEntry(int index, uint32_t& color) const {
    // Zeroed before the checks, so a failed call still leaves 0 in color.
    color = 0;
    if (!palette_ || index < 0 || index >= palette_->Count()) return false;
    color = ColorOfEntry(palette_->At(index));
    return true;
}

std::unique_ptr<KoLogPalette> KoPaletteHolder::MakePalette(int count, const KoPaletteEntry* entries) {
    if (count <= 0 || !entries || count > KoLogPalette::kMaxEntries) return nullptr;
    auto palette = std::make_unique<KoLogPalette>(count);
    for (int i = 0; i < count; ++i)
        palette->Set(i, entries[i]);
    return palette;
}

}  // namespace Kovra
