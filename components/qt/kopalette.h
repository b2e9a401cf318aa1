// The palette grid: the colours of a logical palette as a grid of squares,
// from which the user picks a foreground and a background colour with the
// mouse (left and right button) or the keyboard (arrows, Space, Home, End,
// F and B). It can show the two chosen colours in a select window beside the
// grid, marks the chosen squares with short letters, frames its squares in
// one of six styles, fits its cells to its size or uses fixed cell sizes,
// and scrolls by whole columns with two arrow buttons when fixed cells do
// not fit. The layout and choice rules are KoPaletteGrid's.
//
// Colours are numbers red + green*256 + blue*65536, as palette entries
// without their flags byte.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "components/kologpalette.h"
#include "components/kopalettecolor.h"
#include "components/kopalettegrid.h"
#include "support/koexport.h"

class QMenu;
class QPainter;
class QToolButton;

namespace Kovra {

class KO_EXPORT KoPalette : public QWidget, public KoPaletteHolder {
public:
    using KoNotifyEvent = std::function<void(KoPalette* sender)>;
    using KoKeyEvent = std::function<void(KoPalette* sender, int& key)>;

    // A control of 100 x 100 pixels showing the stock default palette in 4
    // rows of 5 columns, both selections on the entry nearest to black.
    explicit KoPalette(QWidget* parent = nullptr);
    ~KoPalette() override;

    // --- the palette
    // Copies a palette's colours, lays the grid out again and chooses the
    // entries nearest to the colours chosen before; nothing for none or an
    // empty one.
    void SetPalette(const KoLogPalette* palette);
    // Replaces the colours (the layout stays); answers the count, 0 for none.
    int SetPaletteEntries(int count, const KoPaletteEntry* entries);
    // Entries one by one: KoPaletteHolder.

    // --- the chosen colours
    // The colour of the chosen entry; 0 without palette or valid index.
    uint32_t GetForegroundColor() const;
    uint32_t GetBackgroundColor() const;
    // Chooses the entry nearest to a colour.
    void SetForegroundColor(uint32_t color);
    void SetBackgroundColor(uint32_t color);
    int ForegroundIndex() const { return foregroundIndex_; }
    int BackgroundIndex() const { return backgroundIndex_; }
    // Ignored outside the palette, for the current index or while that
    // selection is off; otherwise fires OnChange.
    void SetForegroundIndex(int index);
    void SetBackgroundIndex(int index);
    bool ForegroundEnabled() const { return foregroundEnabled_; }
    bool BackgroundEnabled() const { return backgroundEnabled_; }
    void EnableForeground(bool on);
    void EnableBackground(bool on);
    bool FgBgText() const { return fgBgText_; }
    void EnableFgBgText(bool on);
    // F and B switch a selection that is off on.
    bool ClickEnablesColor() const { return clickEnablesColor_; }
    void SetClickEnablesColor(bool on) { clickEnablesColor_ = on; }
    // The keyboard cursor; it moves over all rows x columns cells.
    int Selection() const { return selection_; }
    void SetSelection(int index);

    // --- layout and look
    int Rows() const { return grid_.Rows(); }
    int Columns() const { return grid_.Columns(); }
    void SetRows(int rows);
    void SetColumns(int columns);
    int CellXSize() const { return grid_.CellXSize(); }
    int CellYSize() const { return grid_.CellYSize(); }
    void SetDefaultCellXSize(int size);
    void SetDefaultCellYSize(int size);
    bool CellAutoSize() const { return grid_.CellAutoSize(); }
    void SetCellAutoSize(bool on);
    TBevelOuter BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelOuter style);
    TSelectWindowPosition SelectWindow() const { return grid_.SelectWindow(); }
    void SetSelectWindow(TSelectWindowPosition position);
    // Without 3-D look every square is framed plainly.
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);
    // Whether the control takes the focus (also on a click).
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus); }
    // The menu a right click opens (not owned); none: no menu.
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* PopupMenu() const { return popupMenu_; }

    // The palette index under a client point; -1 outside the grid.
    int SquareFromPos(int x, int y) const;
    // The scroll buttons' clicks: one column on, one column back.
    void IncBtnClick();
    void DecBtnClick();
    // The scroll buttons while shown; null otherwise.
    QToolButton* LeftButton() const { return leftButton_; }
    QToolButton* RightButton() const { return rightButton_; }
    // The layout in force.
    const KoPaletteGrid& Grid() const { return grid_; }

    // Fires OnChange.
    virtual void Change();

    // Events.
    KoNotifyEvent OnChange;    // a chosen index changed
    KoNotifyEvent OnClick;     // a left click, or F or B
    KoNotifyEvent OnDblClick;  // a left double click
    KoKeyEvent OnKeyDown;      // every key first (the key may be changed to 0)

protected:
    void PaletteEntryChanged() override { update(); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool Both() const { return foregroundEnabled_ && backgroundEnabled_; }
    // Lays the grid out for the control's size when it changed while hidden
    // (a hidden control hears of its new size only when it is shown).
    void FitSize();
    // After a layout change: the scroll buttons made, placed or removed, and a repaint.
    void Relayout();
    void PlaceButtons();
    void UpdateButtonStates();
    // A choice with the mouse at a point.
    void Pick(Qt::MouseButton button, const QPoint& at);

    void DrawSquare(QPainter& painter, int index, bool highlighted) const;
    void DrawSelectWindow(QPainter& painter) const;
    void DrawMarks(QPainter& painter) const;
    // Frames a rectangle in the frame style and fills it with a colour one
    // pixel inside; `highlighted` draws the chosen form.
    void DrawFramed(QPainter& painter, QRect rect, uint32_t color, bool highlighted, bool focusMark) const;
    TBevelOuter FrameStyle() const { return ctl3D_ ? bevelOuter_ : boPlain; }

    KoPaletteGrid grid_;
    bool clickEnablesColor_ = false;
    int foregroundIndex_ = -1;
    int backgroundIndex_ = -1;
    bool foregroundEnabled_ = true;
    bool backgroundEnabled_ = true;
    int selection_ = 0;
    TBevelOuter bevelOuter_ = boCorel;
    bool ctl3D_ = true;
    bool focus_ = false;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    bool dragging_ = false;
    bool captured_ = false;
    bool fgBgText_ = true;
    QToolButton* leftButton_ = nullptr;
    QToolButton* rightButton_ = nullptr;
    QMenu* popupMenu_ = nullptr;
};

}  // namespace Kovra
