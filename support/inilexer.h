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

// Classifies one line: "[name]" a section, ";" a comment, "name=value" a key;
// a line without "=" is a key with an empty value.
KO_EXPORT KoIniLine KoLexIniLine(std::string_view raw);
// Splits and classifies a whole file's text.
KO_EXPORT KoIniText KoLexIni(std::string_view text);
// A value as a reader sees it: trimmed, one pair of enclosing quotes removed.
KO_EXPORT std::string KoIniValue(std::string_view rawValue);
// Blanks and tabs removed from both ends.
KO_EXPORT std::string_view KoIniTrim(std::string_view s);
// Names compare without regard to ASCII letter case.
KO_EXPORT bool KoIniNameEqual(std::string_view a, std::string_view b);
