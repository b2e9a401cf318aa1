// One palette of a palette file (.kpf), as the colour combo box reads it:
// the section's "Size" and its keys "Entry0" ... "Entry<Size-1>", each the
// number red + green*256 + blue*65536 + flags*16777216.
#pragma once

#include <optional>
#include <string>

#include "components/kologpalette.h"
#include "support/koexport.h"

namespace Kovra {

// The colours of `section` in `file` with every flags byte 0; a missing
// Entry key reads as black. A Size below 0 counts as 0, one above 65535 as
// 65535. None when a name is empty or the file does not exist.
KO_EXPORT std::optional<KoLogPalette> ReadPaletteSection(const std::string& file, const std::string& section);

}  // namespace Kovra
