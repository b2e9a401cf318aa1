// File-name and file helpers the editors' documents share.
#pragma once

#include <string>

#include "support/koexport.h"

namespace Kovra {

// The drive and directory of a path, with the last separator; empty for a bare name.
KO_EXPORT std::string FolderOf(const std::string& path);
// The name and extension of a path, without its directory.
KO_EXPORT std::string NameOf(const std::string& path);
// Whether the path names an existing regular file.
KO_EXPORT bool IsRegularFile(const std::string& path);
// Copies a file whole over another, through a temporary file.
KO_EXPORT bool CopyWholeFile(const std::string& from, const std::string& to);

}  // namespace Kovra
