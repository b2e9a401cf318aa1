// TEditorForm: the window of one open source, a tab of the main window. It
// shows the source's KoSrcDocument (file, templates, search state) in a
// SourceEditControl, which holds the text and its undo history, and adds
// the status it gives the main window, the keys for code templates and
// auto-replace, the find dialogs, Open File at Cursor, the error line and
// the code assistant's dialog.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/kofilefuncs.h"
#include "editors/source/model/kosrcdefaults.h"
#include "editors/source/model/kosrcdocument.h"
#include "editors/source/model/kosrcexpand.h"
#include "editors/source/model/kosrctemplate.h"

class QAction;
class QMenu;

namespace KoSrcEdt {

class KoSrcMainPort;
class SourceEditControl;
class TCodeTemplateDialog;

class TEditorForm : public QWidget {
    Q_OBJECT

public:
    explicit TEditorForm(QWidget* parent = nullptr);
    ~TEditorForm() override;

    // The main window; null until set, and every operation that needs it
    // does nothing without it.
    void SetMainWindow(KoSrcMainPort* port) { port_ = port; }
    KoSrcMainPort* MainWindow() const { return port_; }
    // The program's folder, whose lib/ holds headers and code templates.
    void SetProgramDir(const std::string& dir) { doc_->SetProgramDir(dir); }

    // The source this window shows.
    KoSrcDocument& Document() { return *doc_; }
    bool GetModified() const;
    const std::string& GetFileName() const { return doc_->FileName(); }
    const std::string& GetLogName() const { return doc_->LogName(); }
    void SetLogName(const std::string& name) { doc_->SetLogName(name); }
    SourceEditControl* GetControl() const { return control_; }
    KoTemplate& Template() { return doc_->Template(); }

    void JumpToBookmark(int number);
    void GoTo(int line, int column);
    void GoToLine(int line);
    // The highlighting and settings of a language (the main window's parsers).
    void SetLanguage(KoSrcLanguage language);
    bool SetFileName(const std::string& name);
    std::string ExpandPlaceholders(const std::string& text) const;
    bool NewFile();
    bool LoadFile(const std::string& name);
    bool ReadFileTime(Kovra::KoDateTime* time) const;
    bool SaveFile();
    // Save As: the window takes the name (and its caption) only when the
    // file under it holds the text; a failed save keeps its own.
    bool SaveFileAs(const std::string& name);
    bool CloseFile();
    void FormActivate();

    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void SelectAll();
    void Undo();
    void Redo();
    // Prints through the print dialog, or into a PDF file when one is named.
    bool Print(const std::string& pdfFile = {});
    void Find();
    void Replace();
    // Searches for the text from the caret with the options and keeps them
    // for Search Again; true when found (the match is selected).
    bool FindText(const std::string& text, KoSearchOptions options);
    // Replaces every match; answers the count.
    int ReplaceAll(const std::string& text, const std::string& with, KoSearchOptions options);
    void SearchAgain();
    void UpdateStatus();
    bool FindTaskDefinition(const std::string& task);
    void HighlightLine(int line, int column);
    // Writes the make file of a build of this source and asks the main
    // window to start it; a make file that cannot be written gives message 5.
    void CompileFile();
    int HighlightedLine() const { return highlightedLine_; }
    bool InsertText(const std::string& text);
    // The options dialog of the language's templates and auto-replace list;
    // what it gives is kept with SaveSettings.
    void EditOptions();
    // Keeps the language's templates, auto-replace list and styles; a
    // settings file that cannot be written is told.
    void SaveSettings();
    void LoadSettings();
    const std::vector<KoCodeTemplate>& Templates() const { return doc_->Templates(); }
    void SetTemplates(std::vector<KoCodeTemplate> templates) { doc_->SetTemplates(std::move(templates)); }
    const std::vector<KoAutoReplace>& AutoReplaceList() const { return doc_->AutoReplaceList(); }
    void SetAutoReplaceList(std::vector<KoAutoReplace> list) { doc_->SetAutoReplaceList(std::move(list)); }

    // Ctrl+J: the template named by the word before the caret.
    bool InsertTemplateAtCaret();
    // Ctrl+Enter: the file named at the caret, opened by the main window.
    void OpenFileAtCursor();

    // The code assistant's dialog for the screen and mode given: a new task,
    // or the block at the caret edited. True when code was produced: the
    // block replaced or appended, the task registered in its module.
    bool CodeAssistant(const std::string& screen, const std::string& mode, bool newTask);
    // Reads the task block around a line (1-based) into the window's record
    // and selects it; the record's valid flag.
    bool ReadTaskBlock(int line);
    // Deletes the block of the task at the caret and its definition-file
    // entries, when the block there is that task's.
    bool DeleteTask(const std::string& task);
    // Prepares each assistant's dialog before it shows (tests fake its pickers).
    void SetAssistantSetup(std::function<void(TCodeTemplateDialog&)> setup) {
        assistantSetup_ = std::move(setup);
    }

    // The context menu (built once, shown on a right click).
    QMenu* ContextMenu() const { return menu_; }
    QAction* CompileAction() const { return compileAction_; }
    void PrepareContextMenu();

private:
    KoExpandContext Context() const;
    // Runs a save of the document with the caret and the first visible line kept.
    bool KeepingView(const std::function<bool()>& save);
    void Changed();
    void CharAdded(int character);
    // A command of the context menu, through the main window's guard.
    void Run(const std::function<void()>& command);

    KoSrcMainPort* port_ = nullptr;
    SourceEditControl* control_ = nullptr;
    std::unique_ptr<KoSrcTextView> view_;
    std::unique_ptr<KoSrcDocument> doc_;
    int highlightedLine_ = -1;
    bool replacing_ = false;
    std::function<void(TCodeTemplateDialog&)> assistantSetup_;

    QMenu* menu_ = nullptr;
    QAction* compileAction_ = nullptr;
    QAction* cutAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
};

}  // namespace KoSrcEdt
