/*
 * Builds the Trim and Change Size dialogs from a grid of labelled edits and a row of OK and
 * Cancel, and moves numbers between the public integer fields and those edits. Each showing writes
 * the fields into the edits through FormShow, so the caller sets the fields before showing the
 * dialog. OK reads every edit back through EditInteger and then accepts. Cancel rejects and leaves
 * the fields untouched. Both dialogs share the row and button helpers of the unnamed namespace.
 */
#include "editors/bitmap/qt/kobmptrimsize.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kobmpstrings.h"

namespace KoBmpEdt {

namespace {

QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

// Rows of a label and an edit, then OK and Cancel.
QLineEdit* AddRow(QGridLayout* grid, int row, int labelId) {
    auto* edit = new QLineEdit;
    auto* label = new QLabel(Text(labelId));
    // The buddy lets the label's mnemonic move the focus into its edit.
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Only Cancel is connected here; each dialog's constructor connects OK to its own ButtonOkClick,
// so the fields are read before the dialog accepts.
void AddButtons(QDialog* dialog, QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel) {
    ok = new QPushButton(Text(kStrButtonOk));
    cancel = new QPushButton(Text(kStrButtonCancel));
    // As the default button, OK is pressed by Enter in any edit.
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace

int32_t EditInteger(const QLineEdit* edit, int32_t old) {
    bool ok = false;
    // Trimming lets " 12 " read as 12; an empty text or one like "12px" fails, and the field keeps
    // `old`.
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : old;
}

TDlgTrim::TDlgTrim(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(kStrTrim));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    editLeft_ = AddRow(grid, 0, kStrLeft);
    editTop_ = AddRow(grid, 1, kStrTop);
    editWidth_ = AddRow(grid, 2, kStrWidthLabel);
    editHeight_ = AddRow(grid, 3, kStrHeightLabel);
    layout->addLayout(grid);
    AddButtons(this, layout, buttonOk_, buttonCancel_);
    // OK goes through ButtonOkClick rather than straight to accept, so the fields hold the edited
    // numbers when exec returns.
    connect(buttonOk_, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
}

// FormShow runs before the base showEvent, so fields set after construction are already in the
// edits when the dialog appears.
void TDlgTrim::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TDlgTrim::FormShow() {
    editLeft_->setText(QString::number(Left));
    editTop_->setText(QString::number(Top));
    editWidth_->setText(QString::number(Width));
    editHeight_->setText(QString::number(Height));
}

// Each edit is read on its own: with Width 100 and the text "abc", Width stays 100 while the other
// three fields still take their edits. Any integer passes, negative ones included.
void TDlgTrim::ButtonOkClick() {
    Left = EditInteger(editLeft_, Left);
    Top = EditInteger(editTop_, Top);
    Width = EditInteger(editWidth_, Width);
    Height = EditInteger(editHeight_, Height);
    accept();
}

TDlgSize::TDlgSize(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(kStrChangeSize));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    editWidth_ = AddRow(grid, 0, kStrWidthLabel);
    editHeight_ = AddRow(grid, 1, kStrHeightLabel);
    layout->addLayout(grid);
    AddButtons(this, layout, buttonOk_, buttonCancel_);
    connect(buttonOk_, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
}

void TDlgSize::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TDlgSize::FormShow() {
    editWidth_->setText(QString::number(Width));
    editHeight_->setText(QString::number(Height));
}

// The same per-edit rule as in Trim: a text that is no integer keeps that field's old number.
void TDlgSize::ButtonOkClick() {
    Width = EditInteger(editWidth_, Width);
    Height = EditInteger(editHeight_, Height);
    accept();
}

}  // namespace KoBmpEdt
