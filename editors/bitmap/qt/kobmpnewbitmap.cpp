/*
 * Runs the dialog for a new bitmap's colour mode, background colour and size. The constructor
 * builds the form and wires every change of width, height or mode to CheckInput, which enables OK
 * only while the input passes NewBitmapInputOk against the limits in the public fields. On the
 * first show FormShow fills the widgets from those fields. OkClick checks once more, writes the
 * chosen values back into the same fields and accepts, so a caller reads them after exec.
 */
#include "editors/bitmap/qt/kobmpnewbitmap.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kobmpstrings.h"

namespace KoBmpEdt {

namespace {

// Looks up a bitmap string by id and turns it into a QString for the widgets.
QString Text(int id) {
    return KoToQString(BitmapText(id));
}

}  // namespace

TDlgNewBitmap::TDlgNewBitmap(const KoBmpCreateDialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      colorMode_(new QComboBox(this)),
      bgnd_(new KoBgndColorBox(dialogs, this)),
      width_(new QLineEdit(this)),
      height_(new QLineEdit(this)),
      unit_(new QComboBox(this)),
      ok_(nullptr) {
    setWindowTitle(Text(kStrNewBitmapCaption));
    // The modes are filled on show: the box follows their longest text.
    colorMode_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* form = new QFormLayout;
    form->addRow(Text(kStrColorMode), colorMode_);
    form->addRow(Text(kStrBackgroundColorLabel), bgnd_);
    form->addRow(Text(kStrWidthLabel), width_);
    form->addRow(Text(kStrHeightLabel), height_);
    form->addRow(Text(kStrUnit), unit_);
    // Digits only, at most 5 for the width and 4 for the height.
    width_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), width_));
    height_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), height_));
    auto* buttons = new QDialogButtonBox(this);
    // OK is connected through its own clicked signal, not the box's accepted one, so the dialog
    // closes only when OkClick finds the input valid.
    ok_ = buttons->addButton(Text(kStrButtonOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(Text(kStrButtonCancel), QDialogButtonBox::RejectRole);
    // Help is shown but stays disabled.
    QPushButton* help = buttons->addButton(Text(kStrButtonHelp), QDialogButtonBox::HelpRole);
    help->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(width_, &QLineEdit::textChanged, this, [this] { CheckInput(); });
    connect(height_, &QLineEdit::textChanged, this, [this] { CheckInput(); });
    connect(colorMode_, &QComboBox::currentIndexChanged, this, [this] { CheckInput(); });
}

void TDlgNewBitmap::showEvent(QShowEvent* event) {
    // The fields are filled only on the first show; a later show keeps what the user typed.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TDlgNewBitmap::FormShow() {
    // Set here as well, so a FormShow called before the first show is not run again by showEvent.
    shown_ = true;
    // Signals are off while the list is rebuilt, so clear and addItem do not run CheckInput on a
    // half-filled box.
    colorMode_->blockSignals(true);
    colorMode_->clear();
    for (const KoColorMode& mode : NewBitmapModes(Restricted, BitsPerPixel))
        colorMode_->addItem(Text(mode.textId));
    const int index = NewBitmapModeIndex(Restricted, BitsPerPixel);
    // An index past the list selects nothing (-1), which CheckInput then sees as no mode chosen.
    colorMode_->setCurrentIndex(index < colorMode_->count() ? index : -1);
    colorMode_->blockSignals(false);
    // The dialog was laid out before the modes came: it grows to their width.
    layout()->activate();
    resize(size().expandedTo(sizeHint()));
    bgnd_->SetColor(BackgroundColor);
    unit_->clear();
    unit_->addItem(Text(kStrPixel));
    unit_->setCurrentIndex(0);
    // Pixels is the only unit, so the box is disabled.
    unit_->setEnabled(false);
    // A limit of 0 or less means unlimited and is stored as kUnlimited before any check uses it.
    if (BitmapWidth <= 0) BitmapWidth = kUnlimited;
    if (BitmapHeight <= 0) BitmapHeight = kUnlimited;
    width_->clear();
    width_->setText(QString::number(ShownSize(BitmapWidth, kProposedWidth)));
    height_->clear();
    height_->setText(QString::number(ShownSize(BitmapHeight, kProposedHeight)));
    // Sets OK's state for the values just shown.
    CheckInput();
}

void TDlgNewBitmap::CheckInput() {
    const KoCreateLimits limits{Restricted, BitmapWidth, BitmapHeight, BitsPerPixel};
    ok_->setEnabled(NewBitmapInputOk(limits, width_->text().toStdString(), height_->text().toStdString(),
                                     colorMode_->currentIndex()));
}

// Re-checks before writing, then overwrites the limit fields with the chosen values, so the limits
// are lost after OK.
void TDlgNewBitmap::OkClick() {
    CheckInput();
    if (!ok_->isEnabled()) return;
    BitsPerPixel = NewBitmapModeBits(Restricted, colorMode_->currentIndex());
    BackgroundColor = bgnd_->Color();
    BitmapWidth = ReadSizeField(width_->text().toStdString(), kProposedWidth);
    BitmapHeight = ReadSizeField(height_->text().toStdString(), kProposedHeight);
    accept();
}

}  // namespace KoBmpEdt
