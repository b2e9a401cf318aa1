// EditView: the text of a document in an edit control, with find and
// replace; every text file the shell opens is shown with it.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

#include "shell/narvtextlines.h"
#include "shell/window/narvview.h"

class QCheckBox;
class QDialog;
class QLineEdit;

class EditView : public QPlainTextEdit, public NarvView {
    Q_OBJECT

public:
    explicit EditView(NarvDocument* doc, QWidget* parent = nullptr);
    ~EditView() override;

    QWidget* Widget() override { return this; }
    NarvViewKind Kind() const override { return NarvViewKind::kEdit; }
    const char* ViewName() const override { return "Edit View"; }
    bool Load() override;
    bool IsDirty() const override;
    bool Commit(bool force) override;
    bool Revert(bool clear) override;
    bool Handles(int id) const override;
    bool Enabled(int id) const override;
    void Command(int id) override;
    // The frame shows the title in lower case.
    QString Caption(const QString& title) const override { return title.toLower(); }
    QStringList PrintLines() const override;
    QFont PrintFont() const override { return font(); }

    // Puts the caret `column` characters after the start of line `line`
    // (from 1), kept within that line.
    void SetCaret(int line, int column);
    // The caret's line (from 1) and column (from 0).
    int CaretLine() const;
    int CaretColumn() const;

    // Whether typing overwrites (the Insert key switches it).
    bool Overtype() const { return overwriteMode(); }

    // Finds the next match of the search text; false when there is none.
    bool FindNext();
    // Sets what Find and Replace look for.
    void SetSearch(const QString& text, const QString& replacement, bool matchCase);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The control's lines.
    QStringList Blocks() const;
    // Puts the file's bytes into the control.
    void SetBytes(const std::string& bytes);
    // The control's text as the file's bytes; false when the user declines
    // to lose characters that Windows-1252 lacks.
    bool GetBytes(std::string& bytes);
    void ShowSearch(bool replace);
    void ReplaceOne();
    int ReplaceAll();

    // How the file ended its lines, and whether it began with a byte-order
    // mark or ended with a line end; a save keeps them.
    QString lineEnd_ = QStringLiteral("\n");
    bool bom_ = false;
    bool finalLineEnd_ = true;
    // The lines as read, and as the control showed them then: a save writes
    // each line the user left as it was with its own bytes and line end.
    std::vector<NarvTextLine> readLines_;
    QStringList shownLines_;

    QString searchText_;
    QString replaceText_;
    bool matchCase_ = false;
    QPointer<QDialog> searchDialog_;
    QLineEdit* findEdit_ = nullptr;
    QLineEdit* replaceEdit_ = nullptr;
    QCheckBox* caseBox_ = nullptr;
};
