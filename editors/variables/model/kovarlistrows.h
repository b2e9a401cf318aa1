// The rows of the variable editor's list page without widgets: the four
// column texts of a variable, the sort key of a row and the comparison of
// the data-word column. The page sorts its rows with them.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace KoVarEdt {

class KoVariable;

constexpr int kListColumnCount = 4;
using KoListRow = std::array<std::string, kListColumnCount>;

// A text comparison: below 0 when the first text sorts first, 0 when equal.
using KoTextCompare = std::function<int(const std::string& a, const std::string& b)>;

// The data-word column: "---" for a variable that takes no data word, else
// its first data word, with ":" and the bit number when it has one.
std::string DataWordText(KoVariable* variable);
// Name, data word, type name and direction name ("---" when the type has no
// direction); all empty for none.
KoListRow ListRowTexts(KoVariable* variable);

// The key a row sorts by for a column: the column's text followed by the
// name; a column the row does not have (as -1) gives the name alone.
std::string ListSortKey(const KoListRow& row, int column);

// Compares two data-word keys (the column's text followed by the name): the
// shorter run of leading digits first, then the smaller number ("---" has
// none and comes first); at the same word, a key without a bit first, then
// the smaller bit, then the names by `text`. -1, 0 or 1.
int CompareDataWordKeys(const std::string& a, const std::string& b, const KoTextCompare& text);

}  // namespace KoVarEdt
