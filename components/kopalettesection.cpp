/*
 * Reads one palette from a section of a profile file: the Size key first, then one numeric Entry
 * key per index, each unpacked into an entry.
 */
#include "components/kopalettesection.h"

#include <algorithm>

#include "support/koprofile.h"

namespace Kovra {

std::optional<KoLogPalette> ReadPaletteSection(const std::string& file, const std::string& section) {
    if (file.empty() || section.empty()) return std::nullopt;
    const KoProfile profile(section.c_str(), file.c_str());
    if (!profile.Good()) return std::nullopt;
    // The clamp runs before the palette is built, so a negative Size gives an empty palette and
    // the loop never passes 65535 entries.
    const int32_t size = std::clamp(profile.GetInt("Size", int32_t{0}), int32_t{0},
                                    static_cast<int32_t>(KoLogPalette::kMaxEntries));
    KoLogPalette palette(size);
    for (int32_t n = 0; n < size; ++n) {
        const std::string key = "Entry" + std::to_string(n);
        KoPaletteEntry entry = KoPaletteEntry::FromValue(profile.GetInt(key.c_str(), uint32_t{0}));
        // The stored number has a flags byte, but it is cleared, so every entry read has flags 0.
        entry.flags = 0;
        palette.Set(n, entry);
    }
    return palette;
}

}  // namespace Kovra
