/*
 * Converts token text into values: a string group into one literal, a condition's number and a
 * character constant. Each takes a pointer and a length rather than a terminated string.
 */
#include "toolchain/preproc/prctext.h"

#include "support/escapes.h"

std::string KoPrcMergeStrings(const char* t, size_t n, bool& several) {
    std::string out = "\"";
    int count = 0;
    size_t i = 0;
    while (i < n) {
        // Escapes are copied as two characters so that an escaped quote does not end the literal,
        // and the enclosing quotes are dropped.
        if (t[i] == '"') {
            ++count;
            ++i;
            while (i < n && t[i] != '"') {
                if (t[i] == '\\' && i + 1 < n) {
                    out += t[i];
                    out += t[i + 1];
                    i += 2;
                } else {
                    out += t[i++];
                }
            }
            ++i;  // closing quote
        } else if (t[i] == '/' && i + 1 < n && t[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(t[i] == '*' && t[i + 1] == '/'))
                ++i;
            i += 2;
        } else {
            ++i;
        }
    }
    out += '"';
    several = count > 1;
    return out;
}

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 exceeds every base, so any non-digit ends a number.
    return 99;
}

}  // namespace

int32_t KoPrcNumber(const char* t, size_t n) {
    int base = 10;
    size_t i = 0;
    if (n >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (n >= 1 && t[0] == '0') {
        base = 8;
    }
    int64_t value = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(t[i]);
        // "08" is octal, so '8' stops the scan and gives 0; "0x1F" gives 31.
        if (d >= base) break;
        value = value * base + d;
        // Clamping at each step keeps value from overflowing int64_t.
        if (value > INT32_MAX) value = INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

int32_t KoPrcCharConst(const char* t, size_t n) {
    if (n < 2) return 0;
    size_t i = 1;
    // t[0] is the opening quote, and a plain character is sign-extended through signed char.
    if (t[i] != '\\') return static_cast<int32_t>(static_cast<signed char>(t[i]));
    if (++i >= n) return 0;
    const char c = t[i];
    if (const int simple = KoSimpleEscape(c); simple >= 0) return simple;
    int32_t value = 0;
    if (c == 'x' || c == 'X') {
        ++i;
        // At most two hex digits are read: '\x41' gives 65, and '\x' alone gives 0.
        for (int k = 0; k < 2 && i < n && DigitValue(t[i]) < 16; ++k, ++i)
            value = value * 16 + DigitValue(t[i]);
        return value;
    }
    // Any other character starts up to three octal digits.
    for (int k = 0; k < 3 && i < n && DigitValue(t[i]) < 8; ++k, ++i)
        value = value * 8 + DigitValue(t[i]);
    return value;
}
