/*
 * Reads and writes one section of an INI file through the koprofile cache, copying results into
 * caller buffers as zero-terminated strings or double-zero-terminated lists, cut to fit. The
 * constructor copies the section and file names and resolves the path once. Each read then gets
 * the document from koprofile::Load(path_). Each write builds an Edit, passes it to
 * koprofile::Apply and may set wrote_, which makes the destructor flush the file. Numeric reads go
 * through a 16-character buffer and decimal parsers; numeric writes format decimal text and reuse
 * WriteString.
 */
#include "support/koprofile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "support/profilecache.h"
#include "support/textfile.h"

namespace {

// A null name stays null; the copy includes the terminator and is freed with delete[] by the
// destructor.
char* CopyOf(const char* s) {
    if (!s) return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* copy = new char[n];
    std::memcpy(copy, s, n);
    return copy;
}

// Copies `text` into `buffer`, cut to fit; returns the characters copied.
unsigned int CopyCut(const std::string& text, char* buffer, unsigned int size) {
    if (!buffer || size == 0) return 0;
    // Example: "hello!" into size 5 copies "hell", sets the terminator and returns 4.
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<unsigned int>(n);
}

// Copies names as a double-zero-terminated list, cut to fit like the profile
// functions: a list that does not fit returns size - 2.
unsigned int CopyList(const std::vector<std::string>& names, char* buffer, unsigned int size) {
    if (!buffer || size == 0) return 0;
    // Zeroing the whole buffer first means every exit leaves valid terminators.
    std::memset(buffer, 0, size);
    if (size < 2) return 0;
    size_t pos = 0;
    for (const std::string& name : names) {
        // Example: {"ab","cd"} into size 6: "ab" fits (0+2+2 ≤ 6) and pos becomes 3; "cd" needs 7,
        // so room is 1 and "c" is copied. The buffer holds "ab\0c\0\0" and the call returns 4.
        if (pos + name.size() + 2 > size) {
            // A list that fills the buffer to its last byte leaves no room.
            const size_t room = pos < size - 2 ? size - 2 - pos : 0;
            std::memcpy(buffer + pos, name.data(), std::min(room, name.size()));
            buffer[size - 2] = 0;
            buffer[size - 1] = 0;
            return size - 2;
        }
        std::memcpy(buffer + pos, name.data(), name.size());
        pos += name.size();
        buffer[pos++] = 0;
    }
    // Each accepted name kept pos+len+2 ≤ size, so pos ≤ size-2 here; an empty list yields two
    // zeros and returns 0.
    buffer[pos] = 0;
    return static_cast<unsigned int>(pos);
}

// Decimal text as strtol reads it, on 32 bits: blanks, a sign, digits; saturated.
int32_t ParseI32(const std::string& text) {
    // Non-numeric text gives 0; "3000000000" saturates to INT32_MAX.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Decimal text as strtoul reads it on 32 bits: a minus sign negates modulo 2^32.
uint32_t ParseUI32(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    unsigned long long v = 0;
    bool overflow = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + static_cast<unsigned>(text[i++] - '0');
        // The overflow flag wins over the sign: "-5000000000" returns UINT32_MAX, while "-1"
        // returns 4294967295.
        if (v > UINT32_MAX) overflow = true, v = UINT32_MAX;
    }
    if (overflow) return UINT32_MAX;
    return negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(v)) : static_cast<uint32_t>(v);
}

// A null file means win.ini in the configuration directory, taken unresolved; a name without '/'
// after KoSlashes lies in that directory; any other name is resolved as given.
std::string ProfilePath(const char* file) {
    if (!file) return KoConfigDir() + "win.ini";
    const std::string name = KoSlashes(file);
    if (name.find('/') == std::string::npos) return KoResolvePath(KoConfigDir() + name);
    return KoResolvePath(name);
}

}  // namespace

std::string KoConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string dir;
    // Example: with XDG_CONFIG_HOME unset and HOME=/home/u the result is "/home/u/.config/kovra/";
    // with neither set it is "./.config/kovra/".
    if (xdg && *xdg) {
        dir = xdg;
    } else {
        const char* home = std::getenv("HOME");
        dir = std::string(home && *home ? home : ".") + "/.config";
    }
    if (dir.back() != '/') dir += '/';
    return dir + "kovra/";
}

KoProfile::KoProfile(const char* section, const char* file)
    : section_(CopyOf(section)), file_(CopyOf(file)), path_(ProfilePath(file)) {}

KoProfile::~KoProfile() {
    // Flushes only when a write was applied through this profile.
    if (wrote_) koprofile::Flush(path_);
    delete[] section_;
    delete[] file_;
}

bool KoProfile::Good() const {
    // Without a named file the profile counts as good even if win.ini is missing; otherwise it
    // must be an existing regular file.
    if (!file_) return true;
    struct stat st {};
    return stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

unsigned int KoProfile::GetString(const char* key, char* buffer, unsigned int size, const char* def) const {
    // Without a section the profile functions list the sections, without a key the keys.
    if (!section_) return GetSections(buffer, size);
    if (!key) return GetKeys(buffer, size);
    const KoIniDocument& doc = koprofile::Load(path_);
    const auto value = doc.Get(section_, key, true);
    // A value that is found is returned even when empty; only a missing key uses the default.
    if (value) return CopyCut(*value, buffer, size);
    // The profile functions drop trailing blanks of the default.
    std::string fallback = def ? def : "";
    // Only spaces are trimmed: a default of "abc  " yields "abc".
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.pop_back();
    return CopyCut(fallback, buffer, size);
}

std::string KoProfile::GetString(const char* key, const char* def) const {
    // Values longer than 16383 characters come back cut.
    std::vector<char> buffer(16384);
    const unsigned int n = GetString(key, buffer.data(), static_cast<unsigned int>(buffer.size()), def);
    // A string of the buffer: it ends at the first zero (the first name of a list).
    return std::string(buffer.data(), strnlen(buffer.data(), n));
}

bool KoProfile::GetI32(const char* key, int32_t& value) const {
    char buffer[16];
    // The 16-byte buffer keeps at most 15 characters; a missing key or an empty value returns 0
    // and so false.
    if (GetString(key, buffer, sizeof buffer, "") == 0) return false;
    value = ParseI32(buffer);
    return true;
}

bool KoProfile::GetUI32(const char* key, uint32_t& value) const {
    char buffer[16];
    if (GetString(key, buffer, sizeof buffer, "") == 0) return false;
    value = ParseUI32(buffer);
    return true;
}

int16_t KoProfile::GetInt(const char* key, int16_t def) const {
    int32_t v;
    // Keeps the low 16 bits: 70000 gives 4464 and 65535 gives -1.
    return GetI32(key, v) ? static_cast<int16_t>(static_cast<uint16_t>(v)) : def;
}

uint16_t KoProfile::GetInt(const char* key, uint16_t def) const {
    uint32_t v;
    return GetUI32(key, v) ? static_cast<uint16_t>(v) : def;
}

int32_t KoProfile::GetInt(const char* key, int32_t def) const {
    int32_t v;
    return GetI32(key, v) ? v : def;
}

uint32_t KoProfile::GetInt(const char* key, uint32_t def) const {
    uint32_t v;
    return GetUI32(key, v) ? v : def;
}

unsigned int KoProfile::GetKeys(char* buffer, unsigned int size) const {
    if (!section_) return GetSections(buffer, size);
    const KoIniDocument& doc = koprofile::Load(path_);
    return CopyList(doc.Keys(section_, true), buffer, size);
}

std::vector<std::string> KoProfile::KeyNames() const {
    const KoIniDocument& doc = koprofile::Load(path_);
    // A null section makes this the file's section names.
    std::vector<std::string> names = section_ ? doc.Keys(section_, true) : doc.Sections();
    // The list ends at an empty name, as the zero-separated form does.
    const auto empty =
        std::find_if(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
    names.erase(empty, names.end());
    return names;
}

unsigned int KoProfile::GetSections(char* buffer, unsigned int size) const {
    const KoIniDocument& doc = koprofile::Load(path_);
    return CopyList(doc.Sections(), buffer, size);
}

bool KoProfile::WriteInt(const char* key, int16_t value) {
    return WriteInt(key, static_cast<int32_t>(value));
}

bool KoProfile::WriteInt(const char* key, uint16_t value) {
    return WriteInt(key, static_cast<uint32_t>(value));
}

bool KoProfile::WriteInt(const char* key, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WriteString(key, text);
}

bool KoProfile::WriteInt(const char* key, uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", value);
    return WriteString(key, text);
}

bool KoProfile::WriteString(const char* key, const char* value) {
    if (!section_) return false;
    // win.ini and bare names live in the configuration directory, made on first write.
    if (path_.rfind(KoConfigDir(), 0) == 0) {
        std::error_code ec;
        std::filesystem::create_directories(KoConfigDir(), ec);
    }
    if (!koprofile::Writable(path_)) return false;
    koprofile::Edit edit{koprofile::Edit::SetKey, section_, key ? key : "", value ? value : ""};
    // A null key removes the whole section; a null value removes only the key.
    if (!key) {
        edit.kind = koprofile::Edit::RemoveSection;
    } else if (!value) {
        edit.kind = koprofile::Edit::RemoveKey;
    }
    if (!koprofile::Apply(path_, edit)) return true;
    wrote_ = true;
    return true;
}

bool KoProfile::DeleteSection() {
    return WriteString(nullptr, nullptr);
}

bool KoProfile::DeleteKey(const char* key) {
    return key ? WriteString(key, nullptr) : false;
}

bool KoProfile::Flush() {
    return koprofile::Flush(path_);
}

bool KoProfile::FlushAll() {
    return koprofile::FlushAll();
}
