/*
 * Tests palettes and the table that holds them: id allocation, adding, finding and deleting, entry
 * storage and resizing, and reading and writing through ini files. AddPalette takes the palette
 * out of the caller's unique_ptr and leaves it null. When the wanted id is taken it gives a new
 * one. NewId hands out ids in 0..255 after the table's last id. A palette read into a table whose
 * owner names a file gets its name and flags at once. Its colours are read later from that file by
 * LoadEntries, using the palette's id.
 */
#include "editors/palette/model/kopalettedata.h"

#include <gtest/gtest.h>

#include "editors/common/koinifile.h"
#include "editors/palette/model/kopalettegen.h"
#include "tests/kit/tempdir.h"

namespace {

using Kovra::KoPaletteEntry;
using namespace KoPalEdt;

// An owner that names a fixed palette file.
struct FileOwner : KoPaletteFileOwner {
    // Tests change the file name between steps, and the table's palettes read whatever it names at
    // that moment.
    std::string file;
    std::string GetFileName() const override { return file; }
};

std::unique_ptr<KoPaletteData> Palette(int32_t id, const std::string& name = "P") {
    auto p = std::make_unique<KoPaletteData>();
    p->SetId(id);
    p->SetName(name);
    return p;
}

// Returns the table's pointer, or null when the add is refused.
KoPaletteData* AddNew(KoPaletteDataTable& table, int32_t id) {
    auto p = Palette(id);
    return table.AddPalette(p);
}

void Fill(KoPaletteDataTable& table, std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
        auto p = Palette(id);
        // The ASSERT returns only from this helper, so the calling test goes on after a failure.
        ASSERT_NE(table.AddPalette(p), nullptr) << id;
    }
}

TEST(PaletteTable, NewIdWantedAndFree) {
    KoPaletteDataTable table;
    Fill(table, {3, 300});
    // A free wanted id is returned unchanged and leaves LastId at 0.
    EXPECT_EQ(table.NewId(5), 5);      // free: given as wanted
    EXPECT_EQ(table.NewId(1000), 1000);  // ids from files stay, also above 255
    EXPECT_EQ(table.LastId(), 0);      // a wanted id does not move the allocator
    EXPECT_EQ(table.Find(300)->Id(), 300);
}

TEST(PaletteTable, NewIdWrapCases) {
    struct Case {
        int32_t last;
        std::vector<int32_t> taken;
        int32_t wanted;
        int32_t id;
        int32_t lastAfter;
    };
    // These are ids 0..255 without 7: 255 ids, so 7 is the only free byte.
    std::vector<int32_t> allButSeven;  // 255 ids besides the last id 7
    for (int32_t i = 0; i < 256; ++i)
        if (i != 7) allButSeven.push_back(i);
    // For last 254 with 255, 0 and 1 taken, the search wraps past all three to 2. With last 0, the
    // wanted id 1 is taken, so the search from 0 skips 1 and 2 and gives 3. When the table is full
    // the result is -1 and LastId stays 7.
    const Case cases[] = {
        {255, {}, -1, 0, 0},          // wraps from 255 to 0
        {7, {8, 9}, -1, 10, 10},      // skips taken ids
        {7, {7}, 7, 8, 8},            // a taken wanted id gets a new one
        {0, {1, 2}, 1, 3, 3},
        {300, {}, -1, 45, 45},        // a last id out of range counts as its low byte (300 = 0x12C)
        {-1, {}, -1, 0, 0},           // -1 is the byte 255
        {254, {255, 0, 1}, -1, 2, 2},
        {7, allButSeven, -1, -1, 7},  // full: the last id itself is never given again
        {7, {0, 1, 2, 3, 4, 5, 6, 8, 9}, -1, 10, 10},
    };
    for (const Case& c : cases) {
        KoPaletteDataTable table;
        for (int32_t id : c.taken) {
            auto p = Palette(id);
            ASSERT_NE(table.AddPalette(p), nullptr);
        }
        table.SetLastId(c.last);
        EXPECT_EQ(table.NewId(c.wanted), c.id) << "last " << c.last << " wanted " << c.wanted;
        EXPECT_EQ(table.LastId(), c.lastAfter) << "last " << c.last;
    }
}

TEST(PaletteTable, AddPaletteWhenFull) {
    KoPaletteDataTable table;
    table.SetLastId(7);
    for (int32_t i = 0; i < 256; ++i) {
        if (i == 7) continue;
        auto p = Palette(i);
        ASSERT_NE(table.AddPalette(p), nullptr);
    }
    auto extra = Palette(-1, "Extra");
    // Id -1 asks for a new id, and the only free one is the last id 7, so the add is refused.
    EXPECT_EQ(table.AddPalette(extra), nullptr);
    ASSERT_NE(extra, nullptr);  // the caller keeps it
    EXPECT_EQ(extra->Table(), nullptr);
    EXPECT_EQ(table.Count(), 255);
    auto seven = Palette(7);  // a wanted free id still goes in
    // Asking for 7 directly bypasses the allocator, so the table can hold all 256 ids.
    EXPECT_NE(table.AddPalette(seven), nullptr);
}

TEST(PaletteTable, AddDeleteFind) {
    KoPaletteDataTable table;
    auto p = Palette(12, "Red");
    KoPaletteData* added = table.AddPalette(p);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(p, nullptr);  // taken over
    EXPECT_EQ(added->Table(), &table);
    // The "palette" prefix is matched in any letter case, and the digits are read up to the first
    // non-digit. "Pal12" lacks the full prefix.
    EXPECT_EQ(table.FindBySection("palette12"), added);
    EXPECT_EQ(table.FindBySection("PALETTE12xyz"), added);
    EXPECT_EQ(table.FindBySection("Group0"), nullptr);
    EXPECT_EQ(table.FindBySection("Pal12"), nullptr);
    auto zero = Palette(0);
    KoPaletteData* z = table.AddPalette(zero);
    EXPECT_EQ(table.FindBySection("Palette"), z);  // no digits: id 0
    EXPECT_TRUE(table.DeletePalette(added));
    // A palette the table does not hold is refused.
    EXPECT_FALSE(table.DeletePalette(Palette(12).get()));
    EXPECT_EQ(table.Find(12), nullptr);
    table.SetLastId(9);
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.LastId(), 9);  // Clear keeps the last id
}

TEST(PaletteKey, Parse) {
    // Digits are read up to the first non-digit, and no digits give 0. A value past INT32_MAX
    // (99999999999) also gives 0, while 2147483647 itself is kept. Only the missing prefix returns
    // false.
    const std::pair<const char*, int32_t> good[] = {
        {"Palette1", 1}, {"palette05", 5}, {"PALETTE300", 300}, {"Palette", 0},
        {"PaletteX", 0}, {"Palette7b", 7}, {"Palette99999999999", 0}, {"Palette2147483647", 2147483647},
    };
    for (const auto& [key, id] : good) {
        int32_t got = -5;
        EXPECT_TRUE(ParsePaletteKey(key, got)) << key;
        EXPECT_EQ(got, id) << key;
    }
    int32_t id = 0;
    EXPECT_FALSE(ParsePaletteKey("Version", id));
    EXPECT_FALSE(ParsePaletteKey("Palett", id));
}

TEST(PaletteData, EntryValues) {
    KoPaletteData p;
    EXPECT_EQ(p.Count(), 0);
    // Reading outside the entries gives a zero entry, and SetEntry before AllocEntries is ignored.
    EXPECT_EQ(p.Entry(0).Value(), 0u);
    p.SetEntry(0, {1, 2, 3, 4});  // no block: nothing
    ASSERT_TRUE(p.AllocEntries(2));
    p.SetEntry(0, {255, 128, 0, 0});
    p.SetEntry(1, {255, 128, 0, 128});
    p.SetEntry(2, {9, 9, 9, 9});  // outside: nothing
    // The value packs red as the low byte: 255 + 128·256 = 33023.
    EXPECT_EQ(p.Entry(0).Value(), 33023u);
    EXPECT_EQ(p.Entry(1).Value(), 2147516671u);
    EXPECT_EQ(p.Entry(2).Value(), 0u);
    EXPECT_EQ(p.Entries()->ToBytes().substr(0, 4), std::string("\x00\x03\x02\x00", 4));
    // A new palette has id -1, which the section name shows as it is.
    EXPECT_EQ(p.GetSectionName(), "Palette-1");
    p.SetId(42);
    EXPECT_EQ(p.GetSectionName(), "Palette42");
    EXPECT_EQ(p.GetFileName(), "");
}

TEST(PaletteData, Resize) {
    KoPaletteData p;
    // Resize(4) on a palette without colours returns false, yet it leaves four entries.
    EXPECT_FALSE(p.Resize(4));  // no colours before: made all the same
    EXPECT_EQ(p.Count(), 4);
    ASSERT_TRUE(p.AllocEntries(256));
    for (int i = 0; i < 256; ++i)
        p.SetEntry(i, {static_cast<uint8_t>(i), 1, 2, 3});
    // Growing to 300 keeps the first 256 entries and fills the rest with zero entries. Shrinking
    // to 2 keeps the first two, and Resize(0) returns false and drops the block.
    EXPECT_TRUE(p.Resize(300));
    EXPECT_EQ(p.Count(), 300);
    EXPECT_EQ(p.Entry(255), (KoPaletteEntry{255, 1, 2, 3}));
    EXPECT_EQ(p.Entry(256), KoPaletteEntry{});
    EXPECT_EQ(p.Entry(299), KoPaletteEntry{});
    EXPECT_TRUE(p.Resize(2));
    EXPECT_EQ(p.Count(), 2);
    EXPECT_EQ(p.Entry(1), (KoPaletteEntry{1, 1, 2, 3}));
    EXPECT_FALSE(p.Resize(0));
    EXPECT_FALSE(p.HasEntries());
}

TEST(PaletteData, AssignKeepsFlagsAndTable) {
    KoPaletteDataTable table;
    auto target = Palette(4, "Target");
    target->SetFlags(0);
    KoPaletteData* t = table.AddPalette(target);
    KoPaletteData source;
    source.SetId(4);
    source.SetName("Source");
    source.SetFlags(kPalFlagSystem);
    source.SetSourceSection("palette04");
    ASSERT_TRUE(source.AllocEntries(3));
    source.SetEntry(2, {1, 2, 3, 0});
    // Assign takes the name, entries and source section from the source. It keeps the target's
    // flags (0, not kPalFlagSystem) and its table.
    EXPECT_TRUE(t->Assign(source));
    EXPECT_EQ(t->Name(), "Source");
    EXPECT_EQ(t->Flags(), 0);
    EXPECT_EQ(t->Table(), &table);
    EXPECT_EQ(t->SourceSection(), "palette04");
    EXPECT_EQ(t->Entry(2), (KoPaletteEntry{1, 2, 3, 0}));
    KoPaletteData empty;
    empty.SetId(4);
    // A source without entries makes Assign return false and leaves the target without entries
    // too.
    EXPECT_FALSE(t->Assign(empty));
    EXPECT_FALSE(t->HasEntries());
}

TEST(PaletteData, PaletteHandles) {
    KoPaletteData p;
    EXPECT_EQ(p.CreatePaletteHandle(), nullptr);  // no colours, no file
    ASSERT_TRUE(p.Generate(kModeSystem));
    const auto handle = p.CreatePaletteHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->Count(), 32);
    Kovra::KoLogPalette other(3);
    other.Set(1, {7, 8, 9, 0});
    // SetFromPalette takes the handle's count and colours. A null handle returns false and drops
    // the entries.
    EXPECT_TRUE(p.SetFromPalette(&other));
    EXPECT_EQ(p.Count(), 3);
    EXPECT_EQ(p.Entry(1), (KoPaletteEntry{7, 8, 9, 0}));
    EXPECT_FALSE(p.SetFromPalette(nullptr));
    EXPECT_FALSE(p.HasEntries());  // read from the file again on next use
}

class PaletteFile : public ::testing::Test {
protected:
    KoTempDir tmp;
    FileOwner owner;
    // The table is given the owner, so its palettes find the file to load colours from.
    KoPaletteDataTable table{&owner};

    KoPaletteData* Add(const std::string& key) {
        KoMemIniFile ini(owner.file);
        auto p = std::make_unique<KoPaletteData>();
        // The ini is read from the file named at this moment, and the palette is added whatever
        // its key parses to.
        EXPECT_TRUE(p->ReadIni(&ini, key));
        return table.AddPalette(p);
    }
};

TEST_F(PaletteFile, LoadEntriesLazily) {
    // Entry2=-16777216 is 0xFF000000 as a signed value: only the fourth byte, 255, is set.
    owner.file = tmp.Write("p.kpf",
                           "[Palette]\nPalette1=One\nPalette2=Two\nPalette3=Three\n"
                           "[Palette1]\nFlags=2\nSize=3\nEntry0=255\nEntry2=-16777216\n"
                           "[Palette2]\nSize=0\n"
                           "[Palette3]\nSize=65538\nEntry0=1\nEntry1=2\n");
    KoPaletteData* one = Add("Palette1");
    EXPECT_EQ(one->Name(), "One");
    EXPECT_EQ(one->Flags(), 2);
    EXPECT_FALSE(one->HasEntries());
    // The colours are read from the file as it is at first use.
    tmp.Write("p.kpf", "[Palette1]\nSize=3\nEntry0=255\nEntry2=-16777216\n[Palette2]\nSize=0\n"
                       "[Palette3]\nSize=65538\nEntry0=1\nEntry1=2\n");
    ASSERT_TRUE(one->LoadEntries());
    ASSERT_EQ(one->Count(), 3);
    EXPECT_EQ(one->Entry(0), (KoPaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(one->Entry(1), KoPaletteEntry{});  // missing entries are black
    EXPECT_EQ(one->Entry(2), (KoPaletteEntry{0, 0, 0, 255}));

    KoPaletteData* two = AddNew(table, 2);
    // Ids 2, 3 and 9 read sections Palette2, Palette3 and Palette9. Size 0 and a missing section
    // both give the 125-colour cube, whose last entry is white.
    ASSERT_TRUE(two->LoadEntries());  // Size 0: the cube
    EXPECT_EQ(two->Count(), 125);
    EXPECT_EQ(two->Entry(124), (KoPaletteEntry{255, 255, 255, 0}));
    KoPaletteData* three = AddNew(table, 3);
    // Size 65538 keeps its low 16 bits: 65538 & 0xFFFF = 2.
    ASSERT_TRUE(three->LoadEntries());  // the low 16 bits of Size
    EXPECT_EQ(three->Count(), 2);
    KoPaletteData* missing = AddNew(table, 9);
    ASSERT_TRUE(missing->LoadEntries());
    EXPECT_EQ(missing->Count(), 125);

    owner.file.clear();
    KoPaletteData* noFile = AddNew(table, 10);
    // With no file name there is nothing to load, so LoadEntries fails and the palette stays
    // without entries.
    EXPECT_FALSE(noFile->LoadEntries());
    EXPECT_FALSE(noFile->HasEntries());
}

TEST_F(PaletteFile, RenumberedPaletteKeepsItsColours) {
    owner.file = tmp.Write("p.kpf", "[Palette]\nPalette4=A\nPalette4b=B\n"
                                    "[Palette4]\nSize=1\nEntry0=1\n[Palette4b]\nSize=1\nEntry0=2\n"
                                    "[Palette5]\nSize=1\nEntry0=99\n");
    table.SetLastId(4);
    KoPaletteData* a = Add("Palette4");
    // "Palette4b" parses to id 4 because its digits stop at 'b'.
    KoPaletteData* b = Add("Palette4b");  // id 4 is taken: it becomes 5
    EXPECT_EQ(a->Id(), 4);
    EXPECT_EQ(b->Id(), 5);
    ASSERT_TRUE(b->HasEntries());  // taken before it answered to Palette5
    // The entry is 2 from [Palette4b], not 99 from [Palette5], its new id's section.
    EXPECT_EQ(b->Entry(0).Value(), 2u);
    EXPECT_FALSE(a->HasEntries());
}

TEST_F(PaletteFile, WriteIni) {
    owner.file = tmp / "w.kpf";
    KoMemIniFile ini(owner.file);
    KoPaletteData p;
    // A palette without colours is not written, and a null ini is refused.
    EXPECT_FALSE(p.WriteIni(&ini));  // no colours
    p.SetId(3);
    p.SetFlags(1);
    ASSERT_TRUE(p.AllocEntries(2));
    p.SetEntry(0, {255, 128, 0, 128});
    EXPECT_FALSE(p.WriteIni(nullptr));
    EXPECT_TRUE(p.WriteIni(&ini));
    // The name is not written in the palette's section. Entry0 is 2147516671 stored as a signed
    // 32-bit value: 2147516671 - 2^32 = -2147450625. Entry1 was never set and writes as 0.
    EXPECT_EQ(ini.FormatIniText(), "[Palette3]\nFlags=1\nSize=2\nEntry0=-2147450625\nEntry1=0\n\n");
    KoPaletteDataTable t;
    t.SetLastId(17);
    EXPECT_FALSE(t.WriteIni(nullptr));
    EXPECT_TRUE(t.WriteIni(&ini));
    // The table writes its last id as PalLastId in the "Default" section, and ReadIni restores it
    // from there.
    EXPECT_EQ(ini.ReadInteger("Default", "PalLastId", 0), 17);
    KoPaletteDataTable back;
    EXPECT_TRUE(back.ReadIni(&ini));
    EXPECT_EQ(back.LastId(), 17);
}

}  // namespace
