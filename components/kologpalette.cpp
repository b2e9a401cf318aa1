/*
 * Holds a palette as a vector of four-byte entries and converts it to and from a flat block: a
 * header of version and count words, low byte first, then red, green, blue and flags for each
 * entry. The constructor goes through Resize, and Resize is the only place the vector's size
 * changes, so the count always lies in 0..kMaxEntries and fits the 16-bit count word that ToBytes
 * writes. At and Set check the index against Count. FromBytes sizes a palette from the header's
 * count and fills its entries straight from the bytes.
 */
#include "components/kologpalette.h"

#include <algorithm>

namespace Kovra {

// Red is the low byte, so red 0x12, green 0x34, blue 0x56 and flags 0 give 0x00563412; FromValue
// takes the same four bytes back apart.
uint32_t KoPaletteEntry::Value() const {
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue) << 16 | static_cast<uint32_t>(flags) << 24;
}

KoPaletteEntry KoPaletteEntry::FromValue(uint32_t value) {
    return KoPaletteEntry{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

KoLogPalette::KoLogPalette(int count) {
    Resize(count);
}

KoPaletteEntry KoLogPalette::At(int index) const {
    if (index < 0 || index >= Count()) return {};
    return entries_[static_cast<size_t>(index)];
}

bool KoLogPalette::Set(int index, KoPaletteEntry entry) {
    if (index < 0 || index >= Count()) return false;
    entries_[static_cast<size_t>(index)] = entry;
    return true;
}

void KoLogPalette::Resize(int count) {
    // Clamping before the cast keeps a negative count from turning into a huge size_t. New entries
    // are default-constructed, so they are black with flags 0.
    entries_.resize(static_cast<size_t>(std::clamp(count, 0, kMaxEntries)));
}

int KoLogPalette::NearestIndex(uint8_t red, uint8_t green, uint8_t blue) const {
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < Count(); ++i) {
        const KoPaletteEntry& e = entries_[static_cast<size_t>(i)];
        const int dr = e.red - red;
        const int dg = e.green - green;
        const int db = e.blue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // The best < 0 test takes the first entry whatever its distance, and the strict < keeps
        // the earlier index on ties. The largest distance, 3 * 255 * 255 = 195075, fits an int.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::string KoLogPalette::ToBytes() const {
    std::string out;
    out.reserve(4 + entries_.size() * 4);
    const auto word = [&out](uint16_t w) {
        out += static_cast<char>(w & 0xFF);
        out += static_cast<char>(w >> 8);
    };
    word(kVersion);
    word(static_cast<uint16_t>(entries_.size()));
    for (const KoPaletteEntry& e : entries_) {
        out += static_cast<char>(e.red);
        out += static_cast<char>(e.green);
        out += static_cast<char>(e.blue);
        out += static_cast<char>(e.flags);
    }
    return out;
}

std::optional<KoLogPalette> KoLogPalette::FromBytes(std::string_view bytes) {
    if (bytes.size() < 4) return std::nullopt;
    const auto byte = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint16_t version = static_cast<uint16_t>(byte(0) | byte(1) << 8);
    const size_t count = static_cast<size_t>(byte(2) | byte(3) << 8);
    // The size is at least 4 here, so the subtraction cannot wrap. A count of 2 needs 8 bytes
    // after the header, 12 bytes in all.
    if (version != kVersion || bytes.size() - 4 < count * 4) return std::nullopt;
    KoLogPalette palette(static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 4 + i * 4;
        palette.entries_[i] = KoPaletteEntry{byte(at), byte(at + 1), byte(at + 2), byte(at + 3)};
    }
    return palette;
}

}  // namespace Kovra
