/*
 * Formats integers through std::to_chars, which ignores the process locale. Padded then pads the
 * digits on the left to a minimum width, placing the minus sign according to the fill.
 */
#include "support/koformat.h"

#include <charconv>

namespace {

std::string Padded(const char* begin, const char* end, bool negative, int width, char fill) {
    const size_t digits = static_cast<size_t>(end - begin);
    const size_t used = digits + (negative ? 1 : 0);
    const size_t pad = width > 0 && static_cast<size_t>(width) > used ? static_cast<size_t>(width) - used : 0;
    std::string out;
    out.reserve(used + pad);
    // With zero fill the sign comes first: KoDec(-42, 5, '0') gives -0042, while space fill gives
    // "  -42".
    if (fill == '0') {
        if (negative) out += '-';
        out.append(pad, '0');
    } else {
        out.append(pad, fill);
        if (negative) out += '-';
    }
    out.append(begin, digits);
    return out;
}

}  // namespace

std::string KoDec(int64_t value, int width, char fill) {
    char buf[24];
    const bool negative = value < 0;
    // The magnitude as unsigned, so that the smallest value has one too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    return Padded(buf, r.ptr, negative, width, fill);
}

std::string KoHex(uint64_t value, int width, char fill) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, 16);
    return Padded(buf, r.ptr, false, width, fill);
}
