#include "toolchain/link/linkdeffile.h"

#include <cstring>

#include "support/filenames.h"
#include "support/koprofile.h"
#include "toolchain/link/koparserid.h"

namespace {

// A bare name means the file in the working folder, as every other file
// argument of a tool does, never one in the configuration folder.
std::string ProfileName(const std::string& name) {
    if (name.empty()) return name;
    const KoFileNameParts parts = KoFileNameParts::Split(name);
    return parts.dir.empty() && parts.drive.empty() ? "./" + name : name;
}

}  // namespace

const char* KoIdentifierSection(uint32_t kind) {
    switch (kind) {
        case KoParserIds::Task:
            return "Task";
        case KoParserIds::Screen:
            return "Screen";
        case KoParserIds::Message:
            return "Message";
        case KoParserIds::Text:
            return "Text";
        case KoParserIds::Variable:
            return "Variable";
        case KoParserIds::Font:
            return "Font";
        case KoParserIds::Bitmap:
            return "Bitmap";
        case KoParserIds::Palette:
            return "Palette";
        default:
            return nullptr;
    }
}

void KoLinkDefFile::SetName(const std::string& definitionFile) {
    name_ = definitionFile;
    path_ = ProfileName(definitionFile);
    varName_ = definitionFile.empty() ? std::string() : SetExt(definitionFile.c_str(), ".kvf");
}

int16_t KoLinkDefFile::MaxBlocks() const {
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
    if (task.empty()) return 0x7FFFFFFF;
    return KoProfile("Task", path_.c_str()).GetInt(task.c_str(), static_cast<int32_t>(0x7FFFFFFF));
}

std::vector<std::string> KoLinkDefFile::UseTaskScreens() const {
    KoProfile profile("UseTask", path_.c_str());
    // The whole list, however long: a key cut off would lose its screen.
    std::vector<char> keys(16384);
    for (;;) {
        const unsigned int n = profile.GetKeys(keys.data(), static_cast<unsigned int>(keys.size()));
        if (n + 2 < keys.size() || keys.size() >= (1u << 26)) break;
        keys.assign(keys.size() * 2, 0);
    }
    std::vector<std::string> screens;
    for (const char* k = keys.data(); *k; k += std::strlen(k) + 1)
        screens.emplace_back(k);
    return screens;
}

std::string KoLinkDefFile::UseTaskList(const std::string& screen) const {
    if (screen.empty()) return std::string();
    return KoProfile("UseTask", path_.c_str()).GetString(screen.c_str(), "");
}

uint16_t KoLinkDefFile::ScreenNumber(const std::string& screen) const {
    if (screen.empty()) return 0xFFFF;
    return KoProfile("Screen", path_.c_str()).GetInt(screen.c_str(), static_cast<uint16_t>(0xFFFF));
}
