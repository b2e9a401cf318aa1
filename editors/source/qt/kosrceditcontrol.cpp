/*
 * Wraps a QScintilla control as the source editor's text area. The constructor sets the font,
 * tabs, edge line, line-number and bookmark margins, ten digit markers and an error marker and
 * indicator. SetLanguage swaps in either a C lexer carrying NARV-C's reserved words or a custom
 * assembler lexer that styles whole lines from AsmStyleRuns, and reads or writes each lexer's
 * colours under a per-language settings prefix. Callers work in 1-based lines and columns and in
 * character offsets, which are converted to and from Scintilla's UTF-8 byte positions. An event
 * filter on the control and its viewport turns Ctrl shortcuts into signals or bookmark actions and
 * reports clicks and focus; CaretMoved follows every handled key and every caret move made through
 * this class.
 */
#include "editors/source/qt/kosrceditcontrol.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string>

#include "components/qt/koqtstring.h"
#include "editors/common/qt/kosettings.h"
#include "editors/source/model/kosrcexpand.h"
#include "editors/source/model/kosrchighlight.h"

namespace KoSrcEdt {

namespace {

// Marker numbers 0 to 9 are the bookmarks, so the error marker uses 10, and its mask bit 1 << 10
// never collides with a bookmark's bit.
constexpr int kErrorMarker = 10;
// Paints the error line's text white on top of the error marker's red background.
constexpr int kErrorIndicator = 8;
constexpr int kEdgeColumn = 80;
constexpr int kTabWidth = 4;

QFont EditorFont() {
    QFont font(QStringLiteral("Courier New"));
    // Makes the font fall back to a fixed-width face when Courier New is not installed.
    font.setStyleHint(QFont::Monospace);
    // In points: the control hands the styles their size in points, and a
    // font sized in pixels has none.
    font.setPointSize(10);
    return font;
}

// Joins the language's reserved words with single spaces, the form a Scintilla keyword set takes;
// {if, else} gives "if else", with no leading space.
std::string JoinedWords(KoSrcLanguage language) {
    std::string words;
    for (const std::string& word : ReservedWords(language))
        words += (words.empty() ? "" : " ") + word;
    return words;
}

// NARV-C: the C lexer with NARV-C's reserved words, matched with case.
class NarvCLexer : public QsciLexerCPP {
public:
    // The default font and the font of every style are both set, so each style starts from the
    // editor font.
    explicit NarvCLexer(QObject* parent) : QsciLexerCPP(parent), words_(JoinedWords(KoSrcLanguage::NarvC)) {
        setDefaultFont(EditorFont());
        setFont(EditorFont());
    }
    // Keyword set 1 is the lexer's primary word list; returning nullptr for every other set leaves
    // those lists empty.
    const char* keywords(int set) const override { return set == 1 ? words_.c_str() : nullptr; }

private:
    std::string words_;
};

// The assembler: styled line by line by the model's rules.
class NarvAsmLexer : public QsciLexerCustom {
public:
    // The KoSrcStyle values serve directly as Scintilla style numbers; reserved words are the only
    // style drawn in bold.
    explicit NarvAsmLexer(QObject* parent) : QsciLexerCustom(parent) {
        setDefaultFont(EditorFont());
        setFont(EditorFont());
        setColor(QColor(Qt::darkGreen), static_cast<int>(KoSrcStyle::Comment));
        setColor(QColor(Qt::darkRed), static_cast<int>(KoSrcStyle::String));
        setColor(QColor(Qt::darkBlue), static_cast<int>(KoSrcStyle::ReservedWord));
        setColor(QColor(Qt::darkMagenta), static_cast<int>(KoSrcStyle::Directive));
        setColor(QColor(Qt::darkCyan), static_cast<int>(KoSrcStyle::Number));
        QFont bold = EditorFont();
        bold.setBold(true);
        setFont(bold, static_cast<int>(KoSrcStyle::ReservedWord));
    }
    const char* language() const override { return "NARV-Assembler"; }
    // An empty description marks a style number as unused to QScintilla, so only the model's
    // kSrcStyleCount styles get names.
    QString description(int style) const override {
        static const char* const names[kSrcStyleCount] = {
            "Default", "Comment", "String", "Reserved word", "Operator", "Identifier", "Directive", "Number"};
        return style >= 0 && style < kSrcStyleCount ? QString::fromLatin1(names[style]) : QString();
    }
    // QScintilla asks for a range that needs styling. Start is moved back to its line's start
    // because AsmStyleRuns works on one whole line at a time; end stays where it is.
    void styleText(int start, int end) override {
        QsciScintilla* control = editor();
        if (!control || end <= start) return;
        // Whole lines, so each line is styled from its start.
        const int firstLine =
            static_cast<int>(control->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
        start = static_cast<int>(control->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, firstLine));
        QByteArray bytes(end - start, '\0');
        control->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, bytes.data());
        // From here every setStyling call styles the next bytes in order, so the runs must cover
        // each line's bytes and its line end with no gaps.
        startStyling(start);
        const std::string_view text(bytes.constData(), static_cast<size_t>(end - start));
        size_t at = 0;
        while (at < text.size()) {
            size_t eol = text.find_first_of("\r\n", at);
            if (eol == std::string_view::npos) eol = text.size();
            // Each run styles run.length bytes directly after the previous run.
            for (const KoStyleRun& run : AsmStyleRuns(text.substr(at, eol - at)))
                setStyling(static_cast<int>(run.length), static_cast<int>(run.style));
            // A CR LF pair counts as one two-byte line end, a lone CR or LF as one byte; for
            // "a\r\nb" the two line-end bytes are styled Default and the next line starts at byte
            // 3. A final line without a line end stops the loop with next equal to the size.
            size_t next = eol;
            if (next < text.size()) {
                ++next;
                if (text[eol] == '\r' && next < text.size() && text[next] == '\n') ++next;
                setStyling(static_cast<int>(next - eol), static_cast<int>(KoSrcStyle::Default));
            }
            at = next;
        }
    }
};

// A language's colour styles in the editor's settings, kept by its lexer
// under "C_Editor" or "ASM_Editor".
struct StyleSettings {
    // Every language other than Asm, NarvC included, maps to the C prefix.
    static const char* Prefix(KoSrcLanguage language) {
        return language == KoSrcLanguage::Asm ? "ASM_Editor" : "C_Editor";
    }
    static void Read(QsciLexer& lexer, KoSrcLanguage language) {
        lexer.readSettings(*Kovra::KoOpenSettings(KoEditorKind::Source), Prefix(language));
    }
    static void Write(const QsciLexer& lexer, KoSrcLanguage language) {
        lexer.writeSettings(*Kovra::KoOpenSettings(KoEditorKind::Source), Prefix(language));
    }
};

// ASCII letters, digits and the underscore only; bytes of multi-byte UTF-8 characters count as
// non-name characters in the whole-word test.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// ASCII-only lowering; bytes outside A to Z are returned unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The control, telling when a key has been handled: the control itself
// reports caret moves only when it paints.
class KeyedScintilla : public QsciScintilla {
public:
    KeyedScintilla(QWidget* parent, std::function<void()> afterKey)
        : QsciScintilla(parent), afterKey_(std::move(afterKey)) {}

protected:
    // The callback runs after the base class has applied the key, so a caret read in response
    // already sees the new position.
    void keyPressEvent(QKeyEvent* event) override {
        QsciScintilla::keyPressEvent(event);
        afterKey_();
    }

private:
    std::function<void()> afterKey_;
};

}  // namespace

SourceEditControl::SourceEditControl(QWidget* parent)
    : QWidget(parent), editor_(new KeyedScintilla(this, [this] { emit CaretMoved(); })) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    // Focus given to this widget is passed on to the control.
    setFocusProxy(editor_);

    // UTF-8 mode makes Scintilla positions byte indexes into UTF-8 text, which is what the offset
    // conversions below rely on; the LF end-of-line mode holds until SetBytes sees the file's own
    // line end.
    editor_->setUtf8(true);
    editor_->setFont(EditorFont());
    editor_->setEolMode(QsciScintilla::EolUnix);
    editor_->setTabWidth(kTabWidth);
    editor_->setIndentationsUseTabs(true);
    editor_->setAutoIndent(true);
    editor_->setEdgeMode(QsciScintilla::EdgeLine);
    editor_->setEdgeColumn(kEdgeColumn);
    editor_->setMarginLineNumbers(0, true);
    // Margin 0 holds the line numbers, sized by FitLineNumberMargin; margin 1 is 16 pixels wide
    // for the bookmark markers.
    FitLineNumberMargin();
    editor_->setMarginWidth(1, 16);
    editor_->setSelectionBackgroundColor(QColor(0, 0, 128));
    editor_->setSelectionForegroundColor(QColor(Qt::white));
    // Each bookmark marker draws its own digit, so marker n shows n.
    for (int i = 0; i < 10; ++i)
        editor_->markerDefine(static_cast<char>('0' + i), i);
    // The error marker colours the whole line's background rather than drawing a margin symbol.
    editor_->markerDefine(QsciScintilla::Background, kErrorMarker);
    editor_->setMarkerBackgroundColor(QColor(Qt::red), kErrorMarker);
    editor_->indicatorDefine(QsciScintilla::TextColorIndicator, kErrorIndicator);
    editor_->setIndicatorForegroundColor(QColor(Qt::white), kErrorIndicator);

    // Both the control and its viewport are filtered because keys and focus arrive at the control,
    // while mouse releases arrive at the viewport.
    editor_->installEventFilter(this);
    editor_->viewport()->installEventFilter(this);
    connect(editor_, &QsciScintilla::textChanged, this, &SourceEditControl::TextChanged);
    connect(editor_, &QsciScintilla::linesChanged, this, &SourceEditControl::FitLineNumberMargin);
    connect(editor_, &QsciScintillaBase::SCN_CHARADDED, this, &SourceEditControl::CharAdded);
    connect(editor_, &QsciScintilla::cursorPositionChanged, this, &SourceEditControl::CaretMoved);
}

SourceEditControl::~SourceEditControl() = default;

QWidget* SourceEditControl::Editor() const {
    return editor_;
}

bool SourceEditControl::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only Ctrl, Shift and Alt are compared, so Enter on the keypad, which also carries
            // the keypad modifier, still matches.
            const Qt::KeyboardModifiers mods =
                key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
            if (mods == Qt::ControlModifier && key->key() == Qt::Key_J) {
                emit TemplateKey();
                // Returning true keeps the key from reaching the control.
                return true;
            }
            if (mods == Qt::ControlModifier &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                emit OpenFileKey();
                return true;
            }
            // With Shift, many layouts report the shifted symbol's key code instead of the digit,
            // so the typed character is looked up; '@' is at index 2 and gives bookmark 2.
            if (mods & Qt::ControlModifier) {
                int digit = -1;
                if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
                    digit = key->key() - Qt::Key_0;
                } else if (mods & Qt::ShiftModifier) {
                    // The shifted digits of a US keyboard.
                    const int at = QStringLiteral(")!@#$%^&*(")
                                       .indexOf(key->text().isEmpty() ? QChar() : key->text()[0]);
                    if (at >= 0) digit = at;
                }
                // Ctrl+Alt combinations go on to the control; Ctrl+Shift+digit sets a bookmark and
                // Ctrl+digit jumps to one.
                if (digit >= 0 && !(mods & Qt::AltModifier)) {
                    if (mods & Qt::ShiftModifier)
                        SetBookmark(digit);
                    else
                        JumpToBookmark(digit);
                    return true;
                }
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // Emitted before the control itself handles the release, and only for clicks in the
            // text area.
            if (watched == editor_->viewport()) emit Clicked();
            break;
        case QEvent::FocusIn:
            if (watched == editor_) emit FocusIn();
            break;
        case QEvent::FocusOut:
            if (watched == editor_) emit FocusOut();
            break;
        default:
            break;
    }
    // Unmatched keys and all other events go on to the control.
    return QWidget::eventFilter(watched, event);
}

// The line end found in the loaded bytes sets the mode for lines typed later; the text itself is
// loaded unchanged.
void SourceEditControl::SetBytes(const std::string& bytes) {
    lineEnd_ = LineEndOf(bytes);
    editor_->setEolMode(lineEnd_ == "\r\n" ? QsciScintilla::EolWindows
                        : lineEnd_ == "\r" ? QsciScintilla::EolMac
                                           : QsciScintilla::EolUnix);
    // Read-only is lifted for the load so the text is replaced even in a read-only editor, then
    // put back.
    const bool readOnly = editor_->isReadOnly();
    editor_->setReadOnly(false);
    editor_->setText(KoToQString(bytes));
    editor_->setReadOnly(readOnly);
    // Emptying the undo history keeps undo from going back past the loaded text, and the load
    // counts as unmodified.
    editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor_->setModified(false);
}

std::string SourceEditControl::Bytes() const {
    return KoFromQString(editor_->text());
}

std::string SourceEditControl::LineEnd() const {
    return lineEnd_;
}

int SourceEditControl::LineCount() const {
    return editor_->lines();
}

// Lines are 1-based, and a line out of range gives an empty string. Trailing CR and LF are cut, so
// "abc\r\n" gives "abc".
std::string SourceEditControl::LineBytes(int line) const {
    if (line < 1 || line > editor_->lines()) return {};
    QString text = editor_->text(line - 1);
    while (!text.isEmpty() && (text.back() == QLatin1Char('\n') || text.back() == QLatin1Char('\r')))
        text.chop(1);
    return KoFromQString(text);
}

// Character offset to byte position. Any offset at or past the character count gives the
// document's end: in "aé" (3 bytes, 2 characters), offset 1 gives position 1 and offset 2 gives 3.
int SourceEditControl::PositionOfOffset(size_t offset) const {
    const long length = editor_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const long count = editor_->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0L, length);
    if (static_cast<long>(offset) >= count) return static_cast<int>(length);
    return static_cast<int>(
        editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, 0UL, static_cast<long>(offset)));
}

// Counts the characters before a byte position; the inverse of PositionOfOffset.
size_t SourceEditControl::OffsetOfPosition(int position) const {
    return static_cast<size_t>(
        editor_->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0L, static_cast<long>(position)));
}

// Both values are 1-based, and the column counts characters from the line's start, so right after
// "é" the column is 2. Either pointer may be null.
void SourceEditControl::Caret(int* column, int* line) const {
    const long pos = editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long lineIndex = editor_->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long start = editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, lineIndex);
    if (line) *line = static_cast<int>(lineIndex) + 1;
    if (column)
        *column =
            static_cast<int>(editor_->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, start, pos)) + 1;
}

// The line is clamped to 1 through the line count, a column below 1 goes to the line's start, and
// a column past the last character lands at the line's end before its line end; column 10 on "abc"
// gives column 4. CaretMoved is emitted here.
void SourceEditControl::SetCaret(int column, int line) {
    line = std::clamp(line, 1, std::max(1, editor_->lines()));
    const long start =
        editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<long>(line - 1));
    const long end =
        editor_->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<long>(line - 1));
    const long wanted = std::max(0, column - 1);
    const long inLine = editor_->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, start, end);
    const long pos = wanted >= inLine ? end
                                      : editor_->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE,
                                                               static_cast<unsigned long>(start), wanted);
    editor_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
    emit CaretMoved();
}

size_t SourceEditControl::CaretOffset() const {
    return OffsetOfPosition(static_cast<int>(editor_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

void SourceEditControl::SetCaretOffset(size_t offset) {
    editor_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<long>(PositionOfOffset(offset)));
    emit CaretMoved();
}

int SourceEditControl::TopLine() const {
    return editor_->firstVisibleLine();
}

// Negative lines become 0; top lines are 0-based, unlike the caret's lines.
void SourceEditControl::SetTopLine(int line) {
    editor_->setFirstVisibleLine(std::max(0, line));
}

bool SourceEditControl::HasSelection() const {
    return editor_->hasSelectedText();
}

std::string SourceEditControl::SelectedBytes() const {
    return KoFromQString(editor_->selectedText());
}

// The anchor is at start and the caret after the selection's end; offsets past the text are
// clamped by PositionOfOffset.
void SourceEditControl::SelectOffsets(size_t start, size_t length) {
    const long anchor = PositionOfOffset(start);
    const long caret = PositionOfOffset(start + length);
    editor_->SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret);
    emit CaretMoved();
}

size_t SourceEditControl::SelectionStart() const {
    return OffsetOfPosition(
        static_cast<int>(editor_->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART)));
}

void SourceEditControl::ReplaceSelection(const std::string& bytes) {
    editor_->replaceSelectedText(KoToQString(bytes));
}

bool SourceEditControl::IsModified() const {
    return editor_->isModified();
}
void SourceEditControl::SetModified(bool modified) {
    editor_->setModified(modified);
}
bool SourceEditControl::IsReadOnly() const {
    return editor_->isReadOnly();
}
void SourceEditControl::SetReadOnly(bool readOnly) {
    editor_->setReadOnly(readOnly);
}
bool SourceEditControl::InsertMode() const {
    return !editor_->overwriteMode();
}
bool SourceEditControl::CanUndo() const {
    return editor_->isUndoAvailable();
}
bool SourceEditControl::CanRedo() const {
    return editor_->isRedoAvailable();
}
void SourceEditControl::Undo() {
    editor_->undo();
}
void SourceEditControl::Redo() {
    editor_->redo();
}
void SourceEditControl::Cut() {
    editor_->cut();
}
void SourceEditControl::Copy() {
    editor_->copy();
}
void SourceEditControl::Paste() {
    editor_->paste();
}
void SourceEditControl::ClearSelection() {
    editor_->removeSelectedText();
}
void SourceEditControl::SelectAll() {
    editor_->selectAll(true);
}
bool SourceEditControl::HasEditorFocus() const {
    return editor_->hasFocus();
}
void SourceEditControl::FocusEditor() {
    editor_->setFocus();
}

// A new lexer is built only when the language changes, and other languages get none, leaving plain
// text. Its styles are read before it is set, and the old lexer is deleted only after the control
// has switched to the new one.
void SourceEditControl::SetLanguage(KoSrcLanguage language) {
    if (language == language_) return;
    QsciLexer* old = editor_->lexer();
    QsciLexer* lexer = nullptr;
    if (language == KoSrcLanguage::NarvC)
        lexer = new NarvCLexer(this);
    else if (language == KoSrcLanguage::Asm)
        lexer = new NarvAsmLexer(this);
    if (lexer) StyleSettings::Read(*lexer, language);
    editor_->setLexer(lexer);
    delete old;
    language_ = language;
    // The lexer brings the line numbers' font: the margin is measured anew.
    FitLineNumberMargin();
}

void SourceEditControl::FitLineNumberMargin() {
    // The digits of the last line's number and one more, at least four.
    const int digits = static_cast<int>(std::to_string(std::max(1, editor_->lines())).size());
    editor_->setMarginWidth(0, QString(std::max(digits, 3) + 1, QLatin1Char('9')));
}

int SourceEditControl::LineNumberMarginWidth() const {
    return editor_->marginWidth(0);
}

// Does nothing when no lexer is set.
void SourceEditControl::SaveStyles() const {
    if (const QsciLexer* lexer = editor_->lexer()) StyleSettings::Write(*lexer, language_);
}

// Numbers outside 0 to 9 are ignored. The number's marker is first removed from every line, so
// each bookmark marks only the caret's line.
void SourceEditControl::SetBookmark(int number) {
    if (number < 0 || number > 9) return;
    int line = 0;
    int index = 0;
    editor_->getCursorPosition(&line, &index);
    editor_->markerDeleteAll(number);
    editor_->markerAdd(line, number);
}

// The search starts at the first line, with a mask of the bookmark's bit: bookmark 3 gives mask 8.
// With no marked line the caret stays; otherwise it goes to column 1 of that line, scrolled into
// view.
void SourceEditControl::JumpToBookmark(int number) {
    if (number < 0 || number > 9) return;
    const int line = editor_->markerFindNext(0, 1u << number);
    if (line < 0) return;
    SetCaret(1, line + 1);
    editor_->ensureLineVisible(line);
}

void SourceEditControl::SetErrorLine(int line) {
    if (errorLine_ >= 1) {
        editor_->markerDeleteAll(kErrorMarker);
        const int last = std::max(0, editor_->lines() - 1);
        editor_->clearIndicatorRange(0, 0, last, editor_->lineLength(last), kErrorIndicator);
    }
    errorLine_ = -1;
    if (line < 1 || line > editor_->lines()) return;
    editor_->markerAdd(line - 1, kErrorMarker);
    editor_->fillIndicatorRange(line - 1, 0, line - 1, editor_->lineLength(line - 1), kErrorIndicator);
    errorLine_ = line;
}

// Lines are 1-based; the test reads the error marker's bit in the line's marker mask.
bool SourceEditControl::LineHasErrorMark(int line) const {
    return line >= 1 && (editor_->markersAtLine(line - 1) & (1u << kErrorMarker)) != 0;
}

// Scans the bytes of Bytes() from index from, folding ASCII case when case is ignored; empty text
// finds nothing. With wholeWord, "ab" in "xab ab" is skipped at index 1 because 'x' precedes it,
// and is selected at index 4.
bool SourceEditControl::FindForward(const std::string& text, bool caseSensitive, bool wholeWord,
                                    size_t from) {
    if (text.empty()) return false;
    const std::string all = Bytes();
    auto same = [&](char a, char b) { return caseSensitive ? a == b : Lower(a) == Lower(b); };
    for (size_t at = from; at + text.size() <= all.size(); ++at) {
        size_t i = 0;
        while (i < text.size() && same(all[at + i], text[i]))
            ++i;
        if (i != text.size()) continue;
        const size_t end = at + text.size();
        if (wholeWord && ((at > 0 && IsNameChar(all[at - 1])) || (end < all.size() && IsNameChar(all[end]))))
            continue;
        SelectOffsets(at, text.size());
        return true;
    }
    return false;
}

// Given a PDF file name, the text is written there without a dialog; otherwise Cancel in the print
// dialog returns false. Long lines wrap at word boundaries, and only a result above zero from
// printRange counts as printed.
bool SourceEditControl::Print(const QString& pdfFile) {
    QsciPrinter printer;
    printer.setWrapMode(QsciScintilla::WrapWord);
    if (!pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    } else {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    return printer.printRange(editor_) > 0;
}

}  // namespace KoSrcEdt
