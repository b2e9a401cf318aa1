// The simple escapes of C character and string constants, shared by the
// compiler's and the preprocessor's scanners, and the quoted form of a text
// that both write for the assembler to read back.
#pragma once

#include <string>
#include <string_view>

#include "support/koexport.h"

// The code of the character that "\" followed by `c` stands for (\n gives 10,
// \" gives 34), or -1 when `c` begins no simple escape.
KO_EXPORT int KoSimpleEscape(char c);

// `text` in double quotes, with quotes and backslashes escaped.
KO_EXPORT std::string KoQuotedString(std::string_view text);
