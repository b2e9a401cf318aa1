/*
 * DefaultCreateDialogs fills each hook with Qt's real dialog, or with the editor's clipboard port
 * for the picture. KoBgndColorBox pairs a colour combo box with a "..." button: the button runs
 * the chooseColor hook, SetColor selects or appends the colour, and every index change calls
 * onChange.
 */
#include "editors/bitmap/qt/kobmpcreatedialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QHBoxLayout>
#include <QToolButton>
#include <vector>

#include "components/qt/kocolor.h"
#include "components/qt/kocolorcombobox.h"
#include "editors/bitmap/qt/kobmpclipboard.h"
#include "editors/common/qt/kofiledialog.h"

namespace KoBmpEdt {

KoBmpCreateDialogs DefaultCreateDialogs() {
    KoBmpCreateDialogs d;
    d.chooseColor = [](QWidget* parent, uint32_t color) -> std::optional<uint32_t> {
        // Colours cross as red + green*256 + blue*65536; an invalid QColor means the dialog was
        // cancelled.
        const QColor chosen = QColorDialog::getColor(Kovra::KoColorToQColor(color), parent);
        if (!chosen.isValid()) return std::nullopt;
        return Kovra::KoColorFromQColor(chosen);
    };
    d.chooseImageFile = [](QWidget* parent) {
        return Kovra::KoRunFileDialog(parent, QFileDialog::AcceptOpen, "bmp", "Bitmap files (*.bmp)|*.bmp",
                                      {});
    };
    d.clipboardImage = []() -> std::optional<QImage> {
        const std::optional<std::string> bytes = BitmapClipboard().GetBytes(kClipPicture);
        if (!bytes) return std::nullopt;
        // The clipboard bytes are decoded as a BMP file. A picture longer than kMaxSide on either
        // side is refused before any conversion.
        const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()),
                                                static_cast<int>(bytes->size()), "BMP");
        if (picture.isNull() || picture.width() > KoImage::kMaxSide || picture.height() > KoImage::kMaxSide)
            return std::nullopt;
        return picture;
    };
    d.runModal = [](QDialog* dialog) { return dialog->exec(); };
    return d;
}

KoBgndColorBox::KoBgndColorBox(const KoBmpCreateDialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      box_(new Kovra::KoColorComboBox(this)),
      any_(new QToolButton(this)) {
    // The combo box and the button are children of this widget, so Qt deletes them with it.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_, 1);
    layout->addWidget(any_);
    any_->setText("...");
    // This fires for setCurrentIndex as well, so onChange also follows SetColor.
    QObject::connect(box_, &QComboBox::currentIndexChanged, this, [this](int) {
        if (onChange) onChange();
    });
    QObject::connect(any_, &QToolButton::clicked, this, [this] { ChooseAnyColor(); });
}

uint32_t KoBgndColorBox::Color() const {
    return box_->GetSelectedColor();
}

void KoBgndColorBox::SetColor(uint32_t color) {
    // The top byte is dropped so that, say, 0xFF00FF00 matches the stock entry 0x00FF00.
    color &= 0xFFFFFF;
    for (int i = 0; i < box_->count(); ++i) {
        if (box_->GetColor(i) == color) {
            box_->setCurrentIndex(i);
            return;
        }
    }
    // The list is rebuilt with the new colour at the end. Setting the same colour again then finds
    // it, so no duplicate is added.
    std::vector<Kovra::KoPaletteEntry> entries;
    for (int i = 0; i < box_->count(); ++i)
        entries.push_back(Kovra::KoPaletteEntry::FromValue(box_->GetColor(i)));
    entries.push_back(Kovra::KoPaletteEntry::FromValue(color));
    box_->SetPaletteEntries(static_cast<int>(entries.size()), entries.data());
    box_->setCurrentIndex(box_->count() - 1);
}

void KoBgndColorBox::ChooseAnyColor() {
    if (!dialogs_.chooseColor) return;
    // The dialog starts at the current colour; Cancel leaves the selection as it was.
    if (const std::optional<uint32_t> color = dialogs_.chooseColor(this, Color())) SetColor(*color);
}

}  // namespace KoBmpEdt
