// The source editor's built-in data: the code templates and auto-replace
// list of its two languages (what the user's settings files start from) and
// the reserved words its highlighting marks.
#pragma once

#include <string>
#include <vector>

namespace KoSrcEdt {

// The languages of sources; the number names the settings files (.kt1, .ka2).
enum class KoSrcLanguage { None = 0, NarvC = 1, Asm = 2 };

// A code template: its name (typed before Ctrl+J), a description and its
// text, in which "|" marks the caret and "\r" a line break.
struct KoCodeTemplate {
    std::string name;
    std::string description;
    std::string text;
    bool operator==(const KoCodeTemplate&) const = default;
};

// A word the editor replaces as it is typed.
struct KoAutoReplace {
    std::string word;
    std::string replacement;
    bool operator==(const KoAutoReplace&) const = default;
};

// The language of a source by its extension: assembler for ".kas" (any case),
// NARV-C for every other.
KoSrcLanguage LanguageOfFile(const std::string& fileName);

std::vector<KoCodeTemplate> DefaultTemplates(KoSrcLanguage language);
std::vector<KoAutoReplace> DefaultAutoReplace(KoSrcLanguage language);
// The reserved words: NARV-C's are matched with case, the assembler's without.
const std::vector<std::string>& ReservedWords(KoSrcLanguage language);
bool KeywordsIgnoreCase(KoSrcLanguage language);

// The template of that name, null when there is none.
const KoCodeTemplate* FindTemplate(const std::vector<KoCodeTemplate>& templates, const std::string& name);

}  // namespace KoSrcEdt
