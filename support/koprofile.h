// Section, key and value access to one section of an INI file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/koexport.h"

class KO_EXPORT KoProfile {
public:
    // `file` null selects win.ini in the kit's configuration directory; a bare
    // file name lies in that directory too.
    KoProfile(const char* section, const char* file);
    ~KoProfile();
    KoProfile(const KoProfile&) = delete;
    KoProfile& operator=(const KoProfile&) = delete;

    // True without a file, or when the file exists.
    bool Good() const;

    // Copies the key's value (or `def`) into `buffer` of `size` characters, cut
    // to fit; a null key copies the section's key list. Returns the characters copied.
    unsigned int GetString(const char* key, char* buffer, unsigned int size, const char* def) const;
    // The key's value or `def`.
    std::string GetString(const char* key, const char* def) const;

    // Signed or unsigned decimal reads; false when the key is missing or empty.
    bool GetI32(const char* key, int32_t& value) const;
    bool GetUI32(const char* key, uint32_t& value) const;
    // Reads with a default; the 16-bit forms cut the value to its low 16 bits.
    int16_t GetInt(const char* key, int16_t def) const;
    uint16_t GetInt(const char* key, uint16_t def) const;
    int32_t GetInt(const char* key, int32_t def) const;
    uint32_t GetInt(const char* key, uint32_t def) const;

    // The section's key names (or the file's section names), each ended by a
    // zero and the list by a second one; returns the characters copied without
    // the last zero.
    unsigned int GetKeys(char* buffer, unsigned int size) const;
    unsigned int GetSections(char* buffer, unsigned int size) const;
    // The key names of GetKeys in file order, however long the list: a key
    // cut off would be lost.
    std::vector<std::string> KeyNames() const;

    bool WriteInt(const char* key, int16_t value);
    bool WriteInt(const char* key, uint16_t value);
    bool WriteInt(const char* key, int32_t value);
    bool WriteInt(const char* key, uint32_t value);
    // Writes a key's value, creating file, section and key as needed; a null
    // value removes the key.
    bool WriteString(const char* key, const char* value);
    bool DeleteSection();
    bool DeleteKey(const char* key);
    // Writes pending changes of the file to disk.
    bool Flush();

    // Writes pending changes of every file.
    static bool FlushAll();
    // The file this profile works on, after name resolution.
    const std::string& Path() const { return path_; }

    const char* section() const { return section_; }
    const char* file() const { return file_; }

private:
    char* section_ = nullptr;  // owned copy, or none
    char* file_ = nullptr;     // owned copy, or none for win.ini
    std::string path_;
    bool wrote_ = false;
};

// The kit's configuration directory, ending in "/": $XDG_CONFIG_HOME/kovra or ~/.config/kovra.
KO_EXPORT std::string KoConfigDir();
