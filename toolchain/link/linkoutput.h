// The files the linker writes (the download image, the cross reference) are
// opened here and nowhere else. Each is written beside its target and takes
// its name only when the run is complete (support/kooutputfile.h): Commit at
// the end, Fail on any error, which leaves what was written under the
// backup name and removes the old file.
#pragma once

#include <memory>
#include <string>

#include "support/kooutputfile.h"

// Opens an output of the linker; null when none can be made there (a folder,
// a write-protected file, no name). The image waits for the disk at its
// commit; the cross reference, a report, is intermediate.
std::unique_ptr<KoOutputFile> KoOpenLinkOutput(const std::string& path,
                                               KoDurability durability = KoDurability::kSynced);
