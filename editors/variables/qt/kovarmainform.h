// The variable editor's main window: the open project (KoVarDocument) as
// four trees on view pages (Groups, Screens, Variables, Texts), the editor
// pages in a tab control, the Messages pane, the 25 actions with their
// enable rules, menus, tool bar and popup menus, the status bar, and the
// command line of the program and of later starts. The window is thin: the
// document owns the project and its commands; the window answers the
// document's questions (KoVarView) and hosts the pages (TEditorForm).
// Its menus, popup menus, tool bar and actions come from one table
// (MenuTable, kovarmainformactions.cpp).
//
// Settings: the window's place and splitters are the editors' window layout;
// the recent files are a list of the document's settings (KoVarListSettings).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/kostringlist.h"
#include "editors/variables/model/korecentfiles.h"
#include "editors/variables/model/kovaractions.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovarsearch.h"
#include "editors/variables/model/kovartreeedit.h"
#include "editors/variables/model/kovarview.h"
#include "editors/variables/qt/kovardialogs.h"
#include "editors/variables/qt/kovareditorform.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeView;
class KoFrameWatch;
class QPrinter;

namespace Kovra {
class KoLockKeyReader;
}  // namespace Kovra

namespace KoVarEdt {

class KoQtVarClipboard;
class KoVarTreeModel;
class TPrintCommand;

// The commands of the environment's "-command=" (the command message's code).
constexpr int kCommandPrint = 1;

// A list of the document's settings (the recent files), by its key.
struct KoVarListSettings {
    QStringList values;  // "MainForm.MRUList/<key>", "\" in the key as "/"
    static KoVarListSettings Read(const std::string& key);
    void Write(const std::string& key) const;
};

// The document's lists kept in the program's settings.
class KoQtVarSettings : public KoVarSettings {
public:
    std::vector<std::string> ReadList(const std::string& key) const override;
    void WriteList(const std::string& key, const std::vector<std::string>& values) override;
};

class TMainForm;

// The flags of a row of the action table.
constexpr unsigned kMenuSeparator = 1;  // a separator line (no name)
constexpr unsigned kMenuSubmenu = 2;    // a submenu filled while the program runs
constexpr unsigned kMenuPopup = 4;      // a popup menu (no parent)
constexpr unsigned kMenuToolBar = 8;    // the tool bar (no parent)
constexpr unsigned kMenuAlone = 16;     // an action in no menu of the window: a page shows it
constexpr unsigned kMenuUpdate = 32;    // the action states are read again after the command
constexpr unsigned kMenuFileItem = 64;  // hidden while the environment runs the editor

// One row of the action table: a menu of the menu bar (no parent and no
// flag), a popup menu, the tool bar, a separator, or an action. An action
// is made by its first row, which holds the whole action; a later row of
// the same name places it again and holds nothing more.
struct KoVarMenuRow {
    const char* parent;  // the menu or bar the row is in; null for a menu, a popup, the bar
    const char* name;    // the object name; null for a separator
    int text;            // the string of its text (kStr...); 0: `design`
    const char* design;  // the text it has without a string
    int hint;            // the string of its tooltip (kHint...); 0: none
    const char* key;     // its shortcut ("Ctrl+O", "F3"); null: none
    unsigned flags;
    // Runs (under Run) when the action is triggered, or as a submenu is about to show.
    void (*handler)(TMainForm& window);
};

class TMainForm : public QMainWindow, public KoVarView {
public:
    // The search and printing, each run when its action does (Print only
    // with a document); the window sets them to the Find dialog, Find Next
    // and the print command, tests replace them.
    struct KoVarHooks {
        std::function<void()> find;
        std::function<void()> findNext;
        std::function<void()> print;
    };
    // Makes the page for a node kind 0 to 4; none: a bare page.
    using PageFactory = std::function<TEditorForm*(int kind)>;

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- what the window holds
    KoVarDocument& Document() { return doc_; }
    KoVarDialogs& Dialogs() { return dialogs_; }
    KoVarHooks& Hooks() { return hooks_; }
    void SetPageFactory(PageFactory factory) { pageFactory_ = std::move(factory); }
    QAction* Action(int action) const { return actions_.at(static_cast<size_t>(action)); }
    QTreeView* TreeView(KoTreeView view) const { return views_.at(static_cast<size_t>(view)); }
    QTabWidget* PageControlSelect() const { return pageControlSelect_; }
    QTabWidget* MainTabControl() const { return mainTabControl_; }
    QTabWidget* PageControlOutput() const { return pageControlOutput_; }
    QListWidget* Messages() const { return messages_; }
    // The printer File > Print prints on.
    QPrinter* Printer() const { return printer_.get(); }
    QMenu* FileMenu() const { return fileMenu_; }
    QMenu* EditMenu() const { return editMenu_; }
    QMenu* SearchMenu() const { return searchMenu_; }
    QMenu* ExtraMenu() const { return extraMenu_; }
    QMenu* TreePopupMenu() const { return treeMenu_; }
    QMenu* MessagesPopupMenu() const { return messagesMenu_; }
    // The status bar's panels: date and time, Num, Scroll, Caps.
    QLabel* InfoLabel(int i) const { return infoLabels_.at(static_cast<size_t>(i)); }
    // The watch that closes the editor once the environment's frame is gone.
    KoFrameWatch* CloseWatch() const { return closeWatch_; }
    // The File menu's items that the environment hides (New, Open, Reopen,
    // Save As, Close and their separators).
    const std::vector<QAction*>& EnvironmentHiddenItems() const { return fileItems_; }

    // --- state
    // The program's own command line, handled on the first show.
    void SetProgramArguments(const Kovra::KoStringList& args) { programArgs_ = args; }
    bool Environment() const { return environment_; }
    const std::string& Command() const { return command_; }
    bool CloseAfterCommand() const { return closeAfterCommand_; }
    // The list page's option "Move variable in data block".
    bool GetMoveOption() const { return moveOption_; }
    void SetMoveOption(bool on);
    // The kept search text.
    const std::string& SearchText() const { return searchText_; }
    void SetSearchText(const std::string& text);
    // How often File Print ran.
    int PrintRuns() const { return printRuns_; }

    // The window's menus, popup menus, tool bar and actions, in order.
    static const std::vector<KoVarMenuRow>& MenuTable();

    // --- action states
    KoVarActionInput ActionInput() const;
    void UpdateActionStates() override;

    // --- the command line (own: source 1, handed over: source 0): takes
    // "-kovra" and "-command=", opens the first file argument (asking to
    // save pending changes first) and with "-kovra" runs the command after
    // the current event. True when the file was loaded already in project
    // mode, or when the user kept the project at the save question.
    bool ProcessCmdLine(int source, const Kovra::KoStringList* lines);
    // The command message: for kCommandPrint the printer set-up and, when
    // confirmed, File Print; then the window closes, or stays and brings the
    // environment's frame to the front.
    void HandleCommandMessage(int command);
    // Selects a tree node once the current event is over; nothing when the
    // node is gone by then.
    void PostSelectNode(KoVarNode* node);

    // --- pages
    TEditorForm* ActiveEditor() const override;
    int EditorCount() const;
    TEditorForm* Editor(int tab) const;
    // A new page for a node kind as the active tab; none (message 3) when
    // it cannot be made.
    TEditorForm* OpenEditorTab(int kind);
    // Opens the page of a node under a caption; false (no page) when the
    // page cannot show it.
    bool OpenEditor(const std::string& caption, KoVarNode* node) override;
    // Takes a page out of the tab control (it is destroyed); true.
    bool RemoveEditor(TEditorForm* page);
    // The tab text of a hosted page; false for a page that is not hosted.
    bool SetEditorTabCaption(TEditorForm* page, const std::string& caption);
    // Closes every page; a page that stays after its CloseEditor is removed.
    void CloseAllEditors();

    // --- trees
    // The active page's selected node, or none.
    KoVarNode* EditorSelectedNode() const;
    // The node of the tree shown that stands for a node of another tree.
    KoVarNode* MatchingNode(const KoVarNode* node) const { return doc_.MatchingNode(node); }
    int GetLastSymbolNumber() const { return doc_.GetLastSymbolNumber(); }
    void SetLastSymbolNumber(int number) { doc_.SetLastSymbolNumber(number); }

    // --- KoVarView
    int CurrentView() const override;
    void SetCurrentView(int view) override;
    KoVarNode* CurrentTreeNode() const override;
    void SelectTreeNode(KoVarNode* node) override;
    void FocusCurrentTree() override;
    std::optional<std::string> ChooseOpenName(const std::string& filter) override;
    std::optional<std::string> ChooseSaveName(const std::string& defaultExt, const std::string& filter,
                                              const std::string& current) override;
    void BringToFront() override;
    bool IsShown() const override;
    void MessageAdded(const KoMsgLine& line) override;
    void MessagesCleared() override;
    int CurrentMessage() const override;
    std::vector<int> SelectedMessages() const override;
    bool SetClipboardText(const std::string& text) override;
    Kovra::KoClipboardPort* Clipboard() const override;

    // --- commands of this window
    void ActionFilePrintExecute();
    // The print hook's default: the print command on the window's printer,
    // into a PDF file beside the project when the printer names none.
    void PrintCommand();
    void ActionSearchFindExecute();
    void ActionSearchAgainExecute();
    // Opens the user manual beside the program (message 2 when it cannot).
    void ActionHelpManualExecute();
    // The shortcuts bound to two actions: the first enabled one runs; Ctrl+C
    // in the Messages pane copies messages.
    void ShortcutNew();
    void ShortcutCopy();

    // --- tree editing (kovarmainformtree.cpp)
    // Edit New, Delete and Cut at the focused node; Rename starts editing
    // the label of the tree's selected node.
    void ActionEditNewExecute();
    void ActionEditDeleteExecute();
    void ActionEditCutExecute();
    void ActionEditRenameExecute();
    // Whether the selection of the tree shown may be dropped on the target;
    // the drop moves it there.
    bool GroupsDragOver(const KoVarNode* target) const;
    void GroupsDragDrop(KoVarNode* target);
    // In-place renaming: whether a node's label may be edited, and the text
    // typed for it.
    bool LabelEditing(const KoVarNode* node);
    void LabelEdited(KoVarNode* node, const std::string& text);
    // A tree's selection is about to change / has changed to `node`: the
    // active page closes, the node's page opens.
    void ViewChanging();
    void ViewChange(KoVarNode* node);
    // Move Up / Move Down of the page's selected variable in the data block.
    void ActionVarMoveUpExecute();
    void ActionVarMoveDownExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds the menus, popup menus, tool bar and actions from the table.
    void CreateActions();
    void CreateLayout();
    void RestoreSettings();
    void SaveSettings() const;
    // Runs a command under the editors' guard.
    void Run(const std::function<void()>& command);
    void UpdateInfoLabels();
    // The tree's model and view of a tree of the document.
    KoVarTreeModel* ModelOf(const KoVarTree* tree) const;
    QTreeView* ViewOf(const KoVarTree* tree) const;
    // The view page changed: the matching node is selected anew.
    void PageControlSelectChange(int index);
    // The right mouse button on a tree.
    void ViewMouseDown(QTreeView* view, const QPoint& at);
    // Opens the command line's file; false when the user kept the project.
    bool OpenCommandLineFile(const std::string& file);
    void PostCommandMessage(int command);
    // Binds / unbinds the application's activation to the document.
    void BindActivation(bool bind);
    void RebuildReopenMenu();

    KoQtVarSettings settings_;
    KoVarDocument doc_;
    KoVarDialogs dialogs_;
    KoVarHooks hooks_;
    PageFactory pageFactory_;
    std::unique_ptr<KoQtVarClipboard> clipboard_;
    std::unique_ptr<Kovra::KoLockKeyReader> lockKeys_;

    bool environment_ = false;
    std::string command_;
    bool closeAfterCommand_ = false;
    bool unattendedCommand_ = false;  // the run the program was started for
    bool watchWanted_ = false;        // a file argument was handled in project mode
    bool moveOption_ = false;
    std::string searchText_;
    KoSearchSettings searchSettings_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<TPrintCommand> printCommand_;
    int printRuns_ = 0;
    Kovra::KoStringList programArgs_;
    bool shown_ = false;
    int lastView_ = 0;
    QMetaObject::Connection activation_;

    std::array<QAction*, kActionCount> actions_{};
    std::vector<QAction*> fileItems_;
    QMenu* fileMenu_ = nullptr;
    QMenu* reopenMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* searchMenu_ = nullptr;
    QMenu* extraMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QMenu* treeMenu_ = nullptr;
    QMenu* messagesMenu_ = nullptr;
    QSplitter* horizontalSplit_ = nullptr;
    QSplitter* verticalSplit_ = nullptr;
    QTabWidget* pageControlSelect_ = nullptr;
    std::array<QTreeView*, kTreeViewCount> views_{};
    std::array<KoVarTreeModel*, kTreeViewCount> models_{};
    QTabWidget* mainTabControl_ = nullptr;
    QTabWidget* pageControlOutput_ = nullptr;
    QListWidget* messages_ = nullptr;
    std::array<QLabel*, 4> infoLabels_{};
    QTimer* infoTimer_ = nullptr;
    KoFrameWatch* closeWatch_ = nullptr;

    // Tree editing: the commands' connections, the edits and the guard of
    // Move Up and Move Down.
    void ConnectTreeEditing();
    void MoveVariable(bool down);
    KoVarTreeEditor treeEditor_{doc_};
    bool moveGuard_ = false;
};

}  // namespace KoVarEdt
