// The simple escapes of C character and string constants, shared by the
// compiler's and the preprocessor's scanners.
#pragma once

#include "support/koexport.h"

// The code of the character that "\" followed by `c` stands for (\n gives 10,
// \" gives 34), or -1 when `c` begins no simple escape.
KO_EXPORT int KoSimpleEscape(char c);
