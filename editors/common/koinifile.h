// The in-memory INI file through which the editors read and write their
// files (definition and companion file, variable, text-list and palette
// files). The whole file is read at construction through the kit's INI lexer
// and written whole by UpdateFile, sections and keys in file order:
//
//   [Section]
//   Key=Value
//   Key2='quoted value'
//   (one empty line after each section)
//
// Comments, blank lines and lines before the first section are not kept,
// unless the object keeps the file's layout (KoIniLayout::Keep, for files
// that people write by hand): then the changes are made on the file's lines
// by the kit's INI document, as the tool chain makes its own, so that every
// line no change touches is written back as it stood, a changed key is
// written in place, a new key goes after the last key of its section and a
// new section at the end.
// Names are trimmed and match without regard to the case of a to z; a value
// loses its trailing blanks and control characters (leading blanks stay) and
// one pair of enclosing ' or " quotes, which the file gets back on writing.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "components/kostringlist.h"
#include "support/inidocument.h"
#include "support/koexport.h"

class KoOutputSet;

// WriteString was given a name or value that would not read back as written
// (a line break, or a key name holding "=" or starting with ";" or "[").
class KO_EXPORT KoIniNameError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The file exists but cannot be read.
class KO_EXPORT KoIniReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How UpdateFile lays out the file: fresh in the class's own layout, or
// keeping the lines that no change touches.
enum class KoIniLayout { Fresh, Keep };

// The ordering key of a section or key name: its length, with each character
// (a to z upper-cased) XOR-ed into byte (position mod 4).
KO_EXPORT uint32_t IniNameHash(std::string_view name);

class KO_EXPORT KoMemIniFile {
public:
    // Loads the file when it exists (a missing file gives an empty object);
    // a bare file name lies in the kit's configuration directory. Throws
    // KoIniReadError when the file exists but cannot be read or is no file
    // (a device or a FIFO).
    explicit KoMemIniFile(const std::string& fileName, KoIniLayout layout = KoIniLayout::Fresh);
    // Writes the file back only when SetUpdateOnDestroy asked for it and the
    // object was changed; never throws. Callers normally call UpdateFile.
    ~KoMemIniFile();
    KoMemIniFile(const KoMemIniFile&) = delete;
    KoMemIniFile& operator=(const KoMemIniFile&) = delete;

    // The name as given, and the file that is loaded and written.
    const std::string& FileName() const { return fileName_; }
    const std::string& Path() const { return path_; }
    // Set by every change since loading or the last successful UpdateFile.
    bool Modified() const { return modified_; }
    // Lets the destructor write a changed object back, ignoring a failure.
    void SetUpdateOnDestroy(bool update) { updateOnDestroy_ = update; }

    // The key's value without its quotes; `def` when the section or key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // A name kept in the file (a palette, group, variable or text list): the
    // value cut to kMaxNameLength characters, so no longer name reaches the
    // model or a window.
    static constexpr size_t kMaxNameLength = 255;
    std::string ReadName(std::string_view section, std::string_view key) const;
    // Sets a key, adding the section or key at the end of the file order; an
    // existing key keeps its spelling and place. Throws KoIniNameError for a
    // name or value that would not read back as written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // A decimal number with an optional sign, or hexadecimal after "$" or
    // "0x", within 32 bits; `def` for a missing key or any other text.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // Writes the number in signed decimal.
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    // A non-zero number is true; `def` when the key is missing or no number.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // Writes 1 or 0.
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Clears the list and adds the section's key names in file order.
    void ReadSection(std::string_view section, Kovra::KoStringList* list) const;
    // Adds the section names in file order to what the list holds.
    void ReadSections(Kovra::KoStringList* list) const;
    // Clears the list and adds "name=value" for each key of the section.
    void ReadSectionValues(std::string_view section, Kovra::KoStringList* list) const;
    // True when the section holds at least one key.
    bool SectionExists(std::string_view section) const;
    // True when the section holds the key.
    bool ValueExists(std::string_view section, std::string_view key) const;

    // Removes a section with its keys; marks the object changed in any case.
    void EraseSection(std::string_view section);
    // Removes a key (its section stays); marks the object changed in any case.
    void DeleteKey(std::string_view section, std::string_view key);
    // Removes every section.
    void Clear();

    // Writes the whole file through a temporary file and a rename, so that a
    // failure leaves the old file whole; true when written (or there is no
    // file name). The object stays changed when the write failed. The write
    // holds the file's lock (KoFileLock); a caller that reads, changes and
    // writes a shared project file takes the lock before it loads the file.
    [[nodiscard]] bool UpdateFile();
    // Writes the whole file as a file of `files`, which puts it in place
    // together with its other files (KoOutputSet); the caller holds the
    // file's lock. True when written (or there is no file name). The object
    // stays changed.
    [[nodiscard]] bool AddTo(KoOutputSet& files) const;
    // The file the object is written to from now on, as if it had been
    // loaded from `fileName` (a Save As that starts from another file).
    void SetFileName(const std::string& fileName);

    // Replaces the contents by those of an INI text, as loading a file does.
    void ParseIniText(std::string_view text);
    // The text UpdateFile writes.
    std::string FormatIniText() const;
    // A copy of an object with its file names and contents, made without
    // reading the file again (a file kept parsed while it stays the same).
    static std::unique_ptr<KoMemIniFile> CopyOf(const KoMemIniFile& source);

private:
    // A key; its name and value are views into the text read or into the
    // strings the object keeps (see Store).
    struct Key {
        std::string_view name;
        std::string_view value;
        uint32_t hash = 0;  // IndexHash of the name
        char quote = 0;     // 0, ' or "
        bool removed = false;
    };
    // An open-addressing table of positions in a vector, found by name hash.
    struct Slot {
        uint32_t hash;
        uint32_t at;  // position + 1; 0 for an empty slot
    };
    using Slots = std::vector<Slot>;
    struct Section {
        std::string_view name;
        uint32_t hash = 0;
        std::vector<Key> keys;  // file order; a removed key is marked
        size_t live = 0;        // keys not removed
        Slots index;            // made once the section holds many keys
        bool removed = false;
        // With KoIniLayout::Keep, for a section the file holds in several
        // blocks: the keys of its first block, where the file adds a new key
        // (so the object adds it there too); -1 for a section in one block.
        long firstBlockEnd = -1;
    };
    // The texts the views point into: the text read and the strings written.
    struct Store;

    long FindSectionAt(std::string_view name) const;
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    Section& AddSection(std::string_view name);
    // The key's position in its section, or -1; the name is trimmed.
    static long FindKey(const Section& section, std::string_view name, uint32_t hash);
    static const Key* FindKey(const Section& section, std::string_view name);
    void IndexKey(Section& section, size_t at);
    static void RemoveKey(Section& section, size_t at);
    void SetKey(Section& section, std::string_view name, std::string_view value, bool fromText);
    void LoadFile();
    void Parse();
    std::string_view Keep(std::string_view s);
    // A key's line in the class's layout, added to `out`.
    static void FormatKey(const Key& key, std::string& out);

    std::string fileName_;
    std::string path_;
    std::vector<Section> sections_;  // file order; a removed section is marked
    size_t removedSections_ = 0;
    Slots index_;
    // The section found last: reads and writes go section by section.
    mutable long lastFound_ = -1;
    bool modified_ = false;
    bool updateOnDestroy_ = false;
    KoIniLayout layout_ = KoIniLayout::Fresh;
    // With KoIniLayout::Keep: the file's lines as last read, with every change made.
    KoIniDocument kept_{KoIniRules::Editor};
    // How the file was written, kept when it is written again.
    std::string lineEnd_ = "\n";
    bool bom_ = false;
    // This object's store first, then those of the object it was copied
    // from, which its views may point into.
    std::vector<std::shared_ptr<Store>> stores_;
};

// The name the source editor uses for the same class.
using KoLocalMemIniFile = KoMemIniFile;

// A profile-style list from the file: kind 0 the section names, 1 the key
// names of `section`, 2 its "name=value" lines. Each entry is copied with a
// zero after it and a further zero ends the list; the answer is the bytes
// before that last zero. When an entry does not fit before the buffer's last
// byte, a zero ends the list there and the answer is size - 2 (never below
// 0). A null file name or buffer, a size below 1 or another kind give 0 and
// leave the buffer alone.
KO_EXPORT int GetProfileList(int kind, const char* fileName, const char* section, char* buffer, int size);
