/*
 * Computes the palette grid's layout from the entry count, the control size, the cell-size
 * settings and the select window position, and maps between entry indexes, cells and pixel
 * rectangles. Changes of size, entries, rows, columns, cell size, auto sizing or select window end
 * in UpdateCellSizes. It derives the cell size, the visible columns and rows and whether scroll
 * buttons are shown, and resets the scroll offset; the geometry queries then work from those
 * results. ApplyRows and ApplyColumns derive the other count by rounded-up division.
 */
#include "components/kopalettegrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Kovra {

namespace {

int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}

}  // namespace

int PaletteKeyStep(KoPaletteKey key, int s, int columns, int rows) {
    const int n = columns * rows;
    if (n <= 0 || columns <= 0) return -1;
    switch (key) {
        case kKeySpace:
        case kKeyRight:
            return s + 1 >= n ? 0 : s + 1;
        case kKeyLeft:
            return s <= 0 ? n - 1 : s - 1;
        case kKeyUp:
            if (s >= columns) return s - columns;
            // With 4 columns and 3 rows (n = 12), Up from 2 gives 12 - 4 + 2 - 1 = 9, the bottom
            // cell of column 1; from 0 it wraps to 11.
            return s <= 0 ? n - 1 : n - columns + s - 1;
        case kKeyDown:
            if (s + columns < n) return s + columns;
            if (s == n - 1) return 0;
            // From 9 with 4 columns, Down gives 9 % 4 + 1 = 2, the top of the next column.
            return s % columns + 1;
        case kKeyHome:
            return 0;
        case kKeyEnd:
            return n - 1;
        default:
            return -1;
    }
}

int PaletteAutoColumns(int entries, int width, int height) {
    const int start = std::max(width, height);
    int bestEven = 0, bestEvenDiff = start;
    int bestOther = 1, bestOtherDiff = start;
    for (int i = 1; i < entries; ++i) {
        const int cw = width / i;
        const int ch = height / CeilDiv(entries, i);
        // Cells narrower or lower than 10 pixels disqualify a count, and a difference must beat
        // the larger side to count at all. Example: 16 entries in 100 x 100 give 4 columns of 25 x
        // 25 cells, difference 0; 4 divides 16 evenly, so it wins.
        if (cw < 10 || ch < 10) continue;
        const int diff = std::abs(cw - ch);
        if (entries % i == 0) {
            if (diff < bestEvenDiff) bestEven = i, bestEvenDiff = diff;
        } else if (diff < bestOtherDiff) {
            bestOther = i, bestOtherDiff = diff;
        }
    }
    return bestEven > 0 && bestEvenDiff < bestOtherDiff ? bestEven : bestOther;
}

void KoPaletteGrid::SetSize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    UpdateCellSizes();
}

void KoPaletteGrid::ApplyRows(int rows) {
    rows_ = rows;
    columns_ = CeilDiv(entries_, rows);
    layoutFixed_ = true;
}

void KoPaletteGrid::ApplyColumns(int columns) {
    columns_ = columns;
    rows_ = CeilDiv(entries_, columns);
    layoutFixed_ = true;
}

void KoPaletteGrid::SetEntries(int entries) {
    entries_ = std::max(entries, 0);
    if (layoutFixed_) {
        if (rows_ > 0) ApplyRows(rows_);
    } else {
        // Before the layout is fixed, the rows are the floor of the square root: 10 entries give 3
        // rows and CeilDiv(10, 3) = 4 columns. ApplyRows then marks the layout fixed, so later
        // calls keep those rows.
        const int rows = static_cast<int>(std::sqrt(static_cast<double>(entries_)));
        if (rows > 0) ApplyRows(rows);
    }
    UpdateCellSizes();
}

bool KoPaletteGrid::SetRows(int rows) {
    if (rows <= 0 || rows == rows_) return false;
    ApplyRows(rows);
    UpdateCellSizes();
    return true;
}

bool KoPaletteGrid::SetColumns(int columns) {
    if (columns <= 0 || columns == columns_) return false;
    ApplyColumns(columns);
    UpdateCellSizes();
    return true;
}

bool KoPaletteGrid::SetCellXSize(int size) {
    size = std::max(size, 0);
    if (size == cellXSize_) return false;
    cellXSize_ = size;
    cellAutoSize_ = false;
    UpdateCellSizes();
    return true;
}

bool KoPaletteGrid::SetCellYSize(int size) {
    size = std::max(size, 0);
    if (size == cellYSize_) return false;
    cellYSize_ = size;
    cellAutoSize_ = false;
    UpdateCellSizes();
    return true;
}

bool KoPaletteGrid::SetCellAutoSize(bool on) {
    if (on == cellAutoSize_) return false;
    cellAutoSize_ = on;
    if (on) cellXSize_ = cellYSize_ = 0;
    UpdateCellSizes();
    return true;
}

bool KoPaletteGrid::SetSelectWindow(TSelectWindowPosition position) {
    if (position == selectWindow_) return false;
    selectWindow_ = position;
    UpdateCellSizes();
    return true;
}

void KoPaletteGrid::CalcAutoSize() {
    if (entries_ < 1) return;
    ApplyColumns(PaletteAutoColumns(entries_, width_, height_));
}

void KoPaletteGrid::UpdateCellSizes() {
    if (cellAutoSize_) CalcAutoSize();
    const int w = width_, h = height_, c = columns_, r = rows_;
    const bool vertical = selectWindow_ == swTop || selectWindow_ == swBottom;
    const bool horizontal = selectWindow_ == swLeft || selectWindow_ == swRight;

    if (cellXSize_ > 0) {
        cellWidth_ = cellXSize_;
        // A side select window takes two cell widths: fixed 10-pixel cells in 100 pixels with
        // swLeft leave 100 / 10 - 2 = 8 columns.
        visibleColumns_ = w / cellXSize_ - (horizontal ? 2 : 0);
    } else {
        // Computed cells share the width among the columns plus two for a side window. With no
        // columns, the previous cell width stays.
        if (c > 0) cellWidth_ = w / (c + (horizontal ? 2 : 0));
        visibleColumns_ = c;
    }
    if (cellYSize_ > 0) {
        cellHeight_ = cellYSize_;
        visibleRows_ = h / cellYSize_ - (vertical ? 2 : 0);
    } else {
        if (r > 0) cellHeight_ = h / (r + (vertical ? 2 : 0));
        visibleRows_ = r;
    }

    // Buttons appear only when fewer columns fit than exist, and they take two of the fitting
    // columns: 10 fitting of 16 leave 8 between the buttons.
    buttonsShown_ = visibleColumns_ < c;
    if (buttonsShown_) visibleColumns_ -= 2;
    scrollOffset_ = 0;
    // A subtraction for the select window or buttons can go negative; clamping turns that into 0
    // and also caps the counts at the real columns and rows.
    visibleColumns_ = std::clamp(visibleColumns_, 0, std::max(c, 0));
    visibleRows_ = std::clamp(visibleRows_, 0, std::max(r, 0));
}

int KoPaletteGrid::MaxScrollOffset() const {
    return std::max(columns_ - visibleColumns_, 0);
}

bool KoPaletteGrid::ScrollOn() {
    if (scrollOffset_ >= columns_ - visibleColumns_) return false;
    ++scrollOffset_;
    return true;
}

bool KoPaletteGrid::ScrollBack() {
    if (scrollOffset_ <= 0) return false;
    --scrollOffset_;
    return true;
}

int KoPaletteGrid::GridLeft(bool both) const {
    const int n = both ? 2 : 1;
    return (selectWindow_ == swLeft ? n * cellWidth_ : 0) + (buttonsShown_ ? cellWidth_ : 0);
}

int KoPaletteGrid::GridTop(bool both) const {
    const int n = both ? 2 : 1;
    return selectWindow_ == swTop ? n * cellHeight_ : 0;
}

KoGridRect KoPaletteGrid::SquareRect(int index, bool both) const {
    // The index less the offset gives the cell position, which is split into column and row by the
    // column count. Positions before the offset, indexes past the entries and cells outside the
    // visible columns and rows give an empty rectangle.
    const int p = index - scrollOffset_;
    if (columns_ <= 0 || p < 0 || index >= entries_) return {};
    const int col = p % columns_, row = p / columns_;
    if (col >= visibleColumns_ || row >= visibleRows_) return {};
    return {GridLeft(both) + col * cellWidth_, GridTop(both) + row * cellHeight_, cellWidth_, cellHeight_};
}

int KoPaletteGrid::SquareFromPos(int x, int y, bool both) const {
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || columns_ <= 0) return -1;
    const int n = both ? 2 : 1;
    int w = width_, h = height_;
    if (selectWindow_ == swTop) y -= n * cellHeight_, h -= n * cellHeight_;
    if (selectWindow_ == swLeft) x -= n * cellWidth_, w -= n * cellWidth_;
    // The grid is shifted past the left button's cell and loses both button cells from its width,
    // so a point on either button hits no entry.
    if (buttonsShown_) x -= cellWidth_, w -= 2 * cellWidth_;
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    // Only the visible cells count: a point on the select window or on the
    // pixels left over beside the grid hits no entry.
    const int col = x / cellWidth_, row = y / cellHeight_;
    if (col >= visibleColumns_ || row >= visibleRows_) return -1;
    // This is the inverse of SquareRect: column 2, row 1 with 8 columns and offset 0 gives entry
    // 10.
    return col + row * columns_ + scrollOffset_;
}

bool KoPaletteGrid::SquareVisible(int index) const {
    return !SquareRect(index, true).Empty();
}

KoGridRect KoPaletteGrid::SelectWindowRect(bool both) const {
    const int n = both ? 2 : 1;
    const int cw = cellWidth_, ch = cellHeight_;
    const int shownColumns = visibleColumns_ + (buttonsShown_ ? 2 : 0);
    switch (selectWindow_) {
        case swTop:
            return {0, 0, shownColumns * cw, n * ch};
        case swBottom:
            return {0, rows_ * ch, shownColumns * cw, n * ch};
        case swLeft:
            return {0, 0, n * cw, visibleRows_ * ch};
        case swRight:
            return {shownColumns * cw, 0, n * cw, visibleRows_ * ch};
        default:
            return {};
    }
}

void KoPaletteGrid::PreviewRects(bool both, KoGridRect& foreground, KoGridRect& background) const {
    foreground = background = {};
    const KoGridRect area = SelectWindowRect(both);
    if (area.Empty()) return;
    if (!both) {
        // Half the smaller cell side, rounded down to even so the inset splits evenly: 20 x 30
        // cells give s = 10, an inset of 5 on every side.
        const int s = (std::min(cellWidth_, cellHeight_) / 2) & ~1;
        foreground = {area.left + s / 2, area.top + s / 2, area.width - s, area.height - s};
        return;
    }
    int pw = 0, ph = 0;
    if (selectWindow_ == swTop || selectWindow_ == swBottom)
        pw = area.width / 2, ph = cellHeight_;
    else
        pw = cellWidth_, ph = area.height / 2;
    // Each preview spans half the area along its long side and one cell across. The background is
    // offset by three quarters and the foreground by one quarter, so the two overlap. For swTop
    // with a 200-pixel area and 20-pixel cells, the background lies at (75, 15) and the foreground
    // at (25, 5), each 100 x 20.
    background = {area.left + pw * 3 / 4, area.top + ph * 3 / 4, pw, ph};
    foreground = {area.left + pw / 4, area.top + ph / 4, pw, ph};
}

KoGridRect KoPaletteGrid::LeftButtonRect(bool both) const {
    if (!buttonsShown_) return {};
    return {GridLeft(both) - cellWidth_, GridTop(both), cellWidth_, visibleRows_ * cellHeight_};
}

KoGridRect KoPaletteGrid::RightButtonRect(bool both) const {
    if (!buttonsShown_) return {};
    return {GridLeft(both) + visibleColumns_ * cellWidth_, GridTop(both), cellWidth_,
            visibleRows_ * cellHeight_};
}

KoPaletteMarks PaletteMarks(int fg, int bg, bool fgEnabled, bool bgEnabled, int entries) {
    KoPaletteMarks marks;
    const bool fgValid = fgEnabled && fg >= 0 && fg < entries;
    const bool bgValid = bgEnabled && bg >= 0 && bg < entries;
    // X marks the foreground when no background selection is enabled. FB is used when both choose
    // the same entry, and the background then gets no mark of its own.
    if (fgValid) marks.foreground = !bgEnabled ? "X" : fg == bg ? "FB" : "FG";
    if (bgValid && !(fgValid && fg == bg)) marks.background = "BG";
    return marks;
}

unsigned ContrastColor(unsigned color) {
    unsigned out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Each colour byte below 128 becomes 255 and the others 0, and the top byte is dropped:
        // red 200, green 50, blue 128 (0x8032C8) give 0x00FF00.
        if (((color >> shift) & 0xFF) < 128) out |= 0xFFu << shift;
    }
    return out;
}

}  // namespace Kovra
