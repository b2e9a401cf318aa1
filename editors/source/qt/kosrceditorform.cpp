/*
 * TEditorForm is the source window's form: it owns a SourceEditControl and a KoSrcDocument that
 * reads and writes the control's text through ControlView, and it connects the control's signals,
 * a context menu and the window's commands to both. Menu commands run through Run, so that
 * failures go to the port's handler or to KoSrcRun. port_ may be null, and most calls to it are
 * guarded by a check. The task-block commands work as a chain: ReadTaskBlock fills the document's
 * template record and selects the block, CodeAssistant and DeleteTask build on that selection, and
 * they also write to the definition file.
 */
#include "editors/source/qt/kosrceditorform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <filesystem>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/koqtstring.h"
#include "editors/common/kodeffile.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/kofilepaths.h"
#include "editors/source/model/kosrcassistant.h"
#include "editors/source/model/kosrcbuild.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/model/kosrcedit.h"
#include "editors/source/model/kosrcstrings.h"
#include "editors/source/qt/kosrccodetemplatedialog.h"
#include "editors/source/qt/kosrceditcontrol.h"
#include "editors/source/qt/kosrcmainport.h"
#include "editors/source/qt/kosrcoptionsdialog.h"

namespace KoSrcEdt {

void KoSrcRun(const std::function<void()>& command) {
    // The guard is given a reporter that shows any text it passes on as an error message box with
    // an OK button.
    KoEditorGuard(
        [](const std::string& text) { Kovra::ResMessageBox(text, Kovra::kMbOk | Kovra::kMbIconError); },
        command);
}

bool KoSrcMainPort::ClipboardHasText() const {
    // The answer feeds KoStatusInput.clipboardText in UpdateStatus, which decides whether Paste is
    // enabled.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

namespace {

// Only ASCII letters, digits and the underscore count, so bytes from 0x80 up end a word. CharAdded
// starts auto-replace only after a character that is not one of these.
bool IsNameChar(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

QString Text(int id) {
    return KoToQString(SourceText(id));
}

// The control as the document's text.
class ControlView : public KoSrcTextView {
public:
    // The pointer is not owned. The document is built over *view_, so the control and this view
    // must exist before doc_ is constructed.
    explicit ControlView(SourceEditControl* control) : control_(control) {}
    std::string Text() const override { return control_->Bytes(); }
    void SetText(const std::string& bytes) override { control_->SetBytes(bytes); }
    std::string LineEnd() const override { return control_->LineEnd(); }
    bool IsModified() const override { return control_->IsModified(); }

private:
    SourceEditControl* control_;
};

// The find and replace dialogs: the text, for Replace the new text, and the options.
class FindDialog : public QDialog {
public:
    FindDialog(QWidget* parent, bool replace, const std::string& text, KoSearchOptions options)
        : QDialog(parent) {
        setWindowTitle(replace ? tr("Replace") : tr("Find"));
        auto* form = new QFormLayout;
        what_ = new QLineEdit(KoToQString(text), this);
        form->addRow(tr("Text to find:"), what_);
        if (replace) {
            with_ = new QLineEdit(this);
            form->addRow(tr("Replace with:"), with_);
        }
        caseSensitive_ = new QCheckBox(tr("Case sensitive"), this);
        caseSensitive_->setChecked(options.caseSensitive);
        wholeWord_ = new QCheckBox(tr("Whole words only"), this);
        wholeWord_->setChecked(options.wholeWord);
        form->addRow(caseSensitive_);
        form->addRow(wholeWord_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }
    std::string What() const { return KoFromQString(what_->text()); }
    // The replace field exists only in a Replace dialog, so Find answers an empty text here.
    std::string With() const { return with_ ? KoFromQString(with_->text()) : std::string(); }
    KoSearchOptions Options() const { return {caseSensitive_->isChecked(), wholeWord_->isChecked()}; }

private:
    QLineEdit* what_ = nullptr;
    QLineEdit* with_ = nullptr;
    QCheckBox* caseSensitive_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
};

}  // namespace

TEditorForm::TEditorForm(QWidget* parent)
    : QWidget(parent),
      control_(new SourceEditControl(this)),
      view_(std::make_unique<ControlView>(control_)),
      doc_(std::make_unique<KoSrcDocument>(*view_)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control_);
    setFocusProxy(control_);
    // The trailing slash lets later code append directly, as CodeAssistant does with ProgramDir()
    // + "lib/".
    doc_->SetProgramDir(KoFromQString(QCoreApplication::applicationDirPath()) + "/");
    doc_->SetDefFileQuery([this]() -> std::optional<std::string> {
        // Without an attached port the document gets no definition file name, rather than an empty
        // one.
        if (!port_) return std::nullopt;
        return port_->DefFileName();
    });

    // Both edits and clicks lead to Changed, which refreshes the status and takes away any
    // error-line mark.
    connect(control_, &SourceEditControl::TextChanged, this, &TEditorForm::Changed);
    connect(control_, &SourceEditControl::Clicked, this, &TEditorForm::Changed);
    connect(control_, &SourceEditControl::FocusIn, this, &TEditorForm::UpdateStatus);
    connect(control_, &SourceEditControl::FocusOut, this, &TEditorForm::UpdateStatus);
    connect(control_, &SourceEditControl::TemplateKey, this, &TEditorForm::InsertTemplateAtCaret);
    connect(control_, &SourceEditControl::OpenFileKey, this, &TEditorForm::OpenFileAtCursor);
    connect(control_, &SourceEditControl::CharAdded, this, &TEditorForm::CharAdded);
    // The position panel follows the caret, keys and saves included.
    connect(control_, &SourceEditControl::CaretMoved, this, &TEditorForm::UpdateStatus);

    // The context menu; its captions come from the string table.
    menu_ = new QMenu(this);
    // WidgetWithChildrenShortcut lets the shortcuts fire while the focus is in the QScintilla
    // child. Each action runs its slot through Run, so an error it raises reaches the port's
    // handler or KoSrcRun.
    auto add = [this](const QString& caption, const QKeySequence& keys, auto slot) {
        QAction* action = menu_->addAction(caption);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, slot] { Run(slot); });
        return action;
    };
    // The action is kept so that PrepareContextMenu can hide it when there is no definition file.
    compileAction_ = add(Text(kStrCompileFile), {}, [this] {
        if (port_) port_->MenuCompileFile();
    });
    add(Text(kStrFileClose), QKeySequence(Qt::CTRL | Qt::Key_F4), [this] {
        if (port_) port_->MenuFileClose();
    });
    add(Text(kStrOpenFileAtCursor), QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { OpenFileAtCursor(); });
    menu_->addSeparator();
    // Cut, Copy and Paste are kept so that UpdateStatus can enable or disable them from the
    // computed status.
    cutAction_ = add(tr("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { Cut(); });
    cutAction_->setToolTip(Text(kStrHintCut));
    copyAction_ = add(tr("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { Copy(); });
    copyAction_->setToolTip(Text(kStrHintCopy));
    pasteAction_ = add(tr("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { Paste(); });
    pasteAction_->setToolTip(Text(kStrHintPaste));
    menu_->addSeparator();
    add(Text(kStrAssignTask), {}, [this] {
        if (port_) port_->MenuEditAssignTask();
    });
    add(Text(kStrCodeTemplate), {}, [this] {
        if (port_) port_->MenuEditCodeTemplate();
    });
    menu_->addSeparator();
    add(Text(kStrIdentifierWizard), {}, [this] {
        if (port_) port_->MenuIdentifierWizard();
    });
    add(Text(kStrGoTo), {}, [this] {
        if (port_) port_->MenuSearchGoTo();
    });
    connect(menu_, &QMenu::aboutToShow, this, &TEditorForm::PrepareContextMenu);
    // A custom policy replaces the editor's own context menu. The click point is widget-local, so
    // it is mapped to global coordinates for popup.
    control_->Editor()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control_->Editor(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(control_->Editor()->mapToGlobal(at)); });
}

TEditorForm::~TEditorForm() {
    // The control loses the focus while the window goes: its signals must
    // not reach this half-destroyed window.
    control_->disconnect(this);
}

// Uses the port's command runner when a port is attached, and otherwise the local error guard.
void TEditorForm::Run(const std::function<void()>& command) {
    if (port_)
        port_->Run(command);
    else
        KoSrcRun(command);
}

void TEditorForm::PrepareContextMenu() {
    // Compile shows only with a port and a non-empty definition file name. The status is refreshed
    // so that Cut, Copy and Paste are current before the menu opens.
    compileAction_->setVisible(port_ && !port_->DefFileName().empty());
    UpdateStatus();
}

bool TEditorForm::GetModified() const {
    return doc_->Modified();
}

void TEditorForm::JumpToBookmark(int number) {
    control_->JumpToBookmark(number);
}

void TEditorForm::GoTo(int line, int column) {
    // The control takes column before line, the reverse of this method's argument order.
    control_->SetCaret(column, line);
    control_->FocusEditor();
    // The position panel shows where the caret went.
    UpdateStatus();
}

void TEditorForm::GoToLine(int line) {
    GoTo(line, 1);
}

void TEditorForm::SetLanguage(KoSrcLanguage language) {
    control_->SetLanguage(language);
    // The document reads the language's templates and auto-replace list.
    doc_->SetLanguage(language);
}

bool TEditorForm::SetFileName(const std::string& name) {
    // An empty name gives the next unnamed caption and clears the document's name. The result is
    // the port's RenameTab answer, or true with no port.
    std::string caption;
    if (!name.empty()) {
        caption = Kovra::NameOf(name);
        doc_->SetFileName(name);
    } else {
        caption = NextUnnamedCaption();
        doc_->SetFileName({});
    }
    setWindowTitle(KoToQString(caption));
    return port_ ? port_->RenameTab(this, caption) : true;
}

KoExpandContext TEditorForm::Context() const {
    return doc_->Context();
}

std::string TEditorForm::ExpandPlaceholders(const std::string& text) const {
    return doc_->ExpandPlaceholders(text);
}

bool TEditorForm::NewFile() {
    // Always succeeds; the wait cursor lasts until the method returns.
    Kovra::KoWaitCursor busy;
    doc_->NewFile();
    return true;
}

bool TEditorForm::LoadFile(const std::string& name) {
    Kovra::KoWaitCursor busy;
    // The caption and the document name change only after a successful load, so a failed load
    // leaves the window as it was.
    if (!doc_->LoadFile(name)) return false;
    SetFileName(name);
    UpdateStatus();
    return true;
}

bool TEditorForm::ReadFileTime(Kovra::KoDateTime* time) const {
    return doc_->ReadFileTime(time);
}

// The caret and the top line are read before `save` runs and put back afterwards, whether or not
// it succeeds. The answer is save's own.
bool TEditorForm::KeepingView(const std::function<bool()>& save) {
    Kovra::KoWaitCursor busy;
    int column = 1;
    int line = 1;
    control_->Caret(&column, &line);
    const int top = control_->TopLine();
    // A failed write leaves the file and the window's text as they were.
    const bool saved = save();
    control_->SetCaret(column, line);
    control_->SetTopLine(top);
    UpdateStatus();
    return saved;
}

bool TEditorForm::SaveFile() {
    // An unnamed document cannot be saved in place, so the caller must use SaveFileAs.
    if (doc_->FileName().empty()) return false;
    return KeepingView([this] { return doc_->SaveFile(); });
}

bool TEditorForm::SaveFileAs(const std::string& name) {
    // The window is renamed only when the write succeeded, so a failed Save As keeps the old name.
    if (name.empty() || !KeepingView([this, &name] { return doc_->SaveFileAs(name); })) return false;
    SetFileName(name);
    return true;
}

bool TEditorForm::CloseFile() {
    Kovra::KoWaitCursor busy;
    // Without a port nothing closes, and the answer is false.
    return port_ && port_->CloseEditor(this);
}

void TEditorForm::FormActivate() {
    UpdateStatus();
    // The status is refreshed a second time when CheckFileTime answers true.
    if (doc_->CheckFileTime()) UpdateStatus();
}

void TEditorForm::Cut() {
    // Each edit command gives the focus back to the editor after acting, so a menu or toolbar
    // click does not leave it elsewhere.
    control_->Cut();
    control_->FocusEditor();
}

void TEditorForm::Copy() {
    control_->Copy();
    control_->FocusEditor();
}

void TEditorForm::Paste() {
    control_->Paste();
    control_->FocusEditor();
}

void TEditorForm::Delete() {
    control_->ClearSelection();
    control_->FocusEditor();
}

void TEditorForm::SelectAll() {
    control_->SelectAll();
    control_->FocusEditor();
}

void TEditorForm::Undo() {
    // The CanUndo and CanRedo checks make these calls do nothing when there is no history step.
    if (control_->CanUndo()) control_->Undo();
    control_->FocusEditor();
}

void TEditorForm::Redo() {
    if (control_->CanRedo()) control_->Redo();
    control_->FocusEditor();
}

bool TEditorForm::Print(const std::string& pdfFile) {
    return control_->Print(KoToQString(pdfFile));
}

void TEditorForm::Find() {
    // The find text is the current selection when there is one, and otherwise the last search.
    FindDialog dialog(this, false, control_->HasSelection() ? control_->SelectedBytes() : doc_->LastSearch(),
                      doc_->LastOptions());
    if (dialog.exec() == QDialog::Accepted) FindText(dialog.What(), dialog.Options());
}

void TEditorForm::Replace() {
    FindDialog dialog(this, true, control_->HasSelection() ? control_->SelectedBytes() : doc_->LastSearch(),
                      doc_->LastOptions());
    if (dialog.exec() == QDialog::Accepted) ReplaceAll(dialog.What(), dialog.With(), dialog.Options());
}

bool TEditorForm::FindText(const std::string& text, KoSearchOptions options) {
    // The search and its options are stored for SearchAgain before searching from the caret.
    doc_->SetLastSearch(text, options);
    return control_->FindForward(text, options.caseSensitive, options.wholeWord, control_->CaretOffset());
}

// The search starts at offset 0, so the whole text is covered whatever the caret's position. An
// empty text finds nothing and the answer is 0.
int TEditorForm::ReplaceAll(const std::string& text, const std::string& with, KoSearchOptions options) {
    doc_->SetLastSearch(text, options);
    int count = 0;
    size_t from = 0;
    while (control_->FindForward(text, options.caseSensitive, options.wholeWord, from)) {
        const size_t start = control_->SelectionStart();
        control_->ReplaceSelection(with);
        // The next search resumes after the inserted text, so a replacement that contains the
        // search text is not matched again. For example, "a" to "aa" with a match at 0 resumes at
        // offset 2.
        from = start + with.size();
        ++count;
    }
    return count;
}

void TEditorForm::SearchAgain() {
    // With a selection, the search looks for the selected bytes, case-sensitive and not
    // whole-word, starting just past the selection so the current match is skipped.
    if (control_->HasSelection()) {
        const std::string text = control_->SelectedBytes();
        control_->FindForward(text, true, false, control_->SelectionStart() + text.size());
        return;
    }
    const std::string& text = doc_->LastSearch();
    // Nothing has been searched yet, so there is nothing to repeat.
    if (text.empty()) return;
    control_->FindForward(text, doc_->LastOptions().caseSensitive, doc_->LastOptions().wholeWord,
                          control_->CaretOffset());
}

void TEditorForm::UpdateStatus() {
    // Without a port there is no status to show and no menu state to set.
    if (!port_) return;
    KoStatusInput in;
    in.selection = control_->HasSelection();
    in.readOnly = control_->IsReadOnly();
    in.focus = control_->HasEditorFocus();
    in.clipboardText = port_->ClipboardHasText();
    in.canUndo = control_->CanUndo();
    in.canRedo = control_->CanRedo();
    in.modified = control_->IsModified();
    in.insertMode = control_->InsertMode();
    control_->Caret(&in.column, &in.line);
    // StatusOf turns the raw flags into what is enabled. The same result enables the menu actions
    // and goes to the port.
    const KoStatus status = StatusOf(in);
    cutAction_->setEnabled(status.cut);
    copyAction_->setEnabled(status.copy);
    pasteAction_->setEnabled(status.paste);
    port_->SetStatus(status);
}

bool TEditorForm::FindTaskDefinition(const std::string& task) {
    const int top = control_->TopLine();
    const size_t at = KoSrcEdt::FindTaskDefinition(control_->Bytes(), task);
    // When the task is not found, the caret goes to the start of the text and the top line is
    // restored, so the view does not jump.
    if (at == std::string::npos) {
        control_->SetCaretOffset(0);
        control_->SetTopLine(top);
        return false;
    }
    control_->SetCaretOffset(at);
    int column = 1;
    int line = 1;
    control_->Caret(&column, &line);
    control_->SetTopLine(std::max(0, line - 1 - 3));
    control_->FocusEditor();
    return true;
}

void TEditorForm::CompileFile() {
    // Compiling needs a saved file and a port, because the plan comes from the document's context
    // and the port's code width.
    if (doc_->FileName().empty() || !port_) return;
    const KoMakePlan plan = PlanMakeFile(Context(), port_->CodeWidth());
    if (!WriteMakeFile(plan)) {
        Kovra::ResMessageBox(kMsgWriteFile, {plan.makeFile.empty() ? std::string("???") : plan.makeFile},
                             Kovra::kMbOk | Kovra::kMbIconError);
        return;
    }
    // The log file is recorded on the document before the shell starts.
    doc_->SetLogName(plan.logFile);
    port_->StartShell(plan.arguments);
}

void TEditorForm::HighlightLine(int line, int column) {
    // Any earlier mark is cleared first, so at most one line carries it. A line of -1 only clears.
    control_->SetErrorLine(-1);
    highlightedLine_ = -1;
    if (line == -1) return;
    GoTo(line, column);
    control_->SetErrorLine(line);
    // Takes the control's own error line, so Changed clears only a mark that the control reports.
    highlightedLine_ = control_->ErrorLine();
}

bool TEditorForm::InsertText(const std::string& text) {
    // An empty text inserts nothing and answers false.
    if (text.empty()) return false;
    control_->ReplaceSelection(text);
    control_->FocusEditor();
    const size_t end = control_->CaretOffset();
    // This takes the caret as the end of the inserted text and selects text.size() bytes back from
    // it. The min keeps the start from wrapping below zero.
    control_->SelectOffsets(end - std::min(end, text.size()), text.size());
    return true;
}

void TEditorForm::EditOptions() {
    // With no language there are no templates or auto-replace list to edit.
    if (doc_->Language() == KoSrcLanguage::None) return;
    KoSrcOptionsDialog dialog(this, doc_->Templates(), doc_->AutoReplaceList());
    if (dialog.exec() != QDialog::Accepted) return;
    doc_->SetTemplates(dialog.Templates());
    doc_->SetAutoReplaceList(dialog.AutoReplace());
    // Accepted changes are written at once, including the control's styles.
    SaveSettings();
}

void TEditorForm::SaveSettings() {
    // The settings belong to a language; with None nothing is written, styles included.
    if (doc_->Language() == KoSrcLanguage::None) return;
    std::vector<std::string> failed;
    doc_->SaveSettings(&failed);
    // Each file that could not be written gets its own error box. The styles are saved even so.
    for (const std::string& file : failed)
        Kovra::ResMessageBox(kMsgWriteFile, {file}, Kovra::kMbOk | Kovra::kMbIconError);
    control_->SaveStyles();
}

void TEditorForm::LoadSettings() {
    doc_->LoadSettings();
}

bool TEditorForm::InsertTemplateAtCaret() {
    int column = 1;
    int line = 1;
    control_->Caret(&column, &line);
    // Columns count bytes, so column - 1 is the caret's byte index in its line. At column 4 after
    // "for", index 3 yields "for".
    const std::string word = WordBeforeCaret(control_->LineBytes(line), static_cast<size_t>(column - 1));
    const KoCodeTemplate* found = word.empty() ? nullptr : FindTemplate(doc_->Templates(), word);
    // Fails when there is no word, no template for it, or the control is read-only.
    if (!found || control_->IsReadOnly()) return false;
    // The caret mark is found first, so that no expanded value moves it.
    const KoTemplateInsert insert = TemplateInsertion(found->text, control_->LineEnd());
    const std::string before = ExpandPlaceholders(insert.text.substr(0, insert.caret));
    const std::string after = ExpandPlaceholders(insert.text.substr(insert.caret));
    // The word ends at the caret, so it starts word.size() bytes back. It is selected and replaced
    // by the expansion, and the caret goes where the template's caret mark was.
    const size_t start = control_->CaretOffset() - word.size();
    control_->SelectOffsets(start, word.size());
    control_->ReplaceSelection(before + after);
    control_->SetCaretOffset(start + before.size());
    return true;
}

void TEditorForm::CharAdded(int character) {
    // A name character is still part of a word, so only other characters end one. replacing_ keeps
    // the replacement's own edits from starting another.
    if (IsNameChar(character) || doc_->AutoReplaceList().empty() || replacing_) return;
    int column = 1;
    int line = 1;
    control_->Caret(&column, &line);
    const size_t caret = control_->CaretOffset();
    std::string word;
    size_t wordEnd = 0;
    // After Enter, the finished word is at the end of the line before. Its end offset is found by
    // moving the caret to that line's end, and the caret is then put back.
    if (character == '\n' || character == '\r') {
        // The word ended the line before.
        if (line < 2) return;
        const std::string previous = control_->LineBytes(line - 1);
        word = WordBeforeCaret(previous, previous.size());
        control_->SetCaret(static_cast<int>(previous.size()) + 1, line - 1);
        wordEnd = control_->CaretOffset();
        control_->SetCaretOffset(caret);
    } else {
        // The typed character sits at column - 1, so the word ends just before it. Typing ";"
        // after "int" puts the caret at column 5, so the word is read up to index 3 and ends at
        // caret - 1.
        if (column < 2) return;
        word = WordBeforeCaret(control_->LineBytes(line), static_cast<size_t>(column - 2));
        wordEnd = caret - 1;
    }
    const std::string replacement = AutoReplacement(doc_->AutoReplaceList(), word);
    if (word.empty() || replacement.empty()) return;
    replacing_ = true;
    control_->SelectOffsets(wordEnd - word.size(), word.size());
    control_->ReplaceSelection(replacement);
    // Shifts the caret by the change in length. A 3-byte word replaced by 5 bytes moves it 2 bytes
    // right.
    control_->SetCaretOffset(caret + replacement.size() - word.size());
    replacing_ = false;
}

void TEditorForm::OpenFileAtCursor() {
    int column = 1;
    int line = 1;
    control_->Caret(&column, &line);
    // A caret past the last line has no line to read a name from.
    if (line > control_->LineCount()) return;
    const KoFileAtCursor file = FileAtCursor(control_->LineBytes(line), static_cast<size_t>(column - 1));
    if (file.name.empty() || !port_) return;
    // The name is taken in its folder without changing the working folder.
    const std::string folder = ExpandPlaceholders(file.library ? "$PATHHDR$" : "$PATHSRC$");
    std::string path = file.name;
    // Absolute names are kept as they are. A folder that still holds '$' was not expanded, so the
    // bare name is used without joining it.
    if (path.front() != '/' && folder.find('$') == std::string::npos)
        path = std::filesystem::path(folder + path).lexically_normal().string();
    // Only an existing regular file is opened; anything else is ignored without a message.
    if (Kovra::IsRegularFile(path)) port_->OpenFile(path);
}

void TEditorForm::Changed() {
    UpdateStatus();
    // Any edit or click takes the error-line mark away.
    if (highlightedLine_ != -1) HighlightLine(-1, -1);
}

}  // namespace KoSrcEdt

namespace KoSrcEdt {

namespace {

// Strips spaces, tabs, CRs and LFs from both ends. Text that is all white space gives an empty
// string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The text with its CR LF and lone LF line ends made `lineEnd`.
std::string WithLineEnd(const std::string& text, const std::string& lineEnd) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR directly before an LF is dropped, so CR LF becomes one lineEnd, while a lone CR is
        // kept. "a\r\nb\n" with "\r\n" gives "a\r\nb\r\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n')
            out += lineEnd;
        else
            out += text[i];
    }
    return out;
}

}  // namespace

bool TEditorForm::ReadTaskBlock(int line) {
    KoTemplate& record = doc_->Template();
    // The record is cleared first, so a failed read leaves the document's template empty.
    record.Clear();
    std::vector<std::string> lines;
    const int count = control_->LineCount();
    for (int i = 1; i <= count; ++i)
        lines.push_back(control_->LineBytes(i));
    const KoTaskBlock block = KoSrcEdt::ReadTaskBlock(lines, line);
    // The caret is moved to the block's begin and end lines even when the record turns out to be
    // invalid.
    if (block.beginLine) control_->SetCaret(1, block.beginLine);
    if (block.endLine) control_->SetCaret(1, block.endLine);
    if (!block.record.valid) return false;
    record = block.record;
    // A valid block is selected from the start of its first line to the end of its last line, line
    // end excluded. endLine indexes `lines` from 1.
    control_->SetCaret(1, block.beginLine);
    const size_t start = control_->CaretOffset();
    control_->SetCaret(static_cast<int>(lines[static_cast<size_t>(block.endLine - 1)].size()) + 1,
                       block.endLine);
    const size_t end = control_->CaretOffset();
    control_->SelectOffsets(start, end - start);
    return true;
}

bool TEditorForm::CodeAssistant(const std::string& screen, const std::string& mode, bool newTask) {
    KoTemplate& record = doc_->Template();
    TCodeTemplateDialog dialog(this);
    // The original selection, or the caret as an empty one, is noted so it can be restored at the
    // end.
    const bool hadSelection = control_->HasSelection();
    const size_t selectionStart = hadSelection ? control_->SelectionStart() : control_->CaretOffset();
    const size_t selectionLength = hadSelection ? control_->SelectedBytes().size() : 0;
    int column = 1;
    int line = 1;
    control_->Caret(&column, &line);
    bool edit = false;
    if (!newTask) {
        // Editing an existing task fills the dialog from the block read at the caret's line, which
        // also selects that block.
        edit = ReadTaskBlock(line);
        if (edit) dialog.Template() = record;
    }
    // A new task never replaces what happens to be selected.
    if (!edit) control_->SetCaretOffset(control_->CaretOffset());
    std::string defFile;
    if (port_ && !port_->DefFileName().empty()) {
        const std::string name = std::filesystem::path(port_->DefFileName()).filename().string();
        const std::string dir = port_->ProjectDir();
        // Joins the definition file's bare name to the project folder with exactly one '/'.
        defFile = dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
    }
    dialog.SetDefinitionFile(defFile);
    dialog.SetTemplateDir(doc_->ProgramDir() + "lib/");
    dialog.SetScreen(screen);
    dialog.SetMode(mode);
    // The setup hook sees the filled dialog just before it opens.
    if (assistantSetup_) assistantSetup_(dialog);
    bool ok = dialog.exec() == QDialog::Accepted;
    if (ok) {
        record = dialog.Template();
        // Placeholders are expanded before trimming, so text that expands to only white space ends
        // up empty.
        record.code = Trimmed(ExpandPlaceholders(record.code));
        record.comment = Trimmed(ExpandPlaceholders(record.comment));
        record.valid = false;
        // The definition file takes the whole insert in one write. A file
        // that took none of it gets no block in the source either, so that
        // Insert can be tried again.
        KoTaskInsert insert = dialog.Insertion();
        insert.comment = record.comment;
        insert.module = port_ ? LookupFileIdentifier(port_->DefFileName(), doc_->FileName()) : std::string();
        // Only NotWritten cancels. Without a definition file nothing is written there, and the
        // source still gets the code.
        if (!defFile.empty() && InsertTask(defFile, insert) == KoInsertResult::NotWritten) {
            Kovra::ResMessageBox(kMsgWriteFile, {defFile}, Kovra::kMbOk | Kovra::kMbIconError);
            ok = false;
        }
    }
    if (ok) {
        // The code's line ends become the control's, so the inserted block matches the rest of the
        // text.
        const std::string code = WithLineEnd(record.code, control_->LineEnd());
        // A selection here is the task block that ReadTaskBlock selected, and it is replaced by
        // the new code.
        if (control_->HasSelection()) {
            control_->ReplaceSelection(code);
        } else {
            // Only the changed tail is replaced, as one step to undo.
            const std::string old = control_->Bytes();
            const std::string text = AppendTaskCode(old, code, control_->LineEnd());
            // Finds the common prefix. Old "abc" and new "abcX\n" share 3 bytes, so an empty range
            // at 3 is replaced by "X\n".
            size_t same = 0;
            while (same < old.size() && same < text.size() && old[same] == text[same])
                ++same;
            control_->SelectOffsets(same, old.size() - same);
            control_->ReplaceSelection(text.substr(same));
        }
    }
    // The record read back holds only for this run: a save would fill its
    // placeholders into the source.
    record.valid = false;
    // A new task that was inserted is jumped to by its definition; otherwise the original
    // selection comes back.
    if (newTask && ok)
        FindTaskDefinition(record.task);
    else
        control_->SelectOffsets(selectionStart, selectionLength);
    return ok;
}

bool TEditorForm::DeleteTask(const std::string& task) {
    // The task must have a definition in the text, which also puts the caret there.
    if (task.empty() || !control_ || !FindTaskDefinition(task)) return false;
    int column = 1;
    int line = 1;
    control_->Caret(&column, &line);
    // The block at the caret must be the task's own: a definition found in
    // another task's block is no reason to delete that block.
    if (!ReadTaskBlock(line) || doc_->Template().task != task) return false;
    const std::string defFile = port_ ? port_->DefFileName() : std::string();
    // A definition file that cannot be written keeps the block too.
    if (!RemoveTask(defFile, LookupFileIdentifier(defFile, doc_->FileName()), task)) {
        if (!defFile.empty())
            Kovra::ResMessageBox(kMsgWriteFile, {defFile}, Kovra::kMbOk | Kovra::kMbIconError);
        return false;
    }
    // ReadTaskBlock left the whole block selected, so replacing the selection with nothing deletes
    // it.
    control_->ReplaceSelection("");
    return true;
}

}  // namespace KoSrcEdt
