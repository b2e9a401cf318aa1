// How the assembler reads the file names it is given.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

// A name without a directory means the working folder, for every file the
// assembler is given (instruction list, source, definition file); the profile
// functions would otherwise look for a bare name in the kit's configuration
// folder.
inline std::string KoAsmWorkingFolderName(const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return name;
    return "./" + name;
}

// A stream on the file `path`, open for reading when it is a plain file;
// otherwise it stays closed.
inline std::unique_ptr<std::ifstream> KoAsmOpenFile(const std::string& path) {
    auto file = std::make_unique<std::ifstream>();
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        file->open(path, std::ios::in | std::ios::binary);
    return file;
}
