// The palettes of a palette project: KoPaletteData, a numbered, named list of
// up to 65535 colours with a few flags, and KoPaletteDataTable, which holds
// the palettes of the open project by id and gives out new ids.
//
// A palette's colours are read from the palette file only when first needed
// (LoadEntries); until then they stay in the file, and a save leaves that
// palette's section as it is. A palette remembers the section it was read
// from, so that its colours come from there even when its own section name
// ("Palette" + id) spells it otherwise or its id changed on the way.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "components/kologpalette.h"
#include "components/kostringlist.h"
#include "editors/palette/model/kopaletteclip.h"

class KoMemIniFile;

namespace KoPalEdt {

class KoPaletteDataTable;

// Palette flags.
constexpr int32_t kPalFlagSystem = 1;  // the project's system palette
constexpr int32_t kPalFlagAuto = 2;    // an automatic palette (set only by files)

// The generators of Generate.
enum KoPaletteMode { kModeSystem = 0, kModeOptimal = 1, kModeEquable = 2, kModeOptimize = 3 };

// Who tells the table (and its palettes) the current palette file.
class KoPaletteFileOwner {
public:
    virtual ~KoPaletteFileOwner() = default;
    // The full name of the current palette file; empty when none.
    virtual std::string GetFileName() const = 0;
};

class KoPaletteData {
public:
    KoPaletteData() = default;
    ~KoPaletteData() = default;
    KoPaletteData(const KoPaletteData&) = delete;
    KoPaletteData& operator=(const KoPaletteData&) = delete;

    // The table that holds the palette; none until AddPalette.
    KoPaletteDataTable* Table() const { return table_; }
    // The palette number; -1 until the palette has one.
    int32_t Id() const { return id_; }
    // Sets the number. Inside a table only the table changes it (AddPalette).
    void SetId(int32_t id) { id_ = id; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int32_t Flags() const { return flags_; }
    void SetFlags(int32_t flags) { flags_ = flags; }
    // Flag bit 0 or 1: the user may not rename, delete, cut or regenerate it.
    bool Protected() const { return (flags_ & (kPalFlagSystem | kPalFlagAuto)) != 0; }
    // The section the colours are read from; empty: the palette's own section.
    const std::string& SourceSection() const { return sourceSection_; }
    void SetSourceSection(std::string section) { sourceSection_ = std::move(section); }

    // "Palette" + id in signed decimal.
    std::string GetSectionName() const;
    // The current palette file of the table's owner; empty without a table.
    std::string GetFileName() const;

    // Whether the colours are in memory.
    bool HasEntries() const { return entries_ != nullptr; }
    // The number of colours; 0 while they are not in memory.
    int Count() const { return entries_ ? entries_->Count() : 0; }
    // Colour `index`; black with flags 0 outside the palette.
    Kovra::KoPaletteEntry Entry(int index) const {
        return entries_ ? entries_->At(index) : Kovra::KoPaletteEntry{};
    }
    // Sets colour `index`; nothing outside the palette.
    void SetEntry(int index, Kovra::KoPaletteEntry entry);
    // The colour block; null while the colours are not in memory.
    const Kovra::KoLogPalette* Entries() const { return entries_.get(); }

    // Replaces the colours by `count` black entries; false, with no colours,
    // when memory is short.
    bool AllocEntries(uint16_t count);
    // Forgets the colours, so that they are read from the file on next use.
    void DropEntries() { entries_.reset(); }
    // Fills the colours by a generator (KoPaletteMode); kopalettegen.h.
    bool Generate(int mode);

    // Reads the head of a palette from the palette file: `key` is its key in
    // [Palette] ("Palette" and the id, any case; false for any other key),
    // the name is the key's value, the flags come from the section named
    // like the key, which becomes the source section. False without a file.
    bool ReadIni(const KoMemIniFile* file, const std::string& key);
    // Writes Flags, Size and Entry0 ... into the palette's section; false
    // without a file or without colours.
    bool WriteIni(KoMemIniFile* file) const;

    // Makes sure the colours are in memory, reading them from the palette
    // file on disk: Size and the Entry keys of the source section; a Size of
    // 0 or a missing section gives the 125-colour cube. False without a file
    // name, when the file cannot be read or memory is short.
    bool LoadEntries();
    // The same from a palette file already read.
    bool LoadEntries(const KoMemIniFile& file);

    // Loads the colours and hands out a copy of them; none without colours.
    std::unique_ptr<Kovra::KoLogPalette> CreatePaletteHandle();
    // Takes all colours of a palette; without one the colours are dropped
    // (read from the file again on next use) and the answer is false.
    bool SetFromPalette(const Kovra::KoLogPalette* palette);
    // Copies id, name, source section and colours of another palette (an
    // other without colours leaves this one without); flags and table stay.
    // True when colours were copied. A palette inside a table must keep its id.
    bool Assign(const KoPaletteData& other);
    // Changes the number of colours, keeping the first ones and adding black
    // entries; 0 drops the colours. False for 0, without colours before (the
    // new block is made all the same) or when memory is short.
    bool Resize(int count);

    // Appends the palette's clipboard text in `format` (kopaletteclip.h) to
    // the list as one string of CR LF ended lines; loads the colours first.
    void CopyLines(Kovra::KoStringList* list, int format);
    // Reads one palette block of the private format at `position` and
    // answers the lines it used; 0 when no block starts there (other format,
    // no list, fewer than seven lines left, no "{{Palette:" line). A block
    // whose id or count is no number in range, or that ends before its
    // entries, throws KoPaletteBlockError and leaves the palette as it was.
    // The table is not used.
    int PasteLines(const Kovra::KoStringList* list, int position, KoPaletteDataTable* table, int format);

private:
    friend class KoPaletteDataTable;

    // Replaces the colours; false, with none, when memory is short.
    bool ReplaceEntries(const Kovra::KoLogPalette& palette);

    KoPaletteDataTable* table_ = nullptr;
    int32_t id_ = -1;
    std::string name_;
    int32_t flags_ = 0;
    std::unique_ptr<Kovra::KoLogPalette> entries_;
    std::string sourceSection_;
};

class KoPaletteDataTable {
public:
    using Map = std::map<int32_t, std::unique_ptr<KoPaletteData>>;

    explicit KoPaletteDataTable(const KoPaletteFileOwner* owner = nullptr) : owner_(owner) {}
    KoPaletteDataTable(const KoPaletteDataTable&) = delete;
    KoPaletteDataTable& operator=(const KoPaletteDataTable&) = delete;

    // Destroys every palette; the last id stays.
    void Clear() { palettes_.clear(); }

    // The id the allocator gave out last (key PalLastId).
    int32_t LastId() const { return lastId_; }
    void SetLastId(int32_t id) { lastId_ = id; }

    // An id for a palette that wants `wanted`: `wanted` itself when it is 0
    // or more and free; otherwise the next free byte value after the last
    // id (wrapping from 255 to 0, never the last id itself), which becomes
    // the last id; -1 when none is free.
    int32_t NewId(int32_t wanted);
    // Gives the palette its id (NewId of its own) and takes it over; the
    // answer is the palette in the table. When no id is free the answer is
    // null and the palette stays with the caller. A palette read from a file
    // that gets another id loads its colours first, while they can still be
    // found under its old section.
    KoPaletteData* AddPalette(std::unique_ptr<KoPaletteData>& palette);
    // Removes and destroys the palette stored under the palette's id; false
    // when there is none.
    bool DeletePalette(const KoPaletteData* palette);
    // The palette with an id; none when there is none.
    KoPaletteData* Find(int32_t id) const;
    // The palette of a section name: "Palette" (any case) and its id.
    KoPaletteData* FindBySection(const std::string& name) const;

    // Reads and writes [Default] PalLastId; false without a file.
    bool ReadIni(const KoMemIniFile* file);
    bool WriteIni(KoMemIniFile* file) const;

    // The owner's current palette file; empty without owner.
    std::string GetFileName() const { return owner_ ? owner_->GetFileName() : std::string(); }

    int Count() const { return static_cast<int>(palettes_.size()); }
    // The palettes by id.
    const Map& Palettes() const { return palettes_; }

private:
    const KoPaletteFileOwner* owner_;
    int32_t lastId_ = 0;
    Map palettes_;
};

// Whether `key` is a palette key ("Palette" in any case first); `id` gets the
// decimal number after those seven characters (its leading digits; none, or
// more than 32 bits hold, give 0).
bool ParsePaletteKey(const std::string& key, int32_t& id);

}  // namespace KoPalEdt
