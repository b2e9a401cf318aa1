/*
 * Maps file names to document templates and decides which build commands apply and which make line
 * each runs. A template is looked up by running NarvFilterMatches over the fixed table in order,
 * so the first matching row wins. Enabling a command depends on a template's default extension,
 * and NarvMakeWord quotes file names that a make line would misread.
 */
#include "shell/narvtemplates.h"

#include <array>
#include <cstring>

#include "support/filenames.h"

namespace {

using D = NarvDocKind;
using V = NarvViewKind;

// Row order decides between matches, and the catch-all "*.*" row must stay last, because
// NarvMatchTemplate returns the last index when nothing else fits.
constexpr std::array<NarvTemplate, kNarvTemplateCount> kTemplates = {{
    {"C", "*.KCS", "KCS", D::kFile, V::kEdit},
    {"C", "*.TMP", "TMP", D::kFile, V::kEdit},
    {"C-Headerdatei", "*.KCH", "KCH", D::kFile, V::kEdit},
    {"Assembler", "*.KAS", "KAS", D::kFile, V::kEdit},
    {"MAK-Datei", "*.MAK", "MAK", D::kFile, V::kEdit},
    {"MAK-Datei", "*.MK1", "MK1", D::kFile, V::kEdit},
    {"MAK-Datei", "*.MK2", "MK2", D::kFile, V::kEdit},
    {"Objekt-Datei", "*.OBJ", "OBJ", D::kObject, V::kEdit},
    {"BIN-Datei", "*.BIN", "BIN", D::kImage, V::kEdit},
    {"Bibliothek", "*.LIB", "LIB", D::kObject, V::kEdit},
    {"Objekt-Code", "*.LST", "LST", D::kFile, V::kEdit},
    {"MAP-Datei", "*.MAP", "MAP", D::kFile, V::kEdit},
    {"Cross-Referenz", "*.CRF", "CRF", D::kFile, V::kEdit},
    {"DEF-Datei", "*.DEF", "DEF", D::kFile, V::kEdit},
    {"TXT-Datei", "*.TXT", "TXT", D::kFile, V::kEdit},
    {"LOG-Datei", "*.LOG", "LOG", D::kFile, V::kList},
    {"TST-Datei", "*.TST", "TST", D::kFile, V::kEdit},
    {"DBG-Datei", "*.DBG", "DBG", D::kFile, V::kEdit},
    {"HEX-Edit", "*.*", "", D::kFile, V::kDump},
}};

char Lower(char c) {
    // Only ASCII A to Z are folded; every other byte compares as it is.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool OneOf(const char* ext, std::initializer_list<const char*> list) {
    for (const char* e : list)
        if (std::strcmp(ext, e) == 0) return true;
    return false;
}

}  // namespace

const NarvTemplate& NarvTemplateAt(size_t index) {
    // at() throws std::out_of_range for an index of kNarvTemplateCount or more.
    return kTemplates.at(index);
}

bool NarvFilterMatches(std::string_view filter, std::string_view path) {
    if (filter == "*.*") return true;
    // Any other pattern, such as "a*.txt", matches nothing.
    if (filter.substr(0, 2) != "*.") return false;
    const KoFileNameParts parts = KoFileNameParts::Split(std::string(path));
    // The extension part holds its dot.
    return parts.ext.size() > 1 &&
           NarvSameIgnoringCase(std::string_view(parts.ext).substr(1), filter.substr(2));
}

size_t NarvMatchTemplate(std::string_view path) {
    for (size_t i = 0; i < kTemplates.size(); ++i)
        if (NarvFilterMatches(kTemplates[i].filter, path)) return i;
    // The last row's "*.*" already matches inside the loop, so this return only guards the table's
    // order.
    return kTemplates.size() - 1;
}

bool NarvCommandEnabled(int command, const char* ext) {
    // A null or empty extension disables every command, the family commands included.
    if (!ext || !*ext) return false;
    switch (command) {
        case kNarvCmMake:
            return OneOf(ext, {"MAK", "MK1", "MK2"});
        case kNarvCmAssembler:
            return OneOf(ext, {"KAS"});
        case kNarvCmPreprocessor:
            return OneOf(ext, {"KCS"});
        case kNarvCmCompiler:
            return OneOf(ext, {"KCS", "TMP"});
        case kNarvCmFamily8:
        case kNarvCmFamily16:
            return OneOf(ext, {"KCS", "TMP", "KAS"});
        default:
            return false;
    }
}

std::string NarvMakeWord(const std::string& name) {
    // Quotes an empty name, a name holding a blank or "=", one starting with "#", and one whose
    // only "/" is its first character: "/x" becomes "\"/x\"", while "/src/a.kcs" stays bare.
    bool quote = name.find_first_of(" =") != std::string::npos || name.empty() || name[0] == '#' ||
                 (name[0] == '/' && name.find('/', 1) == std::string::npos);
    return quote ? "\"" + name + "\"" : name;
}

std::string NarvCommandLine(int command, int family, const std::string& path) {
    const std::string word = NarvMakeWord(path);
    switch (command) {
        case kNarvCmPreprocessor:
            return "$(PRC) " + word;
        case kNarvCmCompiler:
            return "$(CMP) " + word;
        case kNarvCmAssembler:
            // Any family other than 16 gets "/e".
            return (family == 16 ? "$(ASM) /x " : "$(ASM) /e ") + word;
        default:
            return std::string();
    }
}

std::string NarvBesidePath(const std::string& path, const std::string& name) {
    const KoFileNameParts parts = KoFileNameParts::Split(path);
    std::string dir = parts.drive + parts.dir;
    // A path without a directory gives the bare name: "a.kcs" with "message.log" gives
    // "message.log".
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    return dir + name;
}

std::string NarvLogPath(const std::string& path) {
    return NarvBesidePath(path, "message.log");
}

bool NarvSameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}
