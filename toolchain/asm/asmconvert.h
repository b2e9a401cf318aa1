// Helpers of the resource converters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The leading decimal number of `text` as a 32-bit value: blanks, a sign and
// digits; none gives 0, a number beyond the range its nearest end
// (asmconvert.cpp).
int32_t KoAsmLeadingInt(std::string_view text);

// The leading number of `text` as the converters read parameters and colours:
// blanks, a sign, digits with a decimal point and an exponent, read without
// regard to the locale; none (also "nan" or "inf") gives 0. The value is
// truncated toward zero and held to -2^31 .. 2^32-1 (asmconvert.cpp).
int64_t KoAsmLeadingNumber(std::string_view text);

// `text` as it stands between the double quotes of an assembler string: the
// control characters with a letter escape and the double quote escaped, a
// backslash pair the assembler knows kept, every other backslash doubled
// (asmconvert.cpp).
std::string KoAsmQuotedText(std::string_view text);

// Whether `text` begins with `prefix`, letter case ignored.
bool KoAsmStartsWithNoCase(std::string_view text, std::string_view prefix);

// The type name the variable converter writes for a variable type code
// ("???" for a code it does not know), and the number of Param keys it reads
// for it (-1 for a code it does not know) (asmvarsource.cpp).
std::string GetVarTypeName(long type);
int GetVarParamCount(long type);
