/*
 * Splits one assembler line into style runs for the editor control. A left-to-right scan takes one
 * token at a time and picks its style from the token's first byte. Add merges neighbouring runs of
 * the same style, so the run lengths always sum to the line's length. Reserved words are matched
 * by lower-casing the token's ASCII letters and comparing it with the assembler's word list.
 */
#include "editors/source/model/kosrchighlight.h"

#include <string>

#include "editors/source/model/kosrcdefaults.h"

namespace KoSrcEdt {

namespace {

bool IsWordStart(unsigned char c) {
    // Bytes from 0x80 on count as letters, so an identifier containing 8-bit or multi-byte
    // characters stays one run.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsWordChar(unsigned char c) {
    return IsWordStart(c) || IsDigit(c);
}
bool IsOperator(char c) {
    return std::string_view(".+-,:[]").find(c) != std::string_view::npos;
}

void Add(std::vector<KoStyleRun>& runs, size_t length, KoSrcStyle style) {
    if (length == 0) return;
    // Merging joins neighbouring tokens of the same style: two blanks become one Default run of
    // length 2.
    if (!runs.empty() && runs.back().style == style)
        runs.back().length += length;
    else
        runs.push_back({length, style});
}

}  // namespace

bool IsAsmReservedWord(std::string_view word) {
    std::string lower(word);
    // Only ASCII letters are lowered, so a token written in any case matches only list entries
    // that are themselves lower-case.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    for (const std::string& reserved : ReservedWords(KoSrcLanguage::Asm))
        if (reserved == lower) return true;
    return false;
}

std::vector<KoStyleRun> AsmStyleRuns(std::string_view line) {
    std::vector<KoStyleRun> runs;
    size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        size_t end = i + 1;
        KoSrcStyle style = KoSrcStyle::Default;
        // A ';' inside a string never reaches this branch, because the string branch consumes it
        // first; otherwise the comment runs to the line's end.
        if (c == ';') {
            end = line.size();
            style = KoSrcStyle::Comment;
        } else if (c == '#') {
            while (end < line.size() && IsWordChar(static_cast<unsigned char>(line[end])))
                ++end;
            style = KoSrcStyle::Directive;
        } else if (c == '"' || c == '\'') {
            // An unclosed string runs to the end of the line; when the closing quote is found, it
            // is included in the run.
            while (end < line.size() && line[end] != static_cast<char>(c))
                ++end;
            if (end < line.size()) ++end;
            style = KoSrcStyle::String;
        } else if (IsDigit(c) || c == '$') {
            while (end < line.size() && IsWordChar(static_cast<unsigned char>(line[end])))
                ++end;
            style = KoSrcStyle::Number;
        } else if (IsWordStart(c)) {
            while (end < line.size() && IsWordChar(static_cast<unsigned char>(line[end])))
                ++end;
            style = IsAsmReservedWord(line.substr(i, end - i)) ? KoSrcStyle::ReservedWord
                                                               : KoSrcStyle::Identifier;
        } else if (IsOperator(static_cast<char>(c))) {
            style = KoSrcStyle::Operator;
        }
        Add(runs, end - i, style);
        i = end;
    }
    return runs;
}

}  // namespace KoSrcEdt
