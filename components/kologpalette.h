// A logical palette: the colour table that the palette editor's palettes,
// bitmaps, the palette grid and the clipboard hand to each other. It takes
// the place of the platform's palette handle; its block form is the
// platform's layout (version word 0x300, entry count, four bytes an entry).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/koexport.h"

namespace Kovra {

// One palette colour with its flags byte.
struct KO_EXPORT KoPaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;

    // The entry as one number: red + (green << 8) + (blue << 16) + (flags << 24).
    uint32_t Value() const;
    // The entry of such a number.
    static KoPaletteEntry FromValue(uint32_t value);
    bool operator==(const KoPaletteEntry&) const = default;
};

class KO_EXPORT KoLogPalette {
public:
    static constexpr uint16_t kVersion = 0x300;
    // The count is a 16-bit field of the block.
    static constexpr int kMaxEntries = 65535;

    KoLogPalette() = default;
    // A palette of `count` black entries (cut to 0 .. kMaxEntries).
    explicit KoLogPalette(int count);

    int Count() const { return static_cast<int>(entries_.size()); }
    // The entry at `index`; black with flags 0 outside the palette.
    KoPaletteEntry At(int index) const;
    // Sets the entry at `index`; false (and nothing set) outside the palette.
    bool Set(int index, KoPaletteEntry entry);
    // Changes the count (cut to 0 .. kMaxEntries): the first entries stay,
    // added entries are black with flags 0.
    void Resize(int count);
    const std::vector<KoPaletteEntry>& Entries() const { return entries_; }

    // The index of the entry nearest to a colour: least squared distance in
    // red, green and blue, the first entry on a tie; -1 for an empty palette.
    int NearestIndex(uint8_t red, uint8_t green, uint8_t blue) const;

    // The block: version word, count word, then red, green, blue, flags an
    // entry (words little-endian).
    std::string ToBytes() const;
    // Reads a block; none when it is shorter than its count asks or its
    // version word is not 0x300. Bytes after the entries are ignored.
    static std::optional<KoLogPalette> FromBytes(std::string_view bytes);

    bool operator==(const KoLogPalette&) const = default;

private:
    std::vector<KoPaletteEntry> entries_;
};

}  // namespace Kovra
