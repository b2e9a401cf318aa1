/*
 * Builds the identifier wizard window: a type combo, an identifier combo and a Paste button,
 * placed at the stored geometry. The type list is filled on the first show. Each type change
 * refills the identifiers from the definition file the callback names, and Paste hands the chosen
 * identifier to the insert port. The geometry is saved whenever the dialog finishes or closes.
 * ShowIdentifierWizard keeps at most one wizard open through the caller's QPointer slot.
 */
#include "editors/source/qt/kosrcwizarddialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <optional>
#include <vector>

#include "components/qt/koqtstring.h"
#include "editors/common/qt/kosettings.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/model/kosrcwizard.h"
#include "editors/source/qt/kosrcsettings.h"

namespace KoSrcEdt {

namespace {

// Where the wizard keeps its place.
constexpr KoSrcWindowKeys kWizardPlace{"IdentifierWizardDialog"};

}  // namespace

TIdentifierWizardDialog::TIdentifierWizardDialog(std::function<std::string()> definitionFile,
                                                 KoSrcInsertPort* port, QWidget* parent)
    : QDialog(parent), definitionFile_(std::move(definitionFile)), port_(port) {
    setObjectName("IdentifierWizardDialog");
    // The window deletes itself when closed, and the QPointer in the caller's slot then clears,
    // which lets ShowIdentifierWizard open a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(KoToQString(SourceText(kStrWizard)));
    auto* layout = new QGridLayout(this);
    type_ = new QComboBox(this);
    type_->setObjectName("Type");
    identifier_ = new QComboBox(this);
    identifier_->setObjectName("Identifier");
    identifier_->setMinimumWidth(160);
    paste_ = new QPushButton(QString::fromLatin1("&Paste"), this);
    paste_->setObjectName("BtnPaste");
    layout->addWidget(new QLabel(KoToQString(SourceText(kStrWizardType)), this), 0, 0);
    layout->addWidget(type_, 0, 1);
    layout->addWidget(new QLabel(KoToQString(SourceText(kStrWizardIdentifier)), this), 1, 0);
    layout->addWidget(identifier_, 1, 1);
    layout->addWidget(paste_, 2, 1, Qt::AlignRight);
    connect(type_, &QComboBox::currentIndexChanged, this, [this] { TypeChange(); });
    connect(paste_, &QPushButton::clicked, this, [this] { BtnPasteClick(); });
    Kovra::KoPlaceWidget(this, KoSrcWindowSettings::Read(kWizardPlace).geometry);
}

void TIdentifierWizardDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show fills the type list, so showing the wizard again keeps the user's
    // choice.
    if (shown_) return;
    shown_ = true;
    // The blocker stops clear, addItem and setCurrentIndex from each emitting currentIndexChanged,
    // so TypeChange runs once, below, after the list is complete.
    const QSignalBlocker block(type_);
    type_->clear();
    for (const std::string& type : IdentifierTypes())
        type_->addItem(KoToQString(type));
    type_->setCurrentIndex(0);
    TypeChange();
}

void TIdentifierWizardDialog::TypeChange() {
    // An empty type list leaves index -1, and there is nothing to look up.
    if (type_->currentIndex() < 0) return;
    const std::optional<std::vector<std::string>> identifiers = IdentifiersOfType(
        definitionFile_ ? definitionFile_() : std::string(), KoFromQString(type_->currentText()));
    // When there is no answer, the current identifiers stay as they are rather than being emptied.
    if (!identifiers) return;
    identifier_->clear();
    for (const std::string& identifier : *identifiers)
        identifier_->addItem(KoToQString(identifier));
    // An empty list leaves no current item, so Paste then gets an empty text.
    identifier_->setCurrentIndex(identifiers->empty() ? -1 : 0);
}

void TIdentifierWizardDialog::BtnPasteClick() {
    if (port_) PasteIdentifier(*port_, KoFromQString(identifier_->currentText()));
}

void TIdentifierWizardDialog::SaveSettings() const {
    // The wizard's keys name no splitter, so Write stores only the geometry, and the empty split
    // is ignored.
    KoSrcWindowSettings{saveGeometry(), {}}.Write(kWizardPlace);
}

void TIdentifierWizardDialog::done(int result) {
    SaveSettings();
    QDialog::done(result);
}

void TIdentifierWizardDialog::closeEvent(QCloseEvent* event) {
    SaveSettings();
    QDialog::closeEvent(event);
}

bool ShowIdentifierWizard(QPointer<TIdentifierWizardDialog>& slot,
                          std::function<std::string()> definitionFile, KoSrcInsertPort* port,
                          QWidget* parent) {
    if (slot) return false;
    slot = new TIdentifierWizardDialog(std::move(definitionFile), port, parent);
    slot->show();
    return true;
}

}  // namespace KoSrcEdt
