// The source editor's main window: a tab of a source window per open source,
// the project trees' pages, the message list of the last build, menus, tool
// bar and status bars; opening, creating, saving and closing sources; the
// command line of the integrated environment; the build through the
// development shell (narv32 beside the program, run as a process of its
// own) and the message log read back.
//
// The window keeps in the source editor's settings "MainForm" (position and
// size), "MainSplitPanel" (the splitter) and the group "MainForm.MRUList"
// (recent files). Its menus, tool bar and the trees' popup menu come from one
// table of actions (kosrcmainformactions.cpp); the window's files are named
// after what they hold: kosrcmainformfile.cpp (the sources and their tabs),
// kosrcmainformtree.cpp (the project trees), kosrcmainformbuild.cpp (the
// build).
#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/kostringlist.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/source/model/kosrcmain.h"
#include "editors/source/model/kosrcprojecttree.h"
#include "editors/source/model/kosrcwizard.h"
#include "editors/source/qt/kosrcdialogs.h"
#include "editors/source/qt/kosrcmainport.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QProcess;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTimer;
class QTreeView;

namespace Kovra {
class KoLockKeyReader;
class KoMruList;
class KoTreeItemModel;
class KoTreeNode;
}  // namespace Kovra

namespace KoSrcEdt {

// The small window shown while a build runs: the source's name and a bar
// that moves a step a second.
class TCompileDialog : public QDialog {
public:
    explicit TCompileDialog(QWidget* parent = nullptr);
    void SetFileText(const std::string& text);
    QLabel* LabelFile() const { return labelFile_; }
    QProgressBar* Progress() const { return progress_; }

private:
    QLabel* labelFile_;
    QProgressBar* progress_;
    QTimer* timer_;
};

// What the project trees, the assignment dialog, the code assistant and the
// identifier wizard do for the main window; each may stay empty.
struct KoSrcProjectHooks {
    std::function<void()> buildTrees;                             // the trees from the definition file
    std::function<void(const std::string& screen)> selectScreen;  // "-screen=" of the command line
    std::function<void()> assignTask;                             // ASSIGN and the Edit menu's item
    std::function<void(const std::string& word)>
        codeAssistant;  // ASSIST and KEY with the word, for the current tree node
    std::function<void()> identifierWizard;
    // The editor window's code assistant (screen, mode, new task; true when
    // it produced code) and its removal of a task (true when removed); the
    // editor window's CodeAssistant and DeleteTask unless replaced.
    std::function<bool(TEditorForm* editor, const std::string& screen, const std::string& mode, bool newTask)>
        editorAssistant;
    std::function<bool(TEditorForm* editor, const std::string& task)> editorDeleteTask;
};

class TIdentifierWizardDialog;
class TMainForm;

// The actions of the project trees' popup menu.
struct KoSrcPopupActions {
    QAction *assignTask, *newTask, *deleteTask, *codeAssistant, *jumpToCode;
};

// The actions of the menus, of the tool bar's buttons and (from
// KoSrcPopupActions) of the trees' popup menu.
struct KoSrcActions : KoSrcPopupActions {
    QAction *fileNew, *fileOpen, *fileSave, *fileSaveAs, *fileClose, *fileCloseAll, *filePrint,
        *filePrintSetup, *fileExit;
    QAction *sepSave, *sepClose;
    QAction *editUndo, *editRedo, *editCut, *editCopy, *editPaste, *editDelete, *editSelectAll,
        *editAssignTask, *editCodeTemplate;
    QAction *searchFind, *searchReplace, *searchAgain, *identifierWizard, *searchGoTo;
    QAction* compileFile;
    QAction* extraOptions;
    QAction* helpAbout;
    QAction *buttonNew, *buttonOpen, *buttonSave, *buttonPrint, *buttonCut, *buttonCopy, *buttonPaste,
        *buttonIdentifier, *buttonAssist, *buttonCompile;
};

// What an action runs, given its row's tag.
using KoSrcHandler = void (*)(TMainForm& window, int tag);

// Flags of an action row.
constexpr unsigned kActionMenu = 1;       // a menu; its items name it as their parent
constexpr unsigned kActionPopup = 2;      // a menu of its own, outside the menu bar
constexpr unsigned kActionToolBar = 4;    // a tool bar; its buttons name it as their parent
constexpr unsigned kActionSeparator = 8;  // a separator line
constexpr unsigned kActionShownBy = 16;   // `state` shows or hides the item (else it enables it)

// One row of the action table: the whole action. A row without a parent is a
// menu of the menu bar, a popup menu or a tool bar.
struct KoSrcActionRow {
    const char* parent;  // the object name of its menu or tool bar
    const char* name;    // its object name; null for a separator
    int text;            // the string of its text (a tool button's: of its hint)
    QKeySequence key;    // its shortcut
    unsigned flags;
    int tag;                          // handed to the handler
    KoSrcHandler handler;             // what it runs; null: nothing of its own
    const char* item;                 // a tool button: the menu item it presses, whose text it shows
    QAction* KoSrcActions::*slot;     // where the window keeps it; null: nowhere
    bool KoMainActionStates::*state;  // the rule of the window's state that enables or shows it
};

class TMainForm : public QMainWindow, public KoSrcMainPort, public KoSrcInsertPort {
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- what the window holds and what tests set
    const KoSrcActions& Actions() const { return actions_; }
    // The menu of that object name ("MenuFile", ...; null for none).
    QMenu* Menu(const std::string& name) const;
    QMenu* FileMenu() const { return Menu("MenuFile"); }
    QMenu* EditMenu() const { return Menu("MenuEdit"); }
    QMenu* SearchMenu() const { return Menu("MenuSearch"); }
    QMenu* CompileMenu() const { return Menu("MenuCompile"); }
    QMenu* BookmarkMenu() const { return Menu("MenuSearchBookmark"); }
    QTabWidget* MainTabControl() const { return mainTabControl_; }
    QTabWidget* PageControlSelect() const { return pageControlSelect_; }
    QTreeView* Screens() const { return views_[0]; }
    QTreeView* Tasks() const { return views_[1]; }
    QTreeView* Modules() const { return views_[2]; }
    KoSrcProjectTreeSet& ProjectTrees() { return trees_; }
    QMenu* PopupMenuSelect() const { return popupMenu_; }
    const KoSrcPopupActions& PopupActions() const { return actions_; }
    TIdentifierWizardDialog* IdentifierWizard() const;
    QLabel* InfoLabel(int i) const { return infoLabels_[i]; }
    QListWidget* Message() const { return message_; }
    QStatusBar* EditorBar() const { return editorBar_; }
    QLabel* EditorPanel(int i) const { return editorPanels_[i]; }
    QTimer* Timer() const { return timer_; }
    TCompileDialog* CompileDialog() const { return compileDialog_; }
    Kovra::KoMruList* MruList() const { return mru_.get(); }
    KoSrcProjectHooks& Hooks() { return hooks_; }

    // The program's own command line, handled on the first show.
    void SetProgramArguments(const Kovra::KoStringList& args) { programArgs_ = args; }
    // The program's own command line with a command of the environment is a
    // command run: what fails before the command says so in one line on
    // standard error and ends the program with status 1, without a box.
    void SetCommandRun(bool commandRun) { commandRun_ = commandRun; }
    // The folder of narv32 and of lib/ (the program's own unless set).
    void SetProgramDir(const std::string& dir);
    const std::string& ProgramDir() const { return programDir_; }
    // Whether the environment's frame is open (the frame's server unless set).
    void SetFrameQuery(std::function<bool()> query) { frameExists_ = std::move(query); }
    // The file dialogs (Qt's unless replaced).
    KoSrcDialogs& Dialogs() { return dialogs_; }
    // The name the Save As dialog gives ("" for Cancel).
    void SetSaveAsQuery(std::function<std::string(const std::string& current)> query);

    bool ProjectMode() const { return projectMode_; }
    const std::string& CommandWord() const { return commandWord_; }
    const std::string& ScreenName() const { return screenName_; }
    bool BuildPending() const { return buildPending_; }
    QProcess* Shell() const { return shell_; }

    // --- the operations
    bool ProcessCmdLine(int source, const Kovra::KoStringList* args);
    void HandleCommandMessage(int command);
    std::string ResolveFileName(const std::string& name);
    bool ActivateOpenFile(const std::string& name);
    bool OpenFile(const std::string& name, bool quiet);
    bool NewFile(const std::string& name, bool quiet);
    bool SaveEditor(TEditorForm* editor, bool quiet);
    bool SaveActiveEditor(bool quiet);
    bool SaveActiveEditorAs(bool quiet);
    // Closes every tab, last first; true when none is left.
    bool CloseAll();
    void SetEditorTabCaption(TEditorForm* editor, const std::string& fileName);
    void ApplyParserStyles(const std::string& fileName);
    void UpdateActionStates();
    TEditorForm* ActiveEditor() const;
    int EditorCount() const;
    TEditorForm* Editor(int index) const;
    bool InsertTextInEditor(const std::string& text);
    int GetCodeWidth() const { return codeWidth_; }

    // --- the project trees
    // Rebuilds the trees when the definition file's time changed (`force`:
    // whatever the time); a real rebuild expands every node and selects none.
    void BuildProjectTrees(bool force = false);
    QTreeView* CurrentTreeView() const;
    Kovra::KoTreeNode* CurrentTreeNode() const;
    Kovra::KoTreeNode* FindScreenNode(const std::string& name) const;
    std::string FindTaskModuleFile(const std::string& task) const;
    void SelectScreen(const std::string& name);
    bool OpenModuleAtTask(const std::string& file, const std::string& task);
    bool JumpToTaskCode(const Kovra::KoTreeNode* node);
    void RunCodeAssistant(const Kovra::KoTreeNode* node);
    bool DeleteAutoTask(const Kovra::KoTreeNode* node);
    void ShowAssignTaskDialog(const Kovra::KoTreeNode* node);
    void SelectDblClick(QTreeView* view);
    // Sets the popup items' states for the current node.
    void PopupMenuSelectPopup();
    void PopupNewTaskClick();
    void PopupCodeAssistantClick();
    void ShowIdentifierWizard();
    // KoSrcInsertPort: the wizard's paste into the active editor.
    bool InsertText(const std::string& text) override { return InsertTextInEditor(text); }

    // --- the build
    void MenuCompileFileClick();
    void TimerTimer();
    void MessageDblClick(int row);

    // --- KoSrcMainPort
    std::string DefFileName() const override { return defFile_; }
    std::string ProjectDir() const override { return projectDir_; }
    bool RenameTab(TEditorForm* form, const std::string& caption) override;
    bool CloseEditor(TEditorForm* form) override;
    bool OpenFile(const std::string& path) override { return OpenFile(path, false); }
    void SetStatus(const KoStatus& status) override;
    int CodeWidth() const override { return codeWidth_; }
    void StartShell(const std::vector<std::string>& arguments) override;
    void MenuFileClose() override;
    void MenuCompileFile() override { MenuCompileFileClick(); }
    void MenuEditAssignTask() override;
    void MenuEditCodeTemplate() override;
    void MenuIdentifierWizard() override;
    void MenuSearchGoTo() override;
    // Every command of the user: what it throws becomes one error message.
    void Run(const std::function<void()>& command) override { KoSrcRun(command); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The menus, tool bar and popup menu, each row in its order.
    static const std::vector<KoSrcActionRow>& ActionTable();
    void CreateActions();
    void CreateLayout();
    void CreateTreeViews();
    void MenuFileOpenClick();
    void MenuFilePrintSetupClick();
    void MenuHelpAboutClick();
    void LoadSettings();
    void SaveSettings() const;
    TEditorForm* OpenEditorTab();
    void RemoveEditorTab(TEditorForm* editor);
    void ForActive(const std::function<void(TEditorForm*)>& command);
    void StarterBeforeStart();
    void StarterError();
    void StarterFinished();
    void EndBuild();
    void UpdateInfoLabels();

    bool projectMode_ = false;
    std::string projectDir_;
    std::string defFile_;
    std::string commandWord_;
    std::string screenName_;
    int codeWidth_ = 16;
    bool buildPending_ = false;
    bool shown_ = false;
    bool commandRun_ = false;

    std::string programDir_;
    std::string shellProgram_;
    std::vector<std::string> shellArguments_;
    // The log the message list was read from and the make file of that
    // build: where a message's bare file name is looked for first.
    std::string readLog_;
    std::string readMakeFile_;
    Kovra::KoStringList programArgs_;
    std::function<bool()> frameExists_;
    KoFrameSight frameSight_;  // says once when no environment ran at all
    KoSrcDialogs dialogs_ = DefaultSrcDialogs();
    KoSrcProjectHooks hooks_;

    KoSrcActions actions_{};
    std::vector<QAction*> rowActions_;  // the action of each row of the table
    std::map<std::string, QMenu*, std::less<>> menus_;
    QSplitter* splitter_ = nullptr;
    QTabWidget* pageControlSelect_ = nullptr;
    KoSrcProjectTreeSet trees_;
    QTreeView* views_[3] = {};
    Kovra::KoTreeItemModel* models_[3] = {};
    QMenu* popupMenu_ = nullptr;
    QPointer<TIdentifierWizardDialog> wizard_;
    std::unique_ptr<Kovra::KoLockKeyReader> lockKeys_;
    QTabWidget* mainTabControl_ = nullptr;
    QStatusBar* editorBar_ = nullptr;
    QLabel* editorPanels_[3] = {};
    QLabel* infoLabels_[4] = {};
    QListWidget* message_ = nullptr;
    QTimer* timer_ = nullptr;
    QTimer* clock_ = nullptr;
    QProcess* shell_ = nullptr;
    TCompileDialog* compileDialog_ = nullptr;
    std::unique_ptr<Kovra::KoMruList> mru_;
};

}  // namespace KoSrcEdt
