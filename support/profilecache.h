// The process-wide cache of INI files behind KoProfile: a file is read once and
// read again only when it changed on disk; writes collect in memory and go to
// disk atomically when the writing profile ends or is flushed.
#pragma once

#include <string>

#include "support/inidocument.h"

namespace koprofile {

// The document of `path`, loaded or refreshed; an empty one for a missing file.
KoIniDocument& Load(const std::string& path, bool* exists = nullptr);
// Marks the document of `path` as changed.
void MarkDirty(const std::string& path);
// Writes the document of `path` if it changed; false when writing failed.
bool Flush(const std::string& path);
// Writes every changed document.
bool FlushAll();
// Whether a file at `path` can be written (the file, or its directory for a new one).
bool Writable(const std::string& path);

}  // namespace koprofile
