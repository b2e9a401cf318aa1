/*
 * Implements the palettes and their table. A palette's colours are read lazily. LoadEntries() gets
 * the file name through the table's owner, opens the file and hands it to the overload that reads
 * Size and the Entry keys of the source section. Every colour block is made through MakeBlock or a
 * matching try block, so short memory turns into false with no block. The table keys palettes by
 * id. NewId keeps a wanted id that is free, otherwise it cycles through byte values after lastId_.
 */
#include "editors/palette/model/kopalettedata.h"

#include <strings.h>

#include <new>

#include "editors/common/koeditorguard.h"
#include "editors/common/koinifile.h"

namespace KoPalEdt {

namespace {

constexpr const char* kPaletteWord = "Palette";
// Must equal the length of kPaletteWord, because ParsePaletteKey compares exactly this many
// characters.
constexpr size_t kPaletteWordLength = 7;

// Makes a colour block in `slot`; false, with none, when memory is short.
template <class Arg>
bool MakeBlock(std::unique_ptr<Kovra::KoLogPalette>& slot, Arg&& arg) {
    try {
        slot = std::make_unique<Kovra::KoLogPalette>(std::forward<Arg>(arg));
        return true;
    } catch (const std::bad_alloc&) {
        // Short memory is the answer false of every block maker; the palette
        // then reads its colours from the file again on next use.
        slot.reset();
        return false;
    }
}

}  // namespace

bool ParsePaletteKey(const std::string& key, int32_t& id) {
    if (key.size() < kPaletteWordLength || strncasecmp(key.c_str(), kPaletteWord, kPaletteWordLength) != 0)
        return false;
    uint64_t value = 0;
    // Only the leading digits count, and 64 bits hold the sum before the range check. Examples:
    // "Palette12x" gives 12, "Palette" alone gives 0, and "Palette99999999999" passes INT32_MAX
    // and gives 0. All three answer true.
    for (size_t i = kPaletteWordLength; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(key[i] - '0');
        if (value > INT32_MAX) {
            value = 0;
            break;
        }
    }
    id = static_cast<int32_t>(value);
    return true;
}

// KoPaletteData

std::string KoPaletteData::GetSectionName() const {
    // A palette without an id (-1) gives "Palette-1".
    return kPaletteWord + std::to_string(id_);
}

std::string KoPaletteData::GetFileName() const {
    return table_ ? table_->GetFileName() : std::string();
}

void KoPaletteData::SetEntry(int index, Kovra::KoPaletteEntry entry) {
    if (entries_) entries_->Set(index, entry);
}

bool KoPaletteData::ReplaceEntries(const Kovra::KoLogPalette& palette) {
    return MakeBlock(entries_, palette);
}

bool KoPaletteData::AllocEntries(uint16_t count) {
    return MakeBlock(entries_, static_cast<int>(count));
}

bool KoPaletteData::ReadIni(const KoMemIniFile* file, const std::string& key) {
    int32_t id = 0;
    if (!file || !ParsePaletteKey(key, id)) return false;
    id_ = id;
    name_ = file->ReadName(kPaletteWord, key);
    flags_ = file->ReadInteger(key, "Flags", 0);
    sourceSection_ = key;
    return true;
}

bool KoPaletteData::WriteIni(KoMemIniFile* file) const {
    if (!file || !entries_) return false;
    const std::string section = GetSectionName();
    file->WriteInteger(section, "Flags", flags_);
    file->WriteInteger(section, "Size", entries_->Count());
    for (int n = 0; n < entries_->Count(); ++n)
        file->WriteInteger(section, "Entry" + std::to_string(n),
                           static_cast<int32_t>(entries_->At(n).Value()));
    return true;
}

bool KoPaletteData::LoadEntries(const KoMemIniFile& file) {
    // Colours already in memory are never re-read. DropEntries is the way to force a read from the
    // file.
    if (entries_) return true;
    const std::string section = sourceSection_.empty() ? GetSectionName() : sourceSection_;
    // Size keeps only its low 16 bits: 65537 gives 1, and -1 gives 65535. Zero or a missing key
    // makes the generator fill the palette instead.
    const uint16_t count = static_cast<uint16_t>(file.ReadInteger(section, "Size", 0) & 0xFFFF);
    if (count == 0) return Generate(kModeOptimal);
    try {
        auto palette = std::make_unique<Kovra::KoLogPalette>(count);
        for (int n = 0; n < count; ++n) {
            const int32_t value = file.ReadInteger(section, "Entry" + std::to_string(n), 0);
            palette->Set(n, Kovra::KoPaletteEntry::FromValue(static_cast<uint32_t>(value)));
        }
        // entries_ is set only after every entry was read, so a failure part way leaves the
        // palette without colours.
        entries_ = std::move(palette);
        return true;
    } catch (const std::bad_alloc&) {
        // Short memory: false, no block (as MakeBlock).
        entries_.reset();
        return false;
    }
}

bool KoPaletteData::LoadEntries() {
    if (entries_) return true;
    const std::string fileName = GetFileName();
    if (fileName.empty()) return false;
    try {
        const KoMemIniFile file(fileName);
        return LoadEntries(file);
    } catch (const std::exception&) {
        // An unreadable palette file gives no colours; whoever wanted them
        // says so. Out of memory and faults of the editor go on.
        KoRethrowSevere();
        return false;
    }
}

std::unique_ptr<Kovra::KoLogPalette> KoPaletteData::CreatePaletteHandle() {
    std::unique_ptr<Kovra::KoLogPalette> handle;
    // The handle is a separate copy of the colours; a failed copy leaves the handle null.
    if (LoadEntries() && entries_) MakeBlock(handle, *entries_);
    return handle;
}

bool KoPaletteData::SetFromPalette(const Kovra::KoLogPalette* palette) {
    if (!palette) {
        entries_.reset();
        return false;
    }
    return ReplaceEntries(*palette);
}

bool KoPaletteData::Assign(const KoPaletteData& other) {
    // Self-assignment changes nothing; the answer only reports whether colours exist.
    if (&other == this) return entries_ != nullptr;
    id_ = other.id_;
    name_ = other.name_;
    sourceSection_ = other.sourceSection_;
    if (!other.entries_) {
        entries_.reset();
        return false;
    }
    return ReplaceEntries(*other.entries_);
}

bool KoPaletteData::Resize(int count) {
    if (count == 0) {
        entries_.reset();
        return false;
    }
    if (count < 0 || count > Kovra::KoLogPalette::kMaxEntries) return false;
    const bool had = entries_ != nullptr;
    // Without colours an empty block is made first and then resized, yet the answer stays false.
    // For example, Resize(16) with no colours leaves 16 black entries and returns false.
    if (!had && !MakeBlock(entries_, 0)) return false;
    try {
        entries_->Resize(count);
    } catch (const std::bad_alloc&) {
        // Short memory: false, no block (as MakeBlock).
        entries_.reset();
        return false;
    }
    return had;
}

// KoPaletteDataTable

int32_t KoPaletteDataTable::NewId(int32_t wanted) {
    // A wanted id that is free is kept and does not move lastId_.
    if (wanted >= 0 && palettes_.count(wanted) == 0) return wanted;
    const int32_t last = lastId_ & 0xFF;
    // The scan starts one past the last id and wraps through the byte values, and it never tries
    // the last id itself. With lastId_ 255 it tries 0, 1, … 254. With lastId_ 300 it starts after
    // 44. It answers -1 when all 255 others are taken.
    for (int32_t candidate = (last + 1) & 0xFF; candidate != last; candidate = (candidate + 1) & 0xFF) {
        if (palettes_.count(candidate) == 0) {
            lastId_ = candidate;
            return candidate;
        }
    }
    return -1;
}

KoPaletteData* KoPaletteDataTable::AddPalette(std::unique_ptr<KoPaletteData>& palette) {
    if (!palette) return nullptr;
    const int32_t id = NewId(palette->id_);
    if (id < 0) return nullptr;
    KoPaletteData* added = palette.get();
    added->table_ = this;
    // The colours are filed under the old number, so they are loaded before the id changes. The
    // old section name is recorded first so that a later load still finds them.
    if (id != added->id_ && added->id_ >= 0 && !added->entries_) {
        // Its colours are filed under its old number: take them before it
        // answers to the new one.
        if (added->sourceSection_.empty()) added->sourceSection_ = added->GetSectionName();
        added->LoadEntries();
    }
    added->id_ = id;
    // NewId made sure the id is free, so emplace inserts. The caller's pointer is moved only here,
    // which lets it keep the palette on a null answer.
    palettes_.emplace(id, std::move(palette));
    return added;
}

bool KoPaletteDataTable::DeletePalette(const KoPaletteData* palette) {
    if (!palette) return false;
    return palettes_.erase(palette->Id()) > 0;
}

KoPaletteData* KoPaletteDataTable::Find(int32_t id) const {
    const auto it = palettes_.find(id);
    return it == palettes_.end() ? nullptr : it->second.get();
}

KoPaletteData* KoPaletteDataTable::FindBySection(const std::string& name) const {
    int32_t id = 0;
    return ParsePaletteKey(name, id) ? Find(id) : nullptr;
}

bool KoPaletteDataTable::ReadIni(const KoMemIniFile* file) {
    if (!file) return false;
    // A missing key gives 0, so the first generated id after a fresh read is 1.
    lastId_ = file->ReadInteger("Default", "PalLastId", 0);
    return true;
}

bool KoPaletteDataTable::WriteIni(KoMemIniFile* file) const {
    if (!file) return false;
    file->WriteInteger("Default", "PalLastId", lastId_);
    return true;
}

}  // namespace KoPalEdt
