// The keys of the project definition file and of the variable file that the
// linker reads and writes, one key at a time through the profile access.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KoProfile;

// The identifier section of the definition file for an item kind ("Task",
// "Screen", ...); null for a kind that has none.
const char* KoIdentifierSection(uint32_t kind);

// The [Task] key of a task: its name cut before its last "(" (a name that
// has none, or only as its first character, is the key whole).
std::string KoTaskKey(const std::string& task);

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

    // The keys of the variable file's [Variable] section whose names begin
    // with "Variable" (any case), each with its value: (key, variable name).
    std::vector<std::pair<std::string, std::string>> VariableKeys() const;

    // Writes of the link. They collect in memory and reach the files when
    // FlushWrites is called (or the object ends), so that a link writes each
    // file once however many keys it sets. False when the file cannot be
    // written.
    bool WriteTaskNumber(const std::string& task, uint32_t number);
    bool WriteInfo(const char* key, const std::string& value);
    bool WriteVariableIndex(const std::string& section, uint16_t id);
    // Writes what the link set to disk; false when a file could not be written.
    bool FlushWrites();

    KoLinkDefFile();
    ~KoLinkDefFile();
    KoLinkDefFile(const KoLinkDefFile&) = delete;
    KoLinkDefFile& operator=(const KoLinkDefFile&) = delete;

private:
    // The profile that writes `section` of the definition file or, with
    // `variableFile`, of the variable file; kept until FlushWrites.
    KoProfile& Writer(bool variableFile, const std::string& section);

    std::string name_;
    std::string varName_;
    std::string path_;     // the name the profile access opens
    std::string varPath_;  // the same for the variable file
    std::map<std::pair<bool, std::string>, std::unique_ptr<KoProfile>> writers_;
};
