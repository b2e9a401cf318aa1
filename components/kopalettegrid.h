// The rules of the palette grid without widgets: how the grid of colour
// squares is laid out in a control of a given size (fixed or computed cell
// sizes, the select window beside the grid, the scroll buttons when fixed
// cells do not fit), where each square lies, which entry a point hits, how
// the keyboard cursor moves, and which marks the chosen squares carry. The
// grid control (components/qt/kopalette.h) holds one and paints what it says.
#pragma once

#include <string>

#include "support/koexport.h"

namespace Kovra {

// The frame styles of the squares.
enum TBevelOuter { boNone, boPlain, boLowered, boRaised, boFrame, boCorel };
// Where the preview of the chosen colours stands beside the grid.
enum TSelectWindowPosition { swNone, swTop, swBottom, swLeft, swRight };

// The keys the grid answers; kKeyOther for every other key.
enum KoPaletteKey { kKeyOther, kKeySpace, kKeyRight, kKeyLeft, kKeyUp, kKeyDown, kKeyHome, kKeyEnd };

// A rectangle in client pixels.
struct KO_EXPORT KoGridRect {
    int left = 0, top = 0, width = 0, height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const KoGridRect&) const = default;
};

// The new keyboard cursor after `key`, with N = columns x rows cells; -1 for
// a key the grid does not answer (or a grid without cells).
//   Space, Right  s + 1; 0 after N - 1
//   Left          s - 1; N - 1 from 0
//   Up            s - columns; from the top row to the bottom of the previous column; N - 1 from 0
//   Down          s + columns; N - 1 goes to 0; from the bottom row to the top of the next column
//   Home, End     0, N - 1
KO_EXPORT int PaletteKeyStep(KoPaletteKey key, int selection, int columns, int rows);

// The column count that gives `entries` squares in a `width` x `height` area
// the squarest cells of at least 10 pixels; a count that divides the entries
// evenly wins when its cells are squarer. 1 when no count qualifies.
KO_EXPORT int PaletteAutoColumns(int entries, int width, int height);

class KO_EXPORT KoPaletteGrid {
public:
    // The grid of a new control: 100 x 100 pixels, no entries, 1 row of 1 column.
    KoPaletteGrid() = default;

    // --- what the grid is laid out for
    int Entries() const { return entries_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int CellXSize() const { return cellXSize_; }
    int CellYSize() const { return cellYSize_; }
    bool CellAutoSize() const { return cellAutoSize_; }
    TSelectWindowPosition SelectWindow() const { return selectWindow_; }
    bool LayoutFixed() const { return layoutFixed_; }

    // --- the layout computed from it
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int VisibleColumns() const { return visibleColumns_; }
    int VisibleRows() const { return visibleRows_; }
    bool ButtonsShown() const { return buttonsShown_; }
    int ScrollOffset() const { return scrollOffset_; }

    // The control's size; lays the grid out again.
    void SetSize(int width, int height);
    // A new palette of `entries` colours: once the layout is fixed the rows
    // stay and the columns follow; before, the rows become the square root of
    // the count. Lays out again.
    void SetEntries(int entries);
    // Only the count of entries, without a new layout (the palette's colours
    // were replaced; rows and columns stay).
    void SetEntryCount(int entries) { entries_ = entries > 0 ? entries : 0; }
    // Rows r and columns entries / r rounded up; the layout counts as fixed.
    // False (nothing changed) for 0 or the current value.
    bool SetRows(int rows);
    // The same with the roles of rows and columns exchanged.
    bool SetColumns(int columns);
    // A fixed cell width or height (0: computed); a change switches the
    // automatic size off. False when nothing changed.
    bool SetCellXSize(int size);
    bool SetCellYSize(int size);
    // Switched on, rows and columns follow the control's size and the fixed
    // sizes are cleared. False when nothing changed.
    bool SetCellAutoSize(bool on);
    // False when nothing changed.
    bool SetSelectWindow(TSelectWindowPosition position);

    // Computes rows and columns for the control's size (PaletteAutoColumns);
    // nothing without entries.
    void CalcAutoSize();
    // Computes cell sizes, visible columns and rows and whether the scroll
    // buttons are needed; the scroll offset goes back to 0.
    void UpdateCellSizes();

    // --- scrolling by whole columns
    // The largest scroll offset: columns - visible columns (0 or more).
    int MaxScrollOffset() const;
    // One column on (the left button) or back (the right button); false when
    // the offset stays.
    bool ScrollOn();
    bool ScrollBack();

    // --- geometry; `both` says whether both selections are enabled (the
    // select window then holds two previews and takes two cells)
    // The cell of palette entry `index` (position index - offset); empty
    // when the position is not one of the visible cells.
    KoGridRect SquareRect(int index, bool both) const;
    // The palette index under a client point; -1 outside the visible cells.
    int SquareFromPos(int x, int y, bool both) const;
    // Whether entry `index` lies in a visible cell, wholly between the
    // scroll buttons while they are shown.
    bool SquareVisible(int index) const;
    // The select window's area; empty for swNone.
    KoGridRect SelectWindowRect(bool both) const;
    // The previews inside the select window: with one selection enabled one
    // square (`background` empty); with both, the background preview and the
    // foreground preview over its top left.
    void PreviewRects(bool both, KoGridRect& foreground, KoGridRect& background) const;
    // The scroll buttons: the left one at the left edge of the grid area,
    // the right one after the last visible column; empty while not shown.
    KoGridRect LeftButtonRect(bool both) const;
    KoGridRect RightButtonRect(bool both) const;

private:
    // Rows and columns for `rows` rows of the entries.
    void ApplyRows(int rows);
    void ApplyColumns(int columns);
    // The offset of the grid area from the client's top left.
    int GridLeft(bool both) const;
    int GridTop(bool both) const;

    int entries_ = 0;
    int width_ = 100, height_ = 100;
    int columns_ = 1, rows_ = 1;
    int cellXSize_ = 0, cellYSize_ = 0;
    bool cellAutoSize_ = false;
    TSelectWindowPosition selectWindow_ = swNone;
    bool layoutFixed_ = false;

    int cellWidth_ = 0, cellHeight_ = 0;
    int visibleColumns_ = 0, visibleRows_ = 0;
    bool buttonsShown_ = false;
    int scrollOffset_ = 0;
};

// The marks of the chosen squares: the text for the foreground square and
// for the background square (empty: no mark). Marks are shown only for
// enabled selections with a valid index.
struct KO_EXPORT KoPaletteMarks {
    std::string foreground;
    std::string background;
};
KO_EXPORT KoPaletteMarks PaletteMarks(int foregroundIndex, int backgroundIndex, bool foregroundEnabled,
                                      bool backgroundEnabled, int entries);

// The colour of a mark drawn on a colour: each of red, green and blue
// becomes 255 below 128, else 0. Colours are red + green*256 + blue*65536.
KO_EXPORT unsigned ContrastColor(unsigned color);

}  // namespace Kovra
