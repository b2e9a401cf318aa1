// The main window's actions: the action table (menus, popup menus, tool bar
// and every action with its text, hint, shortcut and command), the window
// built from it, the enable rules applied, and the commands of the window
// itself (print, find, the manual, the two shared shortcuts).
#include <sys/stat.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QShortcut>
#include <QToolBar>
#include <map>

#include "components/kofilefuncs.h"
#include "components/kohelpfuncs.h"
#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/common/kofilepaths.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovarprintfile.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/qt/kovarclipqt.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarmainform.h"
#include "editors/variables/qt/kovarprintcommand.h"
#include "support/textfile.h"

namespace KoVarEdt {

namespace {

// Loads the resource string with this id and converts it for Qt. Callers pass only nonzero ids,
// because CreateActions checks row.text and row.hint before calling it.
QString Text(int id) {
    return KoToQString(Kovra::ResLoadStr(id));
}

// A name as a message shows it: "???" for an empty one.
std::string Shown(const std::string& name) {
    return name.empty() ? std::string("???") : name;
}

}  // namespace

// --- the action table

const std::vector<KoVarMenuRow>& TMainForm::MenuTable() {
    using W = TMainForm;
    // Rows flagged kUpdate refresh every enable state after their command runs. Rows flagged kFile
    // are gathered into fileItems_ and shown or hidden together. Each parent row (a menu, popup or
    // tool bar) must come before the rows that name it. The first row naming an action must carry
    // its text, shortcut and handler, because later rows only place the action again.
    constexpr unsigned kUpdate = kMenuUpdate;
    constexpr unsigned kFile = kMenuFileItem;
    // clang-format off
    static const std::vector<KoVarMenuRow> table = {
    {nullptr, "MenuFile", kStrMenuFile, nullptr, 0, nullptr, 0, nullptr},
    {"MenuFile", "ActionFileNew", kStrFileNew, nullptr, kHintFileNew, nullptr, kUpdate | kFile, [](W& w) { w.doc_.FileNew(); }},
    {"MenuFile", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator | kFile, nullptr},
    {"MenuFile", "ActionFileOpen", kStrFileOpen, nullptr, kHintFileOpen, "Ctrl+O", kUpdate | kFile, [](W& w) { w.doc_.FileOpen(); }},
    {"MenuFile", "MenuReopen", kStrMenuReopen, nullptr, 0, nullptr, kMenuSubmenu | kFile, [](W& w) { w.RebuildReopenMenu(); }},
    {"MenuFile", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator | kFile, nullptr},
    {"MenuFile", "ActionFileSave", kStrFileSave, nullptr, kHintFileSave, "Ctrl+S", kUpdate, [](W& w) { w.doc_.FileSave(); }},
    {"MenuFile", "ActionFileSaveAs", kStrFileSaveAs, nullptr, kHintFileSaveAs, nullptr, kUpdate | kFile, [](W& w) { w.doc_.FileSaveAs(); }},
    {"MenuFile", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator | kFile, nullptr},
    {"MenuFile", "ActionFileClose", kStrFileClose, nullptr, kHintFileClose, nullptr, kUpdate | kFile, [](W& w) { w.doc_.FileClose(); }},
    {"MenuFile", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"MenuFile", "ActionFilePrint", kStrFilePrint, nullptr, kHintFilePrint, "Ctrl+P", 0, [](W& w) { w.ActionFilePrintExecute(); }},
    {"MenuFile", "ActionFileSetupPrinter", kStrFileSetupPrinter, nullptr, kHintFileSetupPrinter, nullptr, 0, [](W& w) { w.dialogs_.setupPrinter(&w, w.printer_.get()); }},
    {"MenuFile", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"MenuFile", "ActionFileExit", kStrFileExit, nullptr, kHintFileExit, nullptr, 0, [](W& w) { w.close(); }},
    {nullptr, "MenuEdit", kStrMenuEdit, nullptr, 0, nullptr, 0, nullptr},
    {"MenuEdit", "ActionEditUndo", kStrEditUndo, nullptr, kHintEditUndo, "Ctrl+Z", kUpdate, [](W& w) { w.doc_.EditUndo(); }},
    {"MenuEdit", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"MenuEdit", "ActionEditNew", kStrEditNew, nullptr, kHintEditNew, nullptr, kUpdate, [](W& w) { w.ActionEditNewExecute(); }},
    {"MenuEdit", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"MenuEdit", "ActionEditCut", kStrEditCut, nullptr, kHintEditCut, "Ctrl+X", kUpdate, [](W& w) { w.ActionEditCutExecute(); }},
    {"MenuEdit", "ActionEditCopy", kStrEditCopy, nullptr, kHintEditCopy, nullptr, kUpdate, [](W& w) { w.doc_.EditCopy(); }},
    {"MenuEdit", "ActionEditPaste", kStrEditPaste, nullptr, kHintEditPaste, "Ctrl+V", kUpdate, [](W& w) { w.doc_.EditPaste(); }},
    {"MenuEdit", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"MenuEdit", "ActionEditDelete", kStrEditDelete, nullptr, kHintEditDelete, "Del", kUpdate, [](W& w) { w.ActionEditDeleteExecute(); }},
    {"MenuEdit", "ActionEditRename", kStrEditRename, nullptr, kHintEditRename, nullptr, kUpdate, [](W& w) { w.ActionEditRenameExecute(); }},
    {nullptr, "MenuSearch", kStrMenuSearch, nullptr, 0, nullptr, 0, nullptr},
    {"MenuSearch", "ActionSearchFind", kStrSearchFind, nullptr, kHintSearchFind, "Ctrl+F", 0, [](W& w) { w.ActionSearchFindExecute(); }},
    {"MenuSearch", "ActionSearchAgain", kStrSearchAgain, nullptr, kHintSearchAgain, "F3", 0, [](W& w) { w.ActionSearchAgainExecute(); }},
    {nullptr, "MenuExtra", kStrMenuExtra, nullptr, 0, nullptr, 0, nullptr},
    {"MenuExtra", "ActionExtraCheckDb", kStrExtraCheckDb, nullptr, 0, nullptr, kUpdate, [](W& w) { w.doc_.CheckDataBlock(); }},
    {nullptr, "MenuHelp", kStrMenuHelp, nullptr, 0, nullptr, 0, nullptr},
    {"MenuHelp", "ActionHelpManual", 0, "User Manual", 0, "F1", 0, [](W& w) { w.ActionHelpManualExecute(); }},
    {"MenuHelp", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"MenuHelp", "ActionHelpAbout", kStrHelpAbout, nullptr, kHintHelpAbout, nullptr, 0, [](W& w) { w.dialogs_.about(&w); }},
    // The list page shows Move Up and Move Down.
    {nullptr, "ActionVarMoveUp", kStrVarMoveUp, nullptr, 0, nullptr, kMenuAlone | kUpdate, [](W& w) { w.ActionVarMoveUpExecute(); }},
    {nullptr, "ActionVarMoveDown", kStrVarMoveDown, nullptr, 0, nullptr, kMenuAlone | kUpdate, [](W& w) { w.ActionVarMoveDownExecute(); }},
    {nullptr, "PopupMenuTreeView", 0, nullptr, 0, nullptr, kMenuPopup, nullptr},
    {"PopupMenuTreeView", "ActionEditNew", 0, nullptr, 0, nullptr, 0, nullptr},
    {"PopupMenuTreeView", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"PopupMenuTreeView", "ActionEditCut", 0, nullptr, 0, nullptr, 0, nullptr},
    {"PopupMenuTreeView", "ActionEditCopy", 0, nullptr, 0, nullptr, 0, nullptr},
    {"PopupMenuTreeView", "ActionEditPaste", 0, nullptr, 0, nullptr, 0, nullptr},
    {"PopupMenuTreeView", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"PopupMenuTreeView", "ActionEditDelete", 0, nullptr, 0, nullptr, 0, nullptr},
    {"PopupMenuTreeView", "ActionEditRename", 0, nullptr, 0, nullptr, 0, nullptr},
    {nullptr, "PopupMenuMessage", 0, nullptr, 0, nullptr, kMenuPopup, nullptr},
    {"PopupMenuMessage", "ActionCopyMessages", kStrCopyMessages, nullptr, 0, nullptr, 0, [](W& w) { w.doc_.CopyMessages(); }},
    {"PopupMenuMessage", "ActionSaveMessages", kStrSaveMessages, nullptr, 0, nullptr, 0, [](W& w) { w.doc_.SaveMessages(); }},
    {"PopupMenuMessage", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"PopupMenuMessage", "ActionClearMessages", kStrClearMessages, nullptr, 0, nullptr, kUpdate, [](W& w) { w.doc_.ClearMessages(); }},
    {nullptr, "MainToolBar", 0, nullptr, 0, nullptr, kMenuToolBar, nullptr},
    {"MainToolBar", "ActionFileNew", 0, nullptr, 0, nullptr, 0, nullptr},
    {"MainToolBar", "ActionFileOpen", 0, nullptr, 0, nullptr, 0, nullptr},
    {"MainToolBar", "ActionFileSave", 0, nullptr, 0, nullptr, 0, nullptr},
    {"MainToolBar", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"MainToolBar", "ActionFilePrint", 0, nullptr, 0, nullptr, 0, nullptr},
    {"MainToolBar", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"MainToolBar", "ActionEditCut", 0, nullptr, 0, nullptr, 0, nullptr},
    {"MainToolBar", "ActionEditCopy", 0, nullptr, 0, nullptr, 0, nullptr},
    {"MainToolBar", "ActionEditPaste", 0, nullptr, 0, nullptr, 0, nullptr},
    {"MainToolBar", nullptr, 0, nullptr, 0, nullptr, kMenuSeparator, nullptr},
    {"MainToolBar", "ActionEditUndo", 0, nullptr, 0, nullptr, 0, nullptr},
    };
    // clang-format on
    return table;
}

// --- the window built from the table

void TMainForm::CreateActions() {
    // Maps the name of each menu, submenu, popup and tool bar made so far to its widget. A row
    // whose parent is not yet here makes at() throw std::out_of_range.
    std::map<std::string, QWidget*> containers;
    for (const KoVarMenuRow& row : MenuTable()) {
        // Text comes from the resource id when there is one, otherwise from the design string (so
        // the manual item reads "User Manual"), otherwise it is empty, as for separators and for
        // rows that reuse an action.
        const QString text = row.text ? Text(row.text) : QString::fromLatin1(row.design ? row.design : "");
        QWidget* parent = row.parent ? containers.at(row.parent) : nullptr;
        QAction* item = nullptr;
        // The order of the tests matters: separators, the tool bar and the popups are recognized
        // by their flags before the parentless test, so those parentless rows never become menu
        // bar menus.
        if (row.flags & kMenuSeparator) {
            // Each separator row makes its own action, owned by its container; every separator row
            // in the table names a parent.
            item = new QAction(parent);
            item->setSeparator(true);
        } else if (row.flags & kMenuToolBar) {
            // The tool bar row adds no item of its own; its buttons show text only and it cannot
            // be moved.
            QToolBar* bar = addToolBar(QString());
            bar->setObjectName(row.name);
            bar->setMovable(false);
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            containers[row.name] = bar;
        } else if (row.flags & kMenuPopup) {
            // Popups belong to the window and sit in no container; they are kept in treeMenu_ and
            // messagesMenu_ below so they can be shown from elsewhere.
            auto* menu = new QMenu(this);
            menu->setObjectName(row.name);
            containers[row.name] = menu;
        } else if (!row.parent && !(row.flags & kMenuAlone)) {
            // Parentless rows that are not kMenuAlone become menu bar menus in table order: File,
            // Edit, Search, Extra, Help. The Move Up and Move Down rows are kMenuAlone and fall
            // through to the action branch, getting an action but no container.
            QMenu* menu = menuBar()->addMenu(text);
            menu->setObjectName(row.name);
            containers[row.name] = menu;
        } else if (row.flags & kMenuSubmenu) {
            // The Reopen submenu's handler runs each time the menu is about to show, so its
            // entries are the recent files at that moment. The captured row reference stays valid
            // because the table is a function-local static.
            auto* menu = new QMenu(text, this);
            menu->setObjectName(row.name);
            containers[row.name] = menu;
            // The submenu's own action is what the File menu holds and what kFile puts into
            // fileItems_, so hiding that action hides the whole submenu.
            item = menu->menuAction();
            if (row.handler)
                connect(menu, &QMenu::aboutToShow, this,
                        [this, &row] { Run([this, &row] { row.handler(*this); }); });
        } else {
            // The first row of an action makes it; a later one places it again.
            QAction*& action = actions_.at(static_cast<size_t>(VarActionOf(row.name)));
            // Example: ActionEditCut is first met in MenuEdit, whose row makes it with Ctrl+X, its
            // hint and its handler. The tree popup and tool bar rows then find the slot filled and
            // only add the action to their container. The lambda captures that first row, so the
            // handler it runs is the one with a command.
            if (!action) {
                action = new QAction(text, this);
                action->setObjectName(row.name);
                // PortableText reads "Ctrl+O", "Del" or "F3" the same way on every platform and
                // locale.
                if (row.key)
                    action->setShortcut(
                        QKeySequence(QString::fromLatin1(row.key), QKeySequence::PortableText));
                if (row.hint) action->setToolTip(Text(row.hint));
                connect(action, &QAction::triggered, this, [this, &row] {
                    Run([this, &row] { row.handler(*this); });
                    // Only rows flagged kUpdate refresh the enable states here; Find and Find
                    // Again refresh inside their own commands.
                    if (row.flags & kMenuUpdate) UpdateActionStates();
                });
            }
            item = action;
        }
        // item stays null for tool bar, popup and menu bar rows, and parent is null for kMenuAlone
        // rows; in either case nothing is added.
        if (item && parent) parent->addAction(item);
        // Every kFile row yields an item here: an action, a separator or the Reopen submenu's
        // action.
        if (row.flags & kMenuFileItem) fileItems_.push_back(item);
    }
    // The cast holds only for names whose rows made a QMenu; the tool bar is never looked up here.
    const auto menu = [&containers](const char* name) { return static_cast<QMenu*>(containers.at(name)); };
    fileMenu_ = menu("MenuFile");
    reopenMenu_ = menu("MenuReopen");
    editMenu_ = menu("MenuEdit");
    searchMenu_ = menu("MenuSearch");
    extraMenu_ = menu("MenuExtra");
    helpMenu_ = menu("MenuHelp");
    treeMenu_ = menu("PopupMenuTreeView");
    messagesMenu_ = menu("PopupMenuMessage");

    // Ctrl+N and Ctrl+C belong to two actions each: their shortcuts pick one.
    auto* ctrlN = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    // No table row gives Ctrl+N or Ctrl+C to an action, so these window shortcuts never clash with
    // an action's own key.
    connect(ctrlN, &QShortcut::activated, this, [this] { ShortcutNew(); });
    auto* ctrlC = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), this);
    connect(ctrlC, &QShortcut::activated, this, [this] { ShortcutCopy(); });
}

void TMainForm::RebuildReopenMenu() {
    // Old entries go before the list is read again, so repeated rebuilds do not pile up entries.
    reopenMenu_->clear();
    for (const std::string& file : doc_.RecentFiles().Entries()) {
        QAction* item = reopenMenu_->addAction(QFile::decodeName(QByteArray::fromStdString(file)));
        // The lambda keeps its own copy of the name rather than a reference into the recent list.
        connect(item, &QAction::triggered, this, [this, file] {
            Run([this, file] { doc_.OpenRecentFile(file); });
            UpdateActionStates();
        });
    }
}

// --- action states

void TMainForm::SetMoveOption(bool on) {
    // Each setter stores its value and recomputes the states at once, so the menus follow the move
    // option and the search text immediately.
    moveOption_ = on;
    UpdateActionStates();
}

void TMainForm::SetSearchText(const std::string& text) {
    searchText_ = text;
    UpdateActionStates();
}

KoVarActionInput TMainForm::ActionInput() const {
    // Collects the facts that VarActionStates needs; the enable rules themselves are applied
    // there, not here.
    KoVarActionInput in;
    in.loaded = doc_.HasDocument();
    in.printer = true;  // printing into PDF files is always there
    in.undo = !const_cast<KoVarDocument&>(doc_).GetUndoStack().Empty();
    // groupsOrTexts is true only in the Groups or Texts view.
    const int view = CurrentView();
    in.groupsOrTexts =
        view == static_cast<int>(KoTreeView::Groups) || view == static_cast<int>(KoTreeView::Texts);
    const KoVarNode* node = CurrentTreeNode();
    in.nodeSelected = node != nullptr;
    in.editorNode = EditorSelectedNode() != nullptr;
    const KoVarTree* tree = doc_.CurrentTreeView();
    // manyNodes is false when no tree is shown, and also false for a tree with a single node.
    in.manyNodes = tree && tree->Count() > 1;
    // autoList calls IsTextListAuto only after the kind check passes, so ListId is read just for a
    // text list node.
    in.projectNode = GetNodeKind(node) == kNodeProject;
    in.autoList =
        GetNodeKind(node) == kNodeTextList && const_cast<KoVarDocument&>(doc_).IsTextListAuto(node->ListId());
    // The paste formats depend on the view. Groups takes variables; Texts takes text lists, CSV or
    // plain text. Any other view leaves pastable at the struct's default.
    if (view == static_cast<int>(KoTreeView::Groups)) {
        in.pastable = clipboard_->HasFormat(kCfVariable);
    } else if (view == static_cast<int>(KoTreeView::Texts)) {
        in.pastable = clipboard_->HasFormat(kCfTextList) || clipboard_->HasFormat(kCfCsv) ||
                      clipboard_->HasFormat(kCfText);
    }
    in.searchText = !searchText_.empty();
    in.moveOption = moveOption_;
    in.environment = environment_;
    return in;
}

void TMainForm::UpdateActionStates() {
    // Setters and commands can call this before CreateActions has made the actions and menus; in
    // that case there is nothing to set yet.
    if (!actions_[0] || !editMenu_) return;
    const KoVarActionStates s = VarActionStates(ActionInput());
    // s.enabled is indexed in step with actions_, one entry per action id.
    for (size_t i = 0; i < actions_.size(); ++i)
        actions_[i]->setEnabled(s.enabled[i]);
    // Edit, Search and Extra are hidden from the menu bar, not just disabled, and the items
    // flagged kFile are hidden as one group.
    editMenu_->menuAction()->setVisible(s.menuEdit);
    searchMenu_->menuAction()->setVisible(s.menuSearch);
    extraMenu_->menuAction()->setVisible(s.menuExtra);
    for (QAction* item : fileItems_)
        item->setVisible(s.fileItems);
}

void TMainForm::ShortcutNew() {
    // File New wins whenever it is enabled, otherwise Edit New runs. If both are disabled the key
    // does nothing.
    for (int action : {kActionFileNew, kActionEditNew}) {
        if (Action(action)->isEnabled()) {
            Action(action)->trigger();
            return;
        }
    }
}

void TMainForm::ShortcutCopy() {
    // With the Messages pane focused, Ctrl+C copies the messages before Edit Copy is considered.
    if (messages_->hasFocus()) {
        Action(kActionCopyMessages)->trigger();
        return;
    }
    // Elsewhere Edit Copy comes first, then Copy Messages, so the key still copies messages when
    // Edit Copy is disabled.
    for (int action : {kActionEditCopy, kActionCopyMessages}) {
        if (Action(action)->isEnabled()) {
            Action(action)->trigger();
            return;
        }
    }
}

// --- commands of this window

void TMainForm::ActionFilePrintExecute() {
    // Without a project nothing is printed or counted. printRuns_ counts the runs started, and the
    // print itself goes through hooks_.print when one is set.
    if (!doc_.HasDocument()) return;
    ++printRuns_;
    if (hooks_.print) hooks_.print();
}

void TMainForm::PrintCommand() {
    // A PDF printer without a file prints beside the project; the Messages
    // pane names the file. A file there that is no printout of this program
    // is replaced only when the user agrees.
    const bool besideProject =
        printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty();
    // A paper printer, or a PDF printer with a file already chosen, prints straight to wherever it
    // is set.
    if (!besideProject) {
        printCommand_->Run(doc_, doc_.GetVarFileName(), this);
        return;
    }
    // The PDF name is derived from the project's file name by PrintoutFileName. The program
    // caption serves as the creator that is both recorded and checked for.
    const std::string pdf = PrintoutFileName(doc_.GetVarFileName());
    const std::string creator = Kovra::ResLoadStr(kStrCaption);
    std::string bytes;
    struct stat st {};
    // lstat does not follow links, so any existing name that is not a regular file (a link, a
    // directory) asks first. A regular file that cannot be read whole, or that IsOwnPrintout
    // rejects, also asks. A missing file prints without asking.
    if (lstat(pdf.c_str(), &st) == 0 &&
        !(S_ISREG(st.st_mode) && KoReadWholeFile(pdf, bytes) && IsOwnPrintout(bytes, creator))) {
        const int answer = Kovra::ResMessageBox(Kovra::ResFmtLoadStr(kMsgReplacePrintout, {pdf}),
                                                Kovra::kMbYesNo | Kovra::kMbIconQuestion);
        // On No nothing is printed and the printer's output file name is left unchanged.
        if (answer != Kovra::kIdYes) return;
    }
    // The creator set here is the same caption string that was passed to IsOwnPrintout above.
    printer_->setCreator(QString::fromStdString(creator));
    printer_->setOutputFileName(QFile::decodeName(QByteArray::fromStdString(pdf)));
    const int pages = printCommand_->Run(doc_, doc_.GetVarFileName(), this);
    // The next print decides again, for the project open then.
    printer_->setOutputFileName(QString());
    // The Messages pane names the file only when Run reports at least one page.
    if (pages > 0) doc_.AddMessage(Kovra::ResFmtLoadStr(kMsgPrintoutWritten, {pdf}), nullptr);
}

void TMainForm::ActionSearchFindExecute() {
    // The hooks are optional; the states are refreshed whether or not one ran.
    if (hooks_.find) hooks_.find();
    UpdateActionStates();
}

void TMainForm::ActionSearchAgainExecute() {
    if (hooks_.findNext) hooks_.findNext();
    UpdateActionStates();
}

void TMainForm::ActionHelpManualExecute() {
    // The manual is looked for in a "pdf" folder beside the executable, with its file name taken
    // from the resources.
    const std::string dir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/pdf/";
    const std::string file = dir + Kovra::ResLoadStr(kStrManualFile);
    // The opener installed for the program (the one the help files use).
    const Kovra::KoDocumentOpener opener = Kovra::KoSetDocumentOpener(nullptr);
    Kovra::KoSetDocumentOpener(opener);
    // Any failure reports the path: the file is not a regular file, no opener is installed, or the
    // opener returns false.
    if (Kovra::IsRegularFile(file) && opener && opener(file, dir)) return;
    Kovra::ResMessageBox(Kovra::ResFmtLoadStr(kMsgOpenFile, {Shown(file)}),
                         Kovra::kMbOk | Kovra::kMbIconError);
}

}  // namespace KoVarEdt
