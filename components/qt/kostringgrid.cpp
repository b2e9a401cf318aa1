/*
 * Wraps QTableWidget as a grid addressed by column then row, converting cell text with
 * Windows-1252. AdaptLastCol is the common path for four triggers: a viewport resize, any column
 * resize signal, a change of column count, and a new presentation set. The adapting_ flag stops
 * the width it sets from re-entering it.
 */
#include "components/qt/kostringgrid.h"

#include <QHeaderView>
#include <QResizeEvent>

#include "components/qt/koqtstring.h"

namespace Kovra {

int AdaptedLastColWidth(int width, int gridLineWidth, const std::vector<int>& widths, int defaultColWidth) {
    int used = gridLineWidth * static_cast<int>(widths.size());
    for (size_t i = 0; i + 1 < widths.size(); ++i)
        used += widths[i];
    const int last = width - used;
    return last > 0 ? last : defaultColWidth;
}

KoStringGrid::KoStringGrid(QWidget* parent) : QTableWidget(5, 5, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Columns may be as narrow as one pixel, which SetDefaultColWidth allows.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
    // sectionResized also fires for the width that AdaptLastCol sets itself; the adapting_ flag
    // makes that call return at once.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { ColWidthsChanged(); });
}

void KoStringGrid::SetColCount(int count) {
    // A negative count becomes 0. The last column may now be a different one, so the widths are
    // adapted again.
    setColumnCount(count < 0 ? 0 : count);
    ColWidthsChanged();
}

void KoStringGrid::SetRowCount(int count) {
    setRowCount(count < 0 ? 0 : count);
}

std::string KoStringGrid::Cells(int column, int row) const {
    // QTableWidget takes row before column. A cell with no item, or one outside the grid, gives an
    // empty string.
    const QTableWidgetItem* cell = item(row, column);
    if (!cell) return {};
    // Characters outside Windows-1252 become '?', the default replacement.
    return KoFromQString(cell->text());
}

void KoStringGrid::SetCells(int column, int row, const std::string& text) {
    // Writes outside the grid are dropped. A cell without an item gets a new one, which the table
    // owns.
    if (column < 0 || row < 0 || column >= columnCount() || row >= rowCount()) return;
    const QString value = KoToQString(text);
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(value);
    else
        setItem(row, column, new QTableWidgetItem(value));
}

void KoStringGrid::SetDefaultColWidth(int width) {
    // A width of 0 or less becomes 1.
    defaultColWidth_ = width > 0 ? width : 1;
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
}

void KoStringGrid::SetPresentations(TGridPresentations presentations) {
    // An unchanged set does nothing.
    if (presentations == presentations_) return;
    presentations_ = presentations;
    AdaptLastCol(viewport()->width());
}

void KoStringGrid::AdaptLastCol(int width) {
    // This returns when adaptation is off, when there are no columns, or during its own
    // setColumnWidth.
    if (!(presentations_ & gpAdaptWidth) || columnCount() == 0 || adapting_) return;
    std::vector<int> widths;
    for (int i = 0; i < columnCount(); ++i)
        widths.push_back(columnWidth(i));
    const int last = AdaptedLastColWidth(width, gridLineWidth_, widths, defaultColWidth_);
    // setColumnWidth emits sectionResized, which calls back into this method; the flag makes that
    // nested call a no-op.
    adapting_ = true;
    setColumnWidth(columnCount() - 1, last);
    adapting_ = false;
}

bool KoStringGrid::viewportEvent(QEvent* event) {
    // The width is taken from the resize event itself; the event is then passed on to the base
    // class.
    if (event->type() == QEvent::Resize) AdaptLastCol(static_cast<QResizeEvent*>(event)->size().width());
    return QTableWidget::viewportEvent(event);
}

void KoStringGrid::ColWidthsChanged() {
    AdaptLastCol(viewport()->width());
}

}  // namespace Kovra
