// The process-wide cache of INI files behind KoProfile: a file is read once and
// read again only when it changed on disk; writes collect in memory and go to
// disk atomically when the writing profile ends or is flushed. Pending writes
// are kept as edits, so a file changed on disk meanwhile is read again and the
// edits are made on the new text rather than overwriting it.
#pragma once

#include <string>
#include <vector>

#include "support/inidocument.h"

namespace koprofile {

// The document of `path`, loaded or refreshed; an empty one for a missing file.
KoIniDocument& Load(const std::string& path, bool* exists = nullptr);
// One write to a profile.
struct Edit {
    enum Kind { SetKey, RemoveKey, RemoveSection };
    Kind kind;
    std::string section, key, value;
};
// Makes the edit in the document of `path` and keeps it until the next flush;
// false when it changed nothing.
bool Apply(const std::string& path, const Edit& edit);
// Writes the document of `path` if it changed; false when writing failed.
bool Flush(const std::string& path);
// Writes every changed document.
bool FlushAll();
// Whether a file at `path` can be written (the file, or its directory for a new one).
bool Writable(const std::string& path);

}  // namespace koprofile
