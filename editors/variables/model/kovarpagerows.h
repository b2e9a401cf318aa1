// What the variable page shows of one variable, without widgets: the
// header line, the property rows (label, value and description joined by
// the delimiter character 30), which property a row stands for under each
// row layout and back, what the value box offers for a property and which
// keys it takes, and the reading of a typed data word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/kostringlist.h"

namespace KoVarEdt {

class KoVariable;

// The delimiter between the three parts of a row.
constexpr char kRowDelimiter = '\x1e';
// No page shows more rows.
constexpr int kMaxPageRows = 100;

// Property codes of the rows; a code of kCodeFirstParam or more is
// parameter code - kCodeFirstParam.
constexpr int kCodeName = 0;
constexpr int kCodeDataWord = 1;
constexpr int kCodeDirection = 2;
constexpr int kCodePlotter = 3;
constexpr int kCodeType = 4;
constexpr int kCodeColoring = 5;
constexpr int kCodeFirstParam = 6;

// Row layouts: every property (no main window), a variable without type,
// the 8-bit class (no plotter and colour-change rows), class 16.
constexpr int kLayoutAll = 0;
constexpr int kLayoutUntyped = 1;
constexpr int kLayoutClass8 = 2;
constexpr int kLayoutClass16 = 3;

// The layout for a variable (none counts as typed), with or without a main
// window and its terminal class.
int ChooseRowLayout(const KoVariable* variable, bool hasMainWindow, int terminalClass);
// The property code row `row` shows; -1 for a negative row or layout
// outside 0..3.
int RowCode(int layout, int row);
// The row of a property code: the first of rows 0..6 that shows it, else
// the row that follows from the parameter rows (may lie outside the rows).
int CodeRow(int layout, int code);

// The text of a property's row; empty for a parameter past the last one.
std::string RowText(KoVariable& variable, int code);
// The rows of a layout, up to the first empty one and at most kMaxPageRows.
std::vector<std::string> PageRows(KoVariable& variable, int layout);
// The three parts of a row text (missing parts empty).
std::vector<std::string> RowParts(const std::string& row);

// The header's type line ("BINA / 1 DW / 99999") and description.
std::string HeaderTypeText(KoVariable& variable);
std::string HeaderDescription(KoVariable& variable);

// What the value box offers for a property.
struct KoValueBox {
    bool opens = false;     // the property may be edited
    bool dropDown = false;  // a list to pick from, not an edit field
    bool typed = true;      // text may be typed (also into a drop-down with items)
    int kind = 0;           // the key filter (see ValueKeyPasses)
    Kovra::KoStringList items;
};
KoValueBox ValueBoxFor(KoVariable& variable, int code, int terminalClass);

// The key filters of the value box.
constexpr int kValueNumber = 1;
constexpr int kValueIdentifier = 2;
constexpr int kValueList = 4;
// Whether a typed character reaches a box of the kind whose text is empty
// or not. Backspace and Enter always pass.
bool ValueKeyPasses(int kind, bool boxEmpty, char32_t key);

// A typed data word: a decimal 32-bit number (an optional sign), read
// without the locale; -1 for anything else.
int32_t ParseDataWord(const std::string& text);

}  // namespace KoVarEdt
