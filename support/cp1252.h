// Windows-1252, the terminal's character set, to and from Unicode. Project
// files and the message log are Windows-1252 bytes; windows convert at their
// boundary through these functions (Qt has no codec for this set).
#pragma once

#include <string>
#include <string_view>

#include "support/koexport.h"

// The Unicode character of a byte. The five bytes Windows leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same
// value, so every byte survives a round trip.
KO_EXPORT char16_t KoCp1252ToUnicode(unsigned char byte);

// The byte of a Unicode character, or -1 when the set has none.
KO_EXPORT int KoUnicodeToCp1252(char32_t ch);

// A byte string as UTF-16 text.
KO_EXPORT std::u16string KoCp1252Decode(std::string_view bytes);

// UTF-16 text as bytes; a character without a byte (or a lone surrogate)
// becomes `replacement`, a surrogate pair counts as one character.
KO_EXPORT std::string KoCp1252Encode(std::u16string_view text, char replacement = '?');
