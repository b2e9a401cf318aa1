/*
 * Edits copies of a language's code templates and auto-replace words. The templates live in
 * templates_, and the list mirrors them row for row. One template at a time fills the three
 * fields, with its row held in shown_. Keep writes the fields back before another row is shown, a
 * template is added, or Templates is read. Auto-replace words live only in the table, and
 * AutoReplace reads them from there.
 */
#include "editors/source/qt/kosrcoptionsdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "components/qt/koqtstring.h"

namespace KoSrcEdt {

namespace {

// A template's text as the editor shows it: its "\r" line breaks as new lines.
QString ShownText(const std::string& text) {
    // Every "\r" becomes a new line, so a stored "a\rb" is shown as two lines, "a" and "b".
    return KoToQString(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// This is the inverse of ShownText. Pairs are collapsed first and lone "\n" after, so "a\r\nb\nc"
// is stored as "a\rb\rc". Done in the other order, the pair would turn into "\r\r" and count as
// two breaks.
std::string StoredText(const QString& text) {
    QString stored = text;
    stored.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return KoFromQString(stored);
}

// The item is created without an owner; the table takes ownership of it through setItem.
QTableWidgetItem* Cell(const std::string& text) {
    return new QTableWidgetItem(KoToQString(text));
}

}  // namespace

KoSrcOptionsDialog::KoSrcOptionsDialog(QWidget* parent, std::vector<KoCodeTemplate> templates,
                                       const std::vector<KoAutoReplace>& words)
    : QDialog(parent), templates_(std::move(templates)) {
    setWindowTitle(tr("Editor Options"));
    auto* tabs = new QTabWidget(this);

    auto* templatePage = new QWidget(tabs);
    list_ = new QListWidget(templatePage);
    // The list is filled before any signal is connected, so adding these rows shows nothing in the
    // fields.
    for (const KoCodeTemplate& t : templates_)
        list_->addItem(KoToQString(t.name));
    name_ = new QLineEdit(templatePage);
    description_ = new QLineEdit(templatePage);
    text_ = new QPlainTextEdit(templatePage);
    text_->setFont(QFont(QStringLiteral("Courier New")));
    auto* fields = new QFormLayout;
    fields->addRow(tr("&Name:"), name_);
    fields->addRow(tr("&Description:"), description_);
    fields->addRow(tr("&Text (| marks the caret):"), text_);
    auto* addTemplate = new QPushButton(tr("&Add"), templatePage);
    auto* deleteTemplate = new QPushButton(tr("De&lete"), templatePage);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(list_);
    listColumn->addWidget(addTemplate);
    listColumn->addWidget(deleteTemplate);
    auto* templateLayout = new QHBoxLayout(templatePage);
    templateLayout->addLayout(listColumn, 1);
    templateLayout->addLayout(fields, 3);
    tabs->addTab(templatePage, tr("Code &Templates"));

    auto* wordPage = new QWidget(tabs);
    // The table is sized to the word count up front, and the loop below fills both cells of each
    // row.
    words_ = new QTableWidget(static_cast<int>(words.size()), 2, wordPage);
    words_->setHorizontalHeaderLabels({tr("Typed"), tr("Replaced by")});
    words_->horizontalHeader()->setStretchLastSection(true);
    for (size_t i = 0; i < words.size(); ++i) {
        words_->setItem(static_cast<int>(i), 0, Cell(words[i].word));
        words_->setItem(static_cast<int>(i), 1, Cell(words[i].replacement));
    }
    auto* addWord = new QPushButton(tr("A&dd"), wordPage);
    auto* deleteWord = new QPushButton(tr("Dele&te"), wordPage);
    auto* wordButtons = new QHBoxLayout;
    wordButtons->addWidget(addWord);
    wordButtons->addWidget(deleteWord);
    wordButtons->addStretch();
    auto* wordLayout = new QVBoxLayout(wordPage);
    wordLayout->addWidget(words_);
    wordLayout->addLayout(wordButtons);
    tabs->addTab(wordPage, tr("Auto &Replace"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, &KoSrcOptionsDialog::Show);
    connect(addTemplate, &QPushButton::clicked, this, &KoSrcOptionsDialog::AddTemplate);
    connect(deleteTemplate, &QPushButton::clicked, this, &KoSrcOptionsDialog::DeleteTemplate);
    connect(addWord, &QPushButton::clicked, this, &KoSrcOptionsDialog::AddWord);
    connect(deleteWord, &QPushButton::clicked, this, &KoSrcOptionsDialog::DeleteWord);
    // This fires currentRowChanged and so calls Show(0), which fills the fields. With no
    // templates, Show is never called and shown_ stays -1, so Keep drops anything typed into the
    // fields.
    if (!templates_.empty()) list_->setCurrentRow(0);
}

// Does nothing while no valid row is shown. The name is trimmed but the description is not. The
// list item is renamed too, so an edited name appears at once.
void KoSrcOptionsDialog::Keep() {
    if (shown_ < 0 || shown_ >= static_cast<int>(templates_.size())) return;
    KoCodeTemplate& t = templates_[static_cast<size_t>(shown_)];
    t.name = KoFromQString(name_->text().trimmed());
    t.description = KoFromQString(description_->text());
    t.text = StoredText(text_->toPlainText());
    if (QListWidgetItem* item = list_->item(shown_)) item->setText(KoToQString(t.name));
}

// The row shown until now is kept first. shown_ stays -1 while the fields are refilled and is set
// only after, so a Keep during the refill writes nothing. An invalid row, such as -1 for an empty
// list, leaves the fields empty and disabled.
void KoSrcOptionsDialog::Show(int row) {
    Keep();
    shown_ = -1;
    const bool valid = row >= 0 && row < static_cast<int>(templates_.size());
    const KoCodeTemplate shown = valid ? templates_[static_cast<size_t>(row)] : KoCodeTemplate{};
    name_->setText(KoToQString(shown.name));
    description_->setText(KoToQString(shown.description));
    text_->setPlainText(ShownText(shown.text));
    name_->setEnabled(valid);
    description_->setEnabled(valid);
    text_->setEnabled(valid);
    shown_ = valid ? row : -1;
}

// Selecting the new last row calls Show through currentRowChanged. That keeps the previous
// template once more and then shows "new".
void KoSrcOptionsDialog::AddTemplate() {
    Keep();
    templates_.push_back({"new", "", ""});
    list_->addItem(QStringLiteral("new"));
    list_->setCurrentRow(list_->count() - 1);
}

void KoSrcOptionsDialog::DeleteTemplate() {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(templates_.size())) return;
    // shown_ is cleared before the erase. Any Show triggered by removing the item then keeps
    // nothing, because the rows after the deleted one have moved up by one index. The deleted
    // template's unsaved edits are dropped. The explicit Show then refreshes the fields for the
    // new current row, or empties them when none is left.
    shown_ = -1;
    templates_.erase(templates_.begin() + row);
    delete list_->takeItem(row);
    Show(list_->currentRow());
}

// Both cells get an item, so AutoReplace always finds one to read. The caret goes to the typed
// column.
void KoSrcOptionsDialog::AddWord() {
    const int row = words_->rowCount();
    words_->insertRow(row);
    words_->setItem(row, 0, Cell(""));
    words_->setItem(row, 1, Cell(""));
    words_->setCurrentCell(row, 0);
}

void KoSrcOptionsDialog::DeleteWord() {
    if (words_->currentRow() >= 0) words_->removeRow(words_->currentRow());
}

// Keep runs first so that edits not yet written back count; this is why the method is not const.
// Names are trimmed in Keep, so a name of only spaces ends up empty and the template is left out.
std::vector<KoCodeTemplate> KoSrcOptionsDialog::Templates() {
    Keep();
    std::vector<KoCodeTemplate> out;
    for (const KoCodeTemplate& t : templates_)
        if (!t.name.empty()) out.push_back(t);
    return out;
}

// Missing cells read as empty. Only the typed word is trimmed, and a row whose trimmed word is
// empty is skipped; the replacement keeps its spaces.
std::vector<KoAutoReplace> KoSrcOptionsDialog::AutoReplace() const {
    std::vector<KoAutoReplace> out;
    for (int row = 0; row < words_->rowCount(); ++row) {
        const QTableWidgetItem* word = words_->item(row, 0);
        const QTableWidgetItem* replacement = words_->item(row, 1);
        const std::string typed = word ? KoFromQString(word->text().trimmed()) : std::string();
        if (!typed.empty())
            out.push_back({typed, replacement ? KoFromQString(replacement->text()) : std::string()});
    }
    return out;
}

}  // namespace KoSrcEdt
