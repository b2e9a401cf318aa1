// A folder of the fuzzing process for the files a target writes and reads,
// made on first use and removed with everything in it at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// The folder /tmp/<prefix>XXXXXX of this process; empty when none could be made.
inline const std::string& KoFuzzWorkDir(const char* prefix) {
    struct Folder {
        explicit Folder(const char* prefix) {
            std::string name = std::string("/tmp/") + prefix + "XXXXXX";
            if (mkdtemp(name.data())) path = name;
        }
        ~Folder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };
    static const Folder folder(prefix);
    return folder.path;
}
