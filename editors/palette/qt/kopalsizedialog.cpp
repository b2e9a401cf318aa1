/*
 * Asks for a whole number between Min and Max. On showing, it proposes Size, or Default when Size
 * lies outside that range. OK stays enabled only while the edit holds a number in range, and on OK
 * the dialog stores that number back in Size and accepts. Cancel rejects and leaves Size as it was
 * proposed.
 */
#include "editors/palette/qt/kopalsizedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <string>

#include "components/qt/koqtstring.h"
#include "editors/palette/model/kopalstrings.h"
#include "support/numbertext.h"

namespace KoPalEdt {

TDlgSize::TDlgSize(QWidget* parent) : QDialog(parent) {
    setWindowTitle(KoToQString(PaletteText(kStrResizeCaption)));
    label_ = new QLabel(KoToQString(PaletteText(kStrResizeLabel)), this);
    editSize_ = new QLineEdit(this);
    // At most three characters, digits only, so the edit holds a number from 0 to 999 or nothing.
    editSize_->setMaxLength(3);
    editSize_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), editSize_));
    label_->setBuddy(editSize_);
    btnOk_ = new QPushButton(KoToQString(PaletteText(kStrButtonOk)), this);
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(KoToQString(PaletteText(kStrButtonCancel)), this);

    auto* row = new QHBoxLayout;
    row->addWidget(label_);
    row->addWidget(editSize_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(editSize_, &QLineEdit::textChanged, this, [this] { EditSizeChange(); });
    connect(btnOk_, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> TDlgSize::EditValue() const {
    const std::string text = editSize_->text().toStdString();
    int value = 0;
    if (!KoWholeNumber(text, value)) return std::nullopt;
    return value;
}

void TDlgSize::showEvent(QShowEvent* event) {
    // Example: with Min 2, Max 256 and Default 16, a Size of 0 is shown as 16.
    if (Size < Min || Size > Max) Size = Default;
    editSize_->setText(QString::number(Size));
    editSize_->selectAll();
    // Called directly because setText raises textChanged only when the text differs, and OK must
    // match the proposal either way.
    EditSizeChange();
    QDialog::showEvent(event);
}

void TDlgSize::EditSizeChange() {
    const std::optional<int> value = EditValue();
    btnOk_->setEnabled(value && *value >= Min && *value <= Max);
}

void TDlgSize::BtnOkClick() {
    const std::optional<int> value = EditValue();
    // Checks the range again, as the method is public and can run while OK is disabled.
    if (!value || *value < Min || *value > Max) return;
    Size = *value;
    accept();
}

}  // namespace KoPalEdt
