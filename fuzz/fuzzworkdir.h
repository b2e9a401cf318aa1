// A folder of the fuzzing process for the files a target writes and reads,
// made on first use and removed with everything in it at exit.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// The folder <base>/<prefix>XXXXXX of this process, the base /tmp or, for a
// target that writes much (`inMemory`), /dev/shm where the system offers it;
// empty when none could be made.
inline const std::string& KoFuzzWorkDir(const char* prefix, bool inMemory = false) {
    struct Folder {
        Folder(const char* prefix, bool inMemory) {
            const char* base = inMemory && access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
            std::string name = std::string(base) + prefix + "XXXXXX";
            if (mkdtemp(name.data())) path = name;
        }
        ~Folder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };
    static const Folder folder(prefix, inMemory);
    return folder.path;
}
