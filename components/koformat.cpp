/*
 * KoFormat walks the format once, copying plain characters and, for each conversion, reading
 * index, "-", width and precision with ReadNumber before taking an argument. Integers go through
 * Digits and IntegerText; floating-point values go through FloatText, which uses std::to_chars so
 * the locale never matters, and DelphiExponent reshapes the exponent. `next` is the only state
 * carried between conversions. Any mismatch answers none instead of a partial text.
 */
#include "components/koformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Kovra {

namespace {

// Caps the significant digits of e and g and the decimals of f and n.
constexpr int kMaxFloatDigits = 18;
// Limits a width or precision so that a hostile text cannot ask for gigabytes.
constexpr int kMaxField = 4096;

uint64_t Unsigned(int64_t v) {
    // Values from INT32_MIN to -1 count as 32-bit: -1 becomes 4294967295; smaller ones keep all 64
    // bits.
    if (v < 0 && v >= INT32_MIN) return static_cast<uint64_t>(static_cast<uint32_t>(v));
    return static_cast<uint64_t>(v);
}

std::string Digits(uint64_t v, int base) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, base);
    // 32 bytes hold any 64-bit value in base 10 or 16; std::to_chars writes lower-case hex, so 255
    // turns into "FF".
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Digits left-padded with zeros to `precision`, after the sign.
std::string IntegerText(bool negative, std::string digits, int precision) {
    // Precision 5 turns "42" into "00042", and "-00042" when negative; 0 or less pads nothing.
    if (precision > 0 && static_cast<int>(digits.size()) < precision)
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string ToChars(double v, std::chars_format fmt, int precision) {
    char buf[512];
    // 512 bytes hold the largest double in fixed form with 18 decimals; on failure the empty text
    // makes FloatText give none for f and n.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

// "1.5e+07" as "1.5E+007": the exponent with its sign and at least three digits.
std::string DelphiExponent(const std::string& s, bool plusSign, int minDigits) {
    // "1.5e+07" with plusSign and 3 digits: mantissa "1.5", digits "07" trimmed to "7", padded to
    // "007", giving "1.5E+007"; g passes no plus sign and 1 digit, giving "1.5E7". At least one
    // digit stays.
    const size_t e = s.find('e');
    if (e == std::string::npos) return s;
    std::string mantissa = s.substr(0, e);
    const char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() > 1 && digits[0] == '0')
        digits.erase(0, 1);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    std::string out = mantissa + "E";
    if (sign == '-' || plusSign) out += sign;
    return out + digits;
}

std::string TrimZeros(std::string s) {
    // Without a "." the trailing zeros are integer digits and must stay, as in "100".
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string GeneralText(double v, int precision) {
    // Also catches -0.0, which compares equal to 0.
    if (v == 0) return "0";
    // Rounding to `precision` significant digits comes first, so the exponent is that of the
    // rounded value: 9.99996 at precision 5 becomes "1.0000e+01", exponent 1.
    const std::string sci = ToChars(v, std::chars_format::scientific, precision - 1);
    const size_t e = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + e + 1);
    // 123456 at precision 3 has exponent 5 >= 3 and gives "1.23E5"; 12.5 at precision 15 has
    // exponent 1 and gets 13 decimals, trimmed to "12.5".
    if (exponent < -4 || exponent >= precision) {
        return DelphiExponent(TrimZeros(sci.substr(0, e)) + sci.substr(e), false, 1);
    }
    return TrimZeros(ToChars(v, std::chars_format::fixed, std::max(0, precision - 1 - exponent)));
}

std::string Thousands(const std::string& fixed) {
    // "-1234567.89" has start 1 and end 8; a comma goes before each digit whose remaining count is
    // a multiple of three: "-1,234,567.89".
    const size_t start = fixed[0] == '-' ? 1 : 0;
    size_t end = fixed.find('.');
    if (end == std::string::npos) end = fixed.size();
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        if (i > start && (end - i) % 3 == 0) out += ',';
        out += fixed[i];
    }
    return out + fixed.substr(end);
}

std::optional<std::string> FloatText(char type, double v, int precision) {
    // NaN and infinities give fixed words whatever the type and precision.
    if (std::isnan(v)) return std::string("NAN");
    if (std::isinf(v)) return std::string(v < 0 ? "-INF" : "INF");
    switch (type) {
        case 'e': {
            // No precision means 15 significant digits; 0 is raised to 1.
            const int digits = std::clamp(precision < 0 ? 15 : precision, 1, kMaxFloatDigits);
            return DelphiExponent(ToChars(v, std::chars_format::scientific, digits - 1), true, 3);
        }
        case 'f':
        case 'n': {
            const int decimals = std::clamp(precision < 0 ? 2 : precision, 0, kMaxFloatDigits);
            const std::string fixed = ToChars(v, std::chars_format::fixed, decimals);
            if (fixed.empty()) return std::nullopt;
            return type == 'n' ? Thousands(fixed) : fixed;
        }
        case 'g':
            return GeneralText(v, std::clamp(precision < 0 ? 15 : precision, 1, kMaxFloatDigits));
    }
    return std::nullopt;
}

// Reads a decimal number of at most kMaxField; -1 when there are no digits.
int ReadNumber(std::string_view s, size_t& i, bool& tooBig) {
    // "12x" answers 12 with `i` on "x"; "5000" sets tooBig and pins n at 4097, so further digits
    // cannot overflow the int.
    int n = -1;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        n = (n < 0 ? 0 : n) * 10 + (s[i] - '0');
        if (n > kMaxField) tooBig = true;
        if (n > kMaxField) n = kMaxField + 1;
        ++i;
    }
    return n;
}

}  // namespace

std::optional<std::string> KoFormat(std::string_view format, const KoFmtArgs& args) {
    std::string out;
    size_t next = 0;  // the argument the next conversion takes
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool tooBig = false;
        // A number followed by ":" is the index, as in "%1:-8.3s" (argument 1, left, width 8, at
        // most 3 characters); otherwise the number already read is the width.
        int number = ReadNumber(format, i, tooBig);
        if (number >= 0 && i < format.size() && format[i] == ':') {
            next = static_cast<size_t>(number);
            ++i;
            number = -1;
        }
        bool left = false;
        // A "-" is looked for only when no width was read, so "%8-d" reads type "-" and fails.
        if (number < 0 && i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        const int width = number >= 0 ? number : ReadNumber(format, i, tooBig);
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A "." without digits means precision 0: "%.s" takes no characters.
            precision = std::max(0, ReadNumber(format, i, tooBig));
        }
        // Also rejects a "%" at the very end of the format.
        if (tooBig || i >= format.size() || next >= args.size()) return std::nullopt;
        char type = format[i++];
        // Lower-casing makes "%D" the same as "%d"; hex digits stay upper case either way.
        if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
        const KoFmtArg& arg = args[next++];

        std::string text;
        switch (type) {
            case 'd':
            case 'u':
            case 'x': {
                if (arg.kind() != KoFmtArg::Integer) return std::nullopt;
                const int64_t v = arg.integer();
                if (type == 'd') {
                    // Negating in unsigned arithmetic gives the magnitude even for INT64_MIN.
                    const uint64_t magnitude =
                        v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                    text = IntegerText(v < 0, Digits(magnitude, 10), precision);
                } else {
                    text = IntegerText(false, Digits(Unsigned(v), type == 'x' ? 16 : 10), precision);
                }
                break;
            }
            case 'e':
            case 'f':
            case 'g':
            case 'n': {
                if (arg.kind() != KoFmtArg::Float) return std::nullopt;
                std::optional<std::string> f = FloatText(type, arg.floating(), precision);
                if (!f) return std::nullopt;
                text = std::move(*f);
                break;
            }
            case 's':
                if (arg.kind() != KoFmtArg::Text) return std::nullopt;
                text = arg.text();
                // "abcdef" with precision 3 becomes "abc"; the count is in characters of the
                // std::string.
                if (precision >= 0 && static_cast<int>(text.size()) > precision)
                    text.resize(static_cast<size_t>(precision));
                break;
            default:
                return std::nullopt;
        }
        // Width only pads: "%3d" of 12345 stays "12345".
        if (width > 0 && static_cast<int>(text.size()) < width) {
            const size_t pad = static_cast<size_t>(width) - text.size();
            if (left)
                text.append(pad, ' ');
            else
                text.insert(0, pad, ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace Kovra
