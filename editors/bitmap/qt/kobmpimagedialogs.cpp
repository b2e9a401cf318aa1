/*
 * Builds the parameter dialogs of the image operations and the Qt side of the image editor's
 * questions. KoImageOpDialog keeps the command, the starting values and a copy of the bitmap
 * shrunk to the preview box; each subclass builds its controls, connects their changes to
 * UpdatePreview, calls Finish, and overrides Read to copy its controls into a KoOpValues. Values
 * starts from the values passed in and lets Read overwrite only the fields its dialog shows, so
 * the rest pass through unchanged. Create picks the subclass by the command's dialog kind, and
 * AskValues runs it modally; the other Ask methods wrap the trim, size, text and file dialogs and
 * leave their arguments untouched on cancel.
 */
#include "editors/bitmap/qt/kobmpimagedialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/model/koimageops.h"
#include "editors/bitmap/qt/kobmptrimsize.h"

namespace KoBmpEdt {

namespace {

// The preview shows the bitmap within this box.
constexpr int kPreviewWidth = 200;
constexpr int kPreviewHeight = 150;

// The depths the colour-resolution dialog offers, with their texts.
struct Depth {
    int bits;
    int textId;
};
// The bit count is stored as each item's data; Enable and Read use that data rather than the
// item's position.
constexpr Depth kDepths[] = {{1, kStr1Bit},   {4, kStr4Bit},   {5, kStr5Bit},  {8, kStr8Bit},
                             {16, kStr16Bit}, {24, kStr24Bit}, {32, kStr32Bit}};

// Same packing as ColorOf, red in the low byte; FromQColor below is its inverse and drops alpha.
QColor ToQColor(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

uint32_t FromQColor(const QColor& c) {
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

}  // namespace

// Gives a null QImage when there is no bitmap; otherwise every pixel is read through Pixel and
// written as an opaque RGB32 value.
QImage ImageToQImage(const KoImage& image) {
    if (!image.HasBitmap()) return {};
    QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
    for (int32_t y = 0; y < image.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int32_t x = 0; x < image.Width(); ++x) {
            const uint32_t c = image.Pixel(x, y);
            line[x] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                           static_cast<int>((c >> 16) & 0xFF));
        }
    }
    return out;
}

KoImageOpDialog::KoImageOpDialog(const KoImageCommand& command, const KoImage& image,
                                 const KoOpValues& values, QWidget* parent)
    : QDialog(parent), command_(command), start_(values), small_(image) {
    setWindowTitle(Text(command.titleId));
    // The preview works on the bitmap scaled down to the preview's box.
    if (image.HasBitmap()) {
        // The smallest of 1 and the two box ratios, so the copy fits the box and is never
        // enlarged: 400x300 gives 0.5 and a 200x150 copy, 100x600 gives 0.25 and 25x150; the max
        // with 1 keeps a very thin picture at least one pixel across.
        scale_ = std::min({1.0, static_cast<double>(kPreviewWidth) / image.Width(),
                           static_cast<double>(kPreviewHeight) / image.Height()});
        if (scale_ < 1.0)
            Resize(small_, std::max(1, static_cast<int>(image.Width() * scale_)),
                   std::max(1, static_cast<int>(image.Height() * scale_)));
    }
}

// Each subclass must call this last, after its controls exist: the preview drawn at the end calls
// Values, and so the subclass's Read, on those controls.
void KoImageOpDialog::Finish(QLayout* controls) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addLayout(controls);
    left->addStretch();
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(Text(kStrButtonOk));
    cancel_ = new QPushButton(Text(kStrButtonCancel));
    ok_->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    left->addLayout(buttons);
    previewLabel_ = new QLabel;
    // Two pixels larger than the preview box, room for the one-pixel box frame on each side.
    previewLabel_->setFixedSize(kPreviewWidth + 2, kPreviewHeight + 2);
    previewLabel_->setAlignment(Qt::AlignCenter);
    previewLabel_->setFrameShape(QFrame::Box);
    layout->addLayout(left);
    layout->addWidget(previewLabel_);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    UpdatePreview();
}

// Fields the dialog has no control for keep the values the dialog was opened with.
KoOpValues KoImageOpDialog::Values() const {
    KoOpValues values = start_;
    Read(values);
    return values;
}

void KoImageOpDialog::UpdatePreview() {
    // The label is created in Finish, so control changes made while a subclass is still building
    // itself skip the preview.
    if (!previewLabel_) return;
    KoOpValues values = Values();
    if (command_.dialog == KoDialogKind::kSize) {
        // The new size at the preview's scale, so the preview shows the
        // picture stretched as it would be.
        values.width = std::max(1, static_cast<int>(std::lround(values.width * scale_)));
        values.height = std::max(1, static_cast<int>(std::lround(values.height * scale_)));
    }
    KoImage shown = small_;
    // A non-empty result from ApplyImageOp counts as failure, and the preview then shows the
    // unchanged small copy instead of a half-applied one.
    if (!ApplyImageOp(shown, command_.op, values).empty()) shown = small_;
    preview_ = ImageToQImage(shown);
    ++previewCount_;
    // KeepAspectRatio fits the result into the box both ways: a 10x10 result is drawn as 150x150,
    // and a size result larger than the box is shrunk to it.
    previewLabel_->setPixmap(
        QPixmap::fromImage(preview_.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio)));
}

// Loads the resource string for the id and converts it to a QString.
QString KoImageOpDialog::Text(int id) const {
    return KoToQString(Kovra::ResLoadStr(id));
}

QSpinBox* KoImageOpDialog::Spin(int minimum, int maximum, int value) {
    auto* spin = new QSpinBox;
    spin->setRange(minimum, maximum);
    // The stored value is clamped into the command's range before it is shown; every later change
    // redraws the preview.
    spin->setValue(std::clamp(value, minimum, maximum));
    connect(spin, &QSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    return spin;
}

QComboBox* KoImageOpDialog::Choices(const std::array<int, 8>& ids, int current) {
    auto* box = new QComboBox;
    // Zero ids are empty slots and are skipped, so the items take consecutive indices in the order
    // of the non-zero ids.
    for (const int id : ids)
        if (id != 0) box->addItem(Text(id));
    // The stored index is clamped to the items present: 5 with three items selects the third.
    box->setCurrentIndex(std::clamp(current, 0, box->count() - 1));
    connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    return box;
}

QComboBox* KoImageOpDialog::List(std::initializer_list<int> ids, int current) {
    std::array<int, 8> all{};
    // Only the first eight ids are kept; fewer leave zero slots, which Choices skips.
    std::copy_n(ids.begin(), std::min<size_t>(ids.size(), all.size()), all.begin());
    return Choices(all, current);
}

std::unique_ptr<KoImageOpDialog> KoImageOpDialog::Create(const KoImageCommand& command, const KoImage& image,
                                                         const KoOpValues& values, QWidget* parent) {
    // Kinds without a parameter dialog give null, which AskValues treats as a cancel.
    switch (command.dialog) {
        case KoDialogKind::kValue:
            return std::make_unique<KoValueDialog>(command, image, values, parent);
        case KoDialogKind::kAngle:
            return std::make_unique<KoAngleDialog>(command, image, values, parent);
        case KoDialogKind::kSize:
            return std::make_unique<KoSizeDialog>(command, image, values, parent);
        case KoDialogKind::kColorRes:
            return std::make_unique<KoColorResDialog>(command, image, values, parent);
        case KoDialogKind::kGamma:
            return std::make_unique<KoGammaDialog>(command, image, values, parent);
        case KoDialogKind::kRange:
            return std::make_unique<KoRangeDialog>(command, image, values, parent);
        case KoDialogKind::kNoise:
            return std::make_unique<KoNoiseDialog>(command, image, values, parent);
        case KoDialogKind::kEmboss:
            return std::make_unique<KoEmbossDialog>(command, image, values, parent);
        case KoDialogKind::kDirection:
            return std::make_unique<KoDirectionDialog>(command, image, values, parent);
        default:
            return nullptr;
    }
}

KoValueDialog::KoValueDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                             QWidget* parent)
    : KoImageOpDialog(command, image, values, parent) {
    auto* form = new QFormLayout;
    value_ = Spin(command.minimum, command.maximum, values.value);
    form->addRow(Text(command.labelIds[0]), value_);
    Finish(form);
}

void KoValueDialog::Read(KoOpValues& values) const {
    values.value = value_->value();
}

KoAngleDialog::KoAngleDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                             QWidget* parent)
    : KoImageOpDialog(command, image, values, parent), fill_(values.fill) {
    auto* form = new QFormLayout;
    angle_ = new QDoubleSpinBox;
    angle_->setDecimals(2);
    // Angles are kept in hundredths: a stored 4550 shows as 45.50, and the command's limits are
    // scaled the same way.
    angle_->setRange(command.minimum / 100.0, command.maximum / 100.0);
    angle_->setValue(values.angle / 100.0);
    connect(angle_, &QDoubleSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    form->addRow(Text(command.labelIds[0]), angle_);
    // Keep Original Size (rotate) or Horizontal (shear).
    option_ = new QCheckBox(Text(command.labelIds[1]));
    // One checkbox serves two fields: for a shear it is the horizontal flag, for the other
    // operations keepSize, and Read writes back to the same field.
    option_->setChecked(command.op == KoImageOp::kShear ? values.horizontal : values.keepSize);
    connect(option_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    form->addRow(option_);
    fillButton_ = new QPushButton(Text(command.labelIds[2]));
    connect(fillButton_, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(ToQColor(fill_), this);
        if (chosen.isValid()) SetFill(FromQColor(chosen));
    });
    form->addRow(fillButton_);
    SetFill(fill_);  // before the preview is laid out: one preview
    Finish(form);
}

void KoAngleDialog::SetFill(uint32_t color) {
    // The top byte is masked off, so the colour always has red, green and blue only; the button's
    // swatch and the preview follow the new colour.
    fill_ = color & 0xFFFFFF;
    QPixmap swatch(16, 16);
    swatch.fill(ToQColor(fill_));
    fillButton_->setIcon(QIcon(swatch));
    UpdatePreview();
}

void KoAngleDialog::Read(KoOpValues& values) const {
    // Rounds to the nearest hundredth instead of truncating, so a value such as 12.34, whose
    // double times 100 may fall just below 1234, still gives 1234.
    values.angle = static_cast<int>(std::lround(angle_->value() * 100));
    if (command_.op == KoImageOp::kShear)
        values.horizontal = option_->isChecked();
    else
        values.keepSize = option_->isChecked();
    values.fill = fill_;
}

KoSizeDialog::KoSizeDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                           QWidget* parent)
    : KoImageOpDialog(command, image, values, parent),
      pictureWidth_(image.Width()),
      pictureHeight_(image.Height()) {
    auto* form = new QFormLayout;
    aspect_ = new QCheckBox(Text(command.labelIds[0]));
    aspect_->setChecked(values.keepSize);
    width_ = Spin(command.minimum, command.maximum, values.width);
    height_ = Spin(command.minimum, command.maximum, values.height);
    form->addRow(aspect_);
    form->addRow(Text(command.labelIds[1]), width_);
    form->addRow(Text(command.labelIds[2]), height_);
    // With Keep Aspect a new width sets the height and a new height the width.
    connect(width_, &QSpinBox::valueChanged, this, [this](int w) {
        // Nothing follows when Keep Aspect is off or the picture has no width to scale from.
        if (!aspect_->isChecked() || pictureWidth_ < 1) return;
        // Blocking the height's signal keeps the height lambda from setting the width back from
        // the rounded height, and avoids a second preview for one edit.
        const QSignalBlocker block(height_);
        // The computed height never drops below 1; the spin box further clamps it to the command's
        // range.
        height_->setValue(std::max(1, AspectHeight(w, pictureWidth_, pictureHeight_)));
        UpdatePreview();
    });
    connect(height_, &QSpinBox::valueChanged, this, [this](int h) {
        if (!aspect_->isChecked() || pictureHeight_ < 1) return;
        const QSignalBlocker block(width_);
        width_->setValue(std::max(1, AspectWidth(h, pictureWidth_, pictureHeight_)));
        UpdatePreview();
    });
    Finish(form);
}

void KoSizeDialog::Read(KoOpValues& values) const {
    values.width = width_->value();
    values.height = height_->value();
    values.keepSize = aspect_->isChecked();
}

KoColorResDialog::KoColorResDialog(const KoImageCommand& command, const KoImage& image,
                                   const KoOpValues& values, QWidget* parent)
    : KoImageOpDialog(command, image, values, parent) {
    auto* form = new QFormLayout;
    bits_ = new QComboBox;
    // The item whose bit count matches the stored depth is selected; with no match the first item,
    // 1 bit, stays current. The change signal is connected only after filling, so filling runs
    // neither Enable nor a preview.
    for (const Depth& d : kDepths) {
        bits_->addItem(Text(d.textId), d.bits);
        if (d.bits == values.bits) bits_->setCurrentIndex(bits_->count() - 1);
    }
    connect(bits_, &QComboBox::currentIndexChanged, this, [this] {
        Enable();
        UpdatePreview();
    });
    dither_ = List(
        {kStrNone, kStrFloydStein, kStrStucki, kStrBurkes, kStrSierra, kStrSteven, kStrJarvis, kStrClustered},
        values.dither);
    // List keeps at most eight texts, so the ordered choice is added as a ninth item, and the
    // stored index is set again with the full list's bound.
    dither_->addItem(Text(kStrOrdered));  // the ninth: ordered
    dither_->setCurrentIndex(std::clamp(values.dither, 0, kDitherListSize - 1));
    palette_ =
        List({kStrFixedPalette, kStrOptimizedPalette, kStrSystemPalette, kStrWebPalette}, values.palette);
    order_ = List({kStrRedGreenBlueRGB, kStrBlueGreenRedBGR, kStrGrayscale}, values.order);
    form->addRow(Text(command.labelIds[0]), bits_);
    form->addRow(Text(command.labelIds[1]), dither_);
    form->addRow(Text(command.labelIds[2]), palette_);
    form->addRow(Text(command.labelIds[3]), order_);
    // Sets the initial enabled state to match the selected depth before the first preview.
    Enable();
    Finish(form);
}

void KoColorResDialog::Enable() {
    // Dithering and a palette belong to the depths of up to 8 bits.
    const bool indexed = bits_->currentData().toInt() <= 8;
    dither_->setEnabled(indexed);
    palette_->setEnabled(indexed);
}

void KoColorResDialog::Read(KoOpValues& values) const {
    values.bits = bits_->currentData().toInt();
    values.dither = dither_->currentIndex();
    values.palette = palette_->currentIndex();
    values.order = order_->currentIndex();
}

KoGammaDialog::KoGammaDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                             QWidget* parent)
    : KoImageOpDialog(command, image, values, parent) {
    auto* form = new QFormLayout;
    gamma_ = new QDoubleSpinBox;
    gamma_->setDecimals(2);
    gamma_->setSingleStep(0.1);
    gamma_->setRange(command.minimum / 100.0, command.maximum / 100.0);
    // Gamma is kept in hundredths: a stored 100 shows as 1.00, and one step of 0.1 is 10
    // hundredths.
    gamma_->setValue(values.value / 100.0);
    connect(gamma_, &QDoubleSpinBox::valueChanged, this, [this] { UpdatePreview(); });
    form->addRow(Text(command.labelIds[0]), gamma_);
    Finish(form);
}

void KoGammaDialog::Read(KoOpValues& values) const {
    values.value = static_cast<int>(std::lround(gamma_->value() * 100));
}

KoRangeDialog::KoRangeDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                             QWidget* parent)
    : KoImageOpDialog(command, image, values, parent) {
    auto* form = new QFormLayout;
    // Both ends share the command's limits; no order between low and high is enforced here.
    low_ = Spin(command.minimum, command.maximum, values.low);
    high_ = Spin(command.minimum, command.maximum, values.high);
    form->addRow(Text(command.labelIds[0]), low_);
    form->addRow(Text(command.labelIds[1]), high_);
    Finish(form);
}

void KoRangeDialog::Read(KoOpValues& values) const {
    values.low = low_->value();
    values.high = high_->value();
}

KoNoiseDialog::KoNoiseDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                             QWidget* parent)
    : KoImageOpDialog(command, image, values, parent) {
    auto* form = new QFormLayout;
    value_ = Spin(command.minimum, command.maximum, values.value);
    // The channel texts come from the command's choice ids, so the stored index counts only their
    // non-zero entries.
    channel_ = Choices(command.choiceIds, values.channel);
    form->addRow(Text(command.labelIds[0]), value_);
    form->addRow(Text(command.labelIds[1]), channel_);
    Finish(form);
}

void KoNoiseDialog::Read(KoOpValues& values) const {
    values.value = value_->value();
    values.channel = channel_->currentIndex();
}

KoEmbossDialog::KoEmbossDialog(const KoImageCommand& command, const KoImage& image, const KoOpValues& values,
                               QWidget* parent)
    : KoImageOpDialog(command, image, values, parent) {
    auto* form = new QFormLayout;
    direction_ = Choices(command.choiceIds, values.direction);
    depth_ = Spin(command.minimum, command.maximum, values.depth);
    form->addRow(Text(command.labelIds[0]), direction_);
    form->addRow(Text(command.labelIds[1]), depth_);
    Finish(form);
}

void KoEmbossDialog::Read(KoOpValues& values) const {
    values.direction = direction_->currentIndex();
    values.depth = depth_->value();
}

KoDirectionDialog::KoDirectionDialog(const KoImageCommand& command, const KoImage& image,
                                     const KoOpValues& values, QWidget* parent)
    : KoImageOpDialog(command, image, values, parent) {
    auto* form = new QFormLayout;
    direction_ = Choices(command.choiceIds, values.direction);
    form->addRow(Text(command.labelIds[0]), direction_);
    Finish(form);
}

void KoDirectionDialog::Read(KoOpValues& values) const {
    values.direction = direction_->currentIndex();
}

bool KoImageDialogsQt::AskValues(const KoImageCommand& command, const KoImage& image, KoOpValues& values) {
    std::unique_ptr<KoImageOpDialog> dialog = KoImageOpDialog::Create(command, image, values, parent_);
    // On cancel, or when the kind has no dialog, values stays as it was; on OK the whole set is
    // replaced by the dialog's Values.
    if (!dialog || dialog->exec() != QDialog::Accepted) return false;
    values = dialog->Values();
    return true;
}

bool KoImageDialogsQt::AskTrim(int32_t& left, int32_t& top, int32_t& width, int32_t& height) {
    // The trim values are copied into the dialog and back out only on OK.
    TDlgTrim dialog(parent_);
    dialog.Left = left;
    dialog.Top = top;
    dialog.Width = width;
    dialog.Height = height;
    if (dialog.exec() != QDialog::Accepted) return false;
    left = dialog.Left;
    top = dialog.Top;
    width = dialog.Width;
    height = dialog.Height;
    return true;
}

bool KoImageDialogsQt::AskSize(int32_t& width, int32_t& height) {
    TDlgSize dialog(parent_);
    dialog.Width = width;
    dialog.Height = height;
    if (dialog.exec() != QDialog::Accepted) return false;
    width = dialog.Width;
    height = dialog.Height;
    return true;
}

bool KoImageDialogsQt::AskText(int captionId, int promptId, std::string& text) {
    bool ok = false;
    // The current text is offered as the starting answer, and a cancel leaves it unchanged.
    const QString answer = QInputDialog::getText(parent_, KoToQString(Kovra::ResLoadStr(captionId)),
                                                 KoToQString(Kovra::ResLoadStr(promptId)), QLineEdit::Normal,
                                                 KoToQString(text), &ok);
    if (!ok) return false;
    text = KoFromQString(answer);
    return true;
}

bool KoImageDialogsQt::AskImageFile(std::string& path) {
    const QString name = QFileDialog::getOpenFileName(parent_, KoToQString(Kovra::ResLoadStr(kStrOpenFile)));
    if (name.isEmpty()) return false;
    // The chosen name is stored as UTF-8 through toStdString, unlike AskText, which converts with
    // KoFromQString.
    path = name.toStdString();
    return true;
}

bool KoImageDialogsQt::AskPaletteSource(std::string& path) {
    QFileDialog dialog(parent_);
    // Only an existing file can be chosen, filtered to the two palette extensions; the first
    // selected file is returned.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("kpa");
    dialog.setNameFilters({"KOVRA Palette (*.kpa)", "KOVRA Palette (*.kas)"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().front().toStdString();
    return true;
}

}  // namespace KoBmpEdt
