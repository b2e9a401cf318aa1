// The palette editor's main window: the open palette project as the Groups
// tree (groups and their palettes) and the Screens tree (the palettes each
// screen of the definition file uses), a tab of a palette window for each
// palette opened, the Messages pane, the action table with its enable rules,
// the file commands, the generators, the tree edits with the clipboard and
// Undo, and the integrated environment's command line. It shows the project
// (which owns the palette table, both trees and the undo stack) and serves
// the questions of the project (KoPaletteProjectPorts) and of the tree edits
// (KoPalEditPorts) to the windows.
//
// Its settings are the editors' main window layout ("MainForm" for its
// place, "MainSplitPanel" for the splitters, kowindowlayout.h) and the
// recent files under the group "MainForm.MRUList".
//
// The class is one; its members are defined by concern: kopalmainform.cpp
// (construction, layout, settings, events), kopalmainformactions.cpp (the
// action table and its states), kopalmainformtreeviews.cpp (the trees'
// views), kopalmainformtrees.cpp (trees, tree edits, the Edit menu),
// kopalmainformpalettes.cpp (palette windows, generators) and
// kopalmainformfile.cpp (the File menu, the command line, the project's
// questions, Undo).
#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "components/koresource.h"
#include "components/kostringlist.h"
#include "editors/common/koclipboard.h"
#include "editors/palette/model/kopaletteactions.h"
#include "editors/palette/model/kopaletteedit.h"
#include "editors/palette/model/kopaletteproject.h"
#include "editors/palette/model/kopalettetree.h"
#include "editors/palette/model/kopaletteundo.h"
#include "editors/palette/qt/kopaldialogs.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeView;
class KoFrameWatch;

namespace Kovra {
class KoLockKeyReader;
class KoMruList;
}  // namespace Kovra

namespace KoPalEdt {

class KoPalTreeModel;
class TEditorForm;

struct KoPalActionRow;

class TMainForm : public QMainWindow, public KoPaletteProjectPorts, public KoPalEditPorts {
public:
    // The actions, made from the action table (PaletteActionTable).
    struct KoPalActions {
        QAction* fileNew;
        QAction* fileOpen;
        QAction* fileReopen;
        QAction* fileSave;
        QAction* fileSaveAs;
        QAction* fileClose;
        QAction* fileCloseAll;
        QAction* filePrint;
        QAction* fileSetupPrinter;
        QAction* fileExit;
        QAction* editUndo;
        QAction* editNew;
        QAction* editCut;
        QAction* editCopy;
        QAction* editPaste;
        QAction* editDelete;
        QAction* editRename;
        QAction* helpAbout;
        QAction* paletteCreateSystem;
        QAction* paletteCreateOptimal;
        QAction* paletteCreateEquable;
        QAction* paletteOptimize;
        QAction* paletteResize;
        QAction* paletteFromBitmap;
    };

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- what the window holds
    KoPaletteProject& Project() { return project_; }
    KoPalTree& Screens() { return project_.Screens(); }
    const KoPalActions& Actions() const { return actions_; }
    // The dialogs the window opens; tests put their answers in.
    KoPalDialogs& Dialogs() { return dialogs_; }
    QTreeView* GroupsView() const { return groupsView_; }
    QTreeView* ScreensView() const { return screensView_; }
    QTabWidget* TreePages() const { return treePages_; }
    QTabWidget* MainTabControl() const { return mainTabControl_; }
    QListWidget* Messages() const { return messages_; }
    QMenu* FileMenu() const { return fileMenu_; }
    QMenu* EditMenu() const { return editMenu_; }
    QMenu* ExtraMenu() const { return extraMenu_; }
    QMenu* TreePopupMenu() const { return treeMenu_; }
    // The status bar's information labels: date and time, Num, Scroll, Caps.
    QLabel* InfoLabel(int i) const { return infoLabels_.at(static_cast<size_t>(i)); }
    // The watch that closes the editor once the integrated environment is gone.
    KoFrameWatch* CloseWatch() const { return closeWatch_; }

    // The program's own command line, handled on the first show (source 1).
    void SetProgramArguments(const Kovra::KoStringList& args) { programArgs_ = args; }
    // Started by the integrated environment ("-kovra").
    bool Environment() const { return environment_; }
    // A command of the environment that no one watches (the program started
    // with "-kovra" and a command word): its messages go to standard error,
    // the close asks nothing, and a failed save ends the program with
    // status 1. Set before the first show.
    void SetUnattended(bool unattended) { unattended_ = unattended; }
    bool Unattended() const { return unattended_; }
    // The most colours a palette may get: 256, or 222 with "-kovra".
    int PaletteSizeLimit() const;

    // --- action states
    // Sets every action's enabled and visible state from the enable rules.
    void UpdateActionStates() override;
    // What the rules look at now.
    KoPalActionInput ActionInput() const;

    // --- trees
    // The tree of the page shown; null when none is.
    QTreeView* CurrentTreeView() const;
    // The selected node of the shown tree; null when none.
    KoPalNode* SelectedNode() const;
    // -1 to 3: none, project, group, palette (also protected), screen.
    static int NodeKind(const KoPalNode* node);
    // Makes a node the selected one of its tree (null: no selection).
    void SelectNode(QTreeView* view, KoPalNode* node);
    // Shows the Groups (0) or Screens (1) page.
    void ShowPage(int page);
    // The first palette node of Groups whose data is the palette.
    KoPalNode* FindPaletteNode(const KoPaletteData* palette) const;

    // --- tree editing (Groups)
    // A new node of `kind` next to `anchor` (kopaletteplace.h).
    KoPalNode* InsertTreeNode(int kind, KoPalNode* anchor);
    // Drops a node onto another; true when it moved.
    bool MoveTreeNode(KoPalNode* node, KoPalNode* target);
    // Deletes a node into a delete item (kopaletteedit.h).
    bool DeleteNode(KoPalNode* node, KoUndoItem* parent);
    // The identifier a node of `kind` gets for `name`: among the shown
    // tree's nodes for the project and groups, Groups' for palettes.
    std::string MakeIdentifier(int kind, const std::string& name) const;
    // Whether the node's label may be edited in place.
    bool LabelEditing(const KoPalNode* node) const;
    // A label typed for a node (message 6 when it is no free identifier).
    void LabelEdited(KoPalNode* node, const std::string& label);
    // Whether a typed character reaches the label: letters, digits, "_", backspace.
    static bool LabelKeyPress(char key);
    // Whether the selected node of Groups may be dropped onto `target`.
    bool GroupsDragOver(const KoPalNode* target) const;
    // Drops the selected node of Groups onto `target`.
    void GroupsDragDrop(KoPalNode* target);

    // --- palette windows
    TEditorForm* ActiveEditor() const;
    int EditorCount() const;
    TEditorForm* Editor(int tab) const;
    // The palette node of Groups whose palette the window shows.
    KoPalNode* FindEditorNode(const TEditorForm* editor) const;
    TEditorForm* FindEditor(const KoPaletteData* palette) const;
    // Makes the palette's window the active tab; false when it has none.
    bool ActivateEditor(const KoPaletteData* palette);
    // Shows a palette node's palette in a new window, or activates its
    // window; true only when a new window was made and shows the palette.
    bool OpenPaletteWindow(const std::string& name, KoPalNode* node);
    // A new window as a new, active tab; none (message 3) when it cannot be made.
    TEditorForm* NewEditorWindow();
    // Takes a window out and destroys it; selects the node of the now
    // active window, or the first node of Groups.
    void RemoveEditorWindow(TEditorForm* editor);
    // The tab caption: the identifier [Files] of the companion file gives
    // the name, or the name.
    bool SetEditorCaption(TEditorForm* editor, const std::string& name);

    // --- changes and the project
    // The undo stack holds items: the project is modified.
    bool CanUndo() const { return project_.Modified(); }
    KoPalUndoStack& UndoStack() { return project_.UndoStack(); }
    // The top-level items, oldest first.
    const auto& UndoItems() const { return project_.UndoStack().Items(); }
    // Records the page shown and the shown tree's selected node in an item.
    void StampUndoItem(KoUndoItem& item) const override;
    // A stamped change item that keeps a copy of the palette as it is now.
    std::unique_ptr<KoUndoItem> PaletteChangeItem(const KoPaletteData* palette) const;
    // Puts an item on the undo stack; false without one.
    bool PushUndo(std::unique_ptr<KoUndoItem> item) override;
    // Shows the page the stack's top item recorded (Groups without one) and
    // selects the node at its selected index (the first node when there is
    // none there).
    void RestoreUndoView(KoPalUndoStack& stack);
    // Edit Undo: takes back the newest change with everything nested in it.
    void ActionEditUndoExecute();
    // The save question before the project is dropped; false keeps it.
    bool PromptSaveChanges();
    // Rebuilds the Screens tree when the definition file changed.
    void BuildCrossReference();
    // The palettes of a screen in the definition file's [UsePalette].
    static bool ReadUsePalette(const std::string& defFile, const std::string& screen,
                               Kovra::KoStringList* list);

    // --- generators on the active window's palette
    // Fills the palette by a generator (KoPaletteMode); one undo item.
    void GeneratePalette(int mode);
    // Takes a bitmap file's colour table; false when there is no target,
    // the file is missing or has no colour table.
    bool PaletteFromBitmap(const std::string& file);
    // Asks for a new number of colours and resizes.
    void ResizePalette();

    // --- the command line (the program's own with source 1, a later
    // start's hand-over with source 0): takes the switches, opens the first
    // file argument (asking to save a modified project first; a file open
    // already is not opened again; with "-kovra" a missing file is created)
    // and with "-kovra" runs the command after the current event. True when
    // started by the integrated environment, or when the user kept the open
    // project.
    bool ProcessCmdLine(int source, const Kovra::KoStringList* lines);
    // The environment's command (kCommandClose, kCommandAdapt); each ends
    // with the window closing.
    void HandleCommandMessage(int command);
    // Shows the palette named by the palette argument in its window, which
    // becomes the active one; false when there is no such palette.
    bool SelectPalette(const std::string& name);
    const std::string& PaletteArgument() const { return paletteArg_; }
    const std::string& BitmapArgument() const { return bitmapArg_; }
    const std::string& Command() const { return command_; }

    // --- KoPaletteProjectPorts
    std::optional<std::string> ChooseSaveName(const std::string& currentFile) override;
    void StoreActiveEditor() override;
    void CloseEditors() override;
    void ProjectClosed() override;
    void SelectFirstNode() override;
    void RebuildScreens() override;

    // --- KoPalEditPorts
    void PaletteDeleting(KoPaletteData* palette) override;
    bool PaletteWindowOpen(const KoPaletteData* palette) const override;
    void ReloadPaletteWindow(KoPaletteData* palette) override;
    void RenamePaletteWindow(KoPaletteData* palette, const std::string& name) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The table names the commands.
    friend const std::vector<KoPalActionRow>& PaletteActionTable();

    // The menus, the tree's pop-up menu and the tool bar from the action table.
    void CreateActions();
    void CreateLayout();
    // The Groups and Screens views over the project's trees.
    void CreateTreeViews();
    void RestoreSettings();
    void SaveSettings() const;
    // Runs a command under the editors' guard: a failure it lets through is
    // shown (ReportFailure).
    void Run(const std::function<void()>& command);
    // The message of a failed operation: the error display, or standard
    // error in an unattended run.
    void ReportFailure(const std::string& text);
    // An unattended run writes its messages to standard error from here on.
    void ReportToStandardError();
    // A step of an unattended command failed (already reported): the
    // program ends with status 1.
    void CommandFailed();
    // ADAPT in an unattended run: what cannot be done is said and fails the
    // run, and nothing is saved then.
    void AdaptUnattended();
    // A tree's selection changed: the palette window of its node.
    void ViewChange(QTreeView* view);
    // The user picked another tab: its palette's node is selected.
    void MainTabControlChange();
    // The right mouse button on Groups: select and open the tree's menu.
    void GroupsMouseDown(const QPoint& at);
    // The status bar's date, time and lock keys.
    void UpdateInfoLabels();
    // The palette of the active window's node, when a generator may work on it.
    KoPaletteData* TargetPalette(TEditorForm** editor) const;
    bool PrinterExists() const;

    void ActionFileExitExecute();
    void ActionPaletteCreateSystemExecute();
    void ActionPaletteCreateOptimalExecute();
    void ActionPaletteCreateEquableExecute();
    void ActionPaletteOptimizeExecute();
    void ActionFileNewExecute();
    void ActionFileOpenExecute();
    void ActionFileSaveExecute();
    void ActionFileSaveAsExecute();
    void ActionFileCloseExecute();
    void ActionFileCloseAllExecute();
    void ActionFileSetupPrinterExecute();
    void ActionHelpAboutExecute();
    void ActionPaletteFromBitmapExecute();
    void MRUListClick(const std::string& file);
    void ActionEditNewExecute();
    void ActionEditDeleteExecute();
    void ActionEditCutExecute();
    void ActionEditCopyExecute();
    void ActionEditPasteExecute();
    void ActionEditRenameExecute();
    // Drag and drop on Groups' viewport; true when the event was taken.
    bool GroupsDragEvent(QEvent* event);
    // The command line's file; false when the user kept the open project.
    bool OpenCommandLineFile(const std::string& file);
    // Runs an environment command once the current event is over.
    void PostCommandMessage(int command);
    // The window closes once the current event is over.
    void PostClose();
    // After an edit: the Screens tree built again, the action states.
    void TreeChanged();

    KoPaletteProject project_;
    KoPalTreeEditor editor_;
    KoPalDialogs dialogs_;

    bool environment_ = false;
    bool unattended_ = false;
    bool unattendedBoxes_ = false;  // the messages go to standard error
    bool commandFailed_ = false;    // an unattended step failed (CommandFailed)
    Kovra::KoMessageHandler ownBoxes_;
    std::string command_;
    std::string paletteArg_;
    std::string bitmapArg_;
    Kovra::KoStringList programArgs_;
    bool shown_ = false;
    bool switchingTabs_ = false;
    mutable int printerState_ = -1;  // -1 not asked yet

    KoPalActions actions_{};
    // The items of the action table with an enable or visibility rule.
    std::vector<std::pair<const KoPalActionRow*, QAction*>> ruled_;
    QMenu* fileMenu_ = nullptr;
    QMenu* reopenMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* extraMenu_ = nullptr;
    QMenu* treeMenu_ = nullptr;
    QSplitter* verticalSplit_ = nullptr;
    QSplitter* horizontalSplit_ = nullptr;
    QTabWidget* treePages_ = nullptr;
    QTreeView* groupsView_ = nullptr;
    QTreeView* screensView_ = nullptr;
    KoPalTreeModel* groupsModel_ = nullptr;
    KoPalTreeModel* screensModel_ = nullptr;
    QTabWidget* mainTabControl_ = nullptr;
    QTabWidget* messagePages_ = nullptr;
    QListWidget* messages_ = nullptr;
    std::array<QLabel*, 4> infoLabels_{};
    QTimer* infoTimer_ = nullptr;
    KoFrameWatch* closeWatch_ = nullptr;
    std::unique_ptr<Kovra::KoMruList> mru_;
    std::unique_ptr<Kovra::KoLockKeyReader> lockKeys_;
    // The system clipboard with the editor's formats (kopaletteclip.h).
    std::unique_ptr<Kovra::KoClipboardPort> clipboard_;
};

// A command of the main window.
using KoPalHandler = void (TMainForm::*)();

// Flags of a row of the action table.
constexpr unsigned kPalMenu = 1;       // a menu: of the menu bar without a parent, else a submenu
constexpr unsigned kPalSeparator = 2;  // a separator line of its menu
constexpr unsigned kPalPopup = 4;      // the action is also an item of the tree's pop-up menu

// One row of the action table: a menu, a separator or a whole action, in
// menu order.
struct KoPalActionRow {
    const char* parent;  // the name of its menu; null: the menu bar (a menu) or no control (an action)
    const char* name;    // the object name; null for a separator
    int text;            // the caption's string (kStr...); 0 for a separator
    int hint;            // the tool tip's string (kStrHint...); 0: none
    int shortcut;        // the key combination (QKeyCombination::toCombined); 0: none
    unsigned flags;
    QAction* TMainForm::KoPalActions::*action;  // where Actions() holds it; null for menus and separators
    KoPalHandler handler;                       // what it runs; null: nothing
    bool KoPalActionStates::*enabled;           // its enable rule; null: stays enabled
    bool KoPalActionStates::*visible;           // its visibility rule; null: stays shown
};

// The menus and actions of the main window, in menu order.
const std::vector<KoPalActionRow>& PaletteActionTable();

// The tool bar: the object names of its actions in order; null for a separator.
const std::vector<const char*>& PaletteToolBarTable();

}  // namespace KoPalEdt
