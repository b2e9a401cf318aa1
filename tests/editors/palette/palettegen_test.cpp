/*
 * Checks how a palette's colours are filled by each generation mode: the 32 system colours, the
 * 125-colour cube, the even spread checked against fixture files, snapping existing colours, and
 * the refusal of an unknown mode. The equable shapes and the size limit are checked as plain
 * values. Bitmap tests build BMP bytes with paltest::MakeBmp and read their colour tables from a
 * temporary file or straight from the bytes. Malformed headers, unsupported depths and unreadable
 * paths are refused and leave the palette untouched.
 */
#include "editors/palette/model/kopalettegen.h"

#include <gtest/gtest.h>

#include <sstream>

#include "editors/palette/model/kobmppalette.h"
#include "support/textfile.h"
#include "tests/editors/palette/paltest.h"
#include "tests/kit/tempdir.h"

namespace {

using Kovra::KoPaletteEntry;
using namespace KoPalEdt;

KoPaletteEntry Grey(uint8_t v) {
    return {v, v, v, 0};
}

TEST(PaletteGen, System) {
    KoPaletteData p;
    ASSERT_TRUE(p.AllocEntries(200));
    // The 200 entries allocated first are replaced, leaving the 32 system colours.
    ASSERT_TRUE(p.Generate(kModeSystem));
    ASSERT_EQ(p.Count(), 32);
    const std::pair<int, KoPaletteEntry> spots[] = {
        {0, {0, 0, 0, 0}},     {1, {255, 255, 255, 0}}, {2, {189, 191, 189, 0}}, {4, {62, 62, 62, 0}},
        {16, {0, 0, 63, 0}},   {17, {190, 0, 190, 0}},  {29, {191, 188, 63, 0}}, {31, {127, 63, 0, 0}},
    };
    for (const auto& [i, e] : spots)
        EXPECT_EQ(p.Entry(i), e) << i;
}

TEST(PaletteGen, Optimal) {
    KoPaletteData p;
    ASSERT_TRUE(p.Generate(kModeOptimal));
    // A 5×5×5 cube on levels 0, 62, 127, 190 and 255, with blue varying fastest. Index 63 = 2·25 +
    // 2·5 + 3 gives red and green 127 and blue 190.
    ASSERT_EQ(p.Count(), 125);
    const std::pair<int, KoPaletteEntry> spots[] = {
        {0, {0, 0, 0, 0}},     {1, {0, 0, 62, 0}},       {5, {0, 62, 0, 0}},     {25, {62, 0, 0, 0}},
        {31, {62, 62, 62, 0}}, {124, {255, 255, 255, 0}}, {63, {127, 127, 190, 0}},
    };
    for (const auto& [i, e] : spots)
        EXPECT_EQ(p.Entry(i), e) << i;
}

// The tables of the even spread, written beside the tests from the rule:
// cube sides from the truncated double-precision roots, then a grey ramp.
TEST(PaletteGen, EquableGoldenTables) {
    // The fields are reds, greens and blues as cube sides, then greys. For 125, 4·5·5 = 100 plus
    // 25 greys. For 256, 6·6·6 = 216 plus 40 greys.
    const std::pair<int, KoEquableShape> shapes[] = {
        {2, {1, 1, 1, 1}},    {16, {2, 2, 3, 4}},   {32, {3, 3, 3, 5}},   {64, {3, 4, 4, 16}},
        {125, {4, 5, 5, 25}}, {216, {5, 6, 6, 36}}, {222, {6, 6, 6, 6}},  {256, {6, 6, 6, 40}},
    };
    for (const auto& [n, shape] : shapes) {
        const KoEquableShape got = EquableShape(n);
        EXPECT_EQ(got.reds, shape.reds) << n;
        EXPECT_EQ(got.greens, shape.greens) << n;
        EXPECT_EQ(got.blues, shape.blues) << n;
        EXPECT_EQ(got.greys, shape.greys) << n;

        std::vector<std::string> golden;
        // The fixture has a first line followed by one "r g b" line per entry, hence n + 1 lines,
        // with entry i on line i + 1.
        ASSERT_TRUE(KoReadTextLines(paltest::Fixture("equable/" + std::to_string(n) + ".txt"), golden)) << n;
        KoPaletteData p;
        ASSERT_TRUE(p.AllocEntries(static_cast<uint16_t>(n)));
        for (int i = 0; i < n; ++i)
            p.SetEntry(i, {1, 2, 3, static_cast<uint8_t>(i)});
        ASSERT_TRUE(p.Generate(kModeEquable));
        ASSERT_EQ(p.Count(), n);
        ASSERT_EQ(golden.size(), static_cast<size_t>(n) + 1) << n;
        for (int i = 0; i < n; ++i) {
            std::istringstream line(golden[static_cast<size_t>(i) + 1]);
            int r = 0, g = 0, b = 0;
            line >> r >> g >> b;
            const KoPaletteEntry e = p.Entry(i);
            EXPECT_EQ((KoPaletteEntry{e.red, e.green, e.blue, 0}),
                      (KoPaletteEntry{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0}))
                << n << " entry " << i;
            EXPECT_EQ(e.flags, static_cast<uint8_t>(i)) << "flags stay";
        }
    }
}

TEST(PaletteGen, EquableSpots) {
    KoPaletteData p;
    p.AllocEntries(256);
    ASSERT_TRUE(p.Generate(kModeEquable));
    EXPECT_EQ(p.Entry(0), Grey(0));
    // With 256 entries the 6-level cube steps by 51. Its last cube entry, 215, is white, and the
    // 40 greys then run from 6 to 249.
    EXPECT_EQ(p.Entry(1), (KoPaletteEntry{0, 0, 51, 0}));
    EXPECT_EQ(p.Entry(215), Grey(255));
    EXPECT_EQ(p.Entry(216), Grey(6));
    EXPECT_EQ(p.Entry(255), Grey(249));
    KoPaletteData empty;
    // With no entries the spread succeeds and still allocates nothing. Mode 7 is not a mode, so
    // Generate fails.
    EXPECT_TRUE(empty.Generate(kModeEquable));  // nothing to spread
    EXPECT_FALSE(empty.HasEntries());
    EXPECT_FALSE(empty.Generate(7));
}

TEST(PaletteGen, Optimize) {
    KoPaletteData p;
    p.AllocEntries(6);
    p.SetEntry(0, {30, 30, 30, 9});
    p.SetEntry(1, {33, 33, 33, 9});
    // Each channel snaps to the nearest of 0, 62, 127, 190 and 255. 31 lies 31 from both 0 and 62
    // and goes to 0. 94 goes to 62 and 95 to 127. The expected entries carry flags 0, although
    // entries 0 and 1 had 9.
    p.SetEntry(2, {31, 94, 95, 0});   // ties go to the lower level
    p.SetEntry(3, {200, 100, 255, 0});
    p.SetEntry(4, {255, 255, 255, 0});
    p.SetEntry(5, {158, 159, 222, 0});
    ASSERT_TRUE(p.Generate(kModeOptimize));
    ASSERT_EQ(p.Count(), 6);
    EXPECT_EQ(p.Entry(0), Grey(0));
    EXPECT_EQ(p.Entry(1), Grey(62));
    EXPECT_EQ(p.Entry(2), (KoPaletteEntry{0, 62, 127, 0}));
    EXPECT_EQ(p.Entry(3), (KoPaletteEntry{190, 127, 255, 0}));
    EXPECT_EQ(p.Entry(4), Grey(255));
    EXPECT_EQ(p.Entry(5), (KoPaletteEntry{127, 190, 190, 0}));
}

TEST(PaletteGen, SizeLimit) {
    EXPECT_EQ(PaletteSizeLimit(false), 256);
    EXPECT_EQ(PaletteSizeLimit(true), 222);
}

TEST(BitmapPalette, FourAndEightBits) {
    KoTempDir tmp;
    struct Case {
        uint16_t bits;
        // colors is the number of table entries written, and used is the header's colours-used
        // field, where 0 leaves the count to the bit depth. limit caps how many are taken.
        int colors;      // in the table
        uint32_t used;   // in the header
        int limit;
        int expected;
    };
    const Case cases[] = {
        {4, 16, 0, 256, 16},
        {4, 5, 5, 256, 5},
        {8, 256, 0, 256, 256},
        {8, 256, 0, 222, 222},  // started by the environment: cut to 222
        {8, 100, 100, 222, 100},
        {1, 2, 0, 256, 2},
    };
    for (const Case& c : cases) {
        const auto table = paltest::Ramp(c.colors);
        const std::string file = tmp.Write("b.bmp", paltest::MakeBmp(c.bits, table, c.used));
        KoPaletteData p;
        // Three entries are allocated first, so the count after reading shows the table replaced
        // them.
        p.AllocEntries(3);
        ASSERT_TRUE(SetPaletteFromBitmapFile(p, file, c.limit)) << c.bits << "/" << c.colors;
        ASSERT_EQ(p.Count(), c.expected);
        for (int i = 0; i < c.expected; ++i)
            ASSERT_EQ(p.Entry(i), table[static_cast<size_t>(i)]) << i;
    }
    const auto core = paltest::MakeBmp(4, paltest::Ramp(16), 0, true);
    const auto palette = ParseBitmapPalette(core);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->Count(), 16);
    EXPECT_EQ(palette->At(15), paltest::Ramp(16)[15]);
}

TEST(BitmapPalette, Refused) {
    const std::string good = paltest::MakeBmp(8, paltest::Ramp(256), 0);
    // Fields follow the BMP layout. Byte 0 opens the signature, byte 14 is the info header's size,
    // byte 26 the plane count and byte 30 the compression, where 2 means RLE4.
    std::string wrongMagic = good;
    wrongMagic[0] = 'X';
    std::string threePlanes = good;
    threePlanes[26] = 3;
    std::string rle4On8 = good;
    rle4On8[30] = 2;
    const std::pair<std::string, std::string> cases[] = {
        {"24 bits, no colour table", paltest::MakeBmp(24, {}, 0)},
        {"16 bits", paltest::MakeBmp(16, {}, 0)},
        {"257 colours", paltest::MakeBmp(8, paltest::Ramp(256), 257)},
        {"huge colour count", paltest::MakeBmp(8, paltest::Ramp(256), 0xFFFFFFFFu)},
        {"table past the end", good.substr(0, 14 + 40 + 255 * 4 + 3)},
        {"header past the end", good.substr(0, 30)},
        {"header only", good.substr(0, 18)},
        {"not a bitmap", wrongMagic},
        {"three planes", threePlanes},
        {"RLE4 with 8 bits", rle4On8},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_FALSE(ParseBitmapPalette(bytes)) << what;
    std::string bigHeader = good;
    // An info header size of 125 is not accepted.
    bigHeader[14] = static_cast<char>(125);
    EXPECT_FALSE(ParseBitmapPalette(bigHeader));

    KoTempDir tmp;
    KoPaletteData p;
    p.AllocEntries(3);
    // A missing file, a folder and a 24-bit bitmap without a table are refused, and the three
    // entries stay.
    EXPECT_FALSE(SetPaletteFromBitmapFile(p, tmp / "missing.bmp", 256));
    EXPECT_FALSE(SetPaletteFromBitmapFile(p, tmp.path(), 256));  // a folder
    EXPECT_FALSE(SetPaletteFromBitmapFile(p, tmp.Write("t.bmp", paltest::MakeBmp(24, {}, 0)), 256));
    EXPECT_EQ(p.Count(), 3);  // unchanged
}

}  // namespace
