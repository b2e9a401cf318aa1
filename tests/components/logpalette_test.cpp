/*
 * Tests KoLogPalette and its entries. A KoPaletteEntry packs red, green, blue and a flags byte
 * into one 32-bit value, red lowest and flags highest. ToBytes writes a four-byte head, whose
 * second byte the test treats as a version and whose last two bytes hold the count, then four
 * bytes per entry. FromBytes must read that back, ignore trailing bytes and reject short or
 * unknown data. NearestIndex picks the closest colour, taking the first entry on a tie.
 */
#include "components/kologpalette.h"

#include <gtest/gtest.h>

namespace {

using Kovra::KoLogPalette;
using Kovra::KoPaletteEntry;

TEST(LogPalette, EntryValue) {
    // 255 + 128 × 256 = 33023; a flags byte of 128 adds 128 << 24, giving 2147516671.
    EXPECT_EQ((KoPaletteEntry{255, 128, 0, 0}).Value(), 33023u);
    EXPECT_EQ((KoPaletteEntry{255, 128, 0, 128}).Value(), 2147516671u);
    EXPECT_EQ(KoPaletteEntry::FromValue(2147516671u), (KoPaletteEntry{255, 128, 0, 128}));
}

TEST(LogPalette, BlockBytes) {
    KoLogPalette p(2);
    p.Set(0, {1, 2, 3, 4});
    // Set refuses an index past the end, and At past the end gives a default entry.
    EXPECT_FALSE(p.Set(2, {9, 9, 9, 9}));
    EXPECT_EQ(p.At(5), KoPaletteEntry{});
    const std::string bytes = p.ToBytes();
    EXPECT_EQ(bytes, std::string("\x00\x03\x02\x00\x01\x02\x03\x04\x00\x00\x00\x00", 12));
    EXPECT_EQ(KoLogPalette::FromBytes(bytes), p);
    EXPECT_EQ(KoLogPalette::FromBytes(bytes + "tail"), p);
    EXPECT_FALSE(KoLogPalette::FromBytes(bytes.substr(0, 11)));  // one byte short
    EXPECT_FALSE(KoLogPalette::FromBytes(bytes.substr(0, 3)));
    std::string version = bytes;
    version[1] = 4;
    // The version byte is changed from 3 to 4, which FromBytes must refuse.
    EXPECT_FALSE(KoLogPalette::FromBytes(version));
    EXPECT_EQ(KoLogPalette::FromBytes(std::string("\x00\x03\x00\x00", 4))->Count(), 0);
}

TEST(LogPalette, NearestIndex) {
    KoLogPalette p(3);
    p.Set(0, {0, 0, 0, 0});
    p.Set(1, {62, 62, 62, 0});
    p.Set(2, {62, 62, 62, 7});
    EXPECT_EQ(p.NearestIndex(30, 30, 30), 0);
    // 31 is 31 away from both 0 and 62, so the earlier entry wins. Entries 1 and 2 differ only in
    // flags, so 33 picks 1.
    EXPECT_EQ(p.NearestIndex(31, 31, 31), 0);  // a tie: the first entry
    EXPECT_EQ(p.NearestIndex(33, 33, 33), 1);
    EXPECT_EQ(KoLogPalette().NearestIndex(1, 2, 3), -1);
    // Resize clamps at kMaxEntries instead of growing to 70000.
    p.Resize(70000);
    EXPECT_EQ(p.Count(), KoLogPalette::kMaxEntries);
}

}  // namespace
