/*
 * Helpers for the variable page's lower pages that read and check typed input without widgets. Id
 * keys are ordered by their leading digit run and then by the rest, typed ids are limited to
 * 0..65535, and bitmap positions map to one-byte characters and 1-based labels. Colour-change
 * limits are read as numbers and checked to rise above every lower limit. The functions share no
 * state; the blank-trimming and digit-scanning helpers below are used by several of them.
 */
#include "editors/variables/model/kovarpagerules.h"
#include "support/numbertext.h"

#include <cmath>
#include <cstdlib>

namespace KoVarEdt {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the leading digit run; 0 for an empty key or one that starts with a non-digit.
size_t DigitsEnd(const std::string& s) {
    size_t end = 0;
    while (end < s.size() && IsDigit(s[end]))
        ++end;
    return end;
}

int Sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Only blanks and tabs are stripped; text made only of them gives an empty string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

int CompareTextIdKeys(const std::string& a, const std::string& b, const KoTextCompare& text) {
    const size_t endA = DigitsEnd(a);
    const size_t endB = DigitsEnd(b);
    // A shorter digit run means a smaller number, so "9b" sorts before "10a" (run 1 against 2),
    // and a key with no leading digits comes before any key that has them.
    if (endA != endB) return endA < endB ? -1 : 1;
    // Equal lengths: the digit runs compare as text, which is as numbers.
    const int numbers = Sign(a.compare(0, endA, b, 0, endB));
    if (numbers != 0) return numbers;
    // Reached only when both digit runs are equal; the caller's compare decides on the remainders,
    // and its result is reduced to -1, 0 or 1.
    return Sign(text(a.substr(endA), b.substr(endB)));
}

int ParseTextId(const std::string& text) {
    const std::string digits = Trimmed(text);
    // Five digits at most keeps atoi within int range; a sign is not a digit, so "+5" and "-1" are
    // refused here, while "70000" passes this check and fails the next one.
    if (digits.empty() || digits.size() > 5 || DigitsEnd(digits) != digits.size()) return -1;
    const int id = std::atoi(digits.c_str());
    return id <= 65535 ? id : -1;
}

std::string BitmapEntryText(int position) {
    if (position < 0 || position >= kMaxBitmapEntries) return {};
    // Position 0 gives character 46 and position 209 gives 255, the last value a byte can hold.
    return std::string(1, static_cast<char>(46 + position));
}

std::string BitmapEntryLabel(int position) {
    // No range check here: position 0 shows as "Bitmap_1".
    return "Bitmap_" + std::to_string(position + 1);
}

double ColorLimitValue(const std::string& text) {
    const std::string number = Trimmed(text);
    if (number.empty()) return 0;
    // Independent of the program's locale: the point is the decimal point.
    double value = 0;
    // A text that does not parse reads as 0, the same as an empty one.
    return KoWholeNumber(number, value, KoNumberRules{.plus = true}) ? value : 0;
}

bool LimitKeyPasses(bool editEmpty, char key) {
    // Backspace and digits always pass; a sign only into an empty edit. No decimal point passes.
    if (key == '\b' || IsDigit(key)) return true;
    return editEmpty && (key == '+' || key == '-');
}

bool ColorLimitValid(const std::array<double, 6>& limits, int i) {
    // Only limits 1 to 4 are checked; limits 0 and 5 are the fixed ends. Infinite or NaN values
    // fail.
    if (i < 1 || i > 4 || !std::isfinite(limits[static_cast<size_t>(i)])) return false;
    for (int j = 0; j < i; ++j)
        if (!(limits[static_cast<size_t>(i)] > limits[static_cast<size_t>(j)])) return false;
    return true;
}

}  // namespace KoVarEdt
