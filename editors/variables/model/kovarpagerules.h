// The rules of the variable page's lower pages without widgets: the order
// of the text-list rows, the ids typed into a cell, the characters behind
// the bitmap entries and which colour-change limits hold.
#pragma once

#include <array>
#include <string>

#include "editors/variables/model/kovarlistrows.h"

namespace KoVarEdt {

// Compares two id keys: the shorter run of leading digits first, then the
// smaller number, then the rest of the keys by `text`. -1, 0 or 1.
int CompareTextIdKeys(const std::string& a, const std::string& b, const KoTextCompare& text);

// The id typed into a cell: decimal digits only (blanks around allowed),
// 0 to 65535; -1 for anything else.
int ParseTextId(const std::string& text);

// The bitmap entries: the entry at position p (from 0, in id order) holds
// the character 46 + p and shows as "Bitmap_" p + 1. The character must stay
// a byte, so there are at most 210 entries.
constexpr int kMaxBitmapEntries = 210;
std::string BitmapEntryText(int position);
std::string BitmapEntryLabel(int position);

// A limit typed for the colour change: the number, 0 for a text that is
// none.
double ColorLimitValue(const std::string& text);
// Whether a key typed into a limit's edit passes: backspace always; into
// an empty edit a digit, "+" or "-"; else only a digit.
bool LimitKeyPasses(bool editEmpty, char key);
// Whether limit i (1 to 4) of the six limits (0 lowest, 5 highest value)
// rises above every lower limit; false for another i.
bool ColorLimitValid(const std::array<double, 6>& limits, int i);

}  // namespace KoVarEdt
