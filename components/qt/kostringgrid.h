// A grid of text cells, read and written by column and row, whose last
// column can stretch to fill the grid's width (gpAdaptWidth): it is as wide
// as the client width less the grid lines and the other columns, or the
// default column width when that leaves nothing.
#pragma once

#include <QTableWidget>
#include <string>
#include <vector>

#include "support/koexport.h"

namespace Kovra {

enum TGridPresentation { gpAdaptWidth = 1 };
// A set of TGridPresentation values.
using TGridPresentations = unsigned;

// The width of the last column for a client width: `width` less a grid line
// a column and the widths of all columns but the last; the default width
// when that is 0 or less. `widths` holds every column's width.
KO_EXPORT int AdaptedLastColWidth(int width, int gridLineWidth, const std::vector<int>& widths,
                                  int defaultColWidth);

class KO_EXPORT KoStringGrid : public QTableWidget {
public:
    // An empty grid of 5 x 5 cells, columns 64 pixels wide, no presentations.
    explicit KoStringGrid(QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    void SetColCount(int count);
    void SetRowCount(int count);
    // The text of a cell (Windows-1252); empty outside the grid.
    std::string Cells(int column, int row) const;
    void SetCells(int column, int row, const std::string& text);
    int ColWidths(int column) const { return columnWidth(column); }
    void SetColWidths(int column, int width) { setColumnWidth(column, width); }
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int width);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int width) { gridLineWidth_ = width < 0 ? 0 : width; }

    TGridPresentations Presentations() const { return presentations_; }
    // A new set adapts the last column to the client width.
    void SetPresentations(TGridPresentations presentations);
    // With gpAdaptWidth and columns, gives the last column what `width` leaves.
    void AdaptLastCol(int width);

protected:
    // A new client size adapts the last column to it.
    bool viewportEvent(QEvent* event) override;

private:
    // After a column's width changed.
    void ColWidthsChanged();

    TGridPresentations presentations_ = 0;
    int defaultColWidth_ = 64;
    int gridLineWidth_ = 1;
    bool adapting_ = false;
};

}  // namespace Kovra
