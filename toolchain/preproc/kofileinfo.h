// One file read by the preprocessor, as the checksum list records it.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "support/koexport.h"

class KO_EXPORT KoFileInfo {
public:
    // The record of a file's status; none when the status cannot be read.
    static std::unique_ptr<KoFileInfo> FromFile(const std::string& name);
    // The line of the [Files] section: name, three quoted times, size, attributes.
    std::string CsmLine() const;
    // Ordering key: full name first, then modification time and size, so that
    // a changed file of the same name is a second record.
    std::string Key() const;

    std::time_t createTime = 0;
    std::time_t modifyTime = 0;
    std::time_t accessTime = 0;
    int32_t size = 0;
    uint32_t attribute = 0;
    std::string fullName;

    // Attribute bits as the checksum list writes them.
    static constexpr uint32_t kReadOnly = 0x01;
    static constexpr uint32_t kArchive = 0x20;
};
