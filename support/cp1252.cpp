/*
 * Converts between a single-byte character set and UTF-16. Bytes 0x80 to 0x9F go through the
 * 32-entry table, and every other byte maps to the code point of the same value. The reverse
 * direction searches the table, and Encode puts the caller's replacement byte for any character
 * with no byte.
 */
#include "support/cp1252.h"

namespace {

// 0x80-0x9F; the rest of the set equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char16_t KoCp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

int KoUnicodeToCp1252(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<int>(ch);
    // A linear search of the 32 entries; a code point no entry matches gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch) return 0x80 + i;
    return -1;
}

std::u16string KoCp1252Decode(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text.push_back(KoCp1252ToUnicode(static_cast<unsigned char>(c)));
    return text;
}

std::string KoCp1252Encode(std::u16string_view text, char replacement) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate pair is one character above U+FFFF, which the set cannot hold, so it yields
        // one replacement byte rather than two.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i;  // a character beyond the set
            bytes.push_back(replacement);
            continue;
        }
        const int b = KoUnicodeToCp1252(c);
        bytes.push_back(b < 0 ? replacement : static_cast<char>(b));
    }
    return bytes;
}
