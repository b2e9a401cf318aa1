/*
 * A combo box whose items carry no text: the delegate paints each drop-down row as a colour
 * swatch, and paintEvent paints the selected one into the edit field, both through DrawColorItem.
 * ShowPalette keeps a copy of the palette in palette_ and adds one empty item per entry, so row i
 * always paints entry i. The colours come from the stock default palette at construction, from a
 * file's palette section once the file or section name changes, or from entries the program passes
 * in.
 */
#include "components/qt/kocolorcombobox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "components/kopalettesection.h"
#include "components/kostockpalette.h"
#include "components/qt/kocolor.h"

namespace Kovra {

namespace {

// An item: framed in the box's colour, then a black-outlined rectangle of the
// entry's colour two pixels inside, and a focus frame around the item that
// has the focus.
void DrawColorItem(QPainter& p, const QRect& item, const QColor& boxColor, const QColor& color, bool focus) {
    p.save();
    p.setPen(boxColor);
    p.setBrush(Qt::NoBrush);
    // Shrunk by one on the right and bottom because a stroked rectangle covers one pixel more than
    // its size, which would fall outside the item.
    p.drawRect(item.adjusted(0, 0, -1, -1));
    const QRect inner = item.adjusted(2, 2, -3, -3);
    p.setPen(Qt::black);
    p.setBrush(color);
    // An item 5 pixels or less wide or high gives an empty or inverted inner rectangle; then only
    // the frame is drawn.
    if (inner.width() > 0 && inner.height() > 0) p.drawRect(inner);
    if (focus) {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(item.adjusted(0, 0, -1, -1));
    }
    p.restore();
}

// Paints rows by their row number alone, reading the colour from the box; the items' text and
// model data play no part.
class ColorItemDelegate : public QStyledItemDelegate {
public:
    ColorItemDelegate(KoColorComboBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        // Rows beyond the palette's entries are left unpainted.
        if (row < 0 || row >= box_->GetNumPaletteEntries()) return;
        // The Base colour is filled here instead of letting the style paint the row, so a selected
        // row shows only through the dotted frame below.
        painter->fillRect(option.rect, box_->palette().color(QPalette::Base));
        DrawColorItem(*painter, option.rect, box_->palette().color(QPalette::Base),
                      KoColorToQColor(box_->GetColor(row)),
                      option.state & QStyle::State_HasFocus || option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // At least 16 pixels high, which leaves the swatch 11 pixels (16 - 5) inside the frame.
        size.setHeight(std::max(size.height(), 16));
        return size;
    }

private:
    KoColorComboBox* box_;
};

}  // namespace

KoColorComboBox::KoColorComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new ColorItemDelegate(this));
    setMaxVisibleItems(8);
    // Fills the items at once, so a box whose file and section are never set still shows the stock
    // colours.
    SetPaletteHandle(&StockDefaultPalette());
}

KoColorComboBox::~KoColorComboBox() = default;

void KoColorComboBox::SetIniFile(const std::string& file) {
    // An unchanged name returns early, so setting it again neither rereads the file nor clears the
    // selection.
    if (file == iniFile_) return;
    iniFile_ = file;
    ReadPalette();
}

void KoColorComboBox::SetIniSection(const std::string& section) {
    if (section == iniSection_) return;
    iniSection_ = section;
    ReadPalette();
}

void KoColorComboBox::ReadPalette() {
    // A failed read leaves the current items and selection as they are.
    const std::optional<KoLogPalette> palette = ReadPaletteSection(iniFile_, iniSection_);
    if (palette) ShowPalette(*palette);
}

void KoColorComboBox::ShowPalette(const KoLogPalette& palette) {
    clear();
    palette_ = std::make_unique<KoLogPalette>(palette);
    for (int i = 0; i < palette.Count(); ++i)
        addItem(QString());
    // Adding to an empty combo box makes the first item current; -1 undoes that, so a new palette
    // starts unselected and GetSelectedColor answers 0.
    setCurrentIndex(-1);
    update();
}

void KoColorComboBox::SetPaletteHandle(const KoLogPalette* palette) {
    if (!palette || palette->Count() == 0) return;
    SetPaletteEntries(palette->Count(), palette->Entries().data());
}

int KoColorComboBox::SetPaletteEntries(int count, const KoPaletteEntry* entries) {
    // A null result leaves the items as they are; otherwise, for example, 3 entries give 3 items
    // and the answer 3.
    const std::unique_ptr<KoLogPalette> palette = MakePalette(count, entries);
    if (!palette) return 0;
    ShowPalette(*palette);
    return count;
}

void KoColorComboBox::PaletteEntryChanged() {
    update();
    // The open drop-down list is a window of its own, so its viewport is repainted separately.
    if (view()) view()->viewport()->update();
}

uint32_t KoColorComboBox::GetColor(int index) const {
    uint32_t color = 0;
    GetPaletteEntry(index, color);
    return color;
}

uint32_t KoColorComboBox::GetSelectedColor() const {
    return currentIndex() >= 0 ? GetColor(currentIndex()) : 0;
}

void KoColorComboBox::SetSelectedColor(uint32_t color) {
    // Only red, green and blue are compared: 0x01FF0000 becomes 0xFF0000 and matches a blue entry.
    color &= 0xFFFFFFu;
    for (int i = 0; i < count() && i < GetNumPaletteEntries(); ++i) {
        if (GetColor(i) == color) {
            setCurrentIndex(i);
            return;
        }
    }
}

void KoColorComboBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so that the style draws only the frame and arrow; the swatch goes
    // into the edit field afterwards.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int row = currentIndex();
    if (row < 0 || row >= GetNumPaletteEntries()) return;
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawColorItem(painter, field, palette().color(QPalette::Base), KoColorToQColor(GetColor(row)),
                  hasFocus());
}

}  // namespace Kovra
