// An INI file held as its lines, edited one line at a time so that comments,
// order and the line-end style stay as they are. Every program that keeps a
// file's layout (the tool chain's profiles, the editors' definition file)
// writes through this class, so a file is laid out alike by all of them.
//
// The lines are kept in blocks, one per section header (the lines before the
// first header are block 0), and a key or a section is found through an
// index. Adding a key inserts into its own block only and a removed line is
// marked, not erased, so the index stays valid across edits: setting n keys
// costs time in proportion to n, not to n times the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/inilexer.h"
#include "support/koexport.h"

class KO_EXPORT KoIniDocument {
public:
    // Profile rules: a section is its first block and the first line of a key
    // counts. Editor rules: a section is all its blocks, the last line of a
    // key counts, and setting or deleting a key handles every line of it.
    explicit KoIniDocument(KoIniRules rules = KoIniRules::Profile) : rules_(rules) { Parse({}); }
    explicit KoIniDocument(std::string_view text, KoIniRules rules = KoIniRules::Profile) : rules_(rules) {
        Parse(text);
    }

    void Parse(std::string_view text);
    // The whole file as text, in its own line-end style.
    std::string Text() const;

    // The value of a key (see the rules); none when missing. With
    // `profileRules`, a line without "=" is no key (as the profile functions read).
    std::optional<std::string> Get(std::string_view section, std::string_view key,
                                   bool profileRules = false) const;
    // Key names of the section (its first block), in file order.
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

    // Lines looked at while searching and indexing since the text was read:
    // the document's work, for tests that it stays in proportion to the edits.
    size_t LinesScanned() const { return scanned_; }

private:
    // One line: its text and where its name and value lie in it.
    struct Line {
        std::string raw;  // without its line end
        uint32_t nameAt = 0, nameSize = 0;
        uint32_t valueAt = 0, valueSize = 0;
        KoIniLine::Kind kind = KoIniLine::Blank;
        uint8_t eol = 0;  // 0 none (a new line, or a last one without), 1 LF, 2 CR LF, 3 CR
        bool hasEquals = false;
        bool removed = false;
        std::string_view Name() const { return std::string_view(raw).substr(nameAt, nameSize); }
        std::string_view Value() const { return std::string_view(raw).substr(valueAt, valueSize); }
    };
    // The first lines of a key in a block: any key line, and the first one
    // with "=", and how many lines of the block have that name.
    struct KeyLines {
        long any = -1;
        long withEquals = -1;
        long count = 0;
    };
    struct Block {
        std::vector<Line> lines;  // lines[0] is the header, except in block 0
        // Lower-cased key name -> its lines, made when the block is first searched.
        mutable std::unordered_map<std::string, KeyLines> keys;
        mutable bool indexed = false;
        // One past the last key line (where a new key goes); -1 when not known.
        mutable long keyEnd = -1;
    };
    // Where a key line lies.
    struct At {
        size_t block;
        size_t line;
    };

    Line MakeLine(std::string raw) const;
    // The blocks of a section in file order; null when none.
    const std::vector<size_t>* Blocks(std::string_view section) const;
    const std::unordered_map<std::string, KeyLines>& KeyIndex(size_t block) const;
    // The first line of `key` in a block, or -1.
    long FindKey(size_t block, std::string_view key, bool profileRules = false) const;
    // Every live line of `key` in a block, in order.
    std::vector<size_t> KeyLinesOf(size_t block, std::string_view key) const;
    // The line a reader takes for the key; none when missing.
    std::optional<At> Reading(std::string_view section, std::string_view key, bool profileRules) const;
    // Marks a key line removed and brings its block's index up to date.
    void RemoveKeyLine(size_t block, size_t line);
    // Marks a whole block removed.
    void RemoveBlock(size_t block);
    // Adds a key line behind the block's last key.
    void InsertKey(size_t block, std::string_view key, std::string_view value);
    // Where a new key of the block goes.
    size_t KeyEnd(size_t block) const;
    // Drops removed lines once they are many (the text stays the same).
    void CompactWhenSparse();

    KoIniRules rules_;
    std::vector<Block> blocks_;
    // Lower-cased section name -> its blocks in file order.
    std::unordered_map<std::string, std::vector<size_t>> sections_;
    KoLineEnd lineEnd_ = KoLineEnd::LF;
    bool bom_ = false;
    bool finalLineEnd_ = true;  // the last line had a line end
    size_t lineCount_ = 0;      // lines, removed ones included
    size_t removed_ = 0;
    mutable size_t scanned_ = 0;
};
