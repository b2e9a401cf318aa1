// The numbered message texts: the built-in table, or a language catalogue
// beside kolog32 chosen from the user's locale.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "support/koexport.h"

class KO_EXPORT KoMessageCatalog {
public:
    // The process-wide catalogue, chosen on first use.
    static KoMessageCatalog& Instance();

    // The text of `number`; empty when the catalogue has none.
    std::string Text(unsigned int number) const;
    // The numbers of the built-in table, ascending.
    static std::vector<unsigned int> BuiltInNumbers();
    // Path of the loaded language catalogue; empty when the built-in texts are used.
    const std::string& LanguageFile() const { return languageFile_; }

    // Replaces the texts by those of a catalogue file ("number text" lines);
    // false (and no change) when the file cannot be read.
    bool LoadLanguageFile(const std::string& path);
    // Goes back to the built-in texts.
    void UseBuiltIn();

    // The catalogue names tried for a locale name such as de_DE.UTF-8, in
    // order: the three-letter, then the two-letter language abbreviation.
    static std::vector<std::string> LanguageAbbreviations(const std::string& localeName);

private:
    KoMessageCatalog();
    std::unordered_map<unsigned int, std::string> language_;
    std::string languageFile_;
};
