// Numbers that fill their whole text: a setting, a box's contents, a field of
// a file. Nothing may stand before or after the number unless the rules say
// so, and a value that does not fit its type is refused.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/koexport.h"

// How a number may be written. Every form takes decimal digits with a
// leading '-' where the type has a sign.
struct KoNumberRules {
    bool plus = false;    // a leading '+' is taken (never "+-" or "++")
    bool blanks = false;  // blanks and tabs around the number are taken
    bool hex = false;     // "$" or "0x" before hexadecimal digits (32-bit only)
};

// Reads `text` as one number; false, with `value` unchanged, when the text
// is anything else. Floating values must be finite (no "inf" or "nan").
// With `hex`, hexadecimal covers the 32 bits ("$FFFFFFFF" is -1) and takes a
// sign before the "$" as decimal does.
KO_EXPORT bool KoWholeNumber(std::string_view text, int32_t& value, KoNumberRules rules = {});
KO_EXPORT bool KoWholeNumber(std::string_view text, int64_t& value, KoNumberRules rules = {});
KO_EXPORT bool KoWholeNumber(std::string_view text, uint64_t& value, KoNumberRules rules = {});
KO_EXPORT bool KoWholeNumber(std::string_view text, double& value, KoNumberRules rules = {});
KO_EXPORT bool KoWholeNumber(std::string_view text, long double& value, KoNumberRules rules = {});
