// The colour table of a Windows bitmap file (BMP) as a palette, read with
// the kit's one bitmap reader (support/bmpfile.h): the same header forms and
// checks as the assembler's picture import. Pictures of 1, 4 and 8 bits a
// pixel have a colour table; the palette holds its entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "components/kologpalette.h"
#include "support/bmpfile.h"

namespace KoPalEdt {

// The colour table of a bitmap's bytes (flags 0); none when the reader
// refuses the bytes or the bitmap has no colour table (more than 8 bits a
// pixel). `why`, when given, gets the reader's error kind, or kColors for a
// picture without colour table. The editor shows one message for every kind
// ("Unable to open file '%s' or the bitmap contain no color palette!").
std::optional<Kovra::KoLogPalette> ParseBitmapPalette(std::string_view bytes, KoBmpError* why = nullptr);
// The same for a file (resolved as the editor resolves names); none when it
// cannot be read.
std::optional<Kovra::KoLogPalette> ReadBitmapPalette(const std::string& fileName, KoBmpError* why = nullptr);

}  // namespace KoPalEdt
