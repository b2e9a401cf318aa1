// An INI file held as its lines, edited one line at a time so that comments,
// order and the line-end style stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/inilexer.h"
#include "support/koexport.h"

class KO_EXPORT KoIniDocument {
public:
    KoIniDocument() {}
    explicit KoIniDocument(std::string_view text) { Parse(text); }

    void Parse(std::string_view text);
    // The whole file as text, in its own line-end style.
    std::string Text() const;

    // The value of a key in the first section of that name; none when missing.
    // With `profileRules`, a line without "=" is no key (as the profile functions read).
    std::optional<std::string> Get(std::string_view section, std::string_view key,
                                   bool profileRules = false) const;
    // Key names of the first section of that name, in file order.
    std::vector<std::string> Keys(std::string_view section, bool profileRules = false) const;
    // Section names in file order, each once.
    std::vector<std::string> Sections() const;
    bool HasSection(std::string_view section) const;

    // Sets a key: edits its line in place, or adds it behind the section's last
    // key, or adds the section at the end of the file.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes a key's line; false when there was none.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes a section's header and all its lines; false when there was none.
    bool DeleteSection(std::string_view section);

    const KoIniText& Lines() const { return text_; }

private:
    // Line index of the first header of `section`, or -1.
    long FindSection(std::string_view section) const;
    // Line index of `key` in the section whose header is at `header`, or -1.
    long FindKey(long header, std::string_view key, bool profileRules = false) const;
    // One past the section's last line (the next header or the end).
    size_t SectionEnd(long header) const;
    void Reindex() const;

    // The first line of a key in a section: any key line, and the first one
    // with "=".
    struct KeyLines {
        long any = -1;
        long withEquals = -1;
    };

    KoIniText text_;
    // Lower-cased section name -> header line, first occurrence only.
    mutable std::unordered_map<std::string, long> sections_;
    // Header line -> lower-cased key name -> its lines, made when a section is
    // first searched, so that setting many keys of a long section takes one
    // pass over it. Both indexes are made again after lines were added or
    // removed.
    mutable std::unordered_map<long, std::unordered_map<std::string, KeyLines>> keys_;
    mutable bool indexed_ = false;
};
