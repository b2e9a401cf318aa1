// SourceEditControl: the source window's editor control, an adapter over
// QScintilla and the only code that includes it. Text goes in and out as
// the kit's Windows-1252 bytes; inside, the control holds UTF-8, so every
// byte from 0x80 to 0xFF round-trips and a column counts source bytes.
// Positions are 1-based (column, line) as the window uses them; offsets
// count bytes of the source text.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "editors/source/model/kosrcdefaults.h"

class QsciScintilla;
class QString;

namespace KoSrcEdt {

class SourceEditControl : public QWidget {
    Q_OBJECT

public:
    explicit SourceEditControl(QWidget* parent = nullptr);
    ~SourceEditControl() override;

    // The whole text; setting it keeps its line ends (new lines typed get
    // the same), empties the undo history and clears the modified flag.
    void SetBytes(const std::string& bytes);
    std::string Bytes() const;
    // The line end new lines get: that of the text set, LF for a new one.
    std::string LineEnd() const;
    int LineCount() const;
    // The width of the line numbers' margin in pixels; it grows with the
    // line count, so every number shows whole.
    int LineNumberMarginWidth() const;
    // Line `line` (1-based) without its line end; empty past the end.
    std::string LineBytes(int line) const;

    void Caret(int* column, int* line) const;
    void SetCaret(int column, int line);
    size_t CaretOffset() const;
    void SetCaretOffset(size_t offset);
    // The first visible line, counted from 0.
    int TopLine() const;
    void SetTopLine(int line);

    bool HasSelection() const;
    std::string SelectedBytes() const;
    // Selects `length` bytes from `start`, the caret at the end.
    void SelectOffsets(size_t start, size_t length);
    size_t SelectionStart() const;
    // Replaces the selection (inserts at the caret when there is none).
    void ReplaceSelection(const std::string& bytes);

    bool IsModified() const;
    void SetModified(bool modified);
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool InsertMode() const;
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void ClearSelection();
    void SelectAll();
    bool HasEditorFocus() const;
    void FocusEditor();

    // Highlighting: NARV-C (43 words, case counts) or assembler (37 words,
    // any case); styles are read from and kept in the program's settings
    // under C_Editor and ASM_Editor.
    void SetLanguage(KoSrcLanguage language);
    KoSrcLanguage Language() const { return language_; }
    void SaveStyles() const;

    // Bookmarks 0 to 9 (Ctrl+Shift+digit sets, Ctrl+digit jumps).
    void SetBookmark(int number);
    void JumpToBookmark(int number);
    // The error line (1-based) in white on red; -1 takes the mark away.
    void SetErrorLine(int line);
    int ErrorLine() const { return errorLine_; }
    bool LineHasErrorMark(int line) const;

    // Searches forward from `from` (a byte offset); selects and answers the
    // match. An empty text finds nothing.
    bool FindForward(const std::string& text, bool caseSensitive, bool wholeWord, size_t from);

    // Prints the text; with a file name into that PDF file, else through the
    // print dialog.
    bool Print(const QString& pdfFile);

    // The QScintilla widget, for focus and the tests' key presses.
    QWidget* Editor() const;

signals:
    void TextChanged();
    void Clicked();
    void FocusIn();
    void FocusOut();
    // Ctrl+J: a code template for the word before the caret.
    void TemplateKey();
    // Ctrl+Enter: open the file named at the caret.
    void OpenFileKey();
    // A character typed (for auto-replace).
    void CharAdded(int character);
    // The caret moved: by a key, by the window, or as the control paints.
    void CaretMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitLineNumberMargin();
    int PositionOfOffset(size_t offset) const;
    size_t OffsetOfPosition(int position) const;

    QsciScintilla* editor_ = nullptr;
    KoSrcLanguage language_ = KoSrcLanguage::None;
    int errorLine_ = -1;
    std::string lineEnd_ = "\n";
};

}  // namespace KoSrcEdt
