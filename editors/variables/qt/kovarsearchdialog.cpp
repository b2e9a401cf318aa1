/*
 * Builds the variable search dialog, whose public SearchKind, SearchOptions and SearchText carry
 * the settings in and out. Each showing refills the widgets from those fields, and OK writes them
 * back only when the search text is not empty. ExecSearchDialog copies a KoSearchSettings in
 * before the modal run and back out only on OK. SearchDialogOn wraps that call in a callable bound
 * to a parent held by QPointer, so a parent destroyed meanwhile leaves the dialog without one.
 */
#include "editors/variables/qt/kovarsearchdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/variables/model/kovarstrings.h"

namespace KoVarEdt {

namespace {

QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

}  // namespace

TDlgSearchVariable::TDlgSearchVariable(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(kStrSearchCaption));
    label1_ = new QLabel(Text(kStrSearchKindLabel), this);
    searchType_ = new QComboBox(this);
    label1_->setBuddy(searchType_);
    editSearchText_ = new QLineEdit(this);
    options_ = new QGroupBox(Text(kStrSearchOptions), this);
    caseSensitive_ = new QCheckBox(options_);
    auto* optionsLayout = new QVBoxLayout(options_);
    optionsLayout->addWidget(caseSensitive_);
    btnOk_ = new QPushButton(Text(kStrButtonOk), this);
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton(Text(kStrButtonCancel), this);

    auto* kind = new QHBoxLayout;
    kind->addWidget(label1_);
    kind->addWidget(searchType_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kind);
    layout->addWidget(editSearchText_);
    layout->addWidget(options_);
    layout->addLayout(buttons);

    connect(editSearchText_, &QLineEdit::textChanged, this, [this] { EditSearchTextChange(); });
    connect(btnOk_, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgSearchVariable::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TDlgSearchVariable::FormShow() {
    // The list is rebuilt on each showing, so its texts are reloaded every time.
    searchType_->clear();
    for (const int id : {kStrSearchIdentifier, kStrSearchDataWord, kStrSearchDataType})
        searchType_->addItem(Text(id));
    // The kind is used directly as the row; a kind beyond kSearchDataType selects the identifier
    // row.
    searchType_->setCurrentIndex(SearchKind <= kSearchDataType ? SearchKind : kSearchIdentifier);
    caseSensitive_->setText(Text(kStrSearchCaseSensitive));
    caseSensitive_->setChecked(SearchOptions.test(kSearchCaseSensitive));
    editSearchText_->setText(KoToQString(SearchText));
    // Sets the OK button's state for the text just loaded.
    EditSearchTextChange();
}

void TDlgSearchVariable::EditSearchTextChange() {
    btnOk_->setEnabled(!editSearchText_->text().isEmpty());
}

void TDlgSearchVariable::BtnOkClick() {
    // Also guards direct calls, since the button alone can be disabled.
    if (editSearchText_->text().isEmpty()) return;
    const int index = searchType_->currentIndex();
    // Rows 1 and 2 map to their kinds; any other row, -1 for none included, means identifier.
    SearchKind = index == 1 ? kSearchDataWord : index == 2 ? kSearchDataType : kSearchIdentifier;
    SearchOptions.set(kSearchCaseSensitive, caseSensitive_->isChecked());
    SearchText = KoFromQString(editSearchText_->text());
    accept();
}

bool ExecSearchDialog(QWidget* parent, KoSearchSettings& settings) {
    QPointer<TDlgSearchVariable> dialog = new TDlgSearchVariable(parent);
    dialog->SearchKind = settings.kind;
    dialog->SearchOptions = settings.options;
    dialog->SearchText = settings.text;
    // The QPointer is checked after exec, in case the dialog was destroyed during its modal loop.
    const bool ok = dialog->exec() == QDialog::Accepted && dialog;
    // On Cancel the caller's settings stay as they were.
    if (ok) {
        settings.kind = dialog->SearchKind;
        settings.options = dialog->SearchOptions;
        settings.text = dialog->SearchText;
    }
    delete dialog.data();
    return ok;
}

KoSearchDialog SearchDialogOn(QWidget* parent) {
    QPointer<QWidget> owner(parent);
    // Each call builds a fresh dialog over whatever the parent is by then, null once it is gone.
    return [owner](KoSearchSettings& settings) { return ExecSearchDialog(owner.data(), settings); };
}

}  // namespace KoVarEdt
