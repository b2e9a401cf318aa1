// The main window's action table: its menus, the tree's pop-up menu and the
// tool bar made from it, and the states its enable rules give.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QToolBar>
#include <QTreeView>
#include <map>
#include <string>

#include "components/koresource.h"
#include "components/qt/komrulist.h"
#include "components/qt/koqtstring.h"
#include "editors/common/qt/kosettings.h"
#include "editors/palette/model/kopaletteclip.h"
#include "editors/palette/model/kopalettecopy.h"
#include "editors/palette/model/kopalettegen.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopaleditorform.h"
#include "editors/palette/qt/kopalmainform.h"

namespace KoPalEdt {

namespace {

// The number of recent files handed to the KoMruList built at the end of CreateActions.
constexpr int kMruEntries = 9;

// Packs the Ctrl modifier and a key into one int, so a table row can hold its shortcut as a plain
// number. Ctrl(Qt::Key_N) gives the same key sequence as the QKeySequence(Qt::CTRL | Qt::Key_N)
// that UpdateActionStates sets.
constexpr int Ctrl(Qt::Key key) {
    return QKeyCombination(Qt::CTRL, key).toCombined();
}

// Packs a key with no modifier into an int, as for Delete on ActionEditDelete. A row's shortcut of
// 0 means it has none.
constexpr int Key(Qt::Key key) {
    return QKeyCombination(key).toCombined();
}

using A = TMainForm::KoPalActions;
using S = KoPalActionStates;
using F = TMainForm;

}  // namespace

// Each row gives, in order: its parent menu's name, its object name, text and hint ids, shortcut,
// flags, the actions_ slot, the handler, and the enable and visible rules. CreateActions looks
// parents up by name, so a menu row must come before its children, and a separator row needs a
// parent. The vector is static, so the row pointers kept in ruled_ stay valid. The separator after
// File New shares fileNewVisible and hides along with it.
const std::vector<KoPalActionRow>& PaletteActionTable() {
    // clang-format off
    static const std::vector<KoPalActionRow> table = {
    {nullptr, "MenuFile", kStrFileMenu, 0, 0, kPalMenu, nullptr, nullptr, nullptr, nullptr},
    {"MenuFile", "ActionFileNew", kStrFileNew, kStrHintFileNew, Ctrl(Qt::Key_N), 0, &A::fileNew, &F::ActionFileNewExecute, &S::fileNew, &S::fileNewVisible},
    {"MenuFile", nullptr, 0, 0, 0, kPalSeparator, nullptr, nullptr, nullptr, &S::fileNewVisible},
    {"MenuFile", "ActionFileOpen", kStrFileOpen, kStrHintFileOpen, Ctrl(Qt::Key_O), 0, &A::fileOpen, &F::ActionFileOpenExecute, &S::open, nullptr},
    {"MenuFile", "MenuReopen", kStrReopen, 0, 0, kPalMenu, nullptr, nullptr, nullptr, &S::reopenVisible},  // the recent files
    {"MenuFile", nullptr, 0, 0, 0, kPalSeparator, nullptr, nullptr, nullptr, nullptr},
    {"MenuFile", "ActionFileSave", kStrFileSave, kStrHintFileSave, Ctrl(Qt::Key_S), 0, &A::fileSave, &F::ActionFileSaveExecute, &S::save, nullptr},
    {"MenuFile", "ActionFileSaveAs", kStrFileSaveAs, 0, 0, 0, &A::fileSaveAs, &F::ActionFileSaveAsExecute, &S::saveAs, &S::saveAsVisible},
    {"MenuFile", nullptr, 0, 0, 0, kPalSeparator, nullptr, nullptr, nullptr, nullptr},
    {"MenuFile", "ActionFileClose", kStrFileClose, 0, 0, 0, &A::fileClose, &F::ActionFileCloseExecute, &S::close, nullptr},
    {"MenuFile", "ActionFileCloseAll", kStrFileCloseAll, 0, 0, 0, &A::fileCloseAll, &F::ActionFileCloseAllExecute, &S::close, nullptr},
    {"MenuFile", nullptr, 0, 0, 0, kPalSeparator, nullptr, nullptr, nullptr, nullptr},
    {"MenuFile", "ActionFilePrint", kStrFilePrint, kStrHintFilePrint, Ctrl(Qt::Key_P), 0, &A::filePrint, nullptr, &S::print, nullptr},  // printing carries nothing out
    {"MenuFile", "ActionFileSetupPrinter", kStrFilePrintSetup, 0, 0, 0, &A::fileSetupPrinter, &F::ActionFileSetupPrinterExecute, &S::printSetup, nullptr},
    {"MenuFile", nullptr, 0, 0, 0, kPalSeparator, nullptr, nullptr, nullptr, nullptr},
    {"MenuFile", "ActionFileExit", kStrFileExit, 0, 0, 0, &A::fileExit, &F::ActionFileExitExecute, &S::exit, nullptr},
    {nullptr, "ActionFileReopen", kStrReopen, 0, 0, 0, &A::fileReopen, nullptr, nullptr, nullptr},  // on no control
    {nullptr, "MenuEdit", kStrEditMenu, 0, 0, kPalMenu, nullptr, nullptr, nullptr, &S::editMenuVisible},
    {"MenuEdit", "ActionEditUndo", kStrEditUndo, kStrHintEditUndo, Ctrl(Qt::Key_Z), 0, &A::editUndo, &F::ActionEditUndoExecute, &S::undo, nullptr},
    {"MenuEdit", nullptr, 0, 0, 0, kPalSeparator, nullptr, nullptr, nullptr, nullptr},
    {"MenuEdit", "ActionEditNew", kStrEditNewItem, kStrHintEditNewItem, 0, kPalPopup, &A::editNew, &F::ActionEditNewExecute, &S::editNew, nullptr},  // Ctrl+N while File New is not there
    {"MenuEdit", nullptr, 0, 0, 0, kPalSeparator, nullptr, nullptr, nullptr, nullptr},
    {"MenuEdit", "ActionEditCut", kStrEditCut, kStrHintEditCut, Ctrl(Qt::Key_X), kPalPopup, &A::editCut, &F::ActionEditCutExecute, &S::cut, nullptr},
    {"MenuEdit", "ActionEditCopy", kStrEditCopy, kStrHintEditCopy, Ctrl(Qt::Key_C), kPalPopup, &A::editCopy, &F::ActionEditCopyExecute, &S::copy, nullptr},
    {"MenuEdit", "ActionEditPaste", kStrEditPaste, kStrHintEditPaste, Ctrl(Qt::Key_V), kPalPopup, &A::editPaste, &F::ActionEditPasteExecute, &S::paste, nullptr},
    {"MenuEdit", nullptr, 0, 0, 0, kPalSeparator, nullptr, nullptr, nullptr, nullptr},
    {"MenuEdit", "ActionEditDelete", kStrEditDelete, kStrHintEditDelete, Key(Qt::Key_Delete), kPalPopup, &A::editDelete, &F::ActionEditDeleteExecute, &S::remove, nullptr},
    {"MenuEdit", "ActionEditRename", kStrEditRename, 0, 0, kPalPopup, &A::editRename, &F::ActionEditRenameExecute, &S::rename, nullptr},
    {nullptr, "MenuExtra", kStrExtraMenu, 0, 0, kPalMenu, nullptr, nullptr, nullptr, &S::extraMenuVisible},
    {"MenuExtra", "MenuRebuildPalette", kStrRebuildPalette, 0, 0, kPalMenu, nullptr, nullptr, nullptr, nullptr},
    {"MenuRebuildPalette", "ActionPaletteCreateSystem", kStrPaletteSystem, 0, 0, 0, &A::paletteCreateSystem, &F::ActionPaletteCreateSystemExecute, &S::system, nullptr},
    {"MenuRebuildPalette", "ActionPaletteCreateOptimal", kStrPaletteOptimal, 0, 0, 0, &A::paletteCreateOptimal, &F::ActionPaletteCreateOptimalExecute, &S::optimal, nullptr},
    {"MenuRebuildPalette", "ActionPaletteCreateEquable", kStrPaletteEquable, 0, 0, 0, &A::paletteCreateEquable, &F::ActionPaletteCreateEquableExecute, &S::equable, nullptr},
    {"MenuRebuildPalette", nullptr, 0, 0, 0, kPalSeparator, nullptr, nullptr, nullptr, nullptr},
    {"MenuRebuildPalette", "ActionPaletteFromBitmap", kStrPaletteFromBitmap, 0, 0, 0, &A::paletteFromBitmap, &F::ActionPaletteFromBitmapExecute, &S::fromBitmap, nullptr},
    {"MenuExtra", "ActionPaletteOptimize", kStrPaletteOptimize, 0, 0, 0, &A::paletteOptimize, &F::ActionPaletteOptimizeExecute, &S::optimize, nullptr},
    {"MenuExtra", "ActionPaletteResize", kStrPaletteResize, 0, 0, 0, &A::paletteResize, &F::ResizePalette, &S::resize, nullptr},
    {nullptr, "MenuHelp", kStrHelpMenu, 0, 0, kPalMenu, nullptr, nullptr, nullptr, nullptr},
    {"MenuHelp", "ActionHelpAbout", kStrHelpAbout, 0, 0, 0, &A::helpAbout, &F::ActionHelpAboutExecute, &S::about, nullptr},
    };
    // clang-format on
    return table;
}

// The tool bar's order is given by object names from the action table, with nullptr making a
// separator. Each name must belong to a plain action row, because menus and separators never enter
// the actions map and actions.at throws for a missing name.
const std::vector<const char*>& PaletteToolBarTable() {
    static const std::vector<const char*> table = {
        "ActionFileNew", "ActionFileOpen", "ActionFileSave",  nullptr, "ActionFilePrint", nullptr,
        "ActionEditCut", "ActionEditCopy", "ActionEditPaste", nullptr, "ActionEditUndo",
    };
    return table;
}

// A single pass over the table builds the menus, separators and actions. After that it picks out
// four menus, fills the tool bar and creates the recent-file list. treeMenu_ must exist before the
// loop, because kPalPopup rows are added to it during the loop.
void TMainForm::CreateActions() {
    treeMenu_ = new QMenu(this);
    // Both maps are keyed by object name and live only during this call. menus serves the parent
    // lookups and actions serves the tool bar.
    std::map<std::string, QMenu*> menus;
    std::map<std::string, QAction*> actions;
    for (const KoPalActionRow& row : PaletteActionTable()) {
        // Only top-level rows have no parent. at() throws when the named parent has not yet
        // appeared earlier in the table.
        QMenu* parent = row.parent ? menus.at(row.parent) : nullptr;
        QAction* item = nullptr;
        // The menu flag is tested before the separator flag, so a row that carried both would
        // become a menu.
        if (row.flags & kPalMenu) {
            const QString text = KoToQString(PaletteText(row.text));
            // Top-level menus go onto the menu bar in table order: File, Edit, Extra, Help.
            QMenu* menu = parent ? parent->addMenu(text) : menuBar()->addMenu(text);
            menu->setObjectName(QString::fromLatin1(row.name));
            menus[row.name] = menu;
            // The menu's own action becomes the row's item, so a visible rule such as
            // editMenuVisible hides the whole menu entry.
            item = menu->menuAction();
        } else if (row.flags & kPalSeparator) {
            item = parent->addSeparator();
        } else {
            // Each plain action is parented to the main window. Rows with no parent, such as
            // ActionFileReopen, are still created and stored but appear in no menu.
            item = new QAction(KoToQString(PaletteText(row.text)), this);
            item->setObjectName(QString::fromLatin1(row.name));
            if (row.shortcut) item->setShortcut(QKeySequence(row.shortcut));
            // A hint id of 0 skips the lookup, and a resource string that comes back empty leaves
            // the action without a tool tip.
            if (row.hint) {
                const std::string hint = Kovra::ResLoadStr(row.hint);
                if (!hint.empty()) item->setToolTip(KoToQString(hint));
            }
            // The handler is captured by value and every trigger runs it through Run. Rows with no
            // handler, such as print and reopen, get an action with no triggered connection at
            // all.
            if (row.handler)
                connect(item, &QAction::triggered, this,
                        [this, handler = row.handler] { Run([this, handler] { (this->*handler)(); }); });
            // The action is stored through the row's pointer-to-member, so other code reaches it
            // by field; UpdateActionStates uses actions_.editNew this way.
            actions_.*row.action = item;
            actions[row.name] = item;
            if (parent) parent->addAction(item);
            // The tree's pop-up menu holds the same QAction object, so its enabled and visible
            // states follow the main menu.
            if (row.flags & kPalPopup) treeMenu_->addAction(item);
        }
        // Only rows that carry a rule are kept for UpdateActionStates. Menus and separators are
        // among them when they have a visible rule.
        if (row.enabled || row.visible) ruled_.emplace_back(&row, item);
    }
    // at() throws if any of these menu rows is renamed or removed from the table.
    fileMenu_ = menus.at("MenuFile");
    reopenMenu_ = menus.at("MenuReopen");
    editMenu_ = menus.at("MenuEdit");
    extraMenu_ = menus.at("MenuExtra");

    // The tool bar is untitled, fixed in place and shows text only. It gets an object name of its
    // own.
    QToolBar* bar = addToolBar(QString());
    bar->setObjectName("MainToolBar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tool bar adds the same QAction objects used in the menus, so enabling and hiding follow
    // automatically.
    for (const char* name : PaletteToolBarTable()) {
        if (name)
            bar->addAction(actions.at(name));
        else
            bar->addSeparator();
    }

    // The recent-file list is given the Reopen menu, the settings organisation and product, its
    // key, and kMruEntries. A click is passed through Run to MRUListClick, with the file name
    // copied into the inner lambda.
    mru_ = std::make_unique<Kovra::KoMruList>(
        reopenMenu_, QString::fromLatin1(Kovra::kKoSettingsOrganization),
        Kovra::KoSettingsProduct(KoEditorKind::Palette), "MainForm.MRUList", kMruEntries,
        [this](const std::string& file) { Run([this, file] { MRUListClick(file); }); });
}

// --- commands that only pass on

void TMainForm::ActionFileExitExecute() {
    close();
}

// The four generator commands differ only in the mode they pass. GeneratePalette finds the active
// window's palette and records the undo item.
void TMainForm::ActionPaletteCreateSystemExecute() {
    GeneratePalette(kModeSystem);
}

void TMainForm::ActionPaletteCreateOptimalExecute() {
    GeneratePalette(kModeOptimal);
}

void TMainForm::ActionPaletteCreateEquableExecute() {
    GeneratePalette(kModeEquable);
}

void TMainForm::ActionPaletteOptimizeExecute() {
    GeneratePalette(kModeOptimize);
}

// --- action states

bool TMainForm::PrinterExists() const {
    // printerState_ caches the answer: negative means not asked yet, 0 means no printers, 1 means
    // at least one. Once it is set, a printer added later is not noticed.
    if (printerState_ < 0) printerState_ = QPrinterInfo::availablePrinterNames().isEmpty() ? 0 : 1;
    return printerState_ == 1;
}

// Gathers the window's state into a plain struct, so PaletteActionStates can compute every enable
// and visible rule without touching Qt objects.
KoPalActionInput TMainForm::ActionInput() const {
    KoPalActionInput in;
    in.groupsShown = CurrentTreeView() == groupsView_;
    const KoPalNode* node = SelectedNode();
    in.selectedKind = NodeKind(node);
    // The node is dereferenced only after its kind has proven to be kKindPalette, and its data is
    // checked for null before Protected is read.
    in.selectedProtected = in.selectedKind == kKindPalette && node->Data() && node->Data()->Protected();
    in.printerExists = PrinterExists();
    in.canUndo = CanUndo();
    in.fileCurrent = project_.HasFile();
    const TEditorForm* editor = ActiveEditor();
    in.editorActive = editor != nullptr;
    // The flags are 0 when no editor is active or the active editor has no palette.
    in.editorFlags = editor && editor->Palette() ? editor->Palette()->Flags() : 0;
    in.clipboardHasPalette = ClipboardHasPalettes(*clipboard_);
    in.environment = environment_;
    return in;
}

// All states are computed once, and then each kept row applies only the rules it names. A row
// without an enable rule keeps its enabled state as it is.
void TMainForm::UpdateActionStates() {
    const KoPalActionStates s = PaletteActionStates(ActionInput());
    for (const auto& [row, item] : ruled_) {
        if (row->enabled) item->setEnabled(s.*row->enabled);
        if (row->visible) item->setVisible(s.*row->visible);
    }
    // Ctrl+N is File New's; while that is not there, New Item's.
    actions_.editNew->setShortcut(s.fileNew ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_N));
}

}  // namespace KoPalEdt
