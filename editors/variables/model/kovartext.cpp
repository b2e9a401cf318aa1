/*
 * Parses and formats the numbers of the variable files, compares and upper-cases text byte by byte
 * (including accented letters above 0x7F), and prepares values for ini files. The integer, float
 * and text-id parsers each check their own syntax and then leave the conversion to KoWholeNumber.
 * KoIniInt and KoIniValue connect these helpers to ini reading and writing.
 */
#include "editors/variables/model/kovartext.h"

#include <cmath>

#include "components/koformat.h"
#include "editors/common/koinifile.h"
#include "support/numbertext.h"

namespace KoVarEdt {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of a run of digits at `pos`.
size_t Digits(std::string_view s, size_t pos) {
    size_t n = 0;
    while (pos + n < s.size() && IsDigit(s[pos + n]))
        ++n;
    return n;
}

}  // namespace

bool KoParseInt64(std::string_view text, int64_t& value) {
    return KoWholeNumber(text, value, KoNumberRules{.plus = true});
}

bool KoParseInt32(std::string_view text, int32_t& value) {
    int64_t v = 0;
    // The 64-bit parse runs first, so a number outside the 32-bit range, such as 3000000000, fails
    // instead of wrapping; `value` is written only on success.
    if (!KoParseInt64(text, v) || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

std::string KoIntText(int64_t value) {
    return std::to_string(value);
}

int32_t KoIniInt(const KoMemIniFile* ini, std::string_view section, std::string_view key, int32_t def) {
    int32_t v = def;
    // A missing ini, or a value that does not parse, gives `def`.
    if (!ini || !KoParseInt32(ini->ReadString(section, key, ""), v)) return def;
    return v;
}

std::string KoFloatText(double value) {
    // When formatting yields no text, the result is "0".
    return Kovra::KoFormat("%g", {value}).value_or("0");
}

bool KoParseFloat(std::string_view text, double& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string number(text);
    // One leading plus is dropped; a second one, as in "++1", then fails the check below.
    if (!number.empty() && number.front() == '+') number.erase(0, 1);
    if (number.empty() || number.front() == '+') return false;
    // A file written with a decimal comma reads as well.
    const size_t comma = number.find(',');
    // A single comma becomes the decimal point, so "1,5" reads as 1.5, while "1,5.0" and "1,2,3"
    // fail.
    if (comma != std::string::npos) {
        if (number.find('.') != std::string::npos || number.find(',', comma + 1) != std::string::npos)
            return false;
        number[comma] = '.';
    }
    // Digits, a separator and an exponent only: no "inf", "nan" or hexadecimal.
    for (const char c : number) {
        if (!IsDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return false;
    }
    return KoWholeNumber(number, value);
}

bool KoParseTextId(std::string_view key, int& id) {
    // [sign] (digits [. digits] | . digits) [e [sign] digits]
    size_t pos = 0;
    if (pos < key.size() && (key[pos] == '+' || key[pos] == '-')) ++pos;
    const size_t whole = Digits(key, pos);
    pos += whole;
    size_t fraction = 0;
    if (pos < key.size() && key[pos] == '.') {
        fraction = Digits(key, pos + 1);
        pos += 1 + fraction;
    }
    // There must be a digit before or after the point, so "." and "-" fail here.
    if (whole == 0 && fraction == 0) return false;
    if (pos < key.size() && (key[pos] == 'e' || key[pos] == 'E')) {
        size_t p = pos + 1;
        if (p < key.size() && (key[p] == '+' || key[p] == '-')) ++p;
        const size_t exponent = Digits(key, p);
        if (exponent == 0) return false;
        pos = p + exponent;
    }
    // Anything left after the pattern, such as a trailing blank or the "a" of "12a", rejects the
    // key.
    if (pos != key.size()) return false;
    std::string_view number = key;
    if (number.front() == '+') number.remove_prefix(1);
    double v = 0;
    // The value must be whole and between 0 and kMaxTextId: "12.0" and "1.2e1" give 12, while
    // "1.5" and "-3" fail.
    if (!KoWholeNumber(number, v) || v != std::trunc(v) || v < 0 || v > kMaxTextId) return false;
    id = static_cast<int>(v);
    return true;
}

char KoUpperChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // Accented letters: e0-fe to c0-de (but not the division sign f7), and
    // the letters of the 80-9f row.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    switch (u) {
        case 0x9A:
            return static_cast<char>(0x8A);  // s caron
        case 0x9C:
            return static_cast<char>(0x8C);  // oe
        case 0x9E:
            return static_cast<char>(0x8E);  // z caron
        case 0xFF:
            return static_cast<char>(0x9F);  // y diaeresis
        default:
            return c;
    }
}

bool KoSameText(std::string_view a, std::string_view b) {
    // Texts of different byte lengths never match. Otherwise each pair of bytes is compared after
    // KoUpperChar, so case differences in ASCII and accented letters are ignored.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (KoUpperChar(a[i]) != KoUpperChar(b[i])) return false;
    }
    return true;
}

std::string KoOneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Each CR and LF becomes its own blank, so "a\r\nb" turns into "a  b" and the length stays
        // the same.
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

std::string KoIniValue(std::string_view text) {
    std::string line = KoOneLine(text);
    if (line.empty()) return line;
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    const char first = line.front();
    const char last = line.back();
    const bool quoted = (first == '"' || first == '\'') && last == first;
    // Any byte up to the space counts as blank. For example, " a" and 'x' each get an outer pair
    // of double quotes, while "a b" stays as it is.
    if (blank(first) || blank(last) || quoted) line = '"' + line + '"';
    return line;
}

}  // namespace KoVarEdt
