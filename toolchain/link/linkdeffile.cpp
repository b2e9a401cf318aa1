/*
 * Reads the linker's keys from the definition file and the variable file by opening a new
 * KoProfile on one section for each call, and falls back to a fixed value when a key is missing.
 * Writes go another way: they collect in one KoProfile per pair of file and section in writers_,
 * and reach disk only through FlushWrites. SetName and the destructor both call FlushWrites first,
 * so keys set before a file change go to the file they were set for. An empty name leaves path_
 * empty, which makes every write return false.
 */
#include "toolchain/link/linkdeffile.h"

#include <strings.h>

#include "support/filenames.h"
#include "support/koprofile.h"
#include "toolchain/link/parseridtraits.h"

namespace {

// A bare name means the file in the working folder, as every other file
// argument of a tool does, never one in the configuration folder.
std::string ProfileName(const std::string& name) {
    // An empty name stays empty, so path_ and varPath_ stay empty and the writes refuse.
    if (name.empty()) return name;
    const KoFileNameParts parts = KoFileNameParts::Split(name);
    // For example "proj.ini" becomes "./proj.ini", while "cfg/proj.ini" is kept as given.
    return parts.dir.empty() && parts.drive.empty() ? "./" + name : name;
}

}  // namespace

const char* KoIdentifierSection(uint32_t kind) {
    return KoParserIdTraitsOf(kind).section;
}

std::string KoTaskKey(const std::string& task) {
    const size_t open = task.rfind('(');
    // "Main(3)" gives "Main" and "A(b)(c)" gives "A(b)"; "(x)" stays whole because its "(" is at
    // position 0.
    return open == std::string::npos || open == 0 ? task : task.substr(0, open);
}

KoLinkDefFile::KoLinkDefFile() = default;

KoLinkDefFile::~KoLinkDefFile() {
    FlushWrites();
}

void KoLinkDefFile::SetName(const std::string& definitionFile) {
    // The writers hold the old paths, so they must write out before the names change.
    FlushWrites();
    name_ = definitionFile;
    path_ = ProfileName(definitionFile);
    // The variable file takes the definition file's name with the extension ".kvf", and stays
    // empty when no definition file is named.
    varName_ = definitionFile.empty() ? std::string() : SetExt(definitionFile.c_str(), ".kvf");
    varPath_ = ProfileName(varName_);
}

int16_t KoLinkDefFile::MaxBlocks() const {
    // A new profile is opened for each read; nothing read is kept between calls.
    return KoProfile("Limits", path_.c_str()).GetInt("MaxBlocks", static_cast<int16_t>(0));
}

int16_t KoLinkDefFile::MaxCharsets() const {
    return KoProfile("Limits", path_.c_str()).GetInt("MaxCharsets", static_cast<int16_t>(0));
}

int16_t KoLinkDefFile::OptTxtLst08() const {
    return KoProfile("Compiler", path_.c_str()).GetInt("OptTxtLst08", static_cast<int16_t>(0));
}

uint16_t KoLinkDefFile::ProjectNumber() const {
    return KoProfile("Project", path_.c_str()).GetInt("ProjectNumber", static_cast<uint16_t>(1));
}

std::string KoLinkDefFile::FirmwareKey() const {
    return KoProfile("Firmware", path_.c_str()).GetString("Key", "");
}

int32_t KoLinkDefFile::IdentifierNumber(const char* section, const std::string& key) const {
    // An empty key would read the section's key list.
    if (!section || key.empty()) return -1;
    return KoProfile(section, path_.c_str()).GetInt(key.c_str(), static_cast<int32_t>(-1));
}

int32_t KoLinkDefFile::TaskNumber(const std::string& task) const {
    // An empty task name gives the same value as a missing key, so callers cannot tell the two
    // apart.
    if (task.empty()) return 0x7FFFFFFF;
    return KoProfile("Task", path_.c_str()).GetInt(task.c_str(), static_cast<int32_t>(0x7FFFFFFF));
}

std::vector<std::string> KoLinkDefFile::UseTaskScreens() const {
    return KoProfile("UseTask", path_.c_str()).KeyNames();
}

std::string KoLinkDefFile::UseTaskList(const std::string& screen) const {
    if (screen.empty()) return std::string();
    return KoProfile("UseTask", path_.c_str()).GetString(screen.c_str(), "");
}

uint16_t KoLinkDefFile::ScreenNumber(const std::string& screen) const {
    // As with tasks, an empty screen name and a missing key both give 0xFFFF.
    if (screen.empty()) return 0xFFFF;
    return KoProfile("Screen", path_.c_str()).GetInt(screen.c_str(), static_cast<uint16_t>(0xFFFF));
}

std::vector<std::pair<std::string, std::string>> KoLinkDefFile::VariableKeys() const {
    std::vector<std::pair<std::string, std::string>> variables;
    // With no variable file named there is no file to open, so the list is empty.
    if (varName_.empty()) return variables;
    const KoProfile profile("Variable", varPath_.c_str());
    for (const std::string& key : profile.KeyNames())
        if (strncasecmp(key.c_str(), "Variable", 8) == 0)
            variables.emplace_back(key, profile.GetString(key.c_str(), ""));
    return variables;
}

KoProfile& KoLinkDefFile::Writer(bool variableFile, const std::string& section) {
    // operator[] adds an empty entry on first use. The profile is then made once for each pair,
    // and every later write to that section goes into the same profile. A false key means the
    // definition file.
    std::unique_ptr<KoProfile>& writer = writers_[{variableFile, section}];
    if (!writer)
        writer = std::make_unique<KoProfile>(section.c_str(), (variableFile ? varPath_ : path_).c_str());
    return *writer;
}

bool KoLinkDefFile::WriteTaskNumber(const std::string& task, uint32_t number) {
    // path_ is empty when no definition file is named.
    if (path_.empty() || task.empty()) return false;
    return Writer(false, "Task").WriteInt(task.c_str(), number);
}

bool KoLinkDefFile::WriteInfo(const char* key, const std::string& value) {
    if (path_.empty() || !key) return false;
    return Writer(false, "Info").WriteString(key, value.c_str());
}

bool KoLinkDefFile::WriteVariableIndex(const std::string& section, uint16_t id) {
    if (varPath_.empty() || section.empty()) return false;
    // The caller chooses the section; the key is always "Index".
    return Writer(true, section).WriteInt("Index", id);
}

bool KoLinkDefFile::FlushWrites() {
    bool ok = true;
    // Every writer is flushed even after one fails, so a single failure does not hold back the
    // other files.
    for (auto& [where, writer] : writers_)
        if (!writer->Flush()) ok = false;
    // Clearing the map means the next write opens a fresh profile on the current paths.
    writers_.clear();
    return ok;
}
