#include "editors/common/koinifile.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>

#include "components/koupdatefuncs.h"
#include "editors/common/koeditorguard.h"
#include "support/inilexer.h"
#include "support/koprofile.h"
#include "support/textfile.h"

namespace {

bool IsBlankOrControl(char c) {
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
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A value as stored: trailing blanks and control characters removed, one
// pair of enclosing quotes taken off and remembered.
void ValueRule(std::string_view text, std::string& value, char& quote) {
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    quote = 0;
    if (!text.empty() && (text.front() == '\'' || text.front() == '"') && text.back() == text.front()) {
        quote = text.front();
        text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string_view();
    }
    value = std::string(text);
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A bare file name lies in the kit's configuration directory.
std::string CompletePath(const std::string& name) {
    const std::string path = KoSlashes(name);
    if (path.empty() || path.find('/') != std::string::npos) return path;
    return KoConfigDir() + path;
}

// Optional blanks, an optional sign, then decimal digits or "$"/"0x" and
// hexadecimal digits, within 32 bits.
bool ParseInteger(std::string_view s, int32_t& out) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    uint64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if (base == 16) {
        // Hexadecimal covers the 32 bits: $FFFFFFFF is -1.
        if (v > 0xFFFFFFFFu) return false;
        uint32_t bits = static_cast<uint32_t>(v);
        if (negative) bits = 0u - bits;
        out = static_cast<int32_t>(bits);
        return true;
    }
    if (negative ? v > 2147483648u : v > 2147483647u) return false;
    out = negative ? static_cast<int32_t>(0 - static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    return true;
}

}  // namespace

uint32_t IniNameHash(std::string_view name) {
    uint32_t hash = static_cast<uint32_t>(name.size());
    for (size_t i = 0; i < name.size(); ++i)
        hash ^= static_cast<uint32_t>(static_cast<unsigned char>(FoldCase(name[i]))) << (8 * (i % 4));
    return hash;
}

namespace {

// The index's hash of a name, letter case folded: FNV-1a, which spreads the
// numbered names (Variable1 ... Variable40000) a file holds.
uint32_t IndexHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(FoldCase(c));
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

bool KoMemIniFile::NameEqual::operator()(const NameKey& a, const NameKey& b) const {
    if (a.hash != b.hash || a.name.size() != b.name.size()) return false;
    if (a.name == b.name) return true;
    for (size_t i = 0; i < a.name.size(); ++i)
        if (FoldCase(a.name[i]) != FoldCase(b.name[i])) return false;
    return true;
}

KoMemIniFile::KoMemIniFile(const std::string& fileName, KoIniLayout layout)
    : fileName_(fileName), path_(CompletePath(fileName)), layout_(layout) {
    LoadFile();
    modified_ = false;
}

KoMemIniFile::~KoMemIniFile() {
    if (updateOnDestroy_ && modified_) {
        try {
            (void)UpdateFile();
        } catch (...) {
            // A destructor must not throw; the caller asked for a best effort.
        }
    }
}

void KoMemIniFile::LoadFile() {
    if (path_.empty()) {
        Clear();
        kept_.Parse({});
        return;
    }
    const std::string path = KoResolvePath(path_);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        Clear();
        kept_.Parse({});
        return;
    }
    // A device or a FIFO is no file: reading it might never end.
    if (!S_ISREG(st.st_mode)) throw KoIniReadError("'" + path + "' is not a file");
    std::string text;
    if (!KoReadWholeFile(path, text)) throw KoIniReadError("Unable to read the file '" + path + "'");
    ParseIniText(text);
}

const KoMemIniFile::Section* KoMemIniFile::FindSection(std::string_view name) const {
    name = TrimName(name);
    if (lastFound_ && lastFound_->name.size() == name.size() &&
        NameEqual()(NameKey{0, lastFound_->name}, NameKey{0, name}))
        return lastFound_;
    auto it = index_.find(NameKey{IndexHash(name), name});
    if (it == index_.end()) return nullptr;
    lastFound_ = &*it->second;
    return lastFound_;
}

KoMemIniFile::Section* KoMemIniFile::FindSection(std::string_view name) {
    return const_cast<Section*>(static_cast<const KoMemIniFile*>(this)->FindSection(name));
}

KoMemIniFile::Section& KoMemIniFile::AddSection(std::string_view name) {
    name = TrimName(name);
    if (Section* s = FindSection(name)) return *s;
    sections_.push_back(Section{std::string(name), {}, {}});
    const SectionList::iterator it = std::prev(sections_.end());
    index_.emplace(NameKey{IndexHash(it->name), it->name}, it);
    return *it;
}

void KoMemIniFile::SetKey(Section& section, std::string_view name, std::string_view value) {
    name = TrimName(name);
    auto found = section.index.find(NameKey{IndexHash(name), name});
    Key* key = nullptr;
    if (found != section.index.end()) {
        key = &*found->second;
    } else {
        section.keys.push_back(Key{std::string(name), {}, 0});
        const auto it = std::prev(section.keys.end());
        section.index.emplace(NameKey{IndexHash(it->name), it->name}, it);
        key = &*it;
    }
    ValueRule(value, key->value, key->quote);
    modified_ = true;
}

void KoMemIniFile::ParseIniText(std::string_view text) {
    Clear();
    if (layout_ == KoIniLayout::Keep) kept_.Parse(text);
    Section* current = nullptr;
    bool styleSeen = false;
    lineEnd_ = "\n";
    bom_ = KoForEachIniLine(text, [&](std::string_view raw, std::string_view eol) {
        if (!styleSeen && !eol.empty()) {
            lineEnd_ = std::string(eol);
            styleSeen = true;
        }
        // Only the line's very first character makes a comment or a section.
        if (raw.empty() || raw.front() == ';') return;
        if (raw.front() == '[' && raw.back() == ']' && raw.size() >= 2) {
            current = &AddSection(raw.substr(1, raw.size() - 2));
            return;
        }
        if (!current) return;
        const size_t eq = raw.find('=');
        if (eq == std::string_view::npos)
            SetKey(*current, raw, {});
        else
            SetKey(*current, raw.substr(0, eq), raw.substr(eq + 1));
    });
}

std::string KoMemIniFile::FormatKey(const Key& key) {
    std::string line = key.name + "=";
    if (key.quote) line += key.quote;
    line += key.value;
    if (key.quote) line += key.quote;
    // A name read from an indented line may begin like a comment or a
    // section; a leading blank keeps it a key when read again.
    if (!key.name.empty() && (key.name[0] == ';' || (key.name[0] == '[' && line.back() == ']')))
        line.insert(0, 1, ' ');
    return line;
}

std::string KoMemIniFile::FormatIniText() const {
    if (layout_ == KoIniLayout::Keep) return kept_.Text();
    std::string out;
    if (bom_) out += "\xEF\xBB\xBF";
    for (const Section& section : sections_) {
        out += '[';
        out += section.name;
        out += ']';
        out += lineEnd_;
        for (const Key& key : section.keys) {
            out += FormatKey(key);
            out += lineEnd_;
        }
        out += lineEnd_;
    }
    return out;
}

std::string KoMemIniFile::ReadString(std::string_view section, std::string_view key,
                                     std::string_view def) const {
    const Section* s = FindSection(section);
    if (!s) return std::string(def);
    key = TrimName(key);
    auto it = s->index.find(NameKey{IndexHash(key), key});
    return it == s->index.end() ? std::string(def) : it->second->value;
}

std::string KoMemIniFile::ReadName(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return {};
    key = TrimName(key);
    auto it = s->index.find(NameKey{IndexHash(key), key});
    if (it == s->index.end()) return {};
    const std::string& value = it->second->value;
    return value.substr(0, std::min(value.size(), kMaxNameLength));
}

void KoMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = TrimName(section);
    key = TrimName(key);
    std::string_view bad;
    if (HasLineBreak(section))
        bad = section;
    else if (HasLineBreak(key) || key.find('=') != std::string_view::npos ||
             (!key.empty() && (key.front() == ';' || key.front() == '[')))
        bad = key;
    else if (HasLineBreak(value))
        bad = value;
    if (bad.data()) {
        throw KoIniNameError("'" + std::string(bad) + "' cannot be written to the file '" + path_ +
                             "': it would not read back as written");
    }
    Section& target = AddSection(section);
    if (layout_ != KoIniLayout::Keep) {
        SetKey(target, key, value);
        return;
    }
    // The file's lines change only where the key reads otherwise now.
    const auto found = target.index.find(NameKey{IndexHash(key), key});
    std::string oldValue;
    char oldQuote = 0;
    const bool existed = found != target.index.end();
    if (existed) {
        oldValue = found->second->value;
        oldQuote = found->second->quote;
    }
    SetKey(target, key, value);
    const Key& now = *target.index.find(NameKey{IndexHash(key), key})->second;
    if (existed && now.value == oldValue && now.quote == oldQuote) return;
    std::string text;
    if (now.quote) text += now.quote;
    text += now.value;
    if (now.quote) text += now.quote;
    kept_.Set(target.name, now.name, text);
}

int32_t KoMemIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    const Section* s = FindSection(section);
    if (!s) return def;
    key = TrimName(key);
    auto it = s->index.find(NameKey{IndexHash(key), key});
    int32_t value = def;
    if (it == s->index.end() || !ParseInteger(it->second->value, value)) return def;
    return value;
}

void KoMemIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

bool KoMemIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void KoMemIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void KoMemIniFile::ReadSection(std::string_view section, Kovra::KoStringList* list) const {
    if (!list) return;
    Kovra::KoListUpdate update(list);
    list->Clear();
    if (const Section* s = FindSection(section)) {
        for (const Key& key : s->keys)
            list->Add(key.name);
    }
}

void KoMemIniFile::ReadSections(Kovra::KoStringList* list) const {
    if (!list) return;
    for (const Section& s : sections_)
        list->Add(s.name);
}

void KoMemIniFile::ReadSectionValues(std::string_view section, Kovra::KoStringList* list) const {
    if (!list) return;
    Kovra::KoListUpdate update(list, true);
    if (const Section* s = FindSection(section)) {
        for (const Key& key : s->keys)
            list->Add(key.name + "=" + key.value);
    }
}

bool KoMemIniFile::SectionExists(std::string_view section) const {
    const Section* s = FindSection(section);
    return s && !s->keys.empty();
}

bool KoMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    key = TrimName(key);
    return s && s->index.count(NameKey{IndexHash(key), key}) > 0;
}

void KoMemIniFile::EraseSection(std::string_view section) {
    section = TrimName(section);
    if (layout_ == KoIniLayout::Keep) kept_.DeleteSection(section);
    auto it = index_.find(NameKey{IndexHash(section), section});
    if (it != index_.end()) {
        const SectionList::iterator where = it->second;
        if (lastFound_ == &*where) lastFound_ = nullptr;
        index_.erase(it);
        sections_.erase(where);
    }
    modified_ = true;
}

void KoMemIniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (Section* s = FindSection(section)) {
        key = TrimName(key);
        if (layout_ == KoIniLayout::Keep) kept_.DeleteKey(s->name, key);
        auto it = s->index.find(NameKey{IndexHash(key), key});
        if (it != s->index.end()) {
            const auto where = it->second;
            s->index.erase(it);
            s->keys.erase(where);
        }
    }
    modified_ = true;
}

void KoMemIniFile::Clear() {
    if (layout_ == KoIniLayout::Keep) {
        for (const Section& section : sections_)
            kept_.DeleteSection(section.name);
    }
    index_.clear();
    lastFound_ = nullptr;
    sections_.clear();
    modified_ = true;
}

bool KoMemIniFile::UpdateFile() {
    if (path_.empty()) return true;
    // The configuration directory is made on first use.
    if (path_.rfind(KoConfigDir(), 0) == 0) {
        std::error_code ec;
        std::filesystem::create_directories(KoConfigDir(), ec);
    }
    const std::string text = FormatIniText();
    if (!KoWriteFileAtomic(KoResolvePath(path_), text)) return false;
    modified_ = false;
    return true;
}

int GetProfileList(int kind, const char* fileName, const char* section, char* buffer, int size) {
    if (!fileName || !buffer || size <= 0 || kind < 0 || kind > 2) return 0;
    Kovra::KoStringList entries;
    try {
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
    const size_t limit = static_cast<size_t>(size) - 1;  // the last byte of the buffer
    for (const Kovra::KoStringList::Item& entry : entries) {
        if (pos + entry.text.size() >= limit) {
            buffer[pos] = 0;
            return std::max(0, size - 2);
        }
        entry.text.copy(buffer + pos, entry.text.size());
        pos += entry.text.size();
        buffer[pos++] = 0;
    }
    buffer[pos] = 0;
    return static_cast<int>(pos);
}
