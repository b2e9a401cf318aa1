/*
 * Turns a variable into the variable page's rows and decides how each row's value box behaves. A
 * layout maps row positions to property codes. RowText renders a code as label, value and
 * description joined by kRowDelimiter, PageRows collects rows until one renders empty, and
 * RowParts splits a row back into its parts. ValueBoxFor and ValueKeyPasses set what the box
 * accepts.
 */
#include "editors/variables/model/kovarpagerows.h"

#include <array>
#include <cctype>
#include <string_view>

#include "components/koresource.h"
#include "editors/variables/model/koparams.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartypes.h"
#include "support/numbertext.h"

namespace KoVarEdt {

namespace {

// The codes of rows 0..6 per layout.
constexpr std::array<std::array<int, 7>, 4> kLayoutCodes = {{
    {0, 1, 2, 3, 4, 5, 6},
    {0, 4, 6, 7, 8, 9, 10},
    {0, 1, 2, 4, 6, 7, 8},
    {0, 1, 2, 3, 4, 5, 6},
}};

constexpr std::string_view kNone = "---";

// RowParts relies on this order: label, value, description.
std::string Row(int label, const std::string& value, int description) {
    return Kovra::ResLoadStr(label) + kRowDelimiter + value + kRowDelimiter + Kovra::ResLoadStr(description);
}

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// An untyped variable gets its own layout even without a main window; only typed variables are
// split by main window and terminal class.
int ChooseRowLayout(const KoVariable* variable, bool hasMainWindow, int terminalClass) {
    if (variable && variable->GetType() == -1) return kLayoutUntyped;
    if (!hasMainWindow) return kLayoutAll;
    return terminalClass == kClass16 ? kLayoutClass16 : kLayoutClass8;
}

// Rows past 6 continue consecutively from row 6's code. In the second table row, row 6 is code 10,
// so row 7 is code 11; in the first, row 8 is code 8.
int RowCode(int layout, int row) {
    if (layout < 0 || layout > 3 || row < 0) return -1;
    const auto& codes = kLayoutCodes[static_cast<size_t>(layout)];
    if (row <= 6) return codes[static_cast<size_t>(row)];
    return row + codes[6] - 6;
}

// This is the inverse of RowCode: codes found in rows 0..6 give their row, and any other code is
// placed past row 6. In the second table row, code 11 gives row 7, and code 1, which that layout
// skips, gives -3.
int CodeRow(int layout, int code) {
    if (layout < 0 || layout > 3) return -1;
    const auto& codes = kLayoutCodes[static_cast<size_t>(layout)];
    for (int r = 0; r <= 6; ++r)
        if (codes[static_cast<size_t>(r)] == code) return r;
    return code - codes[6] + 6;
}

std::string RowText(KoVariable& variable, int code) {
    switch (code) {
        case kCodeName:
            return Row(kStrRowName, variable.GetName(), kStrRowNameInfo);
        case kCodeDataWord:
            return Row(
                kStrRowDataWord,
                variable.GetDataWordCount() < 1 ? std::string(kNone) : std::to_string(variable.GetDataWord()),
                kStrRowDataWordInfo);
        case kCodeDirection:
            return Row(kStrRowDirection,
                       variable.GetDirections() == 0 ? std::string(kNone) : variable.GetDirectionName(),
                       kStrDirectionCaption);
        case kCodePlotter:
            return Row(kStrRowPlotter,
                       variable.SupportsRecord() ? variable.GetRecordText() : std::string(kNone),
                       kStrRowPlotterInfo);
        case kCodeType:
            return Row(kStrRowType, variable.GetTypeName(), kStrRowTypeInfo);
        case kCodeColoring:
            return Row(kStrRowColoring,
                       variable.SupportsColoring() ? variable.GetColoringText() : std::string(kNone),
                       kStrRowColoringInfo);
        default:
            break;
    }
    KoParams* params = variable.GetParams();
    // Codes below kCodeFirstParam that match no fixed row, and variables without parameters, give
    // an empty text, which ends PageRows.
    if (code < kCodeFirstParam || !params) return {};
    return params->GetParamLine(code - kCodeFirstParam, std::string(1, kRowDelimiter));
}

std::vector<std::string> PageRows(KoVariable& variable, int layout) {
    std::vector<std::string> rows;
    // The loop takes at most kMaxPageRows rows, and the first empty text stops it, so later codes
    // are never asked.
    for (int r = 0; r < kMaxPageRows; ++r) {
        std::string text = RowText(variable, RowCode(layout, r));
        if (text.empty()) break;
        rows.push_back(std::move(text));
    }
    return rows;
}

// The result always has three parts: missing ones stay empty, and text after a third delimiter is
// dropped.
std::vector<std::string> RowParts(const std::string& row) {
    std::vector<std::string> parts(3);
    size_t part = 0;
    for (char c : row) {
        if (c == kRowDelimiter) {
            if (++part >= parts.size()) break;
            continue;
        }
        parts[part] += c;
    }
    return parts;
}

std::string HeaderTypeText(KoVariable& variable) {
    std::string text = variable.GetTypeName();
    if (variable.GetType() == -1) return text;
    text += " / ";
    // A bit variable shows the one-bit string in place of a data-word count, and an untyped
    // variable shows only its type name.
    if (variable.GetBitNumber() < 0)
        text += std::to_string(variable.GetDataWordCount()) + " " + Kovra::ResLoadStr(kStrDataWords);
    else
        text += Kovra::ResLoadStr(kStrOneBit);
    const std::string format = variable.GetFormat();
    if (!format.empty()) text += " / " + format;
    return text;
}

std::string HeaderDescription(KoVariable& variable) {
    if (variable.GetType() == -1) return Kovra::ResLoadStr(kMsgNoVarType);
    return variable.GetDescription();
}

KoValueBox ValueBoxFor(KoVariable& variable, int code, int terminalClass) {
    KoValueBox box;
    box.kind = kValueList;
    switch (code) {
        case kCodeName:
            box.kind = kValueIdentifier;
            box.opens = true;
            return box;
        case kCodeDataWord:
            box.kind = kValueNumber;
            box.opens = variable.GetDataWordCount() != 0;
            return box;
        case kCodeDirection:
            GetDirectionList(&box.items, variable.GetDirections());
            break;
        case kCodePlotter:
            GetYesNoList(&box.items);
            box.opens = variable.SupportsRecord();
            box.dropDown = true;
            box.typed = false;
            return box;
        case kCodeType:
            GetTypeList(&box.items, terminalClass);
            break;
        case kCodeColoring:
            GetYesNoList(&box.items);
            box.opens = variable.SupportsColoring();
            box.dropDown = true;
            box.typed = false;
            return box;
        default: {
            KoParams* params = variable.GetParams();
            const int index = code - kCodeFirstParam;
            if (code < kCodeFirstParam || !params) return box;
            // The choice style decides the box: kEditField gives no drop-down, kEditList allows no
            // typing, and any other style allows both.
            const int style = params->GetParamChoices(index, &box.items);
            box.kind = params->GetParamType(index);
            box.opens = params->IsParamEditable(index);
            box.dropDown = style != kEditField;
            box.typed = style != kEditList;
            return box;
        }
    }
    // Direction and type reach here as a fixed drop-down list that opens only when it has items.
    box.opens = box.items.Count() > 0;
    box.dropDown = true;
    box.typed = false;
    return box;
}

bool ValueKeyPasses(int kind, bool boxEmpty, char32_t key) {
    if (key == '\b' || key == '\r') return true;
    switch (kind) {
        case kValueNumber:
            // A sign passes only as the first character of an empty box.
            if (boxEmpty && (key == '+' || key == '-')) return true;
            return IsAsciiDigit(key);
        case 2:
        case 4:
        case 5:
        case 6:
            // Kinds 2, 4, 5 and 6 accept letters and underscore anywhere and digits only once the
            // box holds text, so a value cannot begin with a digit.
            if (IsAsciiLetter(key) || key == '_') return true;
            return !boxEmpty && IsAsciiDigit(key);
        default:
            return true;
    }
}

int32_t ParseDataWord(const std::string& text) {
    int32_t value = -1;
    // Plus signs are allowed. Text that fails to parse gives -1, which ApplyDataWord treats as a
    // request for automatic placement.
    return KoWholeNumber(text, value, KoNumberRules{.plus = true}) ? value : -1;
}

}  // namespace KoVarEdt
