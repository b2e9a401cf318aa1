/*
 * Parses instruction-definition key values, converts numbers to and from the 10-byte extended
 * format, and keeps command lists in a binary cache beside their INI file. KoBindCmdBuffer finds
 * or makes a file's list in the registry; Load accepts the cache only when it was written after
 * the INI file last changed. Encoders add commands and keys, which sets `changed`, and Save, from
 * KoSaveCmdBuffers or the destructor, writes the list unless the INI file changed since. The cache
 * holds a decimal command count, then per command its zero-terminated name, 4-byte hash and
 * decimal key count, and per key max, min, four zero-terminated texts and the key hash.
 */
#include "toolchain/link/kocmdfile.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/filenames.h"
#include "support/hashvalue.h"
#include "support/numbertext.h"
#include "support/textfile.h"

namespace {

// Empty is a field with nothing before its comma, Text a braced field, List a bracketed field, and
// Number any other field, whatever its characters.
enum class TokenKind { Empty, Text, List, Number };

struct Token {
    TokenKind kind;
    std::string_view text;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Cuts a value into tokens; false when there are more than `limit`.
bool Tokenize(std::string_view v, std::vector<Token>& tokens, size_t limit) {
    size_t i = 0;
    const size_t n = v.size();
    while (i < n) {
        while (i < n && IsBlank(v[i]))
            ++i;
        if (i >= n) break;
        // Unbraced fields keep the kind Number; ParseNumber decides later whether their text is
        // one.
        Token t{TokenKind::Number, {}};
        const char c = v[i];
        if (c == ',') {
            t.kind = TokenKind::Empty;
            ++i;
        } else if (c == '{' || c == '[') {
            t.kind = c == '{' ? TokenKind::Text : TokenKind::List;
            // An unclosed brace or bracket takes the rest of the value; anything between the
            // closing one and the next comma is dropped, so "{a}x,{b}" gives Text "a" and Text
            // "b".
            const size_t close = v.find(c == '{' ? '}' : ']', i + 1);
            if (close == std::string_view::npos) {
                t.text = v.substr(i + 1);
                i = n;
            } else {
                t.text = v.substr(i + 1, close - i - 1);
                i = close + 1;
            }
            const size_t comma = v.find(',', i);
            i = comma == std::string_view::npos ? n : comma + 1;
        } else {
            const size_t comma = v.find(',', i);
            t.text = v.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
            i = comma == std::string_view::npos ? n : comma + 1;
        }
        tokens.push_back(t);
        // Stops as soon as one token too many has been cut; KoParseCmdValue passes 4, so a fifth
        // field fails.
        if (tokens.size() > limit) return false;
    }
    return true;
}

// A number token: only " +-.0123456789", read like a C number from its start.
bool ParseNumber(std::string_view text, long double& value) {
    // Any other character rejects the token. Blanks, signs and dots after the scanned run are
    // ignored, so "-12.5.3" hands "12.5" to KoWholeNumber and negates its result.
    if (text.find_first_not_of(" +-.0123456789") != std::string_view::npos) return false;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t j = i;
    bool dot = false, digit = false;
    while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || (text[j] == '.' && !dot))) {
        if (text[j] == '.')
            dot = true;
        else
            digit = true;
        ++j;
    }
    value = 0;
    // A run without a digit, such as an empty field, "-", "." or "- 5" whose blank ends the run,
    // counts as the number 0.
    if (!digit) return true;
    long double v = 0;
    if (!KoWholeNumber(text.substr(i, j - i), v)) return false;
    value = negative ? -v : v;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithDigit(const std::string& s) {
    return !s.empty() && s[0] >= '0' && s[0] <= '9';
}

// "CMD" or "PARAM" and a decimal number from 1 without leading zeros.
bool ValidKeyName(const std::string& key) {
    if (key == "CMD") return true;
    // Lengths 6 to 15 allow "PARAM" and 1 to 10 digits; a first digit 0 is refused, so PARAM12
    // passes and PARAM01 fails.
    if (key.size() < 6 || key.size() > 15 || key.compare(0, 5, "PARAM") != 0 || key[5] == '0') return false;
    for (size_t i = 5; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

int64_t ModifiedNs(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// When the file was last written or replaced: its modification time, or its
// status-change time when later, since copies that keep the old modification
// time (installs, archives) still change that one.
int64_t ChangedNs(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    const int64_t modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const int64_t changed = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return modified > changed ? modified : changed;
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutExtended(std::string& out, long double v) {
    uint8_t b[10];
    KoEncodeExtended(v, b);
    out.append(reinterpret_cast<const char*>(b), 10);
}

// Reads cache bytes with bounds checks.
class CacheReader {
public:
    explicit CacheReader(std::string_view bytes) : b_(bytes) {}
    bool AtEnd() const { return pos_ == b_.size(); }

    // At most 9 digits keep the value below 10^9, and a count larger than the whole cache is
    // refused before a loop could run that long.
    bool Count(uint32_t& value) {
        size_t digits = 0;
        uint64_t v = 0;
        while (pos_ < b_.size() && b_[pos_] >= '0' && b_[pos_] <= '9') {
            v = v * 10 + static_cast<uint64_t>(b_[pos_++] - '0');
            if (++digits > 9) return false;
        }
        // Every counted item takes at least one byte.
        if (digits == 0 || v > b_.size()) return false;
        value = static_cast<uint32_t>(v);
        return true;
    }
    bool Text(std::string& s) {
        // A text runs to the next zero byte, which is consumed; no zero byte left means the bytes
        // were cut short.
        const size_t zero = b_.find('\0', pos_);
        if (zero == std::string_view::npos) return false;
        s.assign(b_.substr(pos_, zero - pos_));
        pos_ = zero + 1;
        return true;
    }
    bool U32(uint32_t& v) {
        // pos_ never passes b_.size(), so the subtraction cannot wrap.
        if (b_.size() - pos_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(b_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool Extended(long double& v) {
        if (b_.size() - pos_ < 10) return false;
        v = KoDecodeExtended(reinterpret_cast<const uint8_t*>(b_.data() + pos_));
        pos_ += 10;
        // A decoded NaN makes the read fail, so a cache holding one is rejected as a whole.
        return !std::isnan(v);
    }

private:
    std::string_view b_;
    size_t pos_ = 0;
};

// The keys of `cmd` that a cache file can hold and read back, in tree order;
// empty when the command cannot be stored at all.
std::vector<const KoCode::KoCmdParam*> StorableKeys(const KoCode::KoCmd& cmd) {
    std::vector<const KoCode::KoCmdParam*> keys;
    // The first command's name follows the decimal command count directly, so a leading digit
    // would be read as part of that count; a zero byte would end the stored name early.
    if (cmd.name.empty() || StartsWithDigit(cmd.name)) return keys;
    if (cmd.name.find('\0') != std::string::npos) return keys;
    for (const auto& [k, p] : cmd.keys) {
        // Only "CMD" and "PARAM<n>" read back (a key such as PARAM0 stays uncached).
        if (!ValidKeyName(p->key)) continue;
        bool zero = false;
        for (const std::string* s : {&p->key, &p->format, &p->name, &p->strings})
            zero = zero || s->find('\0') != std::string::npos;
        // A zero byte in any key text would end its stored text early, so the whole command is
        // left out, not just that key.
        if (zero) return {};
        keys.push_back(p.get());
    }
    if (keys.empty()) return keys;
    // The key count is followed directly by the first key's maximum.
    uint8_t first[10];
    // The key count is read digit by digit, so a maximum whose lowest encoded byte is a digit
    // would run into it; the command then stays uncached.
    KoEncodeExtended(keys.front()->max, first);
    if (first[0] >= '0' && first[0] <= '9') keys.clear();
    return keys;
}

// The process-wide lists, written to their caches when the library unloads.
struct Registry {
    std::map<KoCode::KoCmd::Key, std::unique_ptr<KoCode::KoCmdBuffer>> lists;
    // Lists replaced after their INI file changed; encoders may still refer to them.
    std::vector<std::unique_ptr<KoCode::KoCmdBuffer>> retired;
};

// A function-local static, built on first use; its destruction at unload destroys each list, whose
// destructor saves it.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// ---- value syntax ----

std::string KoReplaceEscapes(std::string_view text, bool all) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs all four characters, "\x" and two digits; a shorter tail such as "\x4" at the end,
        // or a non-hexadecimal digit, is copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            const int hi = HexDigit(text[i + 2]), lo = HexDigit(text[i + 3]);
            if (hi >= 0 && lo >= 0) {
                const int byte = hi * 16 + lo;
                if (all || (byte != 0 && byte != '%' && byte != '\\')) {
                    out.push_back(static_cast<char>(byte));
                    i += 3;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

bool KoParseCmdValue(std::string_view value, KoCode::KoCmdParam& param) {
    std::vector<Token> tokens;
    // A value has 2 to 4 fields, none empty, and the first two must be braced; "{Load},{fmt},0,15"
    // gives name "Load", format "fmt", min 0 and max 15.
    if (!Tokenize(value, tokens, 4) || tokens.size() < 2) return false;
    for (const Token& t : tokens)
        if (t.kind == TokenKind::Empty) return false;
    if (tokens[0].kind != TokenKind::Text || tokens[1].kind != TokenKind::Text) return false;

    std::string strings;
    long double min = 0, max = 0;
    if (tokens.size() >= 3) {
        const Token& t = tokens[2];
        if (t.kind == TokenKind::Number) {
            if (!ParseNumber(t.text, min)) return false;
        } else {
            if (t.kind == TokenKind::List) {
                std::vector<Token> items;
                // Each list item must itself be braced, yet `strings` keeps the raw list content:
                // "[{A},{B}]" stores "{A},{B}".
                if (!Tokenize(t.text, items, SIZE_MAX)) return false;
                for (const Token& item : items)
                    if (item.kind != TokenKind::Text) return false;
            }
            strings.assign(t.text);
            // With allowed strings max defaults to 255, which a fourth field can still replace;
            // min stays 0.
            max = 255;
        }
    }
    if (tokens.size() == 4) {
        if (tokens[3].kind != TokenKind::Number || !ParseNumber(tokens[3].text, max)) return false;
    }
    param.name.assign(tokens[0].text);
    param.format = KoReplaceEscapes(tokens[1].text, false);
    param.strings = std::move(strings);
    param.min = min;
    param.max = max;
    return true;
}

// ---- 80-bit extended values ----

void KoEncodeExtended(long double value, uint8_t out[10]) {
    uint64_t mantissa = 0;
    uint32_t exponent = 0;
    // signbit also catches -0.0, so it encodes with the sign bit set.
    const uint32_t sign = std::signbit(value) ? 0x8000u : 0;
    if (std::isnan(value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (value != 0) {
        int e = 0;
        const long double f = std::frexp(std::fabs(value), &e);  // f in [0.5, 1)
        // frexp gives |value| = f·2^e with f in [0.5, 1), which is 1.x·2^(e-1), hence the bias on
        // e-1; 1.0 gives f 0.5, e 1, biased 16383 and mantissa 0.5·2^64 = 2^63, the integer bit
        // alone.
        int biased = e - 1 + 16383;
        // Too large for the 15-bit exponent, so it is stored as infinity.
        if (biased >= 0x7FFF) {
            exponent = 0x7FFF;
            mantissa = 0x8000000000000000ull;
        } else if (biased <= 0) {
            // Subnormal: the integer bit is clear and the exponent field 0.
            mantissa = static_cast<uint64_t>(std::ldexp(std::fabs(value), 16382 + 63));
        } else {
            exponent = static_cast<uint32_t>(biased);
            mantissa = static_cast<uint64_t>(std::ldexp(f, 64));
        }
    }
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    const uint32_t top = sign | exponent;
    out[8] = static_cast<uint8_t>(top & 0xFF);
    out[9] = static_cast<uint8_t>(top >> 8);
}

long double KoDecodeExtended(const uint8_t in[10]) {
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= static_cast<uint64_t>(in[i]) << (8 * i);
    const uint32_t top = in[8] | (static_cast<uint32_t>(in[9]) << 8);
    const bool negative = (top & 0x8000) != 0;
    const int exponent = static_cast<int>(top & 0x7FFF);
    long double v;
    if (exponent == 0x7FFF) {
        // Shifting out the integer bit tells infinity (no fraction bits) from NaN, whatever the
        // integer bit holds.
        v = (mantissa << 1) == 0 ? HUGE_VALL : std::nanl("");
    } else if (exponent == 0) {
        // Exponent field 0 scales like exponent 1 without the integer bit, matching the encoder's
        // subnormal branch.
        v = std::ldexp(static_cast<long double>(mantissa), -16382 - 63);
    } else {
        // For exponent 16383 and mantissa 2^63 this is 2^63·2^-63 = 1.0.
        v = std::ldexp(static_cast<long double>(mantissa), exponent - 16383 - 63);
    }
    return negative ? -v : v;
}

// ---- cache file ----

std::string KoEncodeCmdCache(const KoCode::KoCmdBuffer& list) {
    std::string body;
    uint32_t stored = 0;
    // Commands go out in map order, by hash, then name.
    for (const auto& [k, cmd] : list.commands) {
        const std::vector<const KoCode::KoCmdParam*> keys = StorableKeys(*cmd);
        if (keys.empty()) continue;
        ++stored;
        body += cmd->name;
        body.push_back('\0');
        Put32(body, cmd->hash);
        // A decimal count with no separator; StorableKeys has made sure the next byte is not a
        // digit.
        body += std::to_string(keys.size());
        for (const KoCode::KoCmdParam* p : keys) {
            PutExtended(body, p->max);
            PutExtended(body, p->min);
            for (const std::string* s : {&p->key, &p->format, &p->name, &p->strings}) {
                body += *s;
                body.push_back('\0');
            }
            Put32(body, p->hash);
        }
    }
    // The command count is known only once unstorable commands have been skipped, so it is put in
    // front last.
    return std::to_string(stored) + body;
}

bool KoDecodeCmdCache(std::string_view bytes, KoCode::KoCmdBuffer& list) {
    // Cleared first, so a failure leaves the list empty and a success holds only cache entries.
    list.commands.clear();
    CacheReader in(bytes);
    uint32_t count = 0;
    bool ok = in.Count(count);
    for (uint32_t i = 0; ok && i < count; ++i) {
        auto cmd = std::make_unique<KoCode::KoCmd>(std::string());
        uint32_t keys = 0;
        // Each stored hash must equal hashValue of its text, and a command needs at least one key,
        // as the encoder writes none without.
        ok = in.Text(cmd->name) && in.U32(cmd->hash) && !cmd->name.empty() && !StartsWithDigit(cmd->name) &&
             cmd->hash == hashValue(cmd->name) && in.Count(keys) && keys > 0;
        for (uint32_t j = 0; ok && j < keys; ++j) {
            auto p = std::make_unique<KoCode::KoCmdParam>();
            // cmd->Add fails on a repeated key, so duplicate keys reject the cache.
            ok = in.Extended(p->max) && in.Extended(p->min) && in.Text(p->key) && in.Text(p->format) &&
                 in.Text(p->name) && in.Text(p->strings) && in.U32(p->hash) && ValidKeyName(p->key) &&
                 p->hash == hashValue(p->key) && cmd->Add(std::move(p));
        }
        if (ok) {
            const KoCode::KoCmd::Key key{cmd->hash, cmd->name};
            // A command name that occurs twice rejects the cache as well.
            ok = list.commands.emplace(key, std::move(cmd)).second;
        }
    }
    // Bytes after the last counted command make the read fail too.
    if (ok) ok = in.AtEnd();
    if (!ok) list.commands.clear();
    return ok;
}

// ---- commands and lists ----

KoCode::KoCmd::KoCmd(std::string cmdName) : name(std::move(cmdName)), hash(hashValue(name)) {}

KoCode::KoCmdParam* KoCode::KoCmd::Find(const std::string& key) const {
    auto it = keys.find(Key{hashValue(key), key});
    return it == keys.end() ? nullptr : it->second.get();
}

bool KoCode::KoCmd::Add(std::unique_ptr<KoCmdParam> param) {
    Key k{param->hash, param->key};
    return keys.emplace(std::move(k), std::move(param)).second;
}

KoCode::KoCmdBuffer::KoCmdBuffer(const std::string& file)
    : iniFile(file), cacheName(SetExt(file.c_str(), ".pct")), hash(hashValue(cacheName)) {
    // -1 when the INI file cannot be stat'ed; Load then accepts any existing cache, and IniChanged
    // stays false while the file is still missing.
    iniTime_ = ChangedNs(KoResolvePath(iniFile));
}

KoCode::KoCmdBuffer::~KoCmdBuffer() {
    Save();
}

KoCode::KoCmd* KoCode::KoCmdBuffer::Find(const std::string& name) const {
    auto it = commands.find(KoCmd::Key{hashValue(name), name});
    return it == commands.end() ? nullptr : it->second.get();
}

KoCode::KoCmd* KoCode::KoCmdBuffer::Add(std::unique_ptr<KoCmd> cmd) {
    // Set before the insert, so even a name already present marks the list changed.
    changed = true;
    KoCmd::Key k{cmd->hash, cmd->name};
    auto [it, added] = commands.emplace(std::move(k), std::move(cmd));
    return it->second.get();
}

bool KoCode::KoCmdBuffer::IniChanged() const {
    return ChangedNs(KoResolvePath(iniFile)) != iniTime_;
}

bool KoCode::KoCmdBuffer::Load() {
    commands.clear();
    changed = false;
    // Only the cache's modification time counts; -1 means it cannot be stat'ed.
    const int64_t cacheTime = ModifiedNs(cacheName);
    if (cacheTime < 0) return false;
    // A cache older than its INI file holds old encodings.
    // Written in the same clock tick counts as older: the file may have been
    // edited after the cache within that tick.
    if (iniTime_ >= 0 && cacheTime <= iniTime_) return false;
    std::string bytes;
    if (!KoReadWholeFile(cacheName, bytes)) return false;
    // A decode failure leaves the list empty; `changed` stays false either way, so a loaded list
    // is not written back until something is added.
    return KoDecodeCmdCache(bytes, *this);
}

bool KoCode::KoCmdBuffer::Save() {
    // An unchanged list writes nothing and counts as success.
    if (!changed) return true;
    // Keys read after the INI file changed may mix old and new encodings.
    if (IniChanged()) return false;
    if (!KoWriteFileAtomic(cacheName, KoEncodeCmdCache(*this), KoDurability::kIntermediate)) return false;
    // Cleared only after a successful write, so a failed Save is tried again by the next one,
    // including the destructor's.
    changed = false;
    return true;
}

// ---- process-wide lists ----

KoCode::KoCmdBuffer* KoBindCmdBuffer(const std::string& iniFile) {
    Registry& reg = TheRegistry();
    const std::string cacheName = SetExt(iniFile.c_str(), ".pct");
    // Lists are keyed by their cache name in the same (hash, name) form as commands.
    const KoCode::KoCmd::Key key{hashValue(cacheName), cacheName};
    auto it = reg.lists.find(key);
    if (it != reg.lists.end()) {
        if (!it->second->IniChanged()) return it->second.get();
        // Kept in `retired` so pointers handed out before stay valid; that list's own Save then
        // refuses while its INI file differs from when it was made.
        reg.retired.push_back(std::move(it->second));
        reg.lists.erase(it);
    }
    auto list = std::make_unique<KoCode::KoCmdBuffer>(iniFile);
    // The result of Load is not checked: a missing, stale or damaged cache just leaves the new
    // list empty.
    list->Load();
    KoCode::KoCmdBuffer* bound = list.get();
    reg.lists.emplace(key, std::move(list));
    return bound;
}

void KoSaveCmdBuffers() {
    // Each Save's result is ignored; a list that could not be written keeps `changed` set.
    for (auto& [k, list] : TheRegistry().lists)
        list->Save();
}
