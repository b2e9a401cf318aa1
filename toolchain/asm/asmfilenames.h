// How the assembler reads the file names it is given.
#pragma once

#include <string>

// A name without a directory means the working folder, for every file the
// assembler is given (instruction list, source, definition file); the profile
// functions would otherwise look for a bare name in the kit's configuration
// folder.
inline std::string KoAsmWorkingFolderName(const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return name;
    return "./" + name;
}
