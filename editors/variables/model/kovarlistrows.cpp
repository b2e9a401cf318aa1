/*
 * Builds the four column texts of a variable's list row and the sort keys made from them.
 * CompareDataWordKeys splits a data-word key back into the word digits, an optional ':' bit and
 * the trailing name, so that words and bits sort as numbers rather than as text.
 */
#include "editors/variables/model/kovarlistrows.h"

#include "editors/variables/model/kovariable.h"

namespace KoVarEdt {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The end of the run of digits starting at `from`.
size_t DigitsEnd(const std::string& s, size_t from) {
    while (from < s.size() && IsDigit(s[from]))
        ++from;
    return from;
}

int Sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Compares two runs of digits as numbers, whatever their length: leading
// zeros aside, the longer run is the larger number.
int CompareNumbers(std::string a, std::string b) {
    const auto strip = [](std::string& s) {
        const size_t first = s.find_first_not_of('0');
        s = first == std::string::npos ? std::string() : s.substr(first);
    };
    strip(a);
    strip(b);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return Sign(a.compare(b));
}

}  // namespace

std::string DataWordText(KoVariable* variable) {
    if (!variable || variable->GetDataWordCount() <= 0) return "---";
    std::string text = std::to_string(variable->GetDataWord());
    const int bit = variable->GetBitNumber();
    if (bit >= 0) text += ":" + std::to_string(bit);
    return text;
}

KoListRow ListRowTexts(KoVariable* variable) {
    if (!variable) return {};
    return {variable->GetName(), DataWordText(variable), variable->GetTypeName(),
            variable->GetDirections() != 0 ? variable->GetDirectionName() : std::string("---")};
}

std::string ListSortKey(const KoListRow& row, int column) {
    // Example: column 1 of a row holding "12:3" and the name "Speed" gives "12:3Speed", while
    // column 7 gives "Speed".
    const std::string part = column >= 0 && column < kListColumnCount ? row[static_cast<size_t>(column)] : "";
    return part + row[0];
}

int CompareDataWordKeys(const std::string& a, const std::string& b, const KoTextCompare& text) {
    const size_t endA = DigitsEnd(a, 0);
    const size_t endB = DigitsEnd(b, 0);
    // endA and endB are the digit counts, so "9Speed" against "10Alpha" returns -1 here without
    // comparing values.
    if (endA != endB) return endA < endB ? -1 : 1;
    // Equal lengths: an empty run (as "---") is -1 on both sides.
    if (endA > 0) {
        const int numbers = CompareNumbers(a.substr(0, endA), b.substr(0, endB));
        if (numbers != 0) return numbers;
    }
    const bool bitA = endA < a.size() && a[endA] == ':';
    const bool bitB = endB < b.size() && b[endB] == ':';
    if (bitA && bitB) {
        const size_t bitEndA = DigitsEnd(a, endA + 1);
        const size_t bitEndB = DigitsEnd(b, endB + 1);
        const int bits =
            CompareNumbers(a.substr(endA + 1, bitEndA - endA - 1), b.substr(endB + 1, bitEndB - endB - 1));
        if (bits != 0) return bits;
        return Sign(text(a.substr(bitEndA), b.substr(bitEndB)));
    }
    // At the same word, only one side has a bit: "12Alpha" sorts before "12:0Speed".
    if (bitA) return 1;
    if (bitB) return -1;
    return Sign(text(a.substr(endA), b.substr(endB)));
}

}  // namespace KoVarEdt
