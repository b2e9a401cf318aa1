// Text conversions of the preprocessor's scanner: string groups, numbers,
// character constants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Joins the literals of a string group into one literal; what lies between
// them (blanks, comments, continuations) is dropped. `several` tells whether
// more than one literal was joined.
std::string KoPrcMergeStrings(const char* text, size_t n, bool& several);
// A number of a condition: base 16 after "0x", 8 after a leading "0", else
// 10, up to the first character that is no digit of the base; saturated to
// the signed 32-bit range.
int32_t KoPrcNumber(const char* text, size_t n);
// The value of a character constant, from its first character or escape.
int32_t KoPrcCharConst(const char* text, size_t n);
