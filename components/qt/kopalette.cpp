/*
 * Shows a logical palette's colours as a grid of framed squares and lets the user choose a
 * foreground and a background index with the mouse or keys. SetPalette and SetPaletteEntries store
 * the colours in palette_ and size grid_. Relayout then makes or removes the scroll buttons and
 * repaints. paintEvent walks the visible cells from the grid's scroll offset, then draws the
 * select window, the focused selection and the letter marks. Every grid geometry query takes
 * Both(), so the layout changes when either selection is switched off. The setters call FitSize
 * before changing grid_, so the grid works with the widget's current size.
 */
#include "components/qt/kopalette.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "components/kostockpalette.h"
#include "components/qt/kocolor.h"

namespace Kovra {

namespace {

// Copies the fields one to one; QRect's right() is left + width - 1, which the drawing code below
// relies on.
QRect ToQRect(const KoGridRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

// Lines along the top and left edge in one colour and along the bottom and
// right edge in another; the rectangle then shrinks by one pixel.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // An empty rectangle is neither drawn nor shrunk. For r = (0,0) 10x10, the lines run at x 0
    // and 9 and y 0 and 9, and r becomes (1,1) 8x8. Two calls in a row therefore give a two-pixel
    // frame.
    if (r.width() <= 0 || r.height() <= 0) return;
    p.setPen(topLeft);
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
    r.adjust(1, 1, -1, -1);
}

// A dotted rectangle just inside `r`, in a colour that stands out on `fill`.
void FocusRect(QPainter& p, const QRect& r, uint32_t fill) {
    // The rectangle needs at least 3 pixels each way. The right and bottom lose one pixel more
    // because a drawn outline covers one pixel beyond the rectangle's width and height.
    if (r.width() <= 2 || r.height() <= 2) return;
    QPen pen(KoColorToQColor(ContrastColor(fill)));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -2, -2));
}

// Only these seven keys move the keyboard cursor. kKeyOther tells keyPressEvent to try F and B
// next.
KoPaletteKey KeyOf(int key) {
    switch (key) {
        case Qt::Key_Space:
            return kKeySpace;
        case Qt::Key_Right:
            return kKeyRight;
        case Qt::Key_Left:
            return kKeyLeft;
        case Qt::Key_Up:
            return kKeyUp;
        case Qt::Key_Down:
            return kKeyDown;
        case Qt::Key_Home:
            return kKeyHome;
        case Qt::Key_End:
            return kKeyEnd;
        default:
            return kKeyOther;
    }
}

}  // namespace

// The grid is sized before SetPalette so the first layout fits the 100 x 100 widget. Both indices
// start at -1, so the colours read in SetPalette are 0 and the nearest entry to that is chosen.
// The opaque-paint attribute holds because paintEvent first fills the whole rectangle.
KoPalette::KoPalette(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    resize(100, 100);
    grid_.SetSize(100, 100);
    SetPalette(&StockDefaultPalette());
}

KoPalette::~KoPalette() = default;

// --- the palette

void KoPalette::SetPalette(const KoLogPalette* palette) {
    // Both colours are read before the entries are replaced, so the new palette can take the
    // entries nearest to the old choice. The layout is only redone when SetPaletteEntries
    // succeeds.
    if (!palette || palette->Count() == 0) return;
    const uint32_t foreground = GetForegroundColor();
    const uint32_t background = GetBackgroundColor();
    if (SetPaletteEntries(palette->Count(), palette->Entries().data()) == 0) return;
    FitSize();
    grid_.SetEntries(palette->Count());
    Relayout();
    SetForegroundColor(foreground);
    SetBackgroundColor(background);
}

// When MakePalette fails, the old palette and entry count stay as they were and 0 is answered.
int KoPalette::SetPaletteEntries(int count, const KoPaletteEntry* entries) {
    std::unique_ptr<KoLogPalette> palette = MakePalette(count, entries);
    if (!palette) return 0;
    palette_ = std::move(palette);
    grid_.SetEntryCount(count);
    update();
    return count;
}

// --- the chosen colours

uint32_t KoPalette::GetForegroundColor() const {
    uint32_t color = 0;
    GetPaletteEntry(foregroundIndex_, color);
    return color;
}

uint32_t KoPalette::GetBackgroundColor() const {
    uint32_t color = 0;
    GetPaletteEntry(backgroundIndex_, color);
    return color;
}

void KoPalette::SetForegroundColor(uint32_t color) {
    if (!palette_) return;
    // The low byte is red, the next is green and the third is blue. For example, 0x0080FF gives
    // red 255, green 128 and blue 0. A negative NearestIndex answer leaves the choice as it was.
    const int index = palette_->NearestIndex(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    if (index >= 0) SetForegroundIndex(index);
}

void KoPalette::SetBackgroundColor(uint32_t color) {
    if (!palette_) return;
    const int index = palette_->NearestIndex(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    if (index >= 0) SetBackgroundIndex(index);
}

void KoPalette::SetForegroundIndex(int index) {
    // OnChange fires only for a real change to a valid index while this selection is on.
    if (index < 0 || index >= GetNumPaletteEntries() || index == foregroundIndex_ || !foregroundEnabled_)
        return;
    foregroundIndex_ = index;
    update();
    Change();
}

void KoPalette::SetBackgroundIndex(int index) {
    if (index < 0 || index >= GetNumPaletteEntries() || index == backgroundIndex_ || !backgroundEnabled_)
        return;
    backgroundIndex_ = index;
    update();
    Change();
}

void KoPalette::EnableForeground(bool on) {
    if (on == foregroundEnabled_) return;
    foregroundEnabled_ = on;
    update();
}

void KoPalette::EnableBackground(bool on) {
    if (on == backgroundEnabled_) return;
    backgroundEnabled_ = on;
    update();
}

void KoPalette::EnableFgBgText(bool on) {
    if (on == fgBgText_) return;
    fgBgText_ = on;
    update();
}

// There is no range check here: the cursor may sit on any rows x columns cell, and OnChange is not
// fired.
void KoPalette::SetSelection(int index) {
    selection_ = index;
    update();
}

void KoPalette::Change() {
    if (OnChange) OnChange(this);
}

// --- layout and look

void KoPalette::SetRows(int rows) {
    // These setters relay out only when the grid reports that the value changed.
    FitSize();
    if (grid_.SetRows(rows)) Relayout();
}

void KoPalette::SetColumns(int columns) {
    FitSize();
    if (grid_.SetColumns(columns)) Relayout();
}

void KoPalette::SetDefaultCellXSize(int size) {
    FitSize();
    if (grid_.SetCellXSize(size)) Relayout();
}

void KoPalette::SetDefaultCellYSize(int size) {
    FitSize();
    if (grid_.SetCellYSize(size)) Relayout();
}

void KoPalette::SetCellAutoSize(bool on) {
    FitSize();
    if (grid_.SetCellAutoSize(on)) Relayout();
}

// This relays out even when the grid's cell sizes end up the same, because the frame style alone
// changes how the squares look.
void KoPalette::SetBevelOuter(TBevelOuter style) {
    if (style == bevelOuter_) return;
    bevelOuter_ = style;
    grid_.UpdateCellSizes();
    Relayout();
}

void KoPalette::SetSelectWindow(TSelectWindowPosition position) {
    FitSize();
    if (grid_.SetSelectWindow(position)) Relayout();
}

void KoPalette::SetCtl3D(bool on) {
    if (on == ctl3D_) return;
    ctl3D_ = on;
    update();
}

void KoPalette::FitSize() {
    // The size is pushed only when it differs, so a visible, already fitted grid is left
    // untouched.
    if (grid_.Width() != width() || grid_.Height() != height()) grid_.SetSize(width(), height());
}

void KoPalette::Relayout() {
    PlaceButtons();
    update();
}

// The buttons exist only while the grid shows them. They are created lazily, owned by the widget
// through their parent and never take focus, so a click leaves focus on the palette.
void KoPalette::PlaceButtons() {
    if (!grid_.ButtonsShown()) {
        delete leftButton_;
        delete rightButton_;
        leftButton_ = rightButton_ = nullptr;
        return;
    }
    if (!leftButton_) {
        leftButton_ = new QToolButton(this);
        leftButton_->setArrowType(Qt::LeftArrow);
        leftButton_->setFocusPolicy(Qt::NoFocus);
        // The left-arrow button scrolls on through IncBtnClick, and the right-arrow button scrolls
        // back.
        connect(leftButton_, &QToolButton::clicked, this, [this] { IncBtnClick(); });
        leftButton_->show();
    }
    if (!rightButton_) {
        rightButton_ = new QToolButton(this);
        rightButton_->setArrowType(Qt::RightArrow);
        rightButton_->setFocusPolicy(Qt::NoFocus);
        connect(rightButton_, &QToolButton::clicked, this, [this] { DecBtnClick(); });
        rightButton_->show();
    }
    leftButton_->setGeometry(ToQRect(grid_.LeftButtonRect(Both())));
    rightButton_->setGeometry(ToQRect(grid_.RightButtonRect(Both())));
    UpdateButtonStates();
}

void KoPalette::UpdateButtonStates() {
    if (!leftButton_ || !rightButton_) return;
    // Right is enabled while there is something to scroll back to, and left while the offset is
    // below its maximum.
    rightButton_->setEnabled(grid_.ScrollOffset() > 0);
    leftButton_->setEnabled(grid_.ScrollOffset() < grid_.MaxScrollOffset());
}

void KoPalette::IncBtnClick() {
    // The widget repaints only when the grid reports that it moved. The button states are
    // refreshed either way.
    if (grid_.ScrollOn()) update();
    UpdateButtonStates();
}

void KoPalette::DecBtnClick() {
    if (grid_.ScrollBack()) update();
    UpdateButtonStates();
}

int KoPalette::SquareFromPos(int x, int y) const {
    return grid_.SquareFromPos(x, y, Both());
}

// --- painting

void KoPalette::DrawFramed(QPainter& p, QRect r, uint32_t color, bool highlighted, bool focusMark) const {
    const QColor face = palette().color(QPalette::Button);
    const QColor text = palette().color(QPalette::ButtonText);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // Each cell first loses one pixel on every side, leaving a gap between squares. Each Frame3D
    // then takes one more, and the fill lies one further pixel inside. For a 20x20 cell in
    // boCorel, this gives 18x18, then 14x14 after both frames, and a 12x12 fill.
    r.adjust(1, 1, -1, -1);
    bool focus = false;
    // Only boNone and boFrame set focus, so the dotted focus mark appears only in those styles.
    switch (FrameStyle()) {
        case boNone:
            focus = highlighted;
            break;
        case boPlain:
            if (highlighted) {
                // The inverted outline shows on any colour underneath. A black frame is then drawn
                // one pixel further in.
                p.setCompositionMode(QPainter::RasterOp_NotDestination);
                p.setPen(Qt::black);
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(0, 0, -1, -1));
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                r.adjust(1, 1, -1, -1);
                Frame3D(p, r, Qt::black, Qt::black);
            } else {
                Frame3D(p, r, text, text);
            }
            break;
        case boLowered:
            if (highlighted)
                Frame3D(p, r, light, shadow);
            else
                Frame3D(p, r, shadow, light);
            break;
        case boRaised:
            if (highlighted)
                Frame3D(p, r, shadow, light);
            else
                Frame3D(p, r, light, shadow);
            break;
        case boFrame:
            Frame3D(p, r, shadow, light);
            Frame3D(p, r, light, shadow);
            focus = highlighted;
            break;
        case boCorel:
            if (highlighted) {
                Frame3D(p, r, light, shadow);
                Frame3D(p, r, face, text);
            } else {
                Frame3D(p, r, shadow, light);
                Frame3D(p, r, text, face);
            }
            break;
    }
    const QRect fill = r.adjusted(1, 1, -1, -1);
    if (fill.width() <= 0 || fill.height() <= 0) return;
    p.fillRect(fill, KoColorToQColor(color));
    if (focus && focusMark) FocusRect(p, fill, color);
}

void KoPalette::DrawSquare(QPainter& p, int index, bool highlighted) const {
    // Cells the grid reports as empty, for example scrolled out of view, are skipped.
    if (!palette_ || !isVisible()) return;
    const KoGridRect cell = grid_.SquareRect(index, Both());
    if (cell.Empty()) return;
    DrawFramed(p, ToQRect(cell), ColorOfEntry(palette_->At(index)), highlighted, true);
}

void KoPalette::DrawSelectWindow(QPainter& p) const {
    const KoGridRect area = grid_.SelectWindowRect(Both());
    if (area.Empty()) return;
    // The area's own frame, without a fill.
    QRect frame = ToQRect(area).adjusted(1, 1, -1, -1);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const QColor text = palette().color(QPalette::ButtonText);
    // The default case gives every other style, such as boLowered and boCorel, the sunken edge.
    switch (FrameStyle()) {
        case boNone:
            break;
        case boPlain:
            Frame3D(p, frame, text, text);
            break;
        case boRaised:
            Frame3D(p, frame, light, shadow);
            break;
        case boFrame:
            Frame3D(p, frame, shadow, light);
            Frame3D(p, frame, light, shadow);
            break;
        default:
            Frame3D(p, frame, shadow, light);
            break;
    }
    KoGridRect fg, bg;
    grid_.PreviewRects(Both(), fg, bg);
    // The foreground preview is drawn raised only in a 3-D, non-plain look. When the foreground is
    // off it shows the background colour, and the background preview is never highlighted.
    const bool raised = ctl3D_ && FrameStyle() != boPlain;
    if (!bg.Empty()) DrawFramed(p, ToQRect(bg), GetBackgroundColor(), false, false);
    if (!fg.Empty()) {
        const uint32_t color = foregroundEnabled_ ? GetForegroundColor() : GetBackgroundColor();
        DrawFramed(p, ToQRect(fg), color, raised, false);
    }
}

void KoPalette::DrawMarks(QPainter& p) const {
    // The letters come from PaletteMarks for the current indices and flags. Each is drawn in a
    // colour that contrasts with its square, and is skipped when empty or scrolled out.
    if (!fgBgText_ || !palette_) return;
    const KoPaletteMarks marks = PaletteMarks(foregroundIndex_, backgroundIndex_, foregroundEnabled_,
                                              backgroundEnabled_, palette_->Count());
    p.setFont(font());
    const auto mark = [&](int index, const std::string& text) {
        if (text.empty() || !grid_.SquareVisible(index)) return;
        const QRect cell = ToQRect(grid_.SquareRect(index, Both()));
        p.setPen(KoColorToQColor(ContrastColor(ColorOfEntry(palette_->At(index)))));
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(text.c_str()));
    };
    mark(foregroundIndex_, marks.foreground);
    mark(backgroundIndex_, marks.background);
}

void KoPalette::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (palette_) {
        const int columns = grid_.Columns();
        for (int row = 0; row < grid_.VisibleRows(); ++row) {
            for (int column = 0; column < grid_.VisibleColumns(); ++column) {
                // With 5 columns and a scroll offset of 5, row 1 and column 2 give index 2 + 5 + 5
                // = 12. Cells past the palette's count stay blank.
                const int index = column + row * columns + grid_.ScrollOffset();
                if (index < palette_->Count()) DrawSquare(p, index, false);
            }
        }
    }
    // The focused selection is drawn after the grid so its highlight lies on top, and the marks
    // come last so the letters stay readable.
    DrawSelectWindow(p);
    if (focus_) DrawSquare(p, selection_, true);
    DrawMarks(p);
}

void KoPalette::resizeEvent(QResizeEvent* /*event*/) {
    // Here the grid hears the new size directly; FitSize covers changes made while the widget was
    // hidden.
    grid_.SetSize(width(), height());
    PlaceButtons();
}

// --- mouse and keys

void KoPalette::Pick(Qt::MouseButton button, const QPoint& at) {
    const int index = SquareFromPos(at.x(), at.y());
    if (index < 0 || index >= GetNumPaletteEntries()) return;
    // During a drag, the left button sets the foreground and every other button sets the
    // background.
    if (button == Qt::LeftButton)
        SetForegroundIndex(index);
    else
        SetBackgroundIndex(index);
    SetSelection(index);
}

void KoPalette::mousePressEvent(QMouseEvent* event) {
    // Dragging starts even outside the grid, so moving onto a square later chooses it.
    dragButton_ = event->button();
    dragging_ = true;
    const QPoint at = event->position().toPoint();
    const int index = SquareFromPos(at.x(), at.y());
    if (index < 0 || index >= GetNumPaletteEntries()) return;
    if (dragButton_ == Qt::LeftButton) {
        SetForegroundIndex(index);
    } else if (dragButton_ == Qt::RightButton) {
        // The mouse is grabbed for the right button only, so its release arrives even outside the
        // widget.
        grabMouse();
        captured_ = true;
        SetBackgroundIndex(index);
    }
    SetSelection(index);
    if (TabStop()) setFocus(Qt::MouseFocusReason);
}

void KoPalette::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) Pick(dragButton_, event->position().toPoint());
}

void KoPalette::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press and a left release inside the widget's rectangle.
    const bool click = dragging_ && dragButton_ == Qt::LeftButton && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    dragging_ = false;
    if (captured_) {
        releaseMouse();
        captured_ = false;
    }
    if (click && OnClick) OnClick(this);
}

void KoPalette::mouseDoubleClickEvent(QMouseEvent* event) {
    // The press is handled first, so the square is already chosen when OnDblClick fires.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

void KoPalette::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    // The handler takes key by reference, and its changed value is what the code below uses. A key
    // set to 0 reaches the base class.
    if (OnKeyDown) OnKeyDown(this, key);
    const int s = selection_;
    if (const KoPaletteKey step = KeyOf(key); step != kKeyOther) {
        const int next = PaletteKeyStep(step, s, grid_.Columns(), grid_.Rows());
        // A navigation key is accepted even when the cursor cannot move.
        if (next >= 0 && next != s) SetSelection(next);
        event->accept();
        return;
    }
    if (key == Qt::Key_F || key == Qt::Key_B) {
        const bool foreground = key == Qt::Key_F;
        if (foreground) {
            // Setting the index to -1 keeps SetForegroundIndex from ignoring s as the current
            // index, so the freshly switched-on selection takes it and fires OnChange.
            if (!foregroundEnabled_ && clickEnablesColor_) {
                foregroundEnabled_ = true;
                foregroundIndex_ = -1;
            }
            SetForegroundIndex(s);
        } else {
            if (!backgroundEnabled_ && clickEnablesColor_) {
                backgroundEnabled_ = true;
                backgroundIndex_ = -1;
            }
            SetBackgroundIndex(s);
        }
        SetSelection(s);
        // OnClick fires even when the index did not change.
        if (OnClick) OnClick(this);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KoPalette::focusInEvent(QFocusEvent* event) {
    // focus_ makes paintEvent draw the cursor square in its highlighted form.
    focus_ = true;
    update();
    QWidget::focusInEvent(event);
}

void KoPalette::focusOutEvent(QFocusEvent* event) {
    focus_ = false;
    update();
    QWidget::focusOutEvent(event);
}

void KoPalette::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is not owned. Without one, the event goes on to the base class.
    if (popupMenu_) {
        popupMenu_->popup(event->globalPos());
        event->accept();
    } else {
        QWidget::contextMenuEvent(event);
    }
}

}  // namespace Kovra
