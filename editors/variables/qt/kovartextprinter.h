// A printer of plain text lines on a QPrinter: a fixed-pitch font, the
// title at the top left and the date at the top right above a rule, a rule
// and the page number ("- n -") at the bottom centre, block header rows on
// grey. The print area lies 20 mm inside the left edge and 10 mm inside the
// right edge of the printable area; a line too long for it is clipped, never
// wrapped, so that each line is one row and the page-break pass's pages are
// the printed pages.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <optional>
#include <string>

#include "components/kostringlist.h"
#include "editors/variables/model/kovarprint.h"

class QPainter;
class QPrinter;

namespace KoVarEdt {

class TextPrinter {
public:
    explicit TextPrinter(QPrinter* printer);

    // Liberation Mono, fixed pitch, 11 pixels high on a 96 dpi screen.
    static QFont DefaultFont();

    QFont Font = DefaultFont();
    std::string Title;

    // The header and footer heights and the lines a page on this printer;
    // none when the printer cannot be measured.
    std::optional<KoPageMetrics> Measure() const;
    // Prints the lines, `metrics.linesPerPage` a page (as many as fit when
    // that is 0 or more than fit) as the page-break pass counts them: the
    // first line (a report title) and lines 1 to n on the first page, then
    // n a page. The pages printed, 0 when the printer would not start.
    int Print(const Kovra::KoStringList& lines, const KoPageMetrics& metrics);

    // The page string of page `page`.
    static std::string PageString(int page);
    // The background of row `row` (counted from 1): grey for a block's
    // header row, white otherwise.
    static QColor RowColor(const Kovra::KoStringList& lines, int row);
    // The print area in the painter's coordinates (the printable area).
    QRect PrintRect() const;

private:
    void PrintHeader(QPainter& painter, const QRect& area, int headerHeight) const;
    void PrintFooter(QPainter& painter, const QRect& area, int footerHeight, int page) const;

    QPrinter* printer_;
};

}  // namespace KoVarEdt
