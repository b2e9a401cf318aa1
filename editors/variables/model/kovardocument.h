// The variable editor's open project without its window: the document
// state (files, dates, terminal), the variable table, the text table, the
// undo stack and the four project trees, the operations through which the
// model reaches the window, and the commands' work on the model (undo,
// delete, move in the data block, automatic placement, the files, the
// data-block test, the document's life).
// The window owns one document for the program's life and forwards its
// commands to it; tests and tools use it with a KoVarView of their own.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "components/kofilefuncs.h"
#include "components/kostringlist.h"
#include "editors/variables/model/korecentfiles.h"
#include "editors/variables/model/kotexttable.h"
#include "editors/variables/model/kovariabletable.h"
#include "editors/variables/model/kovarmessages.h"
#include "editors/variables/model/kovartree.h"
#include "editors/variables/model/kovarundo.h"
#include "editors/variables/model/kovarview.h"
#include "support/filestatus.h"

namespace KoVarEdt {

class KoRefList;

class KoVarDocument {
public:
    explicit KoVarDocument(KoVarView* view = nullptr);
    ~KoVarDocument();
    KoVarDocument(const KoVarDocument&) = delete;
    KoVarDocument& operator=(const KoVarDocument&) = delete;

    // The window the document reports to; none: the headless answers.
    KoVarView* GetView() const { return view_; }
    void SetView(KoVarView* view) { view_ = view ? view : &headless_; }

    // --- Document state ---
    // The project directory, with its trailing separator; empty without document.
    const std::string& GetProjectDir() const { return projectDir_; }
    void SetProjectDir(const std::string& dir) { projectDir_ = dir; }
    // The full path of the open variable file (the document); empty while
    // none is open.
    const std::string& GetVarFileName() const { return varFileName_; }
    void SetVarFileName(const std::string& name) { varFileName_ = name; }
    bool HasDocument() const { return !varFileName_.empty(); }
    // The variable file's path with ".def" and ".ktf"; empty without one.
    std::string GetDefFileName() const;
    std::string GetTextFileName() const;
    // The modification dates of the three files as last loaded (empty: none).
    Kovra::KoDateTime& VarFileDate() { return varFileDate_; }
    Kovra::KoDateTime& TextFileDate() { return textFileDate_; }
    Kovra::KoDateTime& DefFileDate() { return defFileDate_; }
    // The terminal model (200, 210, 300, 310 or 750) and class (8 or 16).
    int GetTerminalModel() const { return terminalModel_; }
    void SetTerminalModel(int model) { terminalModel_ = model; }
    int GetTerminalClass() const { return terminalClass_; }
    // Sets the class and the data block's last word with it.
    void SetTerminalClass(int terminalClass) {
        terminalClass_ = terminalClass;
        variableTable_.SetTerminalClass(terminalClass);
    }
    // The window decides whether it may close / a save prompt is due (set
    // at start and by every recorded change) / the prompt is shown / the
    // paste under way comes from another project.
    bool closing = false;
    bool promptDue = true;
    bool prompting = false;
    bool foreignProject = false;

    // --- The model ---
    KoTextTable& GetTextTable() { return textTable_; }
    KoVariableTable& GetVariableTable() { return variableTable_; }
    // The record of unsaved changes: a save is due while it holds items.
    KoVarUndoStack& GetUndoStack() { return undoStack_; }
    KoVarTree& Tree(KoTreeView view) { return trees_[static_cast<size_t>(view)]; }
    const KoVarTree& Tree(KoTreeView view) const { return trees_[static_cast<size_t>(view)]; }
    KoVarTree& Groups() { return Tree(KoTreeView::Groups); }
    KoVarTree& Screens() { return Tree(KoTreeView::Screens); }
    KoVarTree& Variables() { return Tree(KoTreeView::Variables); }
    KoVarTree& Texts() { return Tree(KoTreeView::Texts); }

    // --- What the model asks of the window ---
    // The editor page of the active tab, or none.
    KoVarEditorPage* ActiveEditor() const { return view_->ActiveEditor(); }
    int ShowMessageBox(const std::string& text, unsigned flags) { return view_->ShowMessageBox(text, flags); }
    void UpdateActionStates() { view_->UpdateActionStates(); }
    // The tree of the page shown, or none for another page.
    KoVarTree* CurrentTreeView();
    const KoVarTree* CurrentTreeView() const;
    // The selected node of that tree, or none.
    KoVarNode* CurrentTreeNode() const;
    // The node the edit commands act on: the page's selected row while its
    // list has the focus, else the tree's selected node.
    KoVarNode* FocusedTreeNode() const;
    // An identifier unique among the nodes of the kind: projects and groups
    // in the tree shown, variables in the Groups tree, text lists in the
    // Texts tree; other kinds get only the character rule.
    std::string MakeIdentifier(int kind, const std::string& name) const;
    // Records the page shown, its selected node and the active page's state.
    bool StampUndoItem(KoUndoStamp& stamp) const;
    // Sets the text of the variable's nodes (its node in Groups, every node
    // in Screens, its node in Variables) to its name; false for none.
    bool UpdateVariableNodes(KoVariable* variable);

    // --- Undo ---
    // A new undo item stamped with the window's state.
    std::unique_ptr<KoVarUndoItem> NewUndoItem(uint8_t kind, uint8_t subKind = kChangeUnspecified) const;
    // Appends the item to the undo stack, updates the commands and makes a
    // save prompt due; false without item.
    bool PushUndo(std::unique_ptr<KoVarUndoItem> item);
    // Edit Undo: takes back the newest item with everything nested in it,
    // shows the view recorded in it and builds the cross reference again.
    void EditUndo();
    // Shows the view recorded in the stack's top item (Groups when none),
    // selects its node (the first node when that is gone) and lets the
    // active page take back its row and sorting.
    void RestoreUndoView(KoVarUndoStack& stack);
    // Empties the undo stack. With `commit`, after a successful save under
    // `varFileName`, first removes from that file and the text-list file
    // beside it what deleted variables and lists left there (see
    // CommitUndo); whether the commit's files were written.
    bool ClearUndo(bool commit, const std::string& varFileName = std::string());

    // --- Commands' work on the model ---
    // Deletes a node with everything below it (children first, as nested
    // items of the node's item) and its variable (a node of the Groups
    // tree) or text list. The item
    // goes into the nested stack of `enclosing`, or without one onto the
    // undo stack. The project node stays (the item of its deleted children
    // is pushed when it holds any): false, as for no node.
    bool DeleteTreeNode(KoVarNode* node, KoVarUndoItem* enclosing = nullptr);
    // Move Up / Move Down: moves the variable in the data block with its
    // neighbours, recorded as one modify item; false while a move runs or
    // for a variable of no table.
    bool MoveVariable(KoVariable* variable, bool down);
    // Places a variable whose data word is -1 at the first free place; shows
    // message 37 when the data block has none.
    bool PlaceVariable(KoVariable* variable);
    // The Screens and Variables trees no longer match the Groups tree:
    // forgets the definition file's date (so that the cross reference is
    // built again) and, after variables were deleted, drops their nodes'
    // references to variables the table no longer holds.
    void CrossReferenceChanged();
    // Told by the variable table before it destroys a variable.
    void VariableDeleting(const KoVariable* variable);

    // --- The text lists, as the variables and pages reach them ---
    // Adds the names of all text lists; the number of names in the list.
    int GetTextListNames(Kovra::KoStringList* names);
    // The list's lines (see KoTextTable::GetListLines); a list made for the
    // id -1 also gets its node in the Texts tree.
    int GetTextListLines(int listId, const std::string& name, const std::string& separator,
                         Kovra::KoStringList* lines);
    std::string GetTextListFormat(int listId, int a, int b);
    std::string GetTextListName(int listId);
    // Adds a text-list node under the Texts tree's group "Default" (made as
    // the root's first child when missing); none for a negative id or
    // without root. With a group item, an insert item for the node (Texts
    // page, the node's index and text, a copy of the list) goes onto its
    // nested stack, so that Undo removes the node with the group.
    KoVarNode* AddTextListNode(int listId, KoVarUndoItem* group = nullptr);

    // --- What the pages ask of the model (kovarfacade.cpp) ---
    // The node of the tree shown that stands for a node of another tree:
    // for a variable node the first node of the same variable, for a screen
    // node the first screen node of the same text (none when there is none),
    // for anything else (and none) the root; none while no tree is shown.
    KoVarNode* MatchingNode(const KoVarNode* node) const;
    // Counts the other variables whose ranges overlap the item; their names
    // go into the list (cleared first) when given.
    int GetOverlapping(const KoDbItem& item, Kovra::KoStringList* names, const KoVariable* except);
    // Clears the list and adds the screens that use the variable (the screen
    // children of its first node in the Variables tree); their number.
    int GetVariableScreens(const KoVariable* variable, Kovra::KoStringList* screens);
    // 1 when the item ends beyond the data block's last word, -1 when it
    // starts before its first, else 0.
    int CompareWithDataBlock(const KoDbItem& item) const;
    // A free place of the item's length for the variable (see
    // KoVariableTable::FindFreeRange).
    bool FindFreeRange(KoDbItem& item, const KoVariable* variable);
    // The text lists by id: each answers the default given when there is no
    // such list. AddTextListText: the new text's id (-1).
    int AddTextListText(int listId);
    // The text of an id; empty when there is none.
    std::string GetTextListText(int listId, int textId);
    // Inserts an empty text at the id; the list's answer (-1).
    int InsertTextListText(int listId, int textId);
    bool DeleteTextListText(int listId, int textId);
    bool ChangeTextListTextId(int listId, int textId, int newId);
    bool SetTextListText(int listId, int textId, const std::string& text);
    bool RenameTextList(int listId, const std::string& name);
    bool SaveTextListForUndo(int listId, KoVarUndoItem* item);
    // Pastes the clipboard's texts into the list; the lines read (0).
    int PasteTextListLines(int listId);
    void CopyTextListLines(Kovra::KoStringList* lines, int format, int listId);
    bool IsTextListAuto(int listId);
    // The last number given to an automatic symbol list (1 at first).
    int GetLastSymbolNumber() const { return lastSymbolNumber_; }
    void SetLastSymbolNumber(int number) { lastSymbolNumber_ = number; }

    // --- Clipboard ---
    // Edit Copy: the focused node and everything below it go to the
    // clipboard: the variable format for a node of the Groups tree, the text
    // format for one of the Texts tree, "CSV" and plain text for every tree.
    // False without node or clipboard.
    bool EditCopy();
    // Edit Paste at the focused node: the variable format into the Groups
    // tree; the text format, else "CSV", else plain text into the Texts tree.
    // Pasted groups, variables and text lists become nodes after the target,
    // in their order, recorded as one undo group. False when nothing was
    // pasted (no format, node or lines).
    bool EditPaste();
    // While a paste from another project runs: the text lists of reference
    // lines imported (or matched to equal lists) with their old -> new ids;
    // a list imported gets a unique name and its node under "Default". None
    // for a paste from the same project.
    std::unique_ptr<KoRefList> BuildReferenceMap(const Kovra::KoStringList& lines);
    // The undo group of the paste under way; none.
    KoVarUndoItem* PasteItem() const { return pasteItem_; }

    // --- The files: variable file, text-list file, definition file ---
    // Each loader reads its file only when its date differs from the one
    // remembered (then remembering the new one); a file whose date cannot be
    // read (a missing one) is read as empty every time. Unreadable files read
    // as empty; nothing is reported.
    // Fills the Groups tree and the variable table from the variable file and
    // sets the terminal from the definition file. The table must be empty.
    void LoadVarFile();
    // Fills the Texts tree from the text-list file's groups and list names.
    void LoadTextFile();
    // Fills the Screens and Variables trees from the Groups tree and the
    // definition file's screens and their [UseVariable] lists.
    void BuildCrossReference();
    // Saves the variable file, the text-list file and the definition file
    // under `name` (empty: Save As, asking for a name), each through its
    // backup, all written whole before the three are put in place together;
    // on failure every file is as it was before and, unless quiet,
    // message 5 names the file. A successful save empties the undo stack.
    // A save over the document's own variable or text-list file that another
    // program changed since it was read or saved asks first (message 60);
    // No writes nothing, reports nothing and answers false.
    bool SaveFile(const std::string& name, bool quiet);

    // --- The document's life ---
    // Makes a name full: a bare name lies in the project directory, which
    // becomes the name's directory when it was empty or another one. Without
    // a document, the first *.kop file of the project directory with a .kvf
    // of its name beside it makes that .kvf the document. Empty for an empty
    // name.
    std::string ResolveFileName(const std::string& name);
    // Closes the document and starts one under the name: its files are read
    // when they exist, else the project is empty. Unless quiet, a failure
    // shows message 1.
    bool NewFile(const std::string& name, bool quiet);
    // Closes the document and opens an existing variable file. A failure
    // (shown as message 2 unless quiet) leaves no document.
    bool OpenFile(const std::string& name, bool quiet);
    // Drops the document without asking: pages, files, dates, undo, the
    // variable and text tables, the trees and the messages.
    void CloseDocument();
    // Asks whether to save while there are unsaved changes (message 4):
    // Yes saves, No goes on without saving, Cancel answers false.
    bool AskSaveChanges();
    // The deferred prompt after the application lost the activation: true
    // without asking while closing, while a prompt is shown or after No.
    bool PromptSaveChanges();
    // AskSaveChanges, then CloseDocument when it allows; whether it closed.
    bool CloseFile();

    // --- The File commands and the application's activation ---
    // File New: asks to save, then a new "untitled.kvf".
    bool FileNew();
    // File Open: the open dialog, the save prompt, then the file; an opened
    // file enters the recent files.
    bool FileOpen();
    // A recent file chosen: the save prompt, then the file.
    bool OpenRecentFile(const std::string& name);
    // File Save: Save As for an untitled document, else a save under its name.
    bool FileSave();
    // File Save As (nothing without a document); a saved document enters
    // the recent files.
    bool FileSaveAs();
    // File Close.
    bool FileClose();
    // The application became active: asks to reload a variable file changed
    // on disk, reads a changed definition or text-list file again.
    void Activate();
    // The application lost the activation: the active page commits what it
    // holds. The window then calls PromptSaveChanges once that is over.
    void Deactivate();
    // The main window is about to close: whether it may.
    bool CloseQuery();
    // The recently used files, kept in the settings.
    KoRecentFiles& RecentFiles() { return recentFiles_; }
    // The settings the document keeps between runs (not owned; none: in memory).
    void SetSettings(KoVarSettings* settings) {
        recentFiles_.SetSettings(settings ? settings : &memorySettings_);
    }

    // --- The data-block test and the messages pane ---
    // Extra > Test Data Block: lists each variable's errors, shared data
    // words, internal variables defined twice (class 8), screens spanning
    // too many data words (class 8), variables used on no screen and NARV
    // variables placed before SET or ACT variables.
    void CheckDataBlock();
    // Adds a line tied to the node (none: a line without node); whether it
    // was added.
    bool AddMessage(const std::string& text, const KoVarNode* node);
    void ClearMessages();
    const std::vector<KoMsgLine>& Messages() const { return messages_; }
    // Writes the lines to a file chosen in the save dialog; a write that
    // fails shows message 5. False when cancelled or failed.
    bool SaveMessages();
    // Copies all lines (no current line) or the selected ones to the clipboard.
    bool CopyMessages();
    // Shows the tree of the line's node and selects the node of the line's
    // variable or screen there; false for a line that leads nowhere.
    bool MessageDblClick(int line);

private:
    // The file of the path's name in the project directory (the path itself
    // while no project directory is known).
    std::string ProjectFile(const std::string& path) const;
    // The tree view index of a tree of this document; -1 for another.
    int ViewOf(const KoVarTree* tree) const;
    // Selects the first node of the tree shown and gives the tree the focus.
    void SelectFirstNode();
    // Save As: asks for a name and saves the document there.
    bool SaveFileAs(bool quiet);
    // Writes the three files under `name`, starting from the variable and
    // text-list files of `from` (`name` itself for a save, the document's
    // old file for Save As, empty for a new start); false after any failure.
    bool WriteFiles(const std::string& name, const std::string& from);
    // What a commit of the undo stack leaves alone.
    KoUndoLive UndoLive();
    // Whether a save under `name` may write over the document's own
    // variable and text-list files: each that exists and is not the version
    // remembered is written over only when the user answers Yes.
    bool MayWriteOver(const std::string& name);
    // Shows message `id` with the file name ("???" for none) and the error icon.
    void ReportFile(int id, const std::string& name);

    KoVarView headless_;
    KoVarView* view_;
    KoVarSettings memorySettings_;
    KoRecentFiles recentFiles_{&memorySettings_};
    std::vector<KoMsgLine> messages_;
    std::string projectDir_;
    std::string varFileName_;
    Kovra::KoDateTime varFileDate_;
    Kovra::KoDateTime textFileDate_;
    Kovra::KoDateTime defFileDate_;
    // The variable and text-list files as they were when last read (taken
    // before the read) or written (right after), or as the user chose to
    // keep the document over them: a save asks before it writes over
    // another version.
    KoFileStatus varFileVersion_;
    KoFileStatus textFileVersion_;
    int terminalModel_ = 750;
    int terminalClass_ = 16;
    KoTextTable textTable_;
    KoVariableTable variableTable_;
    KoVarUndoStack undoStack_;
    std::array<KoVarTree, kTreeViewCount> trees_;
    // Variables were destroyed since the cross reference was last checked.
    bool variablesDeleted_ = false;
    bool moving_ = false;
    // The undo group of the paste under way, which records text-list nodes
    // made on the way.
    KoVarUndoItem* pasteItem_ = nullptr;
    int lastSymbolNumber_ = 1;

    // The steps of Edit Undo, one per item kind.
    void UndoInsert(KoVarTree& tree, const KoVarUndoItem& item);
    void UndoDelete(KoVarTree& tree, const KoVarUndoItem& item);
    void UndoMove(KoVarTree& tree, const KoVarUndoItem& item);
    void UndoModify(const KoVarUndoItem& item);
};

}  // namespace KoVarEdt
