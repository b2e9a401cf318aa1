// The keys of the project definition file and of the variable file that the
// linker reads and writes, one key at a time through the profile access.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The identifier section of the definition file for an item kind ("Task",
// "Screen", ...); null for a kind that has none.
const char* KoIdentifierSection(uint32_t kind);

class KoLinkDefFile {
public:
    // Names the definition file (none when empty); the variable file is its
    // name with the extension ".kvf". A name without a folder means the file
    // in the working folder.
    void SetName(const std::string& definitionFile);
    bool Named() const { return !name_.empty(); }
    // The names as given, for messages.
    const std::string& Name() const { return name_; }
    const std::string& VarFileName() const { return varName_; }

    // [Limits] MaxBlocks and MaxCharsets; 0 when missing.
    int16_t MaxBlocks() const;
    int16_t MaxCharsets() const;
    // [Compiler] OptTxtLst08; 0 when missing.
    int16_t OptTxtLst08() const;
    // [Project] ProjectNumber; 1 when missing.
    uint16_t ProjectNumber() const;
    // [Firmware] Key; empty when missing.
    std::string FirmwareKey() const;

    // The number of identifier `key` in `section`; -1 when missing.
    int32_t IdentifierNumber(const char* section, const std::string& key) const;
    // [Task] `task` as a signed number; 0x7FFFFFFF when missing.
    int32_t TaskNumber(const std::string& task) const;
    // The keys of [UseTask] in file order.
    std::vector<std::string> UseTaskScreens() const;
    // [UseTask] `screen`: task names separated by ","; empty when missing.
    std::string UseTaskList(const std::string& screen) const;
    // [Screen] `screen` as unsigned 16 bits; 0xFFFF when missing.
    uint16_t ScreenNumber(const std::string& screen) const;

private:
    std::string name_;
    std::string varName_;
    std::string path_;  // the name the profile access opens
};
