// Whether a file is a download image of the terminal, of which kind, and
// whether its sums are right. Reads only the file; the block layout is the
// one the linker writes (toolchain/link/imageblocks.h).
#pragma once

#include <cstdint>
#include <string>

#include "support/koexport.h"

namespace Kovra {

// The first parameter of a 16-bit image's start block, stored big-endian at
// bytes 12 and 13 of the file: what the image holds.
constexpr uint16_t kImageKindProject = 0x5250;   // "RP"
constexpr uint16_t kImageKindFirmware = 0x4946;  // "IF"

// 8 for an 8-bit image (ESC "K"), 16 for a 16-bit project image, -16 for a
// 16-bit firmware image (ESC ESC "<" and the kind at bytes 12 and 13); 0 for
// anything else, a file shorter than 14 bytes and a file that cannot be read.
KO_EXPORT int BinGetFileType(const std::string& name);

// The file's length in bytes; 0 when it cannot be opened.
KO_EXPORT int64_t BinGetFileLen(const std::string& name);

// True for an 8-bit image whose sum (big-endian, five bytes before the end)
// equals the 16-bit sum of the bytes before it, and for a 16-bit image made
// wholly of blocks (ESC ESC type, 32-bit length n, n bytes, 16-bit sum of
// those bytes) whose sums are right. False for anything else.
KO_EXPORT bool BinIsValidFile(const std::string& name);

}  // namespace Kovra
