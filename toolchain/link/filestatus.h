// What the reports and tool-information texts show of a file: its full path,
// creation and modification time, and size.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct KoFileStatus {
    bool valid = false;          // false when the file could not be queried
    std::string fullPath;        // the absolute, normalised path (also when not valid)
    std::time_t createTime = 0;  // birth time where the file system keeps one, else modification time
    std::time_t modifyTime = 0;
    uint64_t size = 0;

    // Queries `path`. While SOURCE_DATE_EPOCH pins the clock, times later than
    // it are clamped to it, so that reports on fresh files are reproducible.
    static KoFileStatus Query(const char* path);
};
