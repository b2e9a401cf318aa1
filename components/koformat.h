// Formatting numbered texts with their arguments. The texts come from string
// tables, so they are never handed to printf: this formatter reads them, and
// a text that does not fit its arguments gives no result.
//
// A conversion is "%" [index ":"] ["-"] [width] ["." precision] type, with
// the types (letter case aside):
//   d  integer, signed; the precision is the least number of digits
//   u  integer, unsigned (a negative 32-bit value counts modulo 2^32)
//   x  integer in upper-case hexadecimal; precision as for d
//   e  floating-point, d.ddd...E+ddd with `precision` digits (default 15)
//   f  floating-point, fixed with `precision` decimals (default 2)
//   g  floating-point, the shorter of fixed and exponent form with
//      `precision` significant digits (default 15), trailing zeros removed
//   n  as f, with "," between groups of thousands
//   s  text; the precision is the most characters taken
// "%%" is a percent sign. The index (from 0) picks the argument; the next
// conversion without one takes the argument after it. The width pads with
// blanks on the left, or on the right after "-". Numbers never follow the
// locale: the decimal separator is ".".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/koexport.h"

namespace Kovra {

// One argument: an integer, a floating-point number or a text.
class KO_EXPORT KoFmtArg {
public:
    enum Kind { Integer, Float, Text };

    KoFmtArg(int v) : kind_(Integer), int_(v) {}
    KoFmtArg(long v) : kind_(Integer), int_(v) {}
    KoFmtArg(long long v) : kind_(Integer), int_(v) {}
    KoFmtArg(unsigned v) : kind_(Integer), int_(v) {}
    KoFmtArg(unsigned long v) : kind_(Integer), int_(static_cast<int64_t>(v)) {}
    KoFmtArg(unsigned long long v) : kind_(Integer), int_(static_cast<int64_t>(v)) {}
    KoFmtArg(double v) : kind_(Float), float_(v) {}
    KoFmtArg(const char* v) : kind_(Text), text_(v ? v : "") {}
    KoFmtArg(std::string v) : kind_(Text), text_(std::move(v)) {}
    KoFmtArg(std::string_view v) : kind_(Text), text_(v) {}
    KoFmtArg(char v) : kind_(Text), text_(1, v) {}
    KoFmtArg(bool) = delete;  // neither a number nor a text

    Kind kind() const { return kind_; }
    int64_t integer() const { return int_; }
    double floating() const { return float_; }
    const std::string& text() const { return text_; }

private:
    Kind kind_;
    int64_t int_ = 0;
    double float_ = 0;
    std::string text_;
};

using KoFmtArgs = std::vector<KoFmtArg>;

// The text with its conversions replaced by the arguments; none when a
// conversion is malformed or unknown, its argument is missing or of another
// kind. Arguments left over do not matter.
KO_EXPORT std::optional<std::string> KoFormat(std::string_view format, const KoFmtArgs& args);

}  // namespace Kovra
