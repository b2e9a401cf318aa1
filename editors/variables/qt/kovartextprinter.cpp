/*
 * Prints a string list on a QPrinter, page by page, for the variable editor. Measure reads the
 * printer's paper and page rectangles and the font's line spacing and hands them to
 * ComputePageMetrics. Print takes such metrics and opens one QPainter for the whole job. For each
 * page it draws the header, that page's rows and the footer inside PrintRect, and it starts a new
 * page before every page after the first. Each row's background comes from RowColor, which reads a
 * flag kept in the line's object.
 */
#include "editors/variables/qt/kovartextprinter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "components/qt/koqtstring.h"
#include "editors/common/komuldiv.h"
#include "support/koclock.h"

namespace KoVarEdt {

namespace {

// Millimetres in dots of a resolution.
int Millimetres(int dpi, int mm) {
    // There are 25.4 mm to an inch; the millimetres are scaled by 100 so the ratio stays in
    // integers. For example, 20 mm at 600 dpi gives 600 × 2000 / 2540, about 472 dots.
    return MulDiv(dpi, mm * 100, 2540);
}

}  // namespace

TextPrinter::TextPrinter(QPrinter* printer) : printer_(printer) {}

QFont TextPrinter::DefaultFont() {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // 11 pixels at 96 dpi expressed in points: 11 × 72 / 96 = 8.25 pt.
    font.setPointSizeF(11.0 * 72.0 / 96.0);
    return font;
}

std::optional<KoPageMetrics> TextPrinter::Measure() const {
    // With no printer, or one that is not valid, nothing can be measured, so the caller gets no
    // metrics.
    if (!printer_ || !printer_->isValid()) return std::nullopt;
    const QRect paper = printer_->paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer_->pageRect(QPrinter::DevicePixel).toRect();
    const QFontMetrics metrics(Font, printer_);
    // The top margin passed on is the distance from the paper's top edge to the top of the
    // printable area, in device pixels.
    return ComputePageMetrics(printer_->resolution(), page.top() - paper.top(), paper.height(), page.height(),
                              metrics.lineSpacing());
}

std::string TextPrinter::PageString(int page) {
    return "- " + std::to_string(page) + " -";
}

QColor TextPrinter::RowColor(const Kovra::KoStringList& lines, int row) {
    // Row numbers start at 1, so row 0 or a row past the end is white rather than an out-of-range
    // read.
    if (row >= 1 && row <= lines.Count() && (lines.Object(row - 1) & kPrintHeader))
        return QColor(192, 192, 192);
    return QColor(Qt::white);
}

QRect TextPrinter::PrintRect() const {
    if (!printer_) return {};
    const int dpi = printer_->resolution();
    const QRect page(0, 0, printer_->width(), printer_->height());
    // Only the left and right edges move in; the top and bottom stay at the printable area's
    // edges, where the header and footer are placed.
    return page.adjusted(Millimetres(dpi, 20), 0, -Millimetres(dpi, 10), 0);
}

void TextPrinter::PrintHeader(QPainter& painter, const QRect& area, int headerHeight) const {
    const int line = painter.fontMetrics().lineSpacing();
    const QRect header(area.left(), area.top(), area.width(), headerHeight);
    painter.drawText(QRect(header.left(), header.top(), header.width(), line), Qt::AlignLeft | Qt::AlignTop,
                     KoToQString(Title));
    painter.drawText(QRect(header.left(), header.top(), header.width(), line), Qt::AlignRight | Qt::AlignTop,
                     KoToQString(KoFormatDate(KoNow())));
    // The rule is drawn under the first text line, whatever headerHeight reserves below it.
    painter.drawLine(header.left(), header.top() + line, header.right(), header.top() + line);
}

void TextPrinter::PrintFooter(QPainter& painter, const QRect& area, int footerHeight, int page) const {
    // The height of "gW" covers both the ascender and the descender, so the page number fits under
    // the rule.
    const int text = painter.fontMetrics().boundingRect(QStringLiteral("gW")).height();
    const QRect footer(area.left(), area.bottom() + 1 - footerHeight, area.width(), footerHeight);
    // The rule sits one text height above the footer's bottom, and the page number is aligned to
    // the bottom edge below it.
    const int rule = footer.bottom() - text;
    painter.drawLine(footer.left(), rule, footer.right(), rule);
    painter.drawText(QRect(footer.left(), rule + 1, footer.width(), footer.bottom() - rule),
                     Qt::AlignHCenter | Qt::AlignBottom, KoToQString(PageString(page)));
}

int TextPrinter::Print(const Kovra::KoStringList& lines, const KoPageMetrics& metrics) {
    if (!printer_) return 0;
    QPainter painter;
    if (!painter.begin(printer_)) return 0;
    painter.setFont(Font);
    painter.setPen(QPen(Qt::black, 0));
    const QRect area = PrintRect();
    // A line spacing of at least 1 keeps the division below from dividing by zero.
    const int lineHeight = std::max(painter.fontMetrics().lineSpacing(), 1);
    const int bodyTop = area.top() + metrics.headerHeight;
    // At least 2 lines fit, so `fit - 1` below is never less than 1.
    const int fit = std::max((area.height() - metrics.headerHeight - metrics.footerHeight) / lineHeight, 2);
    // Pages as the page-break pass counts them: line k (k >= 1) on page
    // ceil(k / rows), the first line (a report title) above the first
    // page's rows. The body holds two rows more than a page's lines.
    const int rows =
        std::max(metrics.linesPerPage > 0 ? std::min(metrics.linesPerPage, fit - 1) : fit - 1, 1);
    const int count = lines.Count();
    int page = 0;
    int first = 0;
    do {
        const int last = page == 0 ? std::min(rows, count - 1) : std::min(first + rows - 1, count - 1);
        if (page > 0) printer_->newPage();
        ++page;
        PrintHeader(painter, area, metrics.headerHeight);
        for (int k = first; k <= last; ++k) {
            const QRect row(area.left(), bodyTop + (k - first) * lineHeight, area.width(), lineHeight);
            // RowColor counts rows from 1, while k is a 0-based index.
            const QColor background = RowColor(lines, k + 1);
            if (background != Qt::white) painter.fillRect(row, background);
            painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             KoToQString(lines[k]));
        }
        PrintFooter(painter, area, metrics.footerHeight, page);
        first = last + 1;
    } while (first < count);
    painter.end();
    return page;
}

}  // namespace KoVarEdt
