// Colours as numbers, red + green*256 + blue*65536 (a palette entry without
// its flags byte), and the palette a control shows, read and changed entry
// by entry in that form.
#pragma once

#include <cstdint>
#include <memory>

#include "components/kologpalette.h"
#include "support/koexport.h"

namespace Kovra {

// The colour of an entry.
inline uint32_t ColorOfEntry(const KoPaletteEntry& entry) {
    return entry.Value() & 0xFFFFFFu;
}
// The entry of a colour, flags 0.
inline KoPaletteEntry EntryOfColor(uint32_t color) {
    KoPaletteEntry entry = KoPaletteEntry::FromValue(color);
    entry.flags = 0;
    return entry;
}

// The palette of a control that shows one: its own copy, none to start with.
class KO_EXPORT KoPaletteHolder {
public:
    virtual ~KoPaletteHolder();

    // Sets one entry, or one colour with flags 0; false outside the palette.
    bool SetPaletteEntry(int index, KoPaletteEntry entry);
    bool SetPaletteEntry(int index, uint32_t color);
    // The colour of an entry; false and 0 outside the palette.
    bool GetPaletteEntry(int index, uint32_t& color) const;
    int GetNumPaletteEntries() const { return palette_ ? palette_->Count() : 0; }
    // The control's own palette; null without one.
    const KoLogPalette* Palette() const { return palette_.get(); }

protected:
    // A palette of `count` entries (1 to 65535) copied from `entries`; null otherwise.
    static std::unique_ptr<KoLogPalette> MakePalette(int count, const KoPaletteEntry* entries);
    // An entry was set: the control shows it.
    virtual void PaletteEntryChanged() = 0;

    std::unique_ptr<KoLogPalette> palette_;
};

}  // namespace Kovra
