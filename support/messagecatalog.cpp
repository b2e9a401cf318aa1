/*
 * Supplies numbered message texts, either from the table compiled in from messagetable.inc or from
 * a language file found beside this module. The constructor derives candidate abbreviations from
 * the locale environment variables. It tries each one as the extension of the module path in place
 * of the module's own extension, and the first readable file wins. While a file is loaded, Text
 * looks only in its map, so a number that the file lacks gives empty text rather than the built-in
 * one. Instance builds the catalogue once, on its first call.
 */
#include "support/messagecatalog.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "support/modulepath.h"
#include "support/textfile.h"

namespace {

struct BuiltIn {
    unsigned int number;
    const char* text;
};

constexpr BuiltIn kBuiltIn[] = {
#define KO_MESSAGE(name, number, text) {number, text},
#include "support/messagetable.inc"
#undef KO_MESSAGE
};

// The lookup halves the table, so its numbers must ascend.
constexpr bool Ascending() {
    // Strict ascent also rules out a number given twice; the static_assert below checks it at
    // compile time.
    for (size_t i = 1; i < std::size(kBuiltIn); ++i)
        if (kBuiltIn[i - 1].number >= kBuiltIn[i].number) return false;
    return true;
}
static_assert(Ascending(), "message numbers must ascend in messagetable.inc");

const char* FindBuiltIn(unsigned int number) {
    auto it = std::lower_bound(std::begin(kBuiltIn), std::end(kBuiltIn), number,
                               [](const BuiltIn& m, unsigned int n) { return m.number < n; });
    // lower_bound yields the first entry not below the number, which may be a larger one, hence
    // the equality test.
    if (it != std::end(kBuiltIn) && it->number == number) return it->text;
    return nullptr;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The locale that chooses the message language, as the C library would.
std::string MessageLocaleName() {
    // The first non-empty variable wins, in the POSIX order of precedence: LC_ALL, then
    // LC_MESSAGES, then LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

}  // namespace

KoMessageCatalog::KoMessageCatalog() {
    const std::string localeName = MessageLocaleName();
    // The address of a function in this file locates the library or program that holds it.
    const std::string self = KoModulePath(reinterpret_cast<const void*>(&FindBuiltIn));
    const size_t dot = self.rfind('.');
    // The catalogue name replaces the module's extension, so a path without a dot, or whose last
    // dot lies in a directory name (a '/' follows it), leaves the built-in texts. Example:
    // /opt/lib/libko.so with DEU tries /opt/lib/libko.DEU.
    if (dot == std::string::npos || self.find('/', dot) != std::string::npos) return;
    for (const std::string& abbrev : LanguageAbbreviations(localeName)) {
        if (LoadLanguageFile(self.substr(0, dot + 1) + abbrev)) break;
    }
}

KoMessageCatalog& KoMessageCatalog::Instance() {
    static KoMessageCatalog catalog;
    return catalog;
}

std::string KoMessageCatalog::Text(unsigned int number) const {
    if (!languageFile_.empty()) {
        auto it = language_.find(number);
        return it == language_.end() ? std::string() : it->second;
    }
    const char* text = FindBuiltIn(number);
    return text ? text : std::string();
}

std::vector<unsigned int> KoMessageCatalog::BuiltInNumbers() {
    std::vector<unsigned int> numbers;
    for (const BuiltIn& m : kBuiltIn)
        numbers.push_back(m.number);
    return numbers;
}

bool KoMessageCatalog::LoadLanguageFile(const std::string& path) {
    std::vector<std::string> lines;
    // language_ is untouched until the file has been read, so a failed read keeps the current
    // texts.
    if (!KoReadTextLines(path, lines)) return false;
    std::unordered_map<unsigned int, std::string> texts;
    for (const std::string& line : lines) {
        size_t i = 0;
        unsigned long number = 0;
        bool digits = false;
        // Example: "70000 x" reaches 70000 at the fifth digit and breaks with line[4] still a
        // digit, so the separator test below skips the line.
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
            number = number * 10 + static_cast<unsigned>(line[i] - '0');
            if (number > 65535) break;
            digits = true;
            ++i;
        }
        // A line counts only when its digits are followed by one blank or tab. The text is
        // everything after that single separator, so further blanks stay in it, and a later line
        // with the same number replaces an earlier one: "12\tNo file" maps 12 to "No file".
        if (!digits || i >= line.size() || (line[i] != ' ' && line[i] != '\t')) continue;
        texts[static_cast<unsigned int>(number)] = line.substr(i + 1);
    }
    language_ = std::move(texts);
    languageFile_ = path;
    return true;
}

void KoMessageCatalog::UseBuiltIn() {
    language_.clear();
    languageFile_.clear();
}

std::vector<std::string> KoMessageCatalog::LanguageAbbreviations(const std::string& localeName) {
    std::vector<std::string> result;
    // The C and POSIX locales give no abbreviations and keep the built-in texts.
    if (localeName.empty() || localeName == "C" || localeName == "POSIX" || localeName.rfind("C.", 0) == 0)
        return result;
    // Three letters from the locale's own data (deu), when the locale is installed.
    if (locale_t loc = newlocale(LC_ADDRESS_MASK, localeName.c_str(), static_cast<locale_t>(nullptr))) {
        const char* term = nl_langinfo_l(_NL_ADDRESS_LANG_TERM, loc);
        if (term && std::strlen(term) == 3) result.push_back(Upper(term));
        freelocale(loc);
    }
    // The two-letter name is taken from the three-letter one: DEU, then DE.
    if (!result.empty()) {
        result.push_back(result.front().substr(0, 2));
        return result;
    }
    // Without locale data, the letters before the first non-letter are used. de_DE.UTF-8 gives n =
    // 2 and only DE, a prefix like deu_ gives DEU then DE, and one letter or none gives nothing.
    size_t n = 0;
    while (n < localeName.size() && std::isalpha(static_cast<unsigned char>(localeName[n])))
        ++n;
    if (n == 3) result.push_back(Upper(localeName.substr(0, 3)));
    if (n >= 2) result.push_back(Upper(localeName.substr(0, 2)));
    return result;
}
