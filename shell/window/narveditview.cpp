/*
 * Shows a text file in a QPlainTextEdit while keeping the file's lines and their endings as read.
 * SetBytes sets aside a UTF-8 byte order mark, splits the bytes into lines with
 * NarvSplitTextLines, and records the blocks shown; GetBytes matches the current blocks against
 * those shown lines with NarvMatchLines and passes the read lines, the match and a converter for
 * the current blocks to NarvJoinTextLines. Commit writes through the document and makes the
 * written lines the new base. Edit commands, caret placement and a modeless Find/Replace dialog
 * share the search state used by FindNext, ReplaceOne and ReplaceAll.
 */
#include "shell/window/narveditview.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include "shell/window/narvcommands.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narvqt.h"

EditView::EditView(NarvDocument* doc, QWidget* parent) : QPlainTextEdit(parent), NarvView(doc) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Caret, modification and selection changes each notify the document so command states
    // refresh.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { Document()->NotifyChanged(); });
    connect(document(), &QTextDocument::modificationChanged, this, [this] { Document()->NotifyChanged(); });
    connect(this, &QPlainTextEdit::selectionChanged, this, [this] { Document()->NotifyChanged(); });
}

EditView::~EditView() = default;

bool EditView::Load() {
    if (!Document()->HasPath()) {
        // A new document starts empty through SetBytes, which also resets the line ending and the
        // modified flag.
        SetBytes(std::string());
        return true;
    }
    std::string bytes;
    if (!Document()->ReportRead(Document()->ReadBytes(bytes))) return false;
    SetBytes(bytes);
    return true;
}

QStringList EditView::Blocks() const {
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void EditView::SetBytes(const std::string& bytes) {
    std::string_view view(bytes);
    // A leading EF BB BF is the UTF-8 byte order mark; it is kept out of the text and put back on
    // save.
    bom_ = view.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom_) view.remove_prefix(3);
    readLines_ = NarvSplitTextLines(view);
    // New lines end as the file's first line does.
    lineEnd_ = QStringLiteral("\n");
    // A first line with no ending, as in a file without any line break, leaves the default of \n.
    if (!readLines_.front().end.empty()) lineEnd_ = QString::fromLatin1(readLines_.front().end);
    // An empty file counts as ending with a line break, as does one whose last line has an ending;
    // this tells the join whether the text ends with one.
    finalLineEnd_ = view.empty() || !readLines_.back().end.empty();
    QStringList lines;
    for (const NarvTextLine& line : readLines_)
        lines << KoToQString(line.text);
    // Lines are joined with \n only for display; the original endings stay in readLines_.
    setPlainText(lines.join(QLatin1Char('\n')));
    shownLines_ = Blocks();
    // A character the control takes as a line break of its own would shift
    // the lines: then every line counts as changed.
    if (shownLines_.size() != static_cast<qsizetype>(readLines_.size())) shownLines_.clear();
    // Setting the text marks the document modified; clearing the flag makes a freshly loaded view
    // clean.
    document()->setModified(false);
}

bool EditView::GetBytes(std::string& bytes) {
    const QStringList now = Blocks();
    const std::vector<long> match = NarvMatchLines(
        static_cast<size_t>(shownLines_.size()), static_cast<size_t>(now.size()), [&](size_t a, size_t b) {
            return shownLines_[static_cast<qsizetype>(a)] == now[static_cast<qsizetype>(b)];
        });
    bool lossless = true;
    // A single empty block is how an empty text shows, which the join is told apart from one blank
    // line.
    const bool emptyText = now.size() == 1 && now.front().isEmpty();
    bytes = NarvJoinTextLines(
        readLines_, match,
        [&](size_t j) {
            bool ok = true;
            // Characters the conversion lacks become '?', and ok turns false when any did.
            std::string line = KoFromQString(now[static_cast<qsizetype>(j)], '?', &ok);
            lossless = lossless && ok;
            return line;
        },
        lineEnd_.toStdString(), finalLineEnd_, emptyText);
    // A lossy conversion asks first; any answer but Yes returns false and nothing is written.
    if (!lossless &&
        NarvMessage(
            this,
            QStringLiteral("The text holds characters that the terminal's character set (Windows-1252) "
                           "lacks; they are saved as \"?\".\nSave all the same?"),
            Document()->Title(), QMessageBox::Warning,
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    // The byte order mark goes back in front only after the lines are joined.
    if (bom_) bytes.insert(0, "\xEF\xBB\xBF");
    return true;
}

bool EditView::IsDirty() const {
    return document()->isModified();
}

bool EditView::Commit(bool force) {
    // A clean view writes nothing unless forced.
    if (!force && !IsDirty()) return true;
    std::string bytes;
    if (!GetBytes(bytes)) return false;
    if (!Document()->WriteBytes(bytes)) {
        Document()->PostError(QStringLiteral("Document write error."));
        return false;
    }
    // The file now holds these lines: later saves compare against them.
    const std::string_view saved = bom_ ? std::string_view(bytes).substr(3) : std::string_view(bytes);
    readLines_ = NarvSplitTextLines(saved);
    shownLines_ = Blocks();
    if (shownLines_.size() != static_cast<qsizetype>(readLines_.size())) shownLines_.clear();
    document()->setModified(false);
    return true;
}

bool EditView::Revert(bool clear) {
    // Clearing or a new document empties the text; otherwise the file is read again through Load.
    if (clear || !Document()->HasPath()) {
        SetBytes(std::string());
        return true;
    }
    return Load();
}

bool EditView::Handles(int id) const {
    switch (id) {
        case kCmEditUndo:
        case kCmEditCut:
        case kCmEditCopy:
        case kCmEditPaste:
        case kCmEditDelete:
        case kCmEditClear:
        case kCmEditFind:
        case kCmEditReplace:
        case kCmEditFindNext:
            return true;
        default:
            return false;
    }
}

bool EditView::Enabled(int id) const {
    switch (id) {
        case kCmEditUndo:
            return document()->isUndoAvailable();
        case kCmEditCut:
        case kCmEditDelete:
            // Cut and Delete need a selection and a writable view; Copy needs only a selection.
            return textCursor().hasSelection() && !isReadOnly();
        case kCmEditCopy:
            return textCursor().hasSelection();
        case kCmEditPaste:
            return canPaste();
        case kCmEditClear:
            return !document()->isEmpty();
        case kCmEditFind:
        case kCmEditReplace:
            return true;
        case kCmEditFindNext:
            return !searchText_.isEmpty();
        default:
            return false;
    }
}

void EditView::Command(int id) {
    switch (id) {
        case kCmEditUndo:
            undo();
            break;
        case kCmEditCut:
            cut();
            break;
        case kCmEditCopy:
            copy();
            break;
        case kCmEditPaste:
            paste();
            break;
        case kCmEditDelete:
            textCursor().removeSelectedText();
            break;
        case kCmEditClear: {
            // Undoable, unlike a new text.
            QTextCursor c(document());
            c.select(QTextCursor::Document);
            c.removeSelectedText();
            break;
        }
        case kCmEditFind:
            ShowSearch(false);
            break;
        case kCmEditReplace:
            ShowSearch(true);
            break;
        case kCmEditFindNext:
            FindNext();
            break;
        default:
            break;
    }
}

void EditView::keyPressEvent(QKeyEvent* event) {
    // Insert with no modifiers toggles overwrite mode and tells the document, as a caret move
    // does.
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        Document()->NotifyChanged();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

QStringList EditView::PrintLines() const {
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void EditView::SetCaret(int line, int column) {
    // Lines count from 1, and 0 or less goes to the first line; the column is clamped to the
    // block's text, so column 40 on "abc" (block length 4 with its separator) lands at 3.
    const QTextBlock block = document()->findBlockByNumber(std::max(line, 1) - 1);
    QTextCursor c(document());
    if (block.isValid()) {
        c.setPosition(block.position() + std::clamp(column, 0, std::max(block.length() - 1, 0)));
    } else {
        // A line past the end puts the caret at the end of the text.
        c.movePosition(QTextCursor::End);
    }
    setTextCursor(c);
    ensureCursorVisible();
}

// Reported counting from 1, as SetCaret takes it; the column counts from 0.
int EditView::CaretLine() const {
    return textCursor().blockNumber() + 1;
}

int EditView::CaretColumn() const {
    return textCursor().positionInBlock();
}

void EditView::SetSearch(const QString& text, const QString& replacement, bool matchCase) {
    searchText_ = text;
    replaceText_ = replacement;
    matchCase_ = matchCase;
}

bool EditView::FindNext() {
    if (searchText_.isEmpty()) return false;
    const QTextDocument::FindFlags flags =
        matchCase_ ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    // The search runs forward from the caret without wrapping, so reaching the end reports not
    // found.
    if (find(searchText_, flags)) return true;
    NarvMessage(this, QStringLiteral("\"%1\" not found.").arg(searchText_), QStringLiteral("Search"),
                QMessageBox::Information);
    return false;
}

void EditView::ReplaceOne() {
    const Qt::CaseSensitivity cs = matchCase_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QTextCursor c = textCursor();
    // The selection is replaced only when it equals the search text, so a first Replace just finds
    // the next match.
    if (c.hasSelection() && c.selectedText().compare(searchText_, cs) == 0) c.insertText(replaceText_);
    FindNext();
}

int EditView::ReplaceAll() {
    if (searchText_.isEmpty()) return 0;
    const QTextDocument::FindFlags flags =
        matchCase_ ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    int count = 0;
    QTextCursor edit(document());
    // One edit block makes the whole replacement a single undo step.
    edit.beginEditBlock();
    QTextCursor at(document());
    for (;;) {
        // Each search starts from the cursor left after the last insertion, so inserted text is
        // not searched again.
        at = document()->find(searchText_, at, flags);
        if (at.isNull()) break;
        at.insertText(replaceText_);
        ++count;
    }
    edit.endEditBlock();
    return count;
}

void EditView::ShowSearch(bool replace) {
    // Only one search dialog is open at a time: an earlier one is deleted first.
    delete searchDialog_;
    auto* dialog = new QDialog(this);
    searchDialog_ = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    auto* form = new QFormLayout;
    // The find field starts with the last search text, or else the selection.
    findEdit_ = new QLineEdit(searchText_.isEmpty() ? textCursor().selectedText() : searchText_, dialog);
    form->addRow(QStringLiteral("Fi&nd what:"), findEdit_);
    replaceEdit_ = nullptr;
    if (replace) {
        replaceEdit_ = new QLineEdit(replaceText_, dialog);
        form->addRow(QStringLiteral("Re&place with:"), replaceEdit_);
    }
    caseBox_ = new QCheckBox(QStringLiteral("Match &case"), dialog);
    caseBox_->setChecked(matchCase_);
    form->addRow(caseBox_);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* next = buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::ActionRole);
    next->setDefault(true);
    // take copies the dialog's fields into the search state before each button acts; the Find
    // dialog has no replacement field and keeps the current replacement.
    const auto take = [this] {
        SetSearch(findEdit_->text(), replaceEdit_ ? replaceEdit_->text() : replaceText_,
                  caseBox_->isChecked());
    };
    connect(next, &QPushButton::clicked, this, [this, take] {
        take();
        FindNext();
    });
    if (replace) {
        connect(buttons->addButton(QStringLiteral("&Replace"), QDialogButtonBox::ActionRole),
                &QPushButton::clicked, this, [this, take] {
                    take();
                    ReplaceOne();
                });
        connect(buttons->addButton(QStringLiteral("Replace &All"), QDialogButtonBox::ActionRole),
                &QPushButton::clicked, this, [this, take] {
                    take();
                    ReplaceAll();
                });
    }
    // Cancel closes the dialog, which then deletes itself because of WA_DeleteOnClose.
    connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, dialog, &QDialog::close);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    dialog->show();
}
