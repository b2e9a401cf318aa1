/*
 * Tests how a palette writes its text copy formats and how it reads the private "{{Palette:" block
 * back. CopyLines appends one string per call, holding a whole format's text with CRLF line ends.
 * Lines splits such a text into one list entry per line, which is the form PasteLines reads from a
 * given position. PasteLines returns how many lines it used, or 0 when it reads no block. It
 * throws KoPaletteBlockError for a block with a bad id or count, or one that is cut short, and
 * leaves the palette as it was.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "editors/palette/model/kopalettedata.h"
#include "tests/editors/palette/paltest.h"
#include "support/textfile.h"

namespace {

using Kovra::KoPaletteEntry;
using Kovra::KoStringList;
using namespace KoPalEdt;

using paltest::RedPalette;

// The list a clipboard text gives: one line a string.
KoStringList Lines(const std::string& text) {
    // Each line that KoSplitLines yields is moved into the list, so a text ending in CRLF gives no
    // empty last entry to count.
    KoStringList list;
    for (std::string& line : KoSplitLines(text))
        list.Add(std::move(line));
    return list;
}

TEST(PaletteClip, CopyFormats) {
    auto red = RedPalette();
    // The private block is the start line, the id (3), the name, the count (2), one decimal value
    // per entry, then "Palette}}". Red is 255 and black is 0. The text and CSV rows drop the
    // fourth byte.
    const std::pair<int, std::string> cases[] = {
        {kClipPrivateDefault, "{{Palette:\r\n3\r\nRed\r\n2\r\n255\r\n0\r\nPalette}}"},
        {kCfPrivate, "{{Palette:\r\n3\r\nRed\r\n2\r\n255\r\n0\r\nPalette}}"},
        {kCfText, "Red\r\n255\t0\t0\r\n0\t0\t0\r\n"},
        {kCfCsv, "Red\r\n255, 0, 0\r\n0, 0, 0\r\n"},
    };
    for (const auto& [format, text] : cases) {
        // CopyLines appends and keeps "before", so the copied text is always at index 1.
        KoStringList list{"before"};
        red->CopyLines(&list, format);
        ASSERT_EQ(list.Count(), 2) << format;
        EXPECT_EQ(list[1], text) << format;
    }
    KoStringList list;
    // A null list is accepted with the text format, with nothing to write into.
    red->CopyLines(&list, kCfPalette);  // not a text format
    EXPECT_TRUE(list.Empty());
    red->CopyLines(nullptr, kCfText);
}

TEST(PaletteClip, FlagsSurviveTheBlock) {
    KoPaletteData p;
    p.SetId(-7);
    p.SetName("Flagged");
    p.AllocEntries(1);
    // Red 255, green 128, blue 0, fourth byte 128 pack to 255 + 128·256 + 128·2^24 = 2147516671.
    // The block writes this value unsigned.
    p.SetEntry(0, {255, 128, 0, 128});
    KoStringList list;
    p.CopyLines(&list, kCfPrivate);
    EXPECT_NE(list[0].find("\r\n2147516671\r\n"), std::string::npos);
    list.Add("Project}}");  // a block needs seven lines to the end of the text
    const KoStringList lines = Lines(list.Text());
    KoPaletteData back;
    // Six lines are used here: start, id, name, count, one entry and the end line. The negative id
    // -7 comes back as it was.
    EXPECT_EQ(back.PasteLines(&lines, 0, nullptr, kCfPrivate), 6);
    EXPECT_EQ(back.Id(), -7);
    EXPECT_EQ(back.Name(), "Flagged");
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Entry(0), (KoPaletteEntry{255, 128, 0, 128}));
}

TEST(PaletteClip, PrivateRoundTrip) {
    KoPaletteData p;
    p.SetId(12);
    p.SetName("Ramp");
    p.AllocEntries(256);
    for (int i = 0; i < 256; ++i)
        p.SetEntry(i, {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                       static_cast<uint8_t>(i * 3)});
    // Two header lines put the block start at index 2, and "Group}}" follows the block's end line.
    KoStringList list{"{{Project: x.prj", "{{Group: G"};
    p.CopyLines(&list, kCfPrivate);
    list.Add("Group}}");
    const KoStringList lines = Lines(list.Text());
    KoPaletteData back;
    EXPECT_EQ(back.PasteLines(&lines, 1, nullptr, kCfPrivate), 0);  // no block starts there
    // 261 lines are used: the start, id, name and count lines, 256 entry lines, and the end line.
    // All 256 entries are compared whole.
    EXPECT_EQ(back.PasteLines(&lines, 2, nullptr, kCfPrivate), 4 + 256 + 1);
    EXPECT_EQ(back.Id(), 12);
    EXPECT_EQ(*back.Entries(), *p.Entries());
}

// The "CSV" text read back as a spreadsheet would: name, then red, green, blue.
TEST(PaletteClip, CsvRoundTrip) {
    KoPaletteData p;
    p.SetName("Csv");
    // The system mode gives 32 colours, so the CSV text has 33 rows: the name, then one row per
    // colour.
    p.Generate(kModeSystem);
    KoStringList list;
    p.CopyLines(&list, kCfCsv);
    const std::vector<std::string> rows = KoSplitLines(list[0]);
    ASSERT_EQ(rows.size(), 33u);
    EXPECT_EQ(rows[0], "Csv");
    for (int i = 0; i < 32; ++i) {
        std::istringstream row(rows[static_cast<size_t>(i) + 1]);
        int r = -1, g = -1, b = -1;
        char c1 = 0, c2 = 0;
        // Each int read skips the space after a comma, and each char takes the comma, which is how
        // "255, 0, 0" is parsed.
        row >> r >> c1 >> g >> c2 >> b;
        ASSERT_TRUE(row && c1 == ',' && c2 == ',') << rows[static_cast<size_t>(i) + 1];
        EXPECT_EQ((KoPaletteEntry{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0}),
                  p.Entry(i));
    }
}

TEST(PaletteClip, BlocksNotRead) {
    const KoStringList seven{"{{Palette:", "1", "N", "0", "Palette}}", "x", "y"};
    const KoStringList six{"{{Palette:", "1", "N", "0", "Palette}}", "x"};
    struct Case {
        const KoStringList* list;
        int position;
        int format;
        int used;
    };
    const Case cases[] = {
        {&seven, 0, kCfPrivate, 5},    // count 0 uses four lines, five with the end line
        {&seven, 0, kClipPrivateDefault, 5},
        {&six, 0, kCfPrivate, 0},      // fewer than seven lines from the block
        {&seven, 1, kCfPrivate, 0},    // no "{{Palette:" there
        {&seven, -1, kCfPrivate, 0},
        {&seven, 7, kCfPrivate, 0},
        {&seven, 0, kCfText, 0},       // only the private format is read
        {nullptr, 0, kCfPrivate, 0},
    };
    for (const Case& c : cases) {
        KoPaletteData p;
        EXPECT_EQ(p.PasteLines(c.list, c.position, nullptr, c.format), c.used) << c.position << " " << c.format;
    }
    KoPaletteData p;
    // A count of 0 still makes an entry block, but one with no colours.
    ASSERT_EQ(p.PasteLines(&seven, 0, nullptr, kCfPrivate), 5);
    EXPECT_TRUE(p.HasEntries());
    EXPECT_EQ(p.Count(), 0);
    const KoStringList noEnd{"{{Palette:", "1", "N", "1", "5", "x", "y"};
    // "5" is read as the one entry. "x" then fails as an end line and is not counted, so 5 lines
    // are used, not 6.
    EXPECT_EQ(p.PasteLines(&noEnd, 0, nullptr, kCfPrivate), 5);  // "x" is no end line
}

TEST(PaletteClip, EntryLinesThatAreNoNumber) {
    // "abc" and 4294967296 (2^32, beyond 32 bits) both read as 0, while spaces round " 65280 " are
    // allowed. All eight lines count.
    const KoStringList list{"{{Palette:", "1", "N", "3", "abc", "4294967296", " 65280 ", "Palette}}"};
    KoPaletteData p;
    ASSERT_EQ(p.PasteLines(&list, 0, nullptr, kCfPrivate), 8);
    EXPECT_EQ(p.Entry(0).Value(), 0u);
    EXPECT_EQ(p.Entry(1).Value(), 0u);
    EXPECT_EQ(p.Entry(2).Value(), 65280u);
}

// Outside input: a block whose id, count or length is wrong changes nothing.
TEST(PaletteClip, BadBlocksRefusedWhole) {
    // The ids tried are not a number, 2^31, and -2^31 - 1. The counts tried are 65536, -1, and
    // empty. Each palette starts as RedPalette (id 3, "Red", two entries) and must be the same
    // after the throw.
    const std::vector<std::vector<std::string>> blocks = {
        {"{{Palette:", "x1", "N", "1", "5", "Palette}}", "", ""},
        {"{{Palette:", "2147483648", "N", "1", "5", "Palette}}", ""},
        {"{{Palette:", "-2147483649", "N", "1", "5", "Palette}}", ""},
        {"{{Palette:", "1", "N", "65536", "5", "Palette}}", ""},
        {"{{Palette:", "1", "N", "-1", "5", "Palette}}", ""},
        {"{{Palette:", "1", "N", "", "5", "Palette}}", ""},
        {"{{Palette:", "1", "N", "4", "5", "6", "7"},             // truncated: three of four entries
        {"{{Palette:", "1", "N", "40000", "5", "6", "Palette}}"},  // truncated
    };
    for (const auto& lines : blocks) {
        KoStringList list;
        for (const auto& l : lines)
            list.Add(l);
        auto p = RedPalette();
        EXPECT_THROW(p->PasteLines(&list, 0, nullptr, kCfPrivate), KoPaletteBlockError) << lines[1] << " " << lines[3];
        EXPECT_EQ(p->Id(), 3);
        EXPECT_EQ(p->Name(), "Red");
        ASSERT_EQ(p->Count(), 2);
        EXPECT_EQ(p->Entry(0).Value(), 255u);
    }
    const KoStringList extreme{"{{Palette:", "-2147483648", "N", "0", "", "", ""};
    KoPaletteData p;
    // INT32_MIN is accepted as an id. With count 0 the empty fifth line is no end line, so four
    // lines are used.
    EXPECT_EQ(p.PasteLines(&extreme, 0, nullptr, kCfPrivate), 4);
    EXPECT_EQ(p.Id(), INT32_MIN);
}

}  // namespace
