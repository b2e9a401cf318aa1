// Reading text files whatever their line ends, and the kit's file lookups.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/koexport.h"
#include "support/kooutputfile.h"

// Splits text into lines at LF, CR LF or CR; a last line without an end counts.
// A UTF-8 byte-order mark at the start is skipped.
KO_EXPORT std::vector<std::string> KoSplitLines(std::string_view text);

// Whether a name fits the system's path limit. A longer name cannot name a
// file; it is refused before any look-up, which would cost time and memory
// in proportion to it.
KO_EXPORT bool KoPathFits(std::string_view name);
// Whether `path` names a regular file (links followed). The tools read only
// regular files: a device or a pipe could block or never end.
KO_EXPORT bool KoIsRegularFile(const std::string& path);

// Reads a whole regular file as bytes; false when it cannot be read or is no
// regular file (KoIsRegularFile).
KO_EXPORT bool KoReadWholeFile(const std::string& path, std::string& content);
// Reads a text file into lines (see KoSplitLines); false when it cannot be read.
KO_EXPORT bool KoReadTextLines(const std::string& path, std::vector<std::string>& lines);

// Writes `content` to `path` through KoOutputFile (a temporary file beside
// it, flushed to disk unless it is an intermediate file, and renamed), so
// that the old file stays whole when writing fails; a failed write leaves
// nothing behind.
KO_EXPORT bool KoWriteFileAtomic(const std::string& path, std::string_view content,
                                 KoDurability durability = KoDurability::kSynced);

// A name with "\" turned into "/".
KO_EXPORT std::string KoSlashes(std::string_view name);
// The file a name means: the name itself (with "/" separators) when it exists,
// otherwise the unique case-insensitive match of each component, otherwise the
// name with "/" separators.
KO_EXPORT std::string KoResolvePath(std::string_view name);
// How many folders KoResolvePath has listed in this process (tests count the
// work of a lookup with it).
KO_EXPORT uint64_t KoFolderListingCount();
