// The colour table of a Windows bitmap file (BMP), read with bounds checks:
// the file header "BM", an information header of 12 bytes (entries of three
// bytes) or 16 to 124 bytes (entries of four), 1, 4 or 8 bits a pixel. The
// table holds the header's colour count, or 2^bits when that is 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "components/kologpalette.h"

namespace KoPalEdt {

// The colour table of a bitmap's bytes (flags 0); none when the bytes are no
// bitmap, the bitmap has no colour table (more than 8 bits a pixel), or the
// table holds more than 256 colours or lies past the end of the bytes.
std::optional<Kovra::KoLogPalette> ParseBitmapPalette(std::string_view bytes);
// The same for a file; none when it cannot be read.
std::optional<Kovra::KoLogPalette> ReadBitmapPalette(const std::string& fileName);

}  // namespace KoPalEdt
