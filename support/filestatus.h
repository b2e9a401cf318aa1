// What the tools know of a file: its full path, times, size and write
// permission as the reports, checksum lists and tool-information texts show
// them, and whether two names lead to one file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "support/koexport.h"

struct KO_EXPORT KoFileStatus {
    bool valid = false;          // false when the file could not be queried
    std::string fullPath;        // the absolute, normalised path (also when not valid)
    std::time_t createTime = 0;  // birth time where the file system keeps one, else modification time
    std::time_t modifyTime = 0;
    std::time_t accessTime = 0;
    uint64_t size = 0;
    bool readOnly = false;  // the owner may not write it
    bool regular = false;   // a plain file: no folder, device or pipe
    uint64_t device = 0;    // the file's identity on the file system
    uint64_t inode = 0;
    int64_t modifyNanoseconds = 0;  // the exact modification time since 1970, never clamped

    // Whether both name the same file in the same version: the same full
    // path, identity, size and exact modification time. A save through a
    // temporary file and a rename changes the identity.
    bool SameVersion(const KoFileStatus& other) const;

    // Queries the file a name means (KoResolvePath); null is no name. While
    // SOURCE_DATE_EPOCH pins the clock, times later than it are clamped to it,
    // so that reports on fresh files are reproducible.
    static KoFileStatus Query(const char* path);
};

// Whether two names lead to one file: by the file system's identity when
// both exist (another spelling, a link), otherwise by their normalised
// absolute paths. An empty name is no file. Every tool asks this before it
// writes an output, so that it never writes over a file it reads.
KO_EXPORT bool KoSameFile(std::string_view a, std::string_view b);

// One name compared with many (an output against every input of a run): the
// name is looked up once, so that each comparison costs the other name's
// lookup alone. Matches(other) is KoSameFile(name, other).
class KO_EXPORT KoSameFileAs {
public:
    explicit KoSameFileAs(std::string_view name);
    bool Matches(std::string_view other) const;

private:
    std::string name_;  // as given
    bool exists_ = false;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::string fullPath_;  // of the file the name means
};
