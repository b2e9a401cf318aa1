// The main window's actions: one table of the menus, the tool bar and the
// trees' popup menu, built by one loop; the enable rules of the window's
// state; and the commands the window hands its source windows.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QToolBar>
#include <optional>

#include "components/qt/koabout.h"
#include "components/qt/komrulist.h"
#include "editors/common/qt/kosettings.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainform.h"
#include "editors/source/qt/kosrcmainformtexts.h"
#include "editors/source/qt/kosrcqueryinput.h"

namespace KoSrcEdt {

namespace {

// The number of recent files handed to the recent-files list that CreateActions builds under the
// Reopen submenu.
constexpr int kMruEntries = 10;

// The active source window's command; nothing without one.
template <auto command>
void OnEditor(TMainForm& window, int /*tag*/) {
    // The command is called through a member pointer on the active source window, and the row's
    // tag is ignored. With no source window open, the row does nothing, so an edit item that is
    // still enabled when no source is open is harmless.
    if (TEditorForm* editor = window.ActiveEditor()) (editor->*command)();
}

// The window's own command.
template <auto command>
void OnWindow(TMainForm& window, int /*tag*/) {
    (window.*command)();
}

// The active source window's jump to the bookmark of the row's tag.
void JumpToBookmark(TMainForm& window, int tag) {
    // The tag is the bookmark number set in the bookmark rows, 0 to 9. For example, the row
    // "MenuSearchBookmark3" carries tag 3 and jumps to bookmark 3 of the active source.
    if (TEditorForm* editor = window.ActiveEditor()) editor->JumpToBookmark(tag);
}

// The active source window's print.
void PrintSource(TMainForm& window, int /*tag*/) {
    // Like OnEditor, this does nothing without an active source window.
    if (TEditorForm* editor = window.ActiveEditor()) editor->Print();
}

using A = KoSrcActions;
using S = KoMainActionStates;
using W = TMainForm;
using E = TEditorForm;

}  // namespace

// To add a command: a row in its menu's place, with its object name, the
// name of its text in kosrcstrings.inc, its shortcut and its handler; a
// `slot` where code must reach it, a `state` when a rule of the window's
// state enables or shows it; a tool button names the item it presses.
const std::vector<KoSrcActionRow>& TMainForm::ActionTable() {
    // `none` is an empty key sequence, and CreateActions sets a shortcut only for a non-empty key.
    // The table is static and built once, so its rows live as long as the program. The triggered
    // lambdas in CreateActions keep references to these rows and rely on that. The order of rows
    // is a rule: a row must come after the row it names as parent, and a tool button must come
    // after the item it presses, or the lookups in CreateActions throw.
    const QKeySequence none;
    // clang-format off
    static const std::vector<KoSrcActionRow> table = {
    {nullptr, "MenuFile", kStrFile, none, kActionMenu, 0, nullptr, nullptr, nullptr, nullptr},
    {"MenuFile", "MenuFileNew", kStrFileNew, QKeySequence::New, 0, 0, [](W& w, int) { w.NewFile("", false); }, nullptr, &A::fileNew, nullptr},
    {"MenuFile", "MenuFileOpen", kStrFileOpen, QKeySequence::Open, 0, 0, OnWindow<&W::MenuFileOpenClick>, nullptr, &A::fileOpen, nullptr},
    {"MenuFile", "MenuFileReopen", kStrFileReopen, none, kActionMenu, 0, nullptr, nullptr, nullptr, nullptr},  // the recent files
    {"MenuFile", nullptr, 0, none, kActionSeparator | kActionShownBy, 0, nullptr, nullptr, &A::sepSave, &S::fileItemsVisible},
    {"MenuFile", "MenuFileSave", kStrFileSave, QKeySequence::Save, kActionShownBy, 0, [](W& w, int) { w.SaveActiveEditor(false); }, nullptr, &A::fileSave, &S::fileItemsVisible},
    {"MenuFile", "MenuFileSaveAs", kStrFileSaveAs, none, kActionShownBy, 0, [](W& w, int) { w.SaveActiveEditorAs(false); }, nullptr, &A::fileSaveAs, &S::fileItemsVisible},
    {"MenuFile", "MenuFileClose", kStrFileClose, none, kActionShownBy, 0, OnWindow<&W::MenuFileClose>, nullptr, &A::fileClose, &S::fileItemsVisible},
    {"MenuFile", "MenuFileCloseAll", kStrFileCloseAll, none, kActionShownBy, 0, [](W& w, int) { w.CloseAll(); }, nullptr, &A::fileCloseAll, &S::fileItemsVisible},
    {"MenuFile", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, &A::sepClose, nullptr},
    {"MenuFile", "MenuFilePrint", kStrFilePrint, QKeySequence::Print, 0, 0, PrintSource, nullptr, &A::filePrint, &S::printEnabled},
    {"MenuFile", "MenuFilePrintSetup", kStrFilePrintSetup, none, 0, 0, OnWindow<&W::MenuFilePrintSetupClick>, nullptr, &A::filePrintSetup, &S::setupPrinterEnabled},
    {"MenuFile", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, nullptr, nullptr},
    {"MenuFile", "MenuFileExit", kStrFileExit, none, 0, 0, [](W& w, int) { w.close(); }, nullptr, &A::fileExit, nullptr},
    {nullptr, "MenuEdit", kStrEdit, none, kActionMenu | kActionShownBy, 0, nullptr, nullptr, nullptr, &S::editMenuVisible},
    {"MenuEdit", "MenuEditUndo", kStrEditUndo, Qt::CTRL | Qt::Key_Z, 0, 0, OnEditor<&E::Undo>, nullptr, &A::editUndo, nullptr},
    {"MenuEdit", "MenuEditRedo", kStrEditRedo, Qt::SHIFT | Qt::CTRL | Qt::Key_Z, 0, 0, OnEditor<&E::Redo>, nullptr, &A::editRedo, nullptr},
    {"MenuEdit", "MenuEditCut", kStrEditCut, Qt::CTRL | Qt::Key_X, 0, 0, OnEditor<&E::Cut>, nullptr, &A::editCut, nullptr},
    {"MenuEdit", "MenuEditCopy", kStrEditCopy, Qt::CTRL | Qt::Key_C, 0, 0, OnEditor<&E::Copy>, nullptr, &A::editCopy, nullptr},
    {"MenuEdit", "MenuEditPaste", kStrEditPaste, Qt::CTRL | Qt::Key_V, 0, 0, OnEditor<&E::Paste>, nullptr, &A::editPaste, nullptr},
    {"MenuEdit", "MenuEditDelete", kStrEditDelete, Qt::CTRL | Qt::Key_D, 0, 0, OnEditor<&E::Delete>, nullptr, &A::editDelete, nullptr},
    {"MenuEdit", "MenuEditSelectAll", kStrEditSelectAll, Qt::CTRL | Qt::Key_A, 0, 0, OnEditor<&E::SelectAll>, nullptr, &A::editSelectAll, nullptr},
    {"MenuEdit", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, nullptr, nullptr},
    {"MenuEdit", "MenuEditAssignTask", kStrAssignTask, none, 0, 0, OnWindow<&W::MenuEditAssignTask>, nullptr, &A::editAssignTask, nullptr},
    {"MenuEdit", "MenuEditCodeTemplate", kStrCodeTemplate, none, 0, 0, OnWindow<&W::MenuEditCodeTemplate>, nullptr, &A::editCodeTemplate, nullptr},
    {nullptr, "MenuSearch", kStrSearch, none, kActionMenu | kActionShownBy, 0, nullptr, nullptr, nullptr, &S::editMenuVisible},
    {"MenuSearch", "MenuSearchFind", kStrSearchFind, Qt::CTRL | Qt::Key_F, 0, 0, OnEditor<&E::Find>, nullptr, &A::searchFind, nullptr},
    {"MenuSearch", "MenuSearchReplace", kStrSearchReplace, Qt::CTRL | Qt::Key_H, 0, 0, OnEditor<&E::Replace>, nullptr, &A::searchReplace, nullptr},
    {"MenuSearch", "MenuSearchAgain", kStrSearchAgain, Qt::Key_F3, 0, 0, OnEditor<&E::SearchAgain>, nullptr, &A::searchAgain, nullptr},
    {"MenuSearch", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, nullptr, nullptr},
    {"MenuSearch", "MenuIdentifierWizard", kStrIdentifierWizard, none, 0, 0, OnWindow<&W::MenuIdentifierWizard>, nullptr, &A::identifierWizard, nullptr},
    // Opening the submenu jumps nowhere; only its items do.
    {"MenuSearch", "MenuSearchBookmark", kStrBookmarks, none, kActionMenu, 0, nullptr, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark0", kStrBookmark0 + 0, none, 0, 0, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark1", kStrBookmark0 + 1, none, 0, 1, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark2", kStrBookmark0 + 2, none, 0, 2, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark3", kStrBookmark0 + 3, none, 0, 3, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark4", kStrBookmark0 + 4, none, 0, 4, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark5", kStrBookmark0 + 5, none, 0, 5, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark6", kStrBookmark0 + 6, none, 0, 6, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark7", kStrBookmark0 + 7, none, 0, 7, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark8", kStrBookmark0 + 8, none, 0, 8, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearchBookmark", "MenuSearchBookmark9", kStrBookmark0 + 9, none, 0, 9, JumpToBookmark, nullptr, nullptr, nullptr},
    {"MenuSearch", "MenuSearchGoTo", kStrGoTo, Qt::CTRL | Qt::Key_G, 0, 0, OnWindow<&W::MenuSearchGoTo>, nullptr, &A::searchGoTo, nullptr},
    {nullptr, "MenuCompile", kStrCompiler, none, kActionMenu | kActionShownBy, 0, nullptr, nullptr, nullptr, &S::compilerMenuVisible},
    {"MenuCompile", "MenuCompileFile", kStrCompileFile, none, 0, 0, OnWindow<&W::MenuCompileFileClick>, nullptr, &A::compileFile, nullptr},
    {nullptr, "MenuExtra", kStrOptions, none, kActionMenu, 0, nullptr, nullptr, nullptr, nullptr},
    {"MenuExtra", "MenuExtraOptions", kStrEditorOptions, none, 0, 0, OnEditor<&E::EditOptions>, nullptr, &A::extraOptions, &S::optionsEnabled},
    {nullptr, "MenuHelp", kStrHelp, none, kActionMenu, 0, nullptr, nullptr, nullptr, nullptr},
    {"MenuHelp", "MenuHelpAbout", kStrHelpAbout, none, 0, 0, OnWindow<&W::MenuHelpAboutClick>, nullptr, &A::helpAbout, nullptr},
    // The tool bar's buttons press the menu items.
    {nullptr, "ToolBarSpeedButtons", 0, none, kActionToolBar, 0, nullptr, nullptr, nullptr, nullptr},
    {"ToolBarSpeedButtons", "ButtonNew", kStrHintNew, none, 0, 0, nullptr, "MenuFileNew", &A::buttonNew, nullptr},
    {"ToolBarSpeedButtons", "ButtonOpen", kStrHintOpen, none, 0, 0, nullptr, "MenuFileOpen", &A::buttonOpen, nullptr},
    {"ToolBarSpeedButtons", "ButtonSave", kStrHintSave, none, 0, 0, nullptr, "MenuFileSave", &A::buttonSave, &S::editButtons},
    {"ToolBarSpeedButtons", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, nullptr, nullptr},
    {"ToolBarSpeedButtons", "ButtonPrint", kStrHintPrint, none, 0, 0, nullptr, "MenuFilePrint", &A::buttonPrint, &S::printEnabled},
    {"ToolBarSpeedButtons", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, nullptr, nullptr},
    {"ToolBarSpeedButtons", "ButtonCut", kStrHintCut, none, 0, 0, nullptr, "MenuEditCut", &A::buttonCut, &S::editButtons},
    {"ToolBarSpeedButtons", "ButtonCopy", kStrHintCopy, none, 0, 0, nullptr, "MenuEditCopy", &A::buttonCopy, &S::editButtons},
    {"ToolBarSpeedButtons", "ButtonPaste", kStrHintPaste, none, 0, 0, nullptr, "MenuEditPaste", &A::buttonPaste, &S::editButtons},
    {"ToolBarSpeedButtons", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, nullptr, nullptr},
    {"ToolBarSpeedButtons", "ButtonIdentifier", kStrHintIdentifier, none, 0, 0, nullptr, "MenuIdentifierWizard", &A::buttonIdentifier, nullptr},
    {"ToolBarSpeedButtons", "ButtonAssist", kStrHintAssist, none, 0, 0, nullptr, "MenuEditCodeTemplate", &A::buttonAssist, &S::editButtons},
    {"ToolBarSpeedButtons", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, nullptr, nullptr},
    {"ToolBarSpeedButtons", "ButtonCompile", kStrHintCompile, none, 0, 0, nullptr, "MenuCompileFile", &A::buttonCompile, &S::compileButton},
    // The project trees' popup menu.
    {nullptr, "PopupMenuSelect", 0, none, kActionMenu | kActionPopup, 0, nullptr, nullptr, nullptr, nullptr},
    {"PopupMenuSelect", "PopupAssignTask", kStrAssignTask, none, 0, 0, [](W& w, int) { w.ShowAssignTaskDialog(w.CurrentTreeNode()); }, nullptr, &A::assignTask, nullptr},
    {"PopupMenuSelect", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, nullptr, nullptr},
    {"PopupMenuSelect", "PopupNewTask", kStrNewAutoTask, none, 0, 0, OnWindow<&W::PopupNewTaskClick>, nullptr, &A::newTask, nullptr},
    {"PopupMenuSelect", "PopupDeleteTask", kStrDeleteAutoTask, none, 0, 0, [](W& w, int) { w.DeleteAutoTask(w.CurrentTreeNode()); }, nullptr, &A::deleteTask, nullptr},
    {"PopupMenuSelect", nullptr, 0, none, kActionSeparator, 0, nullptr, nullptr, nullptr, nullptr},
    {"PopupMenuSelect", "PopupCodeAssistant", kStrCodeTemplate, none, 0, 0, OnWindow<&W::PopupCodeAssistantClick>, nullptr, &A::codeAssistant, nullptr},
    {"PopupMenuSelect", "PopupJumpToCode", kStrJumpToCode, none, 0, 0, [](W& w, int) { w.JumpToTaskCode(w.CurrentTreeNode()); }, nullptr, &A::jumpToCode, nullptr},
    };
    // clang-format on
    return table;
}

// Builds every action, menu and tool bar in table order. It pushes exactly one action per row into
// rowActions_, so rowActions_[i] stays matched with row i for UpdateActionStates. CreateActions
// must run once, before that method or SetStatus is used.
void TMainForm::CreateActions() {
    // Menus and tool bars by row name, looked up when a later row names them as its parent.
    std::map<std::string, QWidget*, std::less<>> parents;
    // Actions of named rows by row name, looked up by tool buttons through their `item`.
    std::map<std::string, QAction*, std::less<>> items;
    for (const KoSrcActionRow& row : ActionTable()) {
        // A row with no parent is top level. A parent name that has not appeared yet makes at()
        // throw std::out_of_range.
        QWidget* parent = row.parent ? parents.at(row.parent) : nullptr;
        QAction* action = nullptr;
        // A tool bar row makes no action of its own. Its toggle-view action fills the row's slot
        // in rowActions_ so that the indices stay aligned.
        if (row.flags & kActionToolBar) {
            QToolBar* bar = addToolBar(QString::fromLatin1(row.name));
            bar->setObjectName(QString::fromLatin1(row.name));
            // The bar is fixed in place, and its buttons show text only: the item's text, with the
            // hint as the tool tip.
            bar->setMovable(false);
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            parents[row.name] = bar;
            rowActions_.push_back(bar->toggleViewAction());
            continue;
        }
        if (row.flags & kActionMenu) {
            // A menu row with text 0, such as the popup, gets an empty title.
            auto* menu = new QMenu(row.text ? Text(row.text) : QString(), this);
            menu->setObjectName(QString::fromLatin1(row.name));
            // menus_ keeps the menu for Menu() and for the popup and recent-file lookups after the
            // loop.
            menus_[row.name] = menu;
            parents[row.name] = menu;
            action = menu->menuAction();
            // A menu with a parent becomes a submenu. A top-level menu goes on the menu bar unless
            // it is the popup, which stays unattached and is shown by the trees.
            if (parent)
                parent->addAction(action);
            else if (!(row.flags & kActionPopup))
                menuBar()->addMenu(menu);
        } else if (row.flags & kActionSeparator) {
            // Separator rows always name a parent, because the separator is added to it directly.
            action = new QAction(this);
            action->setSeparator(true);
            parent->addAction(action);
        } else if (row.item) {
            // The pressed item must already exist, since at() throws otherwise. The button copies
            // the item's text once, without '&' markers or "...": "&Open..." becomes "Open".
            const QAction* item = items.at(row.item);
            action = new QAction(item->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")), this);
            action->setToolTip(Text(row.text));
            // Pressing the button triggers the menu item, so the item's handler runs. The button's
            // own enabled state comes from its own `state` rule.
            connect(action, &QAction::triggered, item, &QAction::trigger);
            parent->addAction(action);
        } else {
            action = new QAction(Text(row.text), this);
            if (!row.key.isEmpty()) action->setShortcut(row.key);
            // The lambda keeps a reference to the row, which is valid because the table is static.
            // Every press runs the row's handler with the row's tag inside Run.
            connect(action, &QAction::triggered, this,
                    [this, &row] { Run([this, &row] { row.handler(*this, row.tag); }); });
            parent->addAction(action);
        }
        // Unnamed rows, such as most separators, cannot be reached by tool buttons or by object
        // name.
        if (row.name) {
            action->setObjectName(QString::fromLatin1(row.name));
            items[row.name] = action;
        }
        // `slot` is a member pointer into actions_. It lets code such as SetStatus reach a
        // particular action; separators can have one too, as sepSave and sepClose do.
        if (row.slot) actions_.*row.slot = action;
        rowActions_.push_back(action);
    }
    // Both menus come from table rows. Removing either row makes at() throw here.
    popupMenu_ = menus_.at("PopupMenuSelect");
    // The recent-files list fills the Reopen submenu and is stored under the organization, product
    // and key given here. Choosing an entry opens that file through Run, reporting a failure.
    mru_ = std::make_unique<Kovra::KoMruList>(
        menus_.at("MenuFileReopen"), QString::fromLatin1(Kovra::kKoSettingsOrganization),
        Kovra::KoSettingsProduct(KoEditorKind::Source), "MainForm.MRUList", kMruEntries,
        [this](const std::string& file) { Run([this, file] { OpenFile(file, false); }); });
}

// Unlike the at() lookups in CreateActions, an unknown name gives nullptr here instead of
// throwing.
QMenu* TMainForm::Menu(const std::string& name) const {
    const auto found = menus_.find(name);
    return found == menus_.end() ? nullptr : found->second;
}

// The enable and show rules are worked out from two facts: whether a source is open and whether a
// definition file is known. Rows without a `state` are left alone. A row flagged kActionShownBy is
// shown or hidden; any other row is enabled or disabled. For example, with no source open and
// fileItemsVisible false, Save and Save As disappear from the File menu. The Save button, which is
// ruled by editButtons, only turns grey. For a menu row the action is its menu action, so hiding
// it hides the whole menu.
void TMainForm::UpdateActionStates() {
    KoMainActionInput in;
    in.editorOpen = ActiveEditor() != nullptr;
    in.defFile = !defFile_.empty();
    in.printer = true;  // the print dialog always offers a PDF file
    const KoMainActionStates states = MainActionStates(in);
    const std::vector<KoSrcActionRow>& table = ActionTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].state) continue;
        // This relies on rowActions_ matching the table row for row, which CreateActions
        // guarantees.
        if (table[i].flags & kActionShownBy)
            rowActions_[i]->setVisible(states.*table[i].state);
        else
            rowActions_[i]->setEnabled(states.*table[i].state);
    }
}

void TMainForm::SetStatus(const KoStatus& status) {
    // These edit rows have no `state`, so only the source's status sets them. Delete follows the
    // cut flag, since both need a selection to remove.
    actions_.editCut->setEnabled(status.cut);
    actions_.editDelete->setEnabled(status.cut);
    actions_.editCopy->setEnabled(status.copy);
    actions_.editPaste->setEnabled(status.paste);
    actions_.editUndo->setEnabled(status.undo);
    actions_.editRedo->setEnabled(status.redo);
    // editorPanels_ must hold at least three panels: position, modified flag and mode, in that
    // order.
    editorPanels_[0]->setText(KoToQString(status.position));
    editorPanels_[1]->setText(KoToQString(status.modified));
    editorPanels_[2]->setText(KoToQString(status.mode));
}

// --- the menus' commands

void TMainForm::MenuFileOpenClick() {
    // Without a chooser callback, or when the user cancels or chooses an empty name, nothing opens
    // and no error is shown. The dialog starts in projectDir_.
    const std::optional<std::string> name =
        dialogs_.chooseOpenName ? dialogs_.chooseOpenName(this, projectDir_) : std::nullopt;
    if (name && !name->empty()) OpenFile(*name, false);
}

void TMainForm::MenuFilePrintSetupClick() {
    // The printer is local, so the page choices made in the dialog are dropped when the method
    // returns.
    QPrinter printer;
    QPageSetupDialog(&printer, this).exec();
}

void TMainForm::MenuHelpAboutClick() {
    // The About box shows the window's current title and the source editor's product name.
    Kovra::KoShowAbout(this, windowTitle(), Kovra::KoSettingsProduct(KoEditorKind::Source));
}

// --- commands handed to the other windows

void TMainForm::MenuEditAssignTask() {
    // With no hook installed, the command does nothing.
    if (hooks_.assignTask) hooks_.assignTask();
}

void TMainForm::MenuEditCodeTemplate() {
    // The menu, the tool button and the editor's item never edit the block
    // of a selected tree node: they write a new task.
    RunCodeAssistant(nullptr);
}

void TMainForm::MenuIdentifierWizard() {
    // This is the same pattern as MenuEditAssignTask: nothing happens without the hook.
    if (hooks_.identifierWizard) hooks_.identifierWizard();
}

void TMainForm::MenuSearchGoTo() {
    // Go To needs an open source; without one, no prompt is shown.
    TEditorForm* editor = ActiveEditor();
    if (!editor) return;
    std::string value = "1";
    // The prompt starts at "1". A cancelled prompt leaves the source as it was.
    if (!QueryInput(SourceText(kMsgGoToCaption), SourceText(kMsgGoToPrompt), value, this)) return;
    bool number = false;
    const int line = KoToQString(value).trimmed().toInt(&number);
    if (number && line >= 0) editor->GoToLine(line);
}

}  // namespace KoSrcEdt
