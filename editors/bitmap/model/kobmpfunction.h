// The terminals' palettes and the reader of palette sources: the fixed
// palettes of 2, 16 and 32 colours and the rule for up to 256, converting
// an image to one of them, reading the palette of an assembler palette
// source (one block as the palette converter writes it) and the palette of
// another image file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "components/kologpalette.h"

namespace KoBmpEdt {

class KoImage;

// Bits a pixel for a colour count: up to 2 gives 1, up to 16 gives 4, up to
// 32 gives 5, up to 256 gives 8, more gives 0 (0 and below give 1).
int ColorsToBits(int64_t colors);
// 2 to the power of `bits` (1 gives 2, 8 gives 256, 32 gives 4294967296);
// 0 for bits outside 0 to 62.
int64_t BitsToColors(int bits);

// The terminals' fixed colours, as colour values (red in the low byte).
extern const uint32_t kTerminalColors2[2];
extern const uint32_t kTerminalColors16[16];
extern const uint32_t kTerminalColors32[32];
// The 8-bit rule: level i (0..15) of the twelve colour runs and grey j
// (0..29) of the grey run.
uint8_t TerminalLevel(int i);
uint8_t TerminalGrey(int j);
// Entries 0 .. count - 1 of `palette` (at least count entries) by the 8-bit
// rule: the twelve runs of sixteen, the thirty greys, then entry count - 1
// white. Entries from 222 on (but the last) are left as they are.
void FillTerminalPalette8(Kovra::KoLogPalette& palette, int count);
// The fixed palette of a depth with `count` entries: 1 bit black and white,
// 4 and 5 bits the first entries of the 16 and 32 colours, 8 bits the 8-bit
// rule (entries it leaves black). Empty for another depth or a count that
// does not fit it.
Kovra::KoLogPalette FixedPalette(int bits, int64_t count);

// Gives the image the terminal palette of `colors` colours: the user
// palette gets the fixed colours (8 bits: the rule) and the image is
// reduced to its first `colors` entries, nearest colour or (dither)
// Floyd-Steinberg. False, unchanged, without an image or bitmap or for more
// than 256 colours.
bool SetTerminalPalette(KoImage* image, int64_t colors, bool dither);

// Reads the palette source of `fileName` (its extension replaced by ".kas")
// into the user palette (all 256 entries black first) and reduces the image
// to those 256 entries at 8 bits with Stucki diffusion. Accepted: a header
// line (three tokens, the second "PALETTE"), then entry lines ("DEFINE",
// a name, "EQU", five fields split at commas: index, red, green, blue, one
// more) and end lines (a label and "END"); empty lines are skipped. Any
// other line rejects the file. False when there is no image or file, the
// file is rejected or empty, or the conversion fails.
bool LoadPaletteSource(KoImage* image, const std::string& fileName);

// Removes every control and white-space character; returns the text.
std::string& StripControlAndSpace(std::string& text);
char* StripControlAndSpace(char* text);
// The number after the first "#" of a text: "$" hexadecimal, "%" binary,
// a digit decimal (read as strtol reads in that base); -1 for anything
// else, no "#", a "#" at the end or a null text.
long ParseHashNumber(const char* text);

// The palette of an image file: 2, 16 or 256 entries for 1, 4 and 8 bits
// (entries past the file's table black); none for another depth. `loaded`
// says whether the file was read at all.
std::optional<Kovra::KoLogPalette> ImageFilePalette(const std::string& path, bool* loaded = nullptr);

// "From Image File": the palette of `path` becomes the user palette's first
// entries and the image is reduced to them at 8 bits with Stucki diffusion.
enum class KoPaletteFromFile { kDone, kNoPalette, kNotLoaded, kFailed };
KoPaletteFromFile PaletteFromImageFile(KoImage& image, const std::string& path);

}  // namespace KoBmpEdt
