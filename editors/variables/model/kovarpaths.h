// File-name and file helpers of the variable editor's document.
#pragma once

#include <string>
#include <string_view>

namespace Kovra {

// The drive and directory of a path, with the last separator; empty for a bare name.
std::string FolderOf(const std::string& path);
// The name and extension of a path, without its directory.
std::string NameOf(const std::string& path);
// The path with its extension replaced (".kvf" -> ".ktf"); empty for an empty path.
std::string WithExtension(const std::string& path, const char* ext);
// Whether the path names an existing regular file.
bool IsRegularFile(const std::string& path);
// Copies a file whole over another, through a temporary file.
bool CopyWholeFile(const std::string& from, const std::string& to);
// Removes a regular file; true when none is left.
bool RemoveRegularFile(const std::string& path);
// Whether `text` begins with `word`, letter case aside.
bool StartsWithNoCase(std::string_view text, std::string_view word);

}  // namespace Kovra
