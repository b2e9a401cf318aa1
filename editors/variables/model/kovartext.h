// Small text rules of the variable model: numbers as the model's files hold
// them (C locale, decimal only), letter case in Windows-1252, and values made
// safe for a line of an INI file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class KoMemIniFile;

namespace KoVarEdt {

// An optional sign and decimal digits, nothing else, within 64 bits.
bool KoParseInt64(std::string_view text, int64_t& value);
// The same within 32 bits.
bool KoParseInt32(std::string_view text, int32_t& value);
// The number in decimal.
std::string KoIntText(int64_t value);

// An integer key of a file read strictly (KoParseInt32); `def` for a
// missing key, another text or no file.
int32_t KoIniInt(const KoMemIniFile* ini, std::string_view section, std::string_view key, int32_t def);

// A floating-point number as the files hold it: the general form with up to
// 15 significant digits and "." as decimal separator ("2.5", "1E20").
std::string KoFloatText(double value);
// A floating-point number of a file: an optional sign, digits with at most
// one decimal separator ("." or ","), an optional exponent; blanks around it
// are passed over. False for any other text.
bool KoParseFloat(std::string_view text, double& value);

// A text id as a key of a list section holds it: a number as a
// floating-point conversion reads it (sign, digits, decimal point, exponent),
// whose value is a whole number from 0 to 65535 ("5" and "5.0" are 5).
bool KoParseTextId(std::string_view key, int& id);
// The highest text id and list id.
constexpr int kMaxTextId = 65535;

// A Windows-1252 byte in upper case (letters a-z and the accented letters).
char KoUpperChar(char c);
// Equal without regard to letter case.
bool KoSameText(std::string_view a, std::string_view b);

// The text with each CR and LF replaced by a blank, so that it stays on one
// line of a file.
std::string KoOneLine(std::string_view text);
// The value to hand to an INI file so that it reads back as `text`: on one
// line, and enclosed in double quotes when it begins or ends with a blank or
// control character, or begins and ends with the same quote character (the
// file would drop those).
std::string KoIniValue(std::string_view text);

}  // namespace KoVarEdt
