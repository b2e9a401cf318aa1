#include "editors/bitmap/qt/kobmpcreatedialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QHBoxLayout>
#include <QToolButton>
#include <vector>

#include "components/qt/kocolor.h"
#include "components/qt/kocolorcombobox.h"
#include "editors/common/qt/kofiledialog.h"

namespace KoBmpEdt {

KoBmpCreateDialogs DefaultCreateDialogs() {
    KoBmpCreateDialogs d;
    d.chooseColor = [](QWidget* parent, uint32_t color) -> std::optional<uint32_t> {
        const QColor chosen = QColorDialog::getColor(Kovra::KoColorToQColor(color), parent);
        if (!chosen.isValid()) return std::nullopt;
        return Kovra::KoColorFromQColor(chosen);
    };
    d.chooseImageFile = [](QWidget* parent) {
        return Kovra::KoRunFileDialog(parent, QFileDialog::AcceptOpen, "bmp", "Bitmap files (*.bmp)|*.bmp",
                                      {});
    };
    d.clipboardImage = []() -> std::optional<QImage> {
        const QImage picture = QApplication::clipboard()->image();
        if (picture.isNull() || picture.width() > KoImage::kMaxSide || picture.height() > KoImage::kMaxSide)
            return std::nullopt;
        return picture;
    };
    d.runModal = [](QDialog* dialog) { return dialog->exec(); };
    return d;
}

KoImage ImageFromQt(const QImage& picture) {
    KoImage image;
    if (picture.isNull() || !KoImage::SizeFits(picture.width(), picture.height(), 24)) return image;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<uint32_t> colors;
    colors.reserve(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            colors.push_back(static_cast<uint32_t>(qRed(line[x])) |
                             static_cast<uint32_t>(qGreen(line[x])) << 8 |
                             static_cast<uint32_t>(qBlue(line[x])) << 16);
    }
    image.AssignDirect(rgb.width(), rgb.height(), 24, std::move(colors));
    return image;
}

QImage ImageToQt(const KoImage& image) {
    if (!image.HasBitmap()) return {};
    QImage picture(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int32_t y = 0; y < image.Height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int32_t x = 0; x < image.Width(); ++x) {
            const uint32_t c = image.Pixel(x, y);
            line[x] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                           static_cast<int>((c >> 16) & 0xFF));
        }
    }
    return picture;
}

KoBgndColorBox::KoBgndColorBox(const KoBmpCreateDialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      box_(new Kovra::KoColorComboBox(this)),
      any_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_, 1);
    layout->addWidget(any_);
    any_->setText("...");
    QObject::connect(box_, &QComboBox::currentIndexChanged, this, [this](int) {
        if (onChange) onChange();
    });
    QObject::connect(any_, &QToolButton::clicked, this, [this] { ChooseAnyColor(); });
}

uint32_t KoBgndColorBox::Color() const {
    return box_->GetSelectedColor();
}

void KoBgndColorBox::SetColor(uint32_t color) {
    color &= 0xFFFFFF;
    for (int i = 0; i < box_->count(); ++i) {
        if (box_->GetColor(i) == color) {
            box_->setCurrentIndex(i);
            return;
        }
    }
    std::vector<Kovra::KoPaletteEntry> entries;
    for (int i = 0; i < box_->count(); ++i)
        entries.push_back(Kovra::KoPaletteEntry::FromValue(box_->GetColor(i)));
    entries.push_back(Kovra::KoPaletteEntry::FromValue(color));
    box_->SetPaletteEntries(static_cast<int>(entries.size()), entries.data());
    box_->setCurrentIndex(box_->count() - 1);
}

void KoBgndColorBox::ChooseAnyColor() {
    if (!dialogs_.chooseColor) return;
    if (const std::optional<uint32_t> color = dialogs_.chooseColor(this, Color())) SetColor(*color);
}

}  // namespace KoBmpEdt
