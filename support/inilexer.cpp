/*
 * Splits INI text into physical lines and classifies each as blank, comment, section, key or
 * other. KoLexIni drops a UTF-8 byte-order mark, cuts the text at LF, CR LF or CR, and passes each
 * line to KoLexIniLine. KoLexIniLine lexes the line under the Profile rules through KoLexIniView
 * and copies the result into owned strings. The Editor rules go through LexEditorLine instead.
 */
#include "support/inilexer.h"

std::string_view KoIniTrim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool KoIniNameEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters are folded, so the bytes of UTF-8 sequences must match exactly, and
        // names of different sizes never match.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string KoIniValue(std::string_view rawValue) {
    std::string_view v = KoIniTrim(rawValue);
    // Quotes go only when both ends carry the same quote character: 'x' becomes x, but a value
    // that opens with a double quote and closes with a single one stays whole.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

namespace {

// Blanks and control characters removed from both ends, as the editors trim names.
std::string_view TrimControls(std::string_view s) {
    // The unsigned cast keeps bytes of 0x80 and above, such as those of UTF-8 letters, from
    // comparing as negative and being trimmed.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

KoIniLineView LexEditorLine(std::string_view raw) {
    KoIniLineView line;
    if (raw.empty()) return line;
    // The line is not trimmed first, so an indented ';' or '[' line falls through to the key
    // branch.
    if (raw.front() == ';') {
        line.kind = KoIniLine::Comment;
    } else if (raw.front() == '[' && raw.back() == ']' && raw.size() >= 2) {
        line.kind = KoIniLine::Section;
        line.name = TrimControls(raw.substr(1, raw.size() - 2));
    } else {
        // Any other line is a key, even one of blanks only (its name is empty).
        const size_t eq = raw.find('=');
        line.kind = KoIniLine::Key;
        line.name = TrimControls(raw.substr(0, eq));
        line.hasEquals = eq != std::string_view::npos;
    }
    return line;
}

}  // namespace

KoIniLineView KoLexIniView(std::string_view raw, KoIniRules rules) {
    if (rules == KoIniRules::Editor) return LexEditorLine(raw);
    KoIniLineView line;
    const std::string_view t = KoIniTrim(raw);
    if (t.empty()) {
        line.kind = KoIniLine::Blank;
    } else if (t.front() == ';') {
        line.kind = KoIniLine::Comment;
    } else if (t.front() == '[') {
        const size_t close = t.find(']');
        line.kind = KoIniLine::Section;
        // Without ']' the name runs to the end of the line, and text after ']' is ignored, so "  [
        // Main ] x" gives the name Main.
        line.name = KoIniTrim(t.substr(1, close == std::string_view::npos ? t.size() - 1 : close - 1));
    } else {
        const size_t eq = t.find('=');
        line.kind = KoIniLine::Key;
        if (eq == std::string_view::npos) {
            line.name = t;
        } else {
            line.name = KoIniTrim(t.substr(0, eq));
            std::string_view v = KoIniTrim(t.substr(eq + 1));
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            line.value = v;
            line.hasEquals = true;
        }
        // A line such as "=5" has an empty name and becomes Other rather than a key.
        if (line.name.empty()) line.kind = KoIniLine::Other;
    }
    return line;
}

KoIniLine KoLexIniLine(std::string_view raw) {
    const KoIniLineView view = KoLexIniView(raw);
    KoIniLine line;
    line.kind = view.kind;
    line.raw = std::string(raw);
    // The views point into raw, so they are copied into owned strings here.
    line.name = std::string(view.name);
    line.value = std::string(view.value);
    line.hasEquals = view.hasEquals;
    return line;
}

KoIniText KoLexIni(std::string_view text) {
    KoIniText out;
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        out.bom = true;
        text.remove_prefix(3);
    }
    bool styleSeen = false;
    size_t start = 0;
    out.finalLineEnd = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        out.lines.push_back(KoLexIniLine(text.substr(start, i - start)));
        KoLineEnd style = KoLineEnd::LF;
        if (c == '\r') {
            style = KoLineEnd::CR;
            // A CR directly followed by LF is one CRLF end, and the extra ++i makes start skip the
            // LF. An LF followed by a CR counts as two ends with an empty line between them.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                style = KoLineEnd::CRLF;
                ++i;
            }
        }
        out.lines.back().eol = c == '\n' ? "\n" : style == KoLineEnd::CRLF ? "\r\n" : "\r";
        // The file's style is the first line end met: for "a", CR LF, "b", LF the style is CRLF.
        if (!styleSeen) {
            out.lineEnd = style;
            styleSeen = true;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        out.lines.push_back(KoLexIniLine(text.substr(start)));
        out.finalLineEnd = false;
    }
    return out;
}
