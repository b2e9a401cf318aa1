/*
 * Answers questions about the project definition file and its companion file, opening a fresh
 * KoMemIniFile for each call once the file is found on disk. Define and kind numbers index the
 * name tables from 1, and out-of-range numbers are turned away before any file is opened. A lookup
 * goes from a kind section's identifier to its number in the definition file, or from the
 * companion file's [Files] section to a file name. FileOfKindNumber chains the two. The overloads
 * that take a KoMemIniFile let a caller read one file and use it for many queries.
 */
#include "editors/common/kodeffile.h"

#include <sys/stat.h>

#include <set>
#include <string_view>

#include "editors/common/koinifile.h"
#include "support/filenames.h"
#include "support/textfile.h"

namespace {

// Indexed by define number minus one, so the order must match kDefineTerminal to kDefineStdlib.
constexpr std::string_view kDefines[] = {"__TERMINAL__", "__FIRMWARE__", "__NARV__", "__STDLIB__"};
// Indexed by kind number minus one, matching kKindScreen to kKindPalette.
constexpr std::string_view kKinds[] = {"Screen", "Variable", "Message", "Font", "Bitmap", "Palette"};
// Exclusive bound of FirstFreeNumber's search.
constexpr int32_t kNumberLimit = 65535;

// A project file named without a directory lies in the current directory
// (not in the kit's configuration directory, as for other INI files).
std::string ProjectPath(const std::string& name) {
    // "a.def" becomes "./a.def"; an empty name, or one with either separator, passes as it is.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return name;
    return "./" + name;
}

// Whether the file the INI object reads exists on disk now.
bool Exists(const KoMemIniFile& ini) {
    if (ini.Path().empty()) return false;
    struct stat st {};
    // S_ISREG makes a directory of that name count as missing.
    return stat(KoResolvePath(ini.Path()).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string_view TrimBlanks(std::string_view s) {
    // Every byte up to and including the space is trimmed, control characters too.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string CleanCommaList(const std::string& text) {
    std::string clean;
    bool commaSeen = false;
    for (char c : text) {
        // The pending flag writes a comma only when a non-comma character follows. So " a, ,b,, "
        // gives "a,b", and ",,a" gives ",a".
        if (c == ' ' || c == '\t') continue;
        if (c == ',') {
            commaSeen = true;
            continue;
        }
        if (commaSeen) clean += ',';
        clean += c;
        commaSeen = false;
    }
    return clean;
}

std::string CompanionFileName(const std::string& defFile) {
    // SetExt replaces the extension, so "p.def" gives "p.kft".
    return SetExt(defFile.c_str(), ".kft");
}

std::string VariableFileName(const std::string& defFile) {
    return SetExt(defFile.c_str(), ".kvf");
}

int32_t ReadProjectDefine(const std::string& defFile, int define) {
    // The number is checked before the file is opened, so 0 or 5 answers -1 without touching the
    // disk.
    if (define < 1 || define > static_cast<int>(std::size(kDefines))) return -1;
    const KoMemIniFile ini(ProjectPath(defFile));
    if (!Exists(ini)) return -1;
    return ini.ReadInteger("Define", kDefines[define - 1], -1);
}

bool IsEightBitTerminal(int32_t terminal) {
    // Model numbers taken literally; -1 from a missing define is no 8-bit model.
    return terminal == 200 || terminal == 210 || terminal == 300 || terminal == 310;
}

bool ReadUseVariable(const std::string& defFile, const std::string& screen, Kovra::KoStringList* list) {
    if (!list || screen.empty()) return false;
    const KoMemIniFile ini(ProjectPath(defFile));
    if (!Exists(ini)) return false;
    return ReadUseVariable(ini, screen, list);
}

bool ReadUseVariable(const KoMemIniFile& ini, const std::string& screen, Kovra::KoStringList* list) {
    if (!list || screen.empty()) return false;
    const std::string value = ini.ReadString("UseVariable", screen, "");
    // The list is changed only after the screen's value has been read.
    Kovra::KoListUpdate update(list, true);
    std::string_view rest(value);
    // Each piece before a comma is added even when it trims to nothing: "a, b,,c" gives "a", "b",
    // "", "c". The tail after the last comma is added only when not blank, so "a," gives just "a".
    for (size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
        list->Add(std::string(TrimBlanks(rest.substr(0, comma))));
        rest.remove_prefix(comma + 1);
    }
    if (!TrimBlanks(rest).empty()) list->Add(std::string(TrimBlanks(rest)));
    return true;
}

std::string FileKindSection(int kind) {
    if (kind < 1 || kind > static_cast<int>(std::size(kKinds))) return {};
    return std::string(kKinds[kind - 1]);
}

bool ReadFileKindEntries(const std::string& defFile, int kind, Kovra::KoStringList* list) {
    // The list and kind are checked before the file is opened, so a bad call never touches the
    // disk.
    if (!list || FileKindSection(kind).empty()) return false;
    const KoMemIniFile ini(ProjectPath(defFile));
    if (!Exists(ini)) return false;
    return ReadFileKindEntries(ini, kind, list);
}

bool ReadFileKindEntries(const KoMemIniFile& ini, int kind, Kovra::KoStringList* list) {
    const std::string section = FileKindSection(kind);
    if (!list || section.empty()) return false;
    Kovra::KoStringList keys;
    ini.ReadSection(section, &keys);
    Kovra::KoListUpdate update(list, true);
    for (const Kovra::KoStringList::Item& key : keys)
        list->Add(key.text, ini.ReadInteger(section, key.text, -1));
    return true;
}

std::string LookupCompanionFile(const std::string& defFile, const std::string& identifier) {
    if (identifier.empty()) return {};
    const KoMemIniFile ini(ProjectPath(CompanionFileName(defFile)));
    if (!Exists(ini)) return {};
    Kovra::KoStringList files;
    ini.ReadSection("Files", &files);
    // The values are compared in file order, and the first key whose value equals the identifier
    // wins.
    for (const Kovra::KoStringList::Item& file : files)
        if (ini.ReadString("Files", file.text, "") == identifier) return file.text;
    return {};
}

std::string LookupFileIdentifier(const std::string& defFile, const std::string& fileName) {
    if (fileName.empty()) return {};
    const KoFileNameParts parts = KoFileNameParts::Split(fileName);
    // Name and extension alone drop the directory, matching the companion file's keys.
    const std::string bare = parts.name + parts.ext;
    if (bare.empty()) return {};
    const KoMemIniFile ini(ProjectPath(CompanionFileName(defFile)));
    if (!Exists(ini)) return {};
    return ini.ReadString("Files", bare, "");
}

std::string FileOfKindNumber(const std::string& defFile, int32_t number, int kind) {
    const std::string section = FileKindSection(kind);
    if (section.empty()) return {};
    std::string identifier;
    {
        const KoMemIniFile ini(ProjectPath(defFile));
        if (!Exists(ini)) return {};
        Kovra::KoStringList keys;
        ini.ReadSection(section, &keys);
        for (const Kovra::KoStringList::Item& key : keys) {
            // A number of -1 matches the first unnumbered identifier, or one whose value is no
            // integer.
            if (ini.ReadInteger(section, key.text, -1) == number) {
                identifier = key.text;
                break;
            }
        }
    }
    // When no key matched, the identifier is empty, and LookupCompanionFile answers empty.
    return LookupCompanionFile(defFile, identifier);
}

int32_t FirstFreeNumber(const std::string& defFile, int kind, int32_t start) {
    // A zero or negative start falls back to 0; a positive one falls back to itself.
    const int32_t fallback = start > 0 ? start : 0;
    const std::string section = FileKindSection(kind);
    if (section.empty()) return fallback;
    const KoMemIniFile ini(ProjectPath(defFile));
    if (!Exists(ini)) return fallback;
    Kovra::KoStringList keys;
    ini.ReadSection(section, &keys);
    std::set<int32_t> used;
    for (const Kovra::KoStringList::Item& key : keys)
        used.insert(ini.ReadInteger(section, key.text, -1));
    // With start 1 and numbers {1, 2, 4} in use, the answer is 3. A start of 65535 or more skips
    // the loop and returns the fallback.
    for (int32_t n = start; n < kNumberLimit; ++n)
        if (!used.count(n)) return n;
    return fallback;
}
