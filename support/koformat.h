// Numbers as the listings, maps and dumps print them: C-locale digits
// whatever the process locale, padded on the left to a width.
#pragma once

#include <cstdint>
#include <string>

#include "support/koexport.h"

// Decimal digits of `value`, at least `width` characters, padded with `fill`
// ('0' puts the zeros behind a minus sign, as printf's "%0*lld" does).
KO_EXPORT std::string KoDec(int64_t value, int width = 0, char fill = ' ');
// Lower-case hexadecimal digits of `value`, at least `width` characters.
KO_EXPORT std::string KoHex(uint64_t value, int width = 0, char fill = '0');
