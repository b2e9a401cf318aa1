// The INI lexer shared by profile access and the editors' in-memory INI file,
// so that both read project files alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/koexport.h"

// One physical line of an INI file, classified.
struct KO_EXPORT KoIniLine {
    enum Kind { Blank, Comment, Section, Key, Other };
    Kind kind = Blank;
    std::string raw;         // the line as it stands, without its line end
    std::string name;        // section or key name, trimmed
    std::string value;       // a key's value: trimmed, one pair of enclosing quotes removed
    std::string eol;         // the line's own line end as read; empty for a new line or a last one without
    bool hasEquals = false;  // a key line that holds "="; without one the profile functions see no key
};

// The line-end style of a file, kept when keys of it are edited.
enum class KoLineEnd { LF, CRLF, CR };

struct KO_EXPORT KoIniText {
    std::vector<KoIniLine> lines;
    KoLineEnd lineEnd = KoLineEnd::LF;
    bool bom = false;          // the file began with a UTF-8 byte-order mark
    bool finalLineEnd = true;  // the last line had a line end
};

// How lines are told apart. Profile: as the profile functions read, the line
// trimmed first, so an indented "[name]" is a section. Editor: as the
// editors' in-memory INI file reads, a section or comment only from the
// line's first character, names trimmed of blanks and control characters.
enum class KoIniRules { Profile, Editor };

// One line classified, its name and value views into the line's text.
struct KoIniLineView {
    KoIniLine::Kind kind = KoIniLine::Blank;
    std::string_view name;
    std::string_view value;  // Profile rules only; empty under Editor rules
    bool hasEquals = false;
};

// Classifies one line: "[name]" a section, ";" a comment, "name=value" a key;
// a line without "=" is a key with an empty value.
KO_EXPORT KoIniLineView KoLexIniView(std::string_view raw, KoIniRules rules = KoIniRules::Profile);
KO_EXPORT KoIniLine KoLexIniLine(std::string_view raw);

// Cuts text into lines at LF, CR LF or CR without copying: `line(raw, eol)`
// for each, `eol` empty for a last line without an end. A UTF-8 byte-order
// mark is skipped; the answer tells whether there was one.
template <class LineFn>
bool KoForEachIniLine(std::string_view text, LineFn&& line) {
    const bool bom = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) text.remove_prefix(3);
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        const size_t end = i;
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        line(text.substr(start, end - start), text.substr(end, i + 1 - end));
        start = i + 1;
    }
    if (start < text.size()) line(text.substr(start), std::string_view());
    return bom;
}
// Splits and classifies a whole file's text.
KO_EXPORT KoIniText KoLexIni(std::string_view text);
// A value as a reader sees it: trimmed, one pair of enclosing quotes removed.
KO_EXPORT std::string KoIniValue(std::string_view rawValue);
// Blanks and tabs removed from both ends.
KO_EXPORT std::string_view KoIniTrim(std::string_view s);
// Names compare without regard to ASCII letter case.
KO_EXPORT bool KoIniNameEqual(std::string_view a, std::string_view b);
