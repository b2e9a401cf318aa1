/*
 * Parses text that must be exactly one number, using std::from_chars so that leftover characters,
 * an out-of-range value or empty text fail. Whole trims blanks and drops a permitted '+' as the
 * rules allow, and then ReadAll demands that the rest be consumed entirely. The int32_t form tries
 * the hexadecimal forms first when the rules ask for them. It falls back to decimal only when the
 * text has no '$' or '0x' prefix.
 */
#include "support/numbertext.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Drops an allowed '+'; false when the sign is not allowed or another follows.
bool TakePlus(std::string_view& s, bool allowed) {
    if (s.empty() || s.front() != '+') return true;
    if (!allowed) return false;
    s.remove_prefix(1);
    // Example: with '+' allowed, "+5" becomes "5" and "+-5" fails here. A '-' is left for
    // from_chars, which accepts it for signed types and fails on it for uint64_t.
    return s.empty() || (s.front() != '+' && s.front() != '-');
}

// The whole of `s` in `base`; from_chars takes the '-' of signed types.
template <class T>
bool ReadAll(std::string_view s, T& value, int base = 10) {
    T v{};
    const char* last = s.data() + s.size();
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(s.data(), last, v);
    else
        r = std::from_chars(s.data(), last, v, base);
    // The end pointer must reach the end, so "12a" fails; a value too large for T gives a nonzero
    // ec.
    if (s.empty() || r.ec != std::errc() || r.ptr != last) return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return false;
    value = v;
    return true;
}

template <class T>
bool Whole(std::string_view text, T& value, const KoNumberRules& rules) {
    if (rules.blanks) text = Trim(text);
    if (!TakePlus(text, rules.plus)) return false;
    return ReadAll(text, value);
}

// "$" or "0x" and hexadecimal digits after an optional sign, as a 32-bit
// pattern; false when the text has no such prefix.
bool Hex32(std::string_view s, bool& done, int32_t& value) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (!s.empty() && s.front() == '$')
        s.remove_prefix(1);
    else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.remove_prefix(2);
    else
        return false;
    done = false;
    uint64_t v = 0;
    // Returning true with done false means the text had a hex prefix but bad digits, so the caller
    // fails instead of trying decimal.
    if (!ReadAll(s, v, 16) || v > 0xFFFFFFFFu) return true;
    uint32_t bits = static_cast<uint32_t>(v);
    // The sign negates in 32-bit arithmetic: "-$1" gives 0xFFFFFFFF, which is -1, and "-$FFFFFFFF"
    // gives 1.
    if (negative) bits = 0u - bits;
    value = static_cast<int32_t>(bits);
    done = true;
    return true;
}

}  // namespace

bool KoWholeNumber(std::string_view text, int32_t& value, KoNumberRules rules) {
    if (rules.hex) {
        if (rules.blanks) text = Trim(text);
        // A '+' before the prefix is refused here when the rules forbid it, since Hex32 itself
        // takes either sign.
        const bool signOk = text.empty() || text.front() != '+' || rules.plus;
        bool done = false;
        // Hex32 answers false only for text without a hex prefix, which then goes on to be read as
        // decimal.
        if (signOk && Hex32(text, done, value)) return done;
    }
    return Whole(text, value, rules);
}

bool KoWholeNumber(std::string_view text, int64_t& value, KoNumberRules rules) {
    return Whole(text, value, rules);
}

bool KoWholeNumber(std::string_view text, uint64_t& value, KoNumberRules rules) {
    return Whole(text, value, rules);
}

bool KoWholeNumber(std::string_view text, double& value, KoNumberRules rules) {
    return Whole(text, value, rules);
}

bool KoWholeNumber(std::string_view text, long double& value, KoNumberRules rules) {
    return Whole(text, value, rules);
}
