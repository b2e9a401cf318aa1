/*
 * Builds the two printing dialogs in code. The options dialog turns its ticked boxes into a report
 * mask, each box carrying its report bit in a "report" property; ExecPrintOptions runs it modally
 * and frees it. The progress dialog is reset and shown by Start, updated through the
 * KoPrintProgress calls, and polled through Canceled, which pumps the event loop so that its
 * Cancel button can be pressed. Cancel, Escape and the close button only raise a flag; the dialog
 * stays open until its owner frees it.
 */
#include "editors/variables/qt/kovarprintdialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/variables/model/kovarstrings.h"

namespace KoVarEdt {

namespace {

// A resource string by its id, as a QString.
QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

}  // namespace

TDlgPrintOptions::TDlgPrintOptions(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(kStrPrintOptionsCaption));
    selectWhatToPrint_ = new QGroupBox(Text(kStrPrintSelection), this);
    auto* group = new QVBoxLayout(selectWhatToPrint_);
    const struct {
        int textId;
        int report;
    } items[] = {{kStrPrintVariablesItem, kReportVariables},
                 {kStrPrintScreensItem, kReportScreens},
                 {kStrPrintDataBlockItem, kReportDataBlock}};
    for (const auto& item : items) {
        auto* box = new QCheckBox(Text(item.textId), selectWhatToPrint_);
        // The box carries its own bit, so BtnOkClick can OR the bits without knowing which box is
        // which.
        box->setProperty("report", item.report);
        group->addWidget(box);
        items_.push_back(box);
    }
    btnOk_ = new QPushButton(Text(kStrButtonOk), this);
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(Text(kStrButtonCancel), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selectWhatToPrint_);
    layout->addLayout(buttons);
    connect(btnOk_, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgPrintOptions::showEvent(QShowEvent* event) {
    // Runs before each showing, so every showing starts with Mask 0 and all boxes unticked.
    FormShow();
    QDialog::showEvent(event);
}

void TDlgPrintOptions::FormShow() {
    Mask = 0;
    for (QCheckBox* box : items_)
        box->setChecked(false);
}

void TDlgPrintOptions::BtnOkClick() {
    Mask = 0;
    for (QCheckBox* box : items_) {
        // For example, ticking Variables and Data block gives kReportVariables | kReportDataBlock.
        if (box->isChecked()) Mask |= box->property("report").toInt();
    }
    accept();
}

int ExecPrintOptions(QWidget* parent) {
    QPointer<TDlgPrintOptions> dialog = new TDlgPrintOptions(parent);
    // The QPointer is checked after exec, because the dialog may be destroyed during the modal
    // loop (with its parent, say); deleting a null pointer does nothing.
    const bool ok = dialog->exec() == QDialog::Accepted && dialog;
    const int mask = ok ? dialog->Mask : 0;
    delete dialog.data();
    return mask;
}

TDlgShowProgress::TDlgShowProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setWindowModality(Qt::ApplicationModal);
    label1_ = new QLabel(this);
    label2_ = new QLabel(this);
    progressBar_ = new QProgressBar(this);
    progressBar_->setRange(0, 100);
    btnCancel_ = new QPushButton(Text(kStrButtonCancel), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
    layout->addWidget(label2_);
    layout->addWidget(progressBar_);
    layout->addLayout(buttons);
    setMinimumWidth(320);
    connect(btnCancel_, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
}

void TDlgShowProgress::Start(const std::string& caption) {
    setWindowTitle(KoToQString(caption));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    title1_.clear();
    value1_.clear();
    title2_.clear();
    value2_.clear();
    label1_->clear();
    label2_->clear();
    cancel_ = false;
    adjustSize();
    // Centred on the primary screen, not over the parent.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void TDlgShowProgress::SetProgress(int position, int minimum, int maximum) {
    // The kKeep values leave that end unchanged. For example, SetProgress(5, 0, 10) sets the range
    // to 0..10 at 5; a later SetProgress(6) only moves the bar.
    if (minimum != kKeepMinimum) progressBar_->setMinimum(minimum);
    if (maximum != kKeepMaximum) progressBar_->setMaximum(maximum);
    progressBar_->setValue(position);
}

void TDlgShowProgress::SetLabel1(const std::string& title) {
    title1_ = title;
    value1_.clear();
    // Until SetValue1 is called, the line reads as the title followed by ": " and nothing else.
    label1_->setText(KoToQString(title1_ + ": " + value1_));
}

void TDlgShowProgress::SetValue1(const std::string& value) {
    value1_ = value;
    label1_->setText(KoToQString(title1_ + ": " + value1_));
}

void TDlgShowProgress::SetLabel2(const std::string& title) {
    title2_ = title;
    value2_.clear();
    label2_->setText(KoToQString(title2_ + ": " + value2_));
}

void TDlgShowProgress::SetValue2(const std::string& value) {
    value2_ = value;
    label2_->setText(KoToQString(title2_ + ": " + value2_));
}

bool TDlgShowProgress::Canceled() {
    // Pending events run here, so a Cancel click lands before the flag is read.
    QCoreApplication::processEvents();
    return cancel_;
}

void TDlgShowProgress::BtnCancelClick() {
    cancel_ = true;
}

void TDlgShowProgress::reject() {
    BtnCancelClick();
}

void TDlgShowProgress::closeEvent(QCloseEvent* event) {
    BtnCancelClick();
    // Ignored, so the window stays open; only the flag changes.
    event->ignore();
}

}  // namespace KoVarEdt
