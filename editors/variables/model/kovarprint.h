// The printed reports of the variable editor, without widgets: the three
// reports as lists of lines with a flag word each (a report title, the grey
// header row of a block, any other line), the wrapping of long name lists,
// the page-break pass that keeps blocks on one page, and the page figures
// of a printer. A window shows the progress and prints the lines.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "components/kostringlist.h"

namespace KoVarEdt {

class KoVarDocument;
class KoVarNode;
class KoVariable;

// The flag word of a print line.
constexpr int64_t kPrintTitle = 0x8000;  // a report title ("1. Variables")
constexpr int64_t kPrintHeader = 1;      // a block's header row, printed on grey
// The reports of the print options (a mask).
constexpr int kReportVariables = 1;
constexpr int kReportScreens = 2;
constexpr int kReportDataBlock = 4;
// The widest line the reports wrap to.
constexpr int kReportWidth = 80;
// A value of SetProgress that leaves the range's end as it is.
constexpr int kKeepMinimum = INT_MAX;
constexpr int kKeepMaximum = INT_MIN;

// What the reports tell the progress dialog, and how the user stops them.
// Each answer here is the one of no dialog: nothing shown, never cancelled.
class KoPrintProgress {
public:
    virtual ~KoPrintProgress() = default;
    // Line 1 and line 2 of the dialog: a title (which empties the value) and a value.
    virtual void SetLabel1(const std::string& /*title*/) {}
    virtual void SetValue1(const std::string& /*value*/) {}
    virtual void SetLabel2(const std::string& /*title*/) {}
    virtual void SetValue2(const std::string& /*value*/) {}
    // The bar's position; the range's ends unless kKeepMinimum / kKeepMaximum.
    virtual void SetProgress(int /*position*/, int /*minimum*/ = kKeepMinimum,
                             int /*maximum*/ = kKeepMaximum) {}
    // Lets the window handle what is pending (its repaint, the Cancel
    // button); whether the user cancelled.
    virtual bool Canceled() { return false; }
};

// The names of the screens that show the variable (the screen children of
// its first node in the Variables tree) go into the list, cleared first;
// their number (0 without variable or list).
int GetVariableScreens(KoVarDocument& doc, const KoVariable* variable, Kovra::KoStringList* names);

// One variable's block of the report "Variables with description": its two
// header rows, its group (the text of `node`'s parent), the screens it is
// on, the variables it overlaps and the texts it shows, then an empty line.
void AppendVariableBlock(KoVarDocument& doc, const KoVarNode* node, Kovra::KoStringList& lines);

// The three reports: each appends its lines and answers false when the user
// cancelled it (or a tree it walks changed under it, which ends it the same
// way). They process pending events only through `progress`.
// Every variable of the Groups tree, in tree order.
bool PrintVariableReport(KoVarDocument& doc, Kovra::KoStringList& lines, KoPrintProgress& progress);
// Every screen of the Screens tree that shows variables, with their data words.
bool PrintScreenReport(KoVarDocument& doc, Kovra::KoStringList& lines, KoPrintProgress& progress);
// Every data word from 78 to 511 that a variable uses, with those variables.
bool PrintDataBlockReport(KoVarDocument& doc, Kovra::KoStringList& lines, KoPrintProgress& progress);

// The whole printout of the reports in `mask` (kReport...), each under its
// numbered title, the lines replacing those in `lines`; false when cancelled.
bool BuildPrintLines(KoVarDocument& doc, int mask, Kovra::KoStringList& lines, KoPrintProgress& progress);

// The text wrapped within `width` columns: a line breaks after its last
// blank or comma that fits (not inside double quotes); a longer word stays
// whole. Every line break, also one the text held, is followed by `indent`
// blanks, so that continuation lines stand under the text after a prefix.
std::string WrapIndented(const std::string& text, int width, int indent);

// Inserts empty lines so that a block whose last lines would fall on the
// next page starts there, on pages of `linesPerPage` lines. With fewer than
// 4 lines a page the pass does nothing. False when cancelled.
bool PlacePageBreaks(Kovra::KoStringList& lines, int linesPerPage, KoPrintProgress& progress);

// The page's parts in printer pixels.
struct KoPageMetrics {
    int headerHeight = 0;
    int footerHeight = 0;
    int linesPerPage = 0;
};
// The header and footer heights (the unprintable margin, at least 10 mm)
// and the lines that fit between them, less two, for a printer of `dpiY`
// dots an inch whose printable area of `printableHeight` starts `offsetY`
// below the top of a paper `paperHeight` high; lines of `lineHeight`.
KoPageMetrics ComputePageMetrics(int dpiY, int offsetY, int paperHeight, int printableHeight, int lineHeight);

// The printout's title: "Project: " and the variable file's name with the
// extension ".prj", " - Variable".
std::string PrintTitle(const std::string& varFileName);

}  // namespace KoVarEdt
