// The main window's File and Edit menu commands and the command interface:
// the environment's calls and a second start's, new bitmaps (New Bitmap,
// the assistant, From Clipboard), open, save, close, print, the recent
// files, and the enable rules of the two menus (BmpActionStates).
#include <QAction>
#include <optional>

#include "components/koresource.h"
#include "components/kowaitcursor.h"
#include "components/qt/komrulist.h"
#include "editors/bitmap/model/kobmpfunction.h"
#include "editors/bitmap/model/kobmpstrings.h"
#include "editors/bitmap/qt/kobmpcreatecommands.h"
#include "editors/bitmap/qt/kobmpmainwindow.h"
#include "editors/bitmap/qt/kobmppaintwindow.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/qt/kocommandrun.h"
#include "editors/common/qt/koenvironment.h"

namespace KoBmpEdt {

void TMainWindow::OpenFailed(const std::string& name) {
    Kovra::ResMessageBox(kMsgOpenFile, {ShownName(name)}, Kovra::kMbIconError);
}

// --- the command interface

bool TMainWindow::ExecuteCommand(int source, const Kovra::KoStringList* args) {
    // Without arguments there is nothing to run. The call still counts as handled, as it does on
    // every path through this method.
    if (!args) return true;
    // The branches below read both the parsed `call` and `settings_`: the files and the command
    // come from `call`, and the edit file, sizes and command text come from `settings_`.
    const KoBmpCommandCall call = ParseCommand(*args, settings_);
    // A start that is not the environment's only opens the files it names, each failure with its
    // own message. Its command is ignored.
    if (!settings_.LaunchedByEnvironment) {
        for (const std::string& file : call.files)
            if (!OpenFile(file)) OpenFailed(file);
        return true;
    }
    timerClose_->Start();
    switch (call.command) {
        case KoBmpCommand::kCreate:
            // Started for it (the program's own arguments), nobody watches the run.
            RunCreate(source == 1);
            break;
        case KoBmpCommand::kAssist:
            // The assistant starts once the current event is over.
            QMetaObject::invokeMethod(
                this, [this] { Item("NewAssist")->trigger(); }, Qt::QueuedConnection);
            break;
        case KoBmpCommand::kEdit:
            // The file comes from `settings_.file`, not from `call.files`.
            if (!OpenFile(settings_.file)) OpenFailed(settings_.file);
            break;
        default:
            // Started for a command it does not have: the run fails and says so.
            if (call.unknownWord && source == 1) {
                KoCommandRun::Report(Kovra::ResFmtLoadStr(kMsgCannotExecuteTheCommand, {settings_.command}));
                KoCommandRun::Fail();
            }
            break;
    }
    return true;
}

// Adds a tab and creates the environment's sheet from `settings_` (width, height, bits), gives it
// the terminal palette, and saves it to `settings_.file` when one is named. `done` ends true only
// if creation succeeded and, when saving, the save succeeded too.
void TMainWindow::RunCreate(bool unattended) {
    std::optional<KoCommandRun> run;
    // The run object exists only for unattended calls and lives until the method returns, so the
    // reports and the failure below go to it.
    if (unattended) run.emplace();
    bool done = false;
    try {
        if (TPaintWindow* window = AddPaintWindow()) {
            KoBmpDocument& document = window->Document();
            if (CreateSheet(document, settings_.width, settings_.height, 0xFFFFFF, settings_.bitspixel)) {
                SetTerminalPalette(&document.Image(), CreateColorCount(settings_), false);
                done = true;
                if (!settings_.file.empty()) {
                    SetTabCaption(window, settings_.file);
                    done = SaveSheet(document, settings_.file, kBitmapFormat, settings_.bitspixel);
                    RefreshProjectImage();
                }
                window->ForceRepaint();
                UpdatePaletteBar();
            } else {
                ClosePaintWindow(window);
            }
        }
        UpdateView();
    } catch (...) {
        // Interactive callers get the exception back. An unattended run records the editor's
        // failure text and counts the command as failed.
        if (!unattended) throw;
        KoCommandRun::Report(KoEditorFailureText());
        done = false;
    }
    // A failed command run ends with status 1 instead of waiting for a user,
    // and says why.
    if (!unattended || done) return;
    // Nothing reported yet means the failure has no message of its own, for example a tab that
    // could not be added. The save message naming `settings_.file` stands in for it.
    if (run->Lines() == 0)
        KoCommandRun::Report(Kovra::ResFmtLoadStr(kMsgSaveFile, {ShownName(settings_.file)}));
    KoCommandRun::Fail();
}

// --- new bitmaps

KoCreateLimits TMainWindow::CreateLimits() const {
    // Outside the environment the dialogs get default limits. Inside it they are bound to the
    // environment's width, height and bits.
    if (!settings_.LaunchedByEnvironment) return KoCreateLimits{};
    return KoCreateLimits{true, settings_.width, settings_.height, settings_.bitspixel};
}

void TMainWindow::NewBitmapClick(int /*tag*/) {
    // No terminal palette for a bitmap made here.
    if (const std::optional<KoNewBitmapChoice> choice =
            RunNewBitmapDialog(this, createDialogs_, CreateLimits())) {
        if (TPaintWindow* window = AddPaintWindow()) {
            // A sheet that cannot be created closes its tab again. UpdateView runs even when the
            // dialog was cancelled.
            if (CreateSheet(window->Document(), choice->width, choice->height, choice->background,
                            choice->bits))
                window->ForceRepaint();
            else
                ClosePaintWindow(window);
        }
    }
    UpdateView();
}

void TMainWindow::AssistClick(int /*tag*/) {
    const std::optional<KoImage> made = RunAssistant(this, createDialogs_, CreateLimits());
    if (made) {
        if (TPaintWindow* window = AddPaintWindow()) {
            KoBmpDocument& document = window->Document();
            if (SetSheetBitmap(document, *made)) {
                // Only a requested assistant with a named file saves straight to that file. Its
                // save result is ignored, and the tab keeps its caption either way.
                if (settings_.AssistRequested && !settings_.file.empty()) {
                    SetTabCaption(window, settings_.file);
                    SaveSheet(document, settings_.file, kBitmapFormat, settings_.bitspixel);
                    RefreshProjectImage();
                }
                window->ForceRepaint();
            } else {
                ClosePaintWindow(window);
            }
        }
    }
    UpdateView();
    // Cleared after every run, cancelled or not, so a later assistant started from the menu does
    // not save over `settings_.file`.
    settings_.AssistRequested = false;
}

void TMainWindow::NewFromClipboardClick(int /*tag*/) {
    Kovra::KoWaitCursor wait;
    const std::optional<KoImage> pasted = ClipboardBitmap(createDialogs_);
    // No picture on the clipboard returns before any tab is added or the view is updated.
    if (!pasted) return;
    if (TPaintWindow* window = AddPaintWindow()) {
        if (SetSheetBitmap(window->Document(), *pasted))
            window->ForceRepaint();
        else
            ClosePaintWindow(window);
    }
    UpdateView();
}

// Built afresh each time a menu opens, so the enable rules see the current clipboard, printers and
// active tab.
KoBmpActionInput TMainWindow::ActionInput() const {
    KoBmpActionInput input;
    input.clipboardHasPicture = dialogs_.clipboardHasPicture();
    input.printers = dialogs_.printersAvailable();
    input.paintWindowActive = ActivePaintWindow() != nullptr;
    input.canUndo = CanUndo();
    input.canCopy = CanCopy();
    return input;
}

void TMainWindow::MainMenuFileClick(int /*tag*/) {
    const KoBmpActionStates s = BmpActionStates(ActionInput());
    // These items are always enabled. The others follow BmpActionStates.
    for (const char* name : {"MainMenuNew", "NewBitmap", "MainMenuOpen", "MainMenuReopen", "MainMenuExit"})
        Item(name)->setEnabled(true);
    Item("NewFromClipboard")->setEnabled(s.newFromClipboard);
    Item("MainMenuSave")->setEnabled(s.save);
    Item("MainMenuSaveAs")->setEnabled(s.saveAs);
    Item("MainMenuFileClose")->setEnabled(s.close);
    Item("MainMenuFileCloseAll")->setEnabled(s.closeAll);
    Item("MainMenuPrint")->setEnabled(s.print);
    Item("MainMenuPrintSetup")->setEnabled(s.printSetup);
}

void TMainWindow::MainMenuEditClick(int /*tag*/) {
    const KoBmpActionStates s = BmpActionStates(ActionInput());
    Item("MainMenuUndo")->setEnabled(s.undo);
    Item("MainMenuCopy")->setEnabled(s.copy);
    Item("MainMenuPaste")->setEnabled(s.paste);
    Item("MenuPasteFromFile")->setEnabled(s.pasteFromFile);
}

void TMainWindow::MenuNothingClick(int /*tag*/) {}

// --- file commands

void TMainWindow::MainMenuOpenClick(int /*tag*/) {
    const std::optional<std::string> name = dialogs_.chooseOpenName(this);
    if (!name) return;
    // The wait cursor starts only after the file dialog has closed.
    Kovra::KoWaitCursor wait;
    if (!OpenFile(*name)) OpenFailed(*name);
}

void TMainWindow::MainMenuSaveClick(int /*tag*/) {
    TPaintWindow* window = ActivePaintWindow();
    // SaveWindow asks for a name itself when the document has none.
    if (window && window->Document().HasBitmap()) SaveWindow(window);
}

void TMainWindow::MainMenuSaveAsClick(int /*tag*/) {
    TPaintWindow* window = ActivePaintWindow();
    if (!window || !window->Document().HasBitmap()) return;
    KoBmpDocument& document = window->Document();
    const std::optional<KoSaveChoice> choice =
        dialogs_.chooseSaveName(this, SaveFormats(settings_.LaunchedByEnvironment, settings_.bitspixel),
                                document.FileName().empty() ? document.Caption() : document.FileName());
    if (!choice) return;
    // A choice of 0 bits keeps the bitmap's depth: an 8-bit image saved with bits 0 is written
    // with 8.
    const int bits = choice->bits ? choice->bits : document.Image().Bits();
    // A failed save leaves the recent files as they were.
    if (SaveSheet(document, choice->name, choice->format, bits)) {
        mru_->Add(choice->name);
        RefreshProjectImage();
    }
    window->ForceRepaint();
}

void TMainWindow::MainMenuFileCloseClick(int /*tag*/) {
    // ClosePaintWindow may ask to save, and the tab stays when that is refused.
    if (TPaintWindow* window = ActivePaintWindow()) ClosePaintWindow(window);
}

void TMainWindow::MainMenuFileCloseAllClick(int /*tag*/) {
    CloseAll();
}

void TMainWindow::MainMenuPrintClick(int /*tag*/) {
    if (TPaintWindow* window = ActivePaintWindow()) PrintSheet(window, window->FileName());
}

void TMainWindow::MainMenuPrintSetupClick(int /*tag*/) {
    dialogs_.runPrinterSetup(this, *printer_);
}

void TMainWindow::MainMenuExitClick(int /*tag*/) {
    close();
}

void TMainWindow::MainMenuUndoClick(int /*tag*/) {
    if (TPaintWindow* window = ActivePaintWindow()) window->RestoreUndo();
}

void TMainWindow::MainMenuRegionDeleteClick(int /*tag*/) {
    if (TPaintWindow* window = ActivePaintWindow()) {
        // Same reset as ResetRegion: marking 0, then the region tool is applied again.
        window->SetRegionMarking(0);
        window->ApplyRegionTool();
    }
}

void TMainWindow::MainMenuPanWindowClick(int /*tag*/) {
    QAction* item = Item("MainMenuPanWindow");
    // The item has already changed its check mark.
    if (ActivePaintWindow()) {
        ShowPanWindow(item->isChecked());
    } else {
        // Without a bitmap tab the toggle is undone, so the check mark stays as it was.
        item->setChecked(!item->isChecked());
    }
}

void TMainWindow::MRUListClick(const std::string& file) {
    // A file already open in a tab is only brought to the front.
    if (ActivateOpenFile(file)) return;
    // `remove` is set only by a failed load or a thrown std::exception. A tab that could not be
    // added leaves the recent list unchanged.
    bool remove = false;
    try {
        if (TPaintWindow* window = AddPaintWindow()) {
            if (LoadSheet(window->Document(), file)) {
                window->ForceRepaint();
            } else {
                ClosePaintWindow(window);
                remove = true;
            }
        }
        UpdateView();
    } catch (const std::exception&) {
        remove = true;
    }
    if (!remove) return;
    OpenFailed(file);
    // A file that fails from the recent list is dropped from it, after the error message.
    mru_->Remove(file);
}

}  // namespace KoBmpEdt
