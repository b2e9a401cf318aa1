/*
 * KoMemIniFile holds an INI file in memory. LoadFile or ParseIniText put the whole text into the
 * first Store, and Parse splits it into sections and keys whose names and values stay views into
 * that text; strings written later are copied into the Store's blocks, which never move. Sections
 * and keys are found by name with ASCII case folded, through FNV-1a hashes in linear-probing
 * tables; a section gets a key table only past twelve live keys. Erased sections and keys are only
 * marked, and the vectors are compacted once the marked ones are many. In the Keep layout every
 * change is also passed to kept_, whose text FormatIniText returns; otherwise the text is rebuilt
 * from the sections.
 */
#include "editors/common/koinifile.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>

#include "components/koupdatefuncs.h"
#include "editors/common/koeditorguard.h"
#include "support/inilexer.h"
#include "support/kofilelock.h"
#include "support/koprofile.h"
#include "support/numbertext.h"
#include "support/textfile.h"

namespace {

bool IsBlankOrControl(char c) {
    // Every byte up to and including the space counts, so tabs, CR and NUL are trimmed; bytes from
    // 0x80 up stay above ' ' through the unsigned cast and are kept.
    return static_cast<unsigned char>(c) <= ' ';
}

// A name without leading and trailing blanks and control characters.
std::string_view TrimName(std::string_view s) {
    while (!s.empty() && IsBlankOrControl(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back()))
        s.remove_suffix(1);
    return s;
}

char FoldCase(char c) {
    // Only ASCII a to z are folded, to upper case; other bytes, UTF-8 ones included, compare
    // exactly.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A bare file name lies in the kit's configuration directory.
std::string CompletePath(const std::string& name) {
    const std::string path = KoSlashes(name);
    // An empty name stays empty, which LoadFile and UpdateFile treat as a file with nothing on
    // disk behind it.
    if (path.empty() || path.find('/') != std::string::npos) return path;
    // Joined without a separator: "settings.ini" becomes KoConfigDir() followed directly by
    // "settings.ini".
    return KoConfigDir() + path;
}

// Optional blanks, an optional sign, then decimal digits or "$"/"0x" and
// hexadecimal digits, within 32 bits.
bool ParseInteger(std::string_view s, int32_t& out) {
    // Only spaces are skipped, not tabs; trailing blanks were already cut from stored values by
    // SetKey.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return KoWholeNumber(s, out, KoNumberRules{.plus = true, .hex = true});
}

}  // namespace

uint32_t IniNameHash(std::string_view name) {
    // The length seeds the hash and each folded byte is XORed into one of four byte lanes by its
    // position: "ab" gives 2 ^ 0x41 ^ (0x42 << 8) = 0x4243.
    uint32_t hash = static_cast<uint32_t>(name.size());
    for (size_t i = 0; i < name.size(); ++i)
        hash ^= static_cast<uint32_t>(static_cast<unsigned char>(FoldCase(name[i]))) << (8 * (i % 4));
    return hash;
}

namespace {

// The index's hash of a name, letter case folded: FNV-1a, which spreads the
// numbered names (Variable1 ... Variable40000) a file holds.
uint32_t IndexHash(std::string_view name) {
    // These are the 32-bit FNV offset basis and prime; folding each byte before mixing makes names
    // that differ only in ASCII case hash alike, which lookups with SameName need.
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(FoldCase(c));
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // Equal lengths are required first; identical bytes skip the folding.
    if (a.size() != b.size()) return false;
    if (a == b) return true;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

// Sections with more keys than this find them through a table.
constexpr size_t kLinearKeys = 12;

}  // namespace

// The text read, copied once, and the strings written since, kept in blocks
// that never move.
struct KoMemIniFile::Store {
    // Parse's names and values are views into this text, so it is not changed while they live.
    std::string text;
    // Each block is its own heap array, so growing this vector never moves the characters that
    // views point to.
    std::vector<std::unique_ptr<char[]>> blocks;
    // The free part of the newest block: where the next string goes and how many bytes remain.
    char* next = nullptr;
    size_t left = 0;

    std::string_view Keep(std::string_view s) {
        // An empty string yields a null view and takes no space.
        if (s.empty()) return {};
        constexpr size_t kBlock = 16384;
        if (s.size() > left) {
            // A string over a quarter block (4096 bytes) that does not fit gets a block of exactly
            // its size and leaves the current block's room for later strings; a shorter one starts
            // a new 16384-byte block, abandoning the old block's tail.
            if (s.size() > kBlock / 4) {
                blocks.push_back(std::make_unique<char[]>(s.size()));
                std::copy(s.begin(), s.end(), blocks.back().get());
                return {blocks.back().get(), s.size()};
            }
            blocks.push_back(std::make_unique<char[]>(kBlock));
            next = blocks.back().get();
            left = kBlock;
        }
        char* at = next;
        std::copy(s.begin(), s.end(), at);
        next += s.size();
        left -= s.size();
        return {at, s.size()};
    }
};

namespace {

// Linear probing over a power-of-two table; `match(at)` tells whether the
// entry at a position is the one looked for.
template <typename Slots, typename Match>
long FindSlot(const Slots& slots, uint32_t hash, Match&& match) {
    // Slots store position + 1, so 0 marks a free slot and ends a run.
    if (slots.empty()) return -1;
    const size_t mask = slots.size() - 1;
    // The loop ends because AddSlot keeps tables at most half used, so a free slot is always
    // reached.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const auto& slot = slots[i];
        if (slot.at == 0) return -1;
        if (slot.hash == hash && match(slot.at - 1)) return static_cast<long>(slot.at - 1);
    }
}

template <typename Slots>
void PutSlot(Slots& slots, uint32_t hash, size_t at) {
    const size_t mask = slots.size() - 1;
    size_t i = hash & mask;
    while (slots[i].at != 0)
        i = (i + 1) & mask;
    // No duplicate check is made; callers add only names FindSlot did not find.
    slots[i] = {hash, static_cast<uint32_t>(at + 1)};
}

// Makes the table anew for the live entries, `count` of them, at most a
// quarter of its slots used.
template <typename Slots, typename Entries, typename Live>
void FillSlots(Slots& slots, const Entries& entries, size_t count, Live&& live) {
    // Sizes double from 16 until four slots per entry: 13 live keys give 16, 32, then 64 slots.
    size_t size = 16;
    while (size < count * 4)
        size *= 2;
    slots.assign(size, {0, 0});
    // Slots hold indexes into the whole vector, removed entries included, so positions match the
    // vector as it is.
    for (size_t n = 0; n < entries.size(); ++n)
        if (live(entries[n])) PutSlot(slots, entries[n].hash, n);
}

// Adds the live entry at a position; `count` is the number of live entries
// with it. The table is made anew when over half of it would be used.
template <typename Slots, typename Entries, typename Live>
void AddSlot(Slots& slots, uint32_t hash, size_t at, size_t count, const Entries& entries, Live&& live) {
    // The new entry is already in `entries` and counted, so a rebuild includes it; with 64 slots
    // the 33rd live entry rebuilds to 256 slots (33 * 4 = 132).
    if (count * 2 > slots.size())
        FillSlots(slots, entries, count, live);
    else
        PutSlot(slots, hash, at);
}

// Takes a position out of the table, moving later entries of its run back.
template <typename Slots>
void DropSlot(Slots& slots, uint32_t hash, size_t at) {
    if (slots.empty()) return;
    const size_t mask = slots.size() - 1;
    size_t i = hash & mask;
    // A free slot met before the position means it was not in the table.
    while (slots[i].at != at + 1) {
        if (slots[i].at == 0) return;
        i = (i + 1) & mask;
    }
    size_t hole = i;
    // Backward-shift deletion: walking the rest of the run, an entry whose home lies cyclically
    // outside (hole, j] moves back into the hole, whose place then passes to j; leaving a free
    // slot mid-run would end probes early and hide later entries.
    for (size_t j = (hole + 1) & mask; slots[j].at != 0; j = (j + 1) & mask) {
        const size_t home = slots[j].hash & mask;
        // The entry at j may fill the hole when its home is not within (hole, j].
        const bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (between) continue;
        slots[hole] = slots[j];
        hole = j;
    }
    slots[hole] = {0, 0};
}

}  // namespace

KoMemIniFile::KoMemIniFile(const std::string& fileName, KoIniLayout layout)
    : fileName_(fileName), path_(CompletePath(fileName)), layout_(layout) {
    stores_.push_back(std::make_shared<Store>());
    LoadFile();
    // LoadFile's Clear set modified_, but what was just loaded is no change to write back; a read
    // error thrown by LoadFile leaves the constructor.
    modified_ = false;
}

KoMemIniFile::~KoMemIniFile() {
    // Only unsaved changes are written, and a false return from UpdateFile is ignored as well.
    if (updateOnDestroy_ && modified_) {
        try {
            (void)UpdateFile();
        } catch (...) {
            // A destructor must not throw; the caller asked for a best effort.
        }
    }
}

std::unique_ptr<KoMemIniFile> KoMemIniFile::CopyOf(const KoMemIniFile& source) {
    // An empty name makes the new object load nothing; its own state is then overwritten from the
    // source.
    auto copy = std::make_unique<KoMemIniFile>(std::string(), source.layout_);
    copy->fileName_ = source.fileName_;
    copy->path_ = source.path_;
    copy->sections_ = source.sections_;
    copy->removedSections_ = source.removedSections_;
    copy->index_ = source.index_;
    copy->kept_ = source.kept_;
    copy->lineEnd_ = source.lineEnd_;
    copy->bom_ = source.bom_;
    // The source's stores are shared after the copy's own fresh store, so the copied views stay
    // valid while Keep writes the copy's new strings into its front store only.
    copy->stores_.insert(copy->stores_.end(), source.stores_.begin(), source.stores_.end());
    copy->modified_ = source.modified_;
    return copy;
}

void KoMemIniFile::LoadFile() {
    // With no path the contents and the kept text start empty.
    if (path_.empty()) {
        Clear();
        kept_.Parse({});
        return;
    }
    const std::string path = KoResolvePath(path_);
    struct stat st {};
    // A missing file or a directory loads as empty, not as an error.
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        Clear();
        kept_.Parse({});
        return;
    }
    // A device or a FIFO is no file: reading it might never end.
    if (!S_ISREG(st.st_mode)) throw KoIniReadError("'" + path + "' is not a file");
    std::string text;
    if (!KoReadWholeFile(path, text)) throw KoIniReadError("Unable to read the file '" + path + "'");
    // Clear runs only after a successful read, so a failed read leaves the old contents untouched.
    Clear();
    stores_.front()->text = std::move(text);
    Parse();
}

long KoMemIniFile::FindSectionAt(std::string_view name) const {
    name = TrimName(name);
    // Repeated lookups of one section skip hashing; EraseSection resets the cache so it never
    // names an erased section.
    if (lastFound_ >= 0) {
        const Section& last = sections_[static_cast<size_t>(lastFound_)];
        if (SameName(last.name, name)) return lastFound_;
    }
    const long at =
        FindSlot(index_, IndexHash(name), [&](size_t n) { return SameName(sections_[n].name, name); });
    if (at >= 0) lastFound_ = at;
    return at;
}

const KoMemIniFile::Section* KoMemIniFile::FindSection(std::string_view name) const {
    const long at = FindSectionAt(name);
    return at < 0 ? nullptr : &sections_[static_cast<size_t>(at)];
}

KoMemIniFile::Section* KoMemIniFile::FindSection(std::string_view name) {
    // The non-const lookup reuses the const one, which also updates lastFound_.
    return const_cast<Section*>(static_cast<const KoMemIniFile*>(this)->FindSection(name));
}

KoMemIniFile::Section& KoMemIniFile::AddSection(std::string_view name) {
    name = TrimName(name);
    if (Section* s = FindSection(name)) return *s;
    // Erased sections are dropped once they are many.
    if (removedSections_ > 32 && removedSections_ * 2 > sections_.size()) {
        std::vector<Section> live;
        live.reserve(sections_.size() - removedSections_ + 1);
        for (Section& s : sections_)
            if (!s.removed) live.push_back(std::move(s));
        sections_ = std::move(live);
        removedSections_ = 0;
        FillSlots(index_, sections_, sections_.size(), [](const Section&) { return true; });
    }
    Section section;
    // The name is copied into the store because the caller's view need not outlive this object.
    section.name = Keep(name);
    section.hash = IndexHash(name);
    sections_.push_back(std::move(section));
    const size_t at = sections_.size() - 1;
    // The count is the number of live sections, the new one included.
    AddSlot(index_, sections_[at].hash, at, sections_.size() - removedSections_, sections_,
            [](const Section& s) { return !s.removed; });
    lastFound_ = static_cast<long>(at);
    return sections_[at];
}

long KoMemIniFile::FindKey(const Section& section, std::string_view name, uint32_t hash) {
    // Without a table, removed keys are skipped here; with one they are absent because RemoveKey
    // drops their slots.
    if (section.index.empty()) {
        for (size_t n = 0; n < section.keys.size(); ++n) {
            const Key& key = section.keys[n];
            if (key.hash == hash && !key.removed && SameName(key.name, name)) return static_cast<long>(n);
        }
        return -1;
    }
    return FindSlot(section.index, hash, [&](size_t n) { return SameName(section.keys[n].name, name); });
}

const KoMemIniFile::Key* KoMemIniFile::FindKey(const Section& section, std::string_view name) {
    name = TrimName(name);
    const long at = FindKey(section, name, IndexHash(name));
    return at < 0 ? nullptr : &section.keys[static_cast<size_t>(at)];
}

void KoMemIniFile::IndexKey(Section& section, size_t at) {
    // The table appears with the 13th live key: AddSlot on an empty table always rebuilds.
    if (section.index.empty() && section.live <= kLinearKeys) return;
    AddSlot(section.index, section.keys[at].hash, at, section.live, section.keys,
            [](const Key& k) { return !k.removed; });
}

void KoMemIniFile::RemoveKey(Section& section, size_t at) {
    Key& key = section.keys[at];
    // The key stays in the vector so the positions held by the table and by firstBlockEnd stay
    // right.
    key.removed = true;
    --section.live;
    DropSlot(section.index, key.hash, at);
    // Removed keys are dropped once they are many.
    const size_t removed = section.keys.size() - section.live;
    // Compaction needs over 16 removed keys outnumbering the live ones, such as 20 removed with 15
    // live.
    if (removed > 16 && removed > section.live) {
        std::vector<Key> live;
        live.reserve(section.live);
        // firstBlockEnd becomes the count of live keys before the old boundary, so it marks the
        // same place in the new vector; -1 stays -1.
        long firstBlockEnd = section.firstBlockEnd < 0 ? -1 : 0;
        for (size_t n = 0; n < section.keys.size(); ++n) {
            const Key& k = section.keys[n];
            if (k.removed) continue;
            live.push_back(k);
            if (static_cast<long>(n) < section.firstBlockEnd) ++firstBlockEnd;
        }
        section.firstBlockEnd = firstBlockEnd;
        section.keys = std::move(live);
        section.index.clear();
        // A section left with at most kLinearKeys live keys goes back to scanning.
        if (section.live > kLinearKeys)
            FillSlots(section.index, section.keys, section.live, [](const Key&) { return true; });
    }
}

std::string_view KoMemIniFile::Keep(std::string_view s) {
    // Always the front store, which in a copy is the copy's own.
    return stores_.front()->Keep(s);
}

void KoMemIniFile::SetKey(Section& section, std::string_view name, std::string_view value, bool fromText) {
    name = TrimName(name);
    const uint32_t hash = IndexHash(name);
    // The value as stored: trailing blanks and control characters removed,
    // one pair of enclosing quotes taken off and remembered.
    while (!value.empty() && IsBlankOrControl(value.back()))
        value.remove_suffix(1);
    char quote = 0;
    if (!value.empty() && (value.front() == '\'' || value.front() == '"') && value.back() == value.front()) {
        quote = value.front();
        // A lone quote counts as both ends: `"` gives an empty value with quote '"', written back
        // as "".
        value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string_view();
    }
    // Set even when the value does not change.
    modified_ = true;
    const long found = FindKey(section, name, hash);
    if (found >= 0) {
        Key& key = section.keys[static_cast<size_t>(found)];
        // An unchanged value takes no new store space; values from the text stay views into it.
        if (key.quote != quote || key.value != value) key.value = fromText ? value : Keep(value);
        key.quote = quote;
        return;
    }
    Key key;
    key.name = fromText ? name : Keep(name);
    key.value = fromText ? value : Keep(value);
    key.hash = hash;
    key.quote = quote;
    ++section.live;
    // Parse sets firstBlockEnd only for a section whose header occurs again, to the number of keys
    // in its first block; in the Keep layout a new key of such a section goes there, and the table
    // is rebuilt because later positions shift.
    if (!fromText && layout_ == KoIniLayout::Keep && section.firstBlockEnd >= 0) {
        // The file adds it behind the keys of the section's first block.
        section.keys.insert(section.keys.begin() + section.firstBlockEnd, key);
        ++section.firstBlockEnd;
        section.index.clear();
        if (section.live > kLinearKeys)
            FillSlots(section.index, section.keys, section.live, [](const Key& k) { return !k.removed; });
        return;
    }
    section.keys.push_back(key);
    IndexKey(section, section.keys.size() - 1);
}

void KoMemIniFile::ParseIniText(std::string_view text) {
    // The text is copied into a new front store, so the caller's buffer need not live on.
    Clear();
    stores_.front()->text = std::string(text);
    Parse();
}

// Reads the store's text; names and values stay views into it.
void KoMemIniFile::Parse() {
    const std::string_view text = stores_.front()->text;
    // In the Keep layout kept_ reads the same text, so both hold the same keys.
    if (layout_ == KoIniLayout::Keep) kept_.Parse(text);
    Section* current = nullptr;
    bool styleSeen = false;
    // "\n" stays when no line has an end; otherwise the first line's end is used for every line
    // written.
    lineEnd_.assign(1, '\n');
    // The returned flag goes to bom_, for which FormatIniText puts the UTF-8 byte-order mark back.
    bom_ = KoForEachIniLine(text, [&](std::string_view raw, std::string_view eol) {
        if (!styleSeen && !eol.empty()) {
            lineEnd_.assign(eol.data(), eol.size());
            styleSeen = true;
        }
        // Only the line's very first character makes a comment or a section.
        if (raw.empty() || raw.front() == ';') return;
        if (raw.front() == '[' && raw.back() == ']' && raw.size() >= 2) {
            const std::string_view name = TrimName(raw.substr(1, raw.size() - 2));
            // A repeated header continues the earlier section, and its first repeat records where
            // the first block ended.
            if (Section* s = FindSection(name)) {
                if (s->firstBlockEnd < 0) s->firstBlockEnd = static_cast<long>(s->keys.size());
                current = s;
                return;
            }
            Section section;
            // The name stays a view into the loaded text, with no copy.
            section.name = name;
            section.hash = IndexHash(name);
            sections_.push_back(std::move(section));
            const size_t at = sections_.size() - 1;
            // No section is removed during a parse, so every one counts as live.
            AddSlot(index_, sections_[at].hash, at, sections_.size(), sections_,
                    [](const Section&) { return true; });
            lastFound_ = static_cast<long>(at);
            current = &sections_[at];
            return;
        }
        // Lines before the first header belong to no section and are skipped.
        if (!current) return;
        const size_t eq = raw.find('=');
        // A line without "=" is a key with an empty value; SetKey trims the name and a duplicate
        // name replaces the value.
        if (eq == std::string_view::npos)
            SetKey(*current, raw, {}, true);
        else
            SetKey(*current, raw.substr(0, eq), raw.substr(eq + 1), true);
    });
}

void KoMemIniFile::FormatKey(const Key& key, std::string& out) {
    // A name read from an indented line may begin like a comment or a
    // section; a leading blank keeps it a key when read again.
    const char last = key.quote ? key.quote : key.value.empty() ? '=' : key.value.back();
    // A name ";a" would read as a comment, and a name "[x" with value "y]" would read as the
    // section "[x=y]".
    if (!key.name.empty() && (key.name[0] == ';' || (key.name[0] == '[' && last == ']'))) out += ' ';
    out += key.name;
    out += '=';
    if (key.quote) out += key.quote;
    out += key.value;
    if (key.quote) out += key.quote;
}

std::string KoMemIniFile::FormatIniText() const {
    if (layout_ == KoIniLayout::Keep) return kept_.Text();
    // The estimate holds the byte-order mark in 3, each header's brackets and two line ends, and
    // per key "=", two quotes and a leading blank in 4; removed keys are counted too, which only
    // overestimates.
    size_t size = 3;
    for (const Section& section : sections_) {
        if (section.removed) continue;
        size += section.name.size() + 2 + 2 * lineEnd_.size();
        for (const Key& key : section.keys)
            size += key.name.size() + key.value.size() + 4 + lineEnd_.size();
    }
    std::string out;
    out.reserve(size);
    if (bom_) out += "\xEF\xBB\xBF";
    for (const Section& section : sections_) {
        if (section.removed) continue;
        out += '[';
        out += section.name;
        out += ']';
        out += lineEnd_;
        for (const Key& key : section.keys) {
            if (key.removed) continue;
            FormatKey(key, out);
            out += lineEnd_;
        }
        // Each section ends with a blank line.
        out += lineEnd_;
    }
    return out;
}

std::string KoMemIniFile::ReadString(std::string_view section, std::string_view key,
                                     std::string_view def) const {
    const Section* s = FindSection(section);
    const Key* k = s ? FindKey(*s, key) : nullptr;
    // A missing section or key gives `def`; a found value is returned without its quotes.
    return std::string(k ? k->value : def);
}

std::string KoMemIniFile::ReadName(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    const Key* k = s ? FindKey(*s, key) : nullptr;
    if (!k) return {};
    // At most kMaxNameLength bytes of the value are returned.
    return std::string(k->value.substr(0, std::min(k->value.size(), kMaxNameLength)));
}

namespace {

bool HasLineBreakOrEquals(std::string_view s, bool equals) {
    // "=" matters only for key names, because a line is split at its first "=" when read.
    for (const char c : s)
        if (c == '\r' || c == '\n' || (equals && c == '=')) return true;
    return false;
}

}  // namespace

void KoMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = TrimName(section);
    key = TrimName(key);
    // `bad` stays a null view when every part passes; a rejected part holds a break or "=" or a
    // leading ";" or "[", so it is never empty and its data() is never null.
    std::string_view bad;
    if (HasLineBreakOrEquals(section, false))
        bad = section;
    else if (HasLineBreakOrEquals(key, true) || (!key.empty() && (key.front() == ';' || key.front() == '[')))
        bad = key;
    else if (HasLineBreakOrEquals(value, false))
        bad = value;
    if (bad.data()) {
        throw KoIniNameError("'" + std::string(bad) + "' cannot be written to the file '" + path_ +
                             "': it would not read back as written");
    }
    // The section is created even when it has no key yet.
    Section& target = AddSection(section);
    if (layout_ != KoIniLayout::Keep) {
        SetKey(target, key, value, false);
        return;
    }
    // The file's lines change only where the key reads otherwise now.
    const uint32_t hash = IndexHash(key);
    const long before = FindKey(target, key, hash);
    std::string oldValue;
    char oldQuote = 0;
    if (before >= 0) {
        oldValue = std::string(target.keys[static_cast<size_t>(before)].value);
        oldQuote = target.keys[static_cast<size_t>(before)].quote;
    }
    SetKey(target, key, value, false);
    // Found again because SetKey may have inserted the key and shifted positions; it exists now.
    const Key& now = target.keys[static_cast<size_t>(FindKey(target, key, hash))];
    if (before >= 0 && now.value == oldValue && now.quote == oldQuote) return;
    std::string text;
    if (now.quote) text += now.quote;
    text += now.value;
    if (now.quote) text += now.quote;
    // kept_ receives the value with its quotes, as it appears on the line.
    kept_.Set(target.name, now.name, text);
}

int32_t KoMemIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    const Section* s = FindSection(section);
    const Key* k = s ? FindKey(*s, key) : nullptr;
    int32_t value = def;
    // The default is returned explicitly since `value` may have been changed by a failed parse.
    if (!k || !ParseInteger(k->value, value)) return def;
    return value;
}

void KoMemIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    // 16 bytes hold the longest int32_t, "-2147483648" (11 characters); to_chars adds no
    // terminator, so the view ends at r.ptr.
    char text[16];
    const auto r = std::to_chars(text, text + sizeof text, value);
    WriteString(section, key, std::string_view(text, static_cast<size_t>(r.ptr - text)));
}

bool KoMemIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // Any nonzero integer reads as true; an unparsable value gives `def`.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void KoMemIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void KoMemIniFile::ReadSection(std::string_view section, Kovra::KoStringList* list) const {
    if (!list) return;
    Kovra::KoListUpdate update(list);
    // The list is emptied first, inside the KoListUpdate scope.
    list->Clear();
    if (const Section* s = FindSection(section)) {
        for (const Key& key : s->keys)
            if (!key.removed) list->Add(std::string(key.name));
    }
}

void KoMemIniFile::ReadSections(Kovra::KoStringList* list) const {
    if (!list) return;
    // Names are appended to what the list already holds, including sections left with no live key.
    for (const Section& s : sections_)
        if (!s.removed) list->Add(std::string(s.name));
}

void KoMemIniFile::ReadSectionValues(std::string_view section, Kovra::KoStringList* list) const {
    if (!list) return;
    Kovra::KoListUpdate update(list, true);
    if (const Section* s = FindSection(section)) {
        for (const Key& key : s->keys) {
            if (key.removed) continue;
            std::string line;
            line.reserve(key.name.size() + 1 + key.value.size());
            // Each line is name=value with the quotes taken off.
            line += key.name;
            line += '=';
            line += key.value;
            list->Add(line);
        }
    }
}

bool KoMemIniFile::SectionExists(std::string_view section) const {
    const Section* s = FindSection(section);
    // A section whose keys are all gone counts as absent here, though ReadSections still lists it.
    return s && s->live > 0;
}

bool KoMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    return s && FindKey(*s, key);
}

void KoMemIniFile::EraseSection(std::string_view section) {
    section = TrimName(section);
    // kept_ is told even when this object has no such section.
    if (layout_ == KoIniLayout::Keep) kept_.DeleteSection(section);
    const long at = FindSectionAt(section);
    if (at >= 0) {
        Section& s = sections_[static_cast<size_t>(at)];
        // The section stays in the vector, marked, so the positions of the others stay valid; its
        // keys and table are freed.
        DropSlot(index_, s.hash, static_cast<size_t>(at));
        s.removed = true;
        s.keys = {};
        s.index = {};
        s.live = 0;
        ++removedSections_;
        lastFound_ = -1;
    }
    modified_ = true;
}

void KoMemIniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (Section* s = FindSection(section)) {
        key = TrimName(key);
        // The stored section name is passed, with its letter case as written.
        if (layout_ == KoIniLayout::Keep) kept_.DeleteKey(s->name, key);
        const long at = FindKey(*s, key, IndexHash(key));
        if (at >= 0) RemoveKey(*s, static_cast<size_t>(at));
    }
    // Set even when no key was found.
    modified_ = true;
}

void KoMemIniFile::Clear() {
    if (layout_ == KoIniLayout::Keep) {
        // In the Keep layout each live section is deleted from kept_ as well.
        for (const Section& section : sections_)
            if (!section.removed) kept_.DeleteSection(section.name);
    }
    index_.clear();
    lastFound_ = -1;
    sections_.clear();
    removedSections_ = 0;
    // The views of the old contents go with them.
    stores_.assign(1, std::make_shared<Store>());
    modified_ = true;
}

bool KoMemIniFile::UpdateFile() {
    // No path means nothing to write, which counts as success.
    if (path_.empty()) return true;
    // The configuration directory is made on first use.
    if (path_.rfind(KoConfigDir(), 0) == 0) {
        std::error_code ec;
        std::filesystem::create_directories(KoConfigDir(), ec);
    }
    const std::string text = FormatIniText();
    // A caller that read the file under its lock holds it already; the
    // write itself never lands in another writer's read and rename.
    const KoFileLock lock(path_);
    // A lock or write failure returns false and leaves modified_ set, so a later call can try
    // again.
    if (!lock.Good() || !KoWriteFileAtomic(KoResolvePath(path_), text)) return false;
    modified_ = false;
    return true;
}

bool KoMemIniFile::AddTo(KoOutputSet& files) const {
    if (path_.empty()) return true;
    // Only the resolved path and the text go into the set; nothing is written here.
    return files.Add(KoResolvePath(path_), FormatIniText());
}

void KoMemIniFile::SetFileName(const std::string& fileName) {
    fileName_ = fileName;
    // Nothing is reloaded; the current contents go to the new path on the next UpdateFile.
    path_ = CompletePath(fileName);
}

int GetProfileList(int kind, const char* fileName, const char* section, char* buffer, int size) {
    // Kind 0 lists section names, 1 the keys of `section` and 2 its name=value lines.
    if (!fileName || !buffer || size <= 0 || kind < 0 || kind > 2) return 0;
    Kovra::KoStringList entries;
    try {
        // A read error thrown by the constructor is caught below.
        const KoMemIniFile ini(fileName);
        const std::string_view name = section ? section : "";
        if (kind == 0)
            ini.ReadSections(&entries);
        else if (kind == 1)
            ini.ReadSection(name, &entries);
        else
            ini.ReadSectionValues(name, &entries);
    } catch (const std::exception&) {
        // An unreadable file gives nothing, as the profile functions do.
        KoRethrowSevere();
        return 0;
    }
    size_t pos = 0;
    // Each entry ends with a NUL and the list with one more; `>= limit` keeps room for both: size
    // 10 with "ab" and "cd" fills "ab\0cd\0\0" and returns 6.
    const size_t limit = static_cast<size_t>(size) - 1;  // the last byte of the buffer
    for (const Kovra::KoStringList::Item& entry : entries) {
        if (pos + entry.text.size() >= limit) {
            buffer[pos] = 0;
            // On overflow the list is cut after the last whole entry and size - 2 is returned:
            // size 6 with "ab" and "cd" gives "ab\0\0" and returns 4; size 1 gives 0.
            return std::max(0, size - 2);
        }
        entry.text.copy(buffer + pos, entry.text.size());
        pos += entry.text.size();
        buffer[pos++] = 0;
    }
    buffer[pos] = 0;
    return static_cast<int>(pos);
}
