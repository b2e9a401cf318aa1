// The main window's File menu, the command line (the program's own and a
// later start's) with the environment's commands, the project's questions
// (KoPaletteProjectPorts), and Undo.
#include <QMetaObject>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QTreeView>
#include <QWidget>

#include "components/kocmdline.h"
#include "components/kofilefuncs.h"
#include "components/qt/koabout.h"
#include "components/qt/komrulist.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koeditorstart.h"
#include "editors/common/qt/koeditormain.h"
#include "editors/common/qt/koenvironment.h"
#include "editors/palette/model/kopalettecmdline.h"
#include "editors/palette/model/kopaletteprompt.h"
#include "editors/palette/model/kopalettescreens.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopaleditorform.h"
#include "editors/palette/qt/kopalmainform.h"
#include "support/filestatus.h"
#include "support/textfile.h"

namespace KoPalEdt {

// --- the file commands

void TMainForm::ActionFileNewExecute() {
    // PromptSaveChanges returning false cancels the New.
    if (PromptSaveChanges()) project_.NewFile(kUntitledName, false);
}

void TMainForm::ActionFileOpenExecute() {
    // The name is chosen before the save prompt, so cancelling the dialog leaves the project
    // untouched. Only a successful open reaches the recent-file list, and it uses CurrentFile
    // rather than the chosen name.
    const std::optional<std::string> file = dialogs_.chooseOpenName(this);
    if (!file || !PromptSaveChanges()) return;
    if (project_.OpenFile(*file, false)) mru_->Add(project_.CurrentFile());
}

void TMainForm::ActionFileSaveExecute() {
    project_.Save();
}

void TMainForm::ActionFileSaveAsExecute() {
    // SaveFile is given an empty name. The recent-file list gets the file only when the save
    // succeeded and the project has a file afterwards.
    if (project_.SaveFile({}, false) && project_.HasFile()) mru_->Add(project_.CurrentFile());
}

void TMainForm::ActionFileCloseExecute() {
    // Only the current tab's editor closes; with no tabs nothing happens.
    if (TEditorForm* editor = ActiveEditor()) editor->CloseEditor();
}

void TMainForm::ActionFileCloseAllExecute() {
    // Tabs are walked from the end because closing one shifts the later indices down. With three
    // tabs, closing index 0 first would turn the old index 1 into 0, and the loop would skip it.
    for (int i = EditorCount() - 1; i >= 0; --i) {
        if (TEditorForm* editor = Editor(i)) editor->CloseEditor();
    }
}

void TMainForm::ActionFileSetupPrinterExecute() {
    // The page setup dialog works on a printer object local to this call.
    QPrinter printer;
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void TMainForm::ActionHelpAboutExecute() {
    Kovra::KoShowAbout(this, windowTitle(),
                       QString::fromLatin1(KoEditorProfileOf(KoEditorKind::Palette).title) + "\n" +
                           QString::fromLatin1("The colour palettes of a VELTRA terminal project."));
}

void TMainForm::MRUListClick(const std::string& file) {
    // Unlike Open, this path does not call mru_->Add.
    if (PromptSaveChanges()) project_.OpenFile(file, false);
}

// --- the command line

bool TMainForm::ProcessCmdLine(int /*source*/, const Kovra::KoStringList* lines) {
    // A null list returns false. The source argument is ignored.
    if (!lines) return false;
    ReportToStandardError();
    // Every command line handled replaces all switches; an empty one keeps them.
    if (lines->Count() > 0) {
        const KoPalCmdLine cmd = ParsePaletteCmdLine(*lines);
        environment_ = cmd.environment;
        paletteArg_ = cmd.palette;
        command_ = cmd.command;
        bitmapArg_ = cmd.bitmap;
        // When the file on the line cannot be opened, states are refreshed and true is returned
        // without running a command or starting closeWatch_.
        if (cmd.file && !OpenCommandLineFile(*cmd.file)) {
            UpdateActionStates();
            return true;
        }
    }
    UpdateActionStates();
    // Outside the environment, false is returned after the refresh, even when a file was opened.
    if (!environment_) return false;
    // A word that CommandOfWord maps to 0 runs no command.
    if (const int command = CommandOfWord(command_)) {
        // An unattended run whose file could not be made has said so: it ends.
        if (unattended_ && commandFailed_) {
            PostClose();
        } else {
            PostCommandMessage(command);
        }
    }
    closeWatch_->Start();
    return true;
}

bool TMainForm::OpenCommandLineFile(const std::string& file) {
    // The watch starts before any prompt or file work.
    if (environment_) closeWatch_->Start();
    // The file open already stays as it is (with its changes).
    const std::string existing = Kovra::ExtractLongFileName(file, true);
    // An empty long name skips the comparison. The same file that is already open returns true
    // with no prompt.
    if (project_.HasFile() && !existing.empty() && KoSameFile(existing, project_.CurrentFile())) return true;
    // Returns false when the user cancels the save prompt.
    if (!PromptSaveChanges()) return false;
    if (project_.OpenFile(file, true)) return true;
    if (environment_) {
        // The environment's file exists from now on; an unattended ADAPT
        // writes it only when it took the palette.
        const bool saveNow = !unattended_ || CommandOfWord(command_) != kCommandAdapt;
        if (!project_.NewFile(file, false) || (saveNow && !project_.SaveFile(project_.CurrentFile(), false)))
            CommandFailed();
    } else {
        // Outside the environment a file that cannot be opened only gets a message, and true is
        // still returned.
        Kovra::ResMessageBox(kMsgOpenFile, {ShownName(file)}, Kovra::kMbOk | Kovra::kMbIconError);
    }
    return true;
}

void TMainForm::PostCommandMessage(int command) {
    // The window is minimized and the command is queued. The QPointer lets the queued call do
    // nothing if the window was destroyed before it ran.
    setWindowState(windowState() | Qt::WindowMinimized);
    QPointer<TMainForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, command] {
            if (self) self->Run([&self, command] { self->HandleCommandMessage(command); });
        },
        Qt::QueuedConnection);
}

void TMainForm::PostClose() {
    // The close is queued so it runs after the current handler has returned.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TMainForm::HandleCommandMessage(int command) {
    // Any other command returns here without PostClose.
    if (command != kCommandClose && command != kCommandAdapt) return;
    try {
        // CLOSE saves only when the project has a file.
        if (command == kCommandClose) {
            if (project_.HasFile() && !project_.SaveFile(project_.CurrentFile(), false)) CommandFailed();
        } else if (unattended_) {
            AdaptUnattended();
        } else if (!paletteArg_.empty() && !bitmapArg_.empty() && SelectPalette(paletteArg_)) {
            const std::string bitmap =
                CommandBitmapFile(project_.DefinitionPath(), project_.ProjectDir(), bitmapArg_);
            // In this branch a bitmap that yields no palette does not call CommandFailed; only a
            // failed save does.
            if (!bitmap.empty() && PaletteFromBitmap(bitmap) &&
                !project_.SaveFile(project_.CurrentFile(), false))
                CommandFailed();
        }
    } catch (...) {
        // Any exception is reported and counted as a failure, and control then falls through, so a
        // handled CLOSE or ADAPT always ends with PostClose.
        ReportFailure(KoEditorFailureText());
        CommandFailed();
    }
    PostClose();
}

void TMainForm::AdaptUnattended() {
    // An empty bitmapArg_ leaves bitmap empty, and the check below then reports bitmapArg_ itself
    // as the name.
    const std::string bitmap =
        bitmapArg_.empty() ? std::string()
                           : CommandBitmapFile(project_.DefinitionPath(), project_.ProjectDir(), bitmapArg_);
    // Each failure shows a single message and marks the command failed. The chain stops at the
    // first one, checking in order: bitmap file, palette, conversion, save.
    const auto fail = [this](int message, const std::string& name) {
        Kovra::ResMessageBox(message, {ShownName(name)}, Kovra::kMbOk | Kovra::kMbIconError);
        CommandFailed();
    };
    // Checked before anything reads it: a FIFO would hold the window in open().
    if (!KoIsRegularFile(bitmap)) {
        fail(kMsgOpenFile, bitmap.empty() ? bitmapArg_ : bitmap);
    } else if (!SelectPalette(paletteArg_)) {
        fail(kMsgOpenFile, paletteArg_);
    } else if (!PaletteFromBitmap(bitmap)) {
        fail(kMsgBitmapPalette, bitmap);
    } else if (!project_.SaveFile(project_.CurrentFile(), false)) {
        CommandFailed();  // its message said it
    }
}

bool TMainForm::SelectPalette(const std::string& name) {
    // An empty name fails before any lookup.
    if (name.empty()) return false;
    KoPaletteData* palette =
        project_.Table().FindBySection(CommandPaletteSection(project_.DefinitionPath(), name));
    KoPalNode* node = palette ? FindPaletteNode(palette) : nullptr;
    if (!node) return false;
    // A window that shows it already becomes the active one.
    if (ActivateEditor(palette)) return true;
    // Reached only when no window shows this palette, so OpenPaletteWindow's early false for an
    // open window does not arise here.
    return OpenPaletteWindow(palette->Name(), node);
}

// --- changes and the project

void TMainForm::StampUndoItem(KoUndoItem& item) const {
    // Records which page was showing and the absolute index of the selected node in that page's
    // tree, so Undo can restore the view.
    const QTreeView* view = CurrentTreeView();
    // The page is kPageNone when neither tree view is current.
    item.view = view == groupsView_ ? kPageGroups : view == screensView_ ? kPageScreens : kPageNone;
    const KoPalTree& tree = view == screensView_ ? project_.Screens() : project_.Groups();
    item.selectedIndex = tree.AbsoluteIndex(SelectedNode());
}

// Callers build this item before changing the palette, so it holds the palette as it was before
// the edit.
std::unique_ptr<KoUndoItem> TMainForm::PaletteChangeItem(const KoPaletteData* palette) const {
    auto item = std::make_unique<KoUndoItem>(kUndoChange);
    StampUndoItem(*item);
    item->text = palette->Name();
    item->SetPalette(palette);
    return item;
}

bool TMainForm::PushUndo(std::unique_ptr<KoUndoItem> item) {
    // When Push refuses the item, false is returned and the action states are not refreshed.
    if (!project_.UndoStack().Push(std::move(item))) return false;
    UpdateActionStates();
    return true;
}

void TMainForm::RestoreUndoView(KoPalUndoStack& stack) {
    stack.SetDescend(false);
    const KoUndoItem* top = stack.Top();
    // With no top item, or one stamped kPageNone, the groups page is shown.
    ShowPage(top && top->view != kPageNone ? top->view : kPageGroups);
    QTreeView* view = CurrentTreeView();
    if (!view) return;
    const KoPalTree& tree = view == screensView_ ? project_.Screens() : project_.Groups();
    view->selectionModel()->clear();
    KoPalNode* node = top ? tree.NodeAt(top->selectedIndex) : nullptr;
    // Falls back to the tree's first node when the stored index no longer resolves to a node.
    SelectNode(view, node ? node : tree.NodeAt(0));
}

void TMainForm::ActionEditUndoExecute() {
    if (project_.UndoStack().Empty()) return;
    project_.UndoStack().SetDescend(false);
    // The recorded page is shown before Replay, so replaying acts on the view the change was made
    // in.
    if (const KoUndoItem* top = project_.UndoStack().Top(); top->view != kPageNone) ShowPage(top->view);
    // With no tree view, nothing is replayed and the item stays on the stack.
    if (!CurrentTreeView()) return;
    editor_.Replay(project_.UndoStack());
    RestoreUndoView(project_.UndoStack());
    // Dropped only after RestoreUndoView, which reads Top.
    project_.UndoStack().DropTop();
    TreeChanged();
}

bool TMainForm::PromptSaveChanges() {
    return KoPalEdt::PromptSaveChanges(project_);
}

void TMainForm::BuildCrossReference() {
    Run([this] { KoPalEdt::BuildCrossReference(project_, project_.Screens()); });
    UpdateActionStates();
}

bool TMainForm::ReadUsePalette(const std::string& defFile, const std::string& screen,
                               Kovra::KoStringList* list) {
    return KoPalEdt::ReadUsePalette(defFile, screen, list);
}

// --- KoPaletteProjectPorts

std::optional<std::string> TMainForm::ChooseSaveName(const std::string& currentFile) {
    return dialogs_.chooseSaveName(this, currentFile);
}

void TMainForm::StoreActiveEditor() {
    if (TEditorForm* editor = ActiveEditor()) editor->StorePalette();
}

void TMainForm::CloseEditors() {
    // Walks backwards for the same reason as Close All: removing a tab shifts the later indices.
    for (int i = EditorCount() - 1; i >= 0; --i) {
        TEditorForm* editor = Editor(i);
        if (!editor) continue;
        // The project goes: a window whose colours cannot be stored goes too,
        // since its palette is about to be destroyed.
        if (!editor->CloseEditor()) RemoveEditorWindow(editor);
    }
}

void TMainForm::ProjectClosed() {
    // The message list is emptied when the project closes.
    messages_->clear();
}

void TMainForm::SelectFirstNode() {
    QTreeView* view = CurrentTreeView();
    if (!view) return;
    const KoPalTree& tree = view == screensView_ ? project_.Screens() : project_.Groups();
    // The current tree's root is selected and the view takes the focus.
    SelectNode(view, tree.Root());
    view->setFocus();
}

void TMainForm::RebuildScreens() {
    BuildCrossReference();
}

}  // namespace KoPalEdt
