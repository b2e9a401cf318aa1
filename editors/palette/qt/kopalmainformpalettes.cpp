// The main window's palette windows (one tab each), the generators on the
// active window's palette, and the tree edits' questions about the windows.
#include <QTabWidget>
#include <QTreeView>
#include <exception>

#include "components/kowaitcursor.h"
#include "components/qt/koqtstring.h"
#include "editors/common/kodeffile.h"
#include "editors/common/koeditorguard.h"
#include "editors/palette/model/kopalettegen.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopaleditorform.h"
#include "editors/palette/qt/kopalmainform.h"

namespace KoPalEdt {

// --- palette windows

int TMainForm::EditorCount() const {
    // Every tab counts as an editor here. Editor and ActiveEditor return nullptr for a widget that
    // is not a TEditorForm, so callers check for null.
    return mainTabControl_->count();
}

TEditorForm* TMainForm::Editor(int tab) const {
    return dynamic_cast<TEditorForm*>(mainTabControl_->widget(tab));
}

TEditorForm* TMainForm::ActiveEditor() const {
    return dynamic_cast<TEditorForm*>(mainTabControl_->currentWidget());
}

KoPalNode* TMainForm::FindEditorNode(const TEditorForm* editor) const {
    return editor && editor->Palette() ? FindPaletteNode(editor->Palette()) : nullptr;
}

TEditorForm* TMainForm::FindEditor(const KoPaletteData* palette) const {
    // A null palette matches no window. Otherwise a linear scan returns the first tab whose editor
    // shows this palette.
    if (!palette) return nullptr;
    for (int i = 0; i < EditorCount(); ++i) {
        if (TEditorForm* editor = Editor(i); editor && editor->Palette() == palette) return editor;
    }
    return nullptr;
}

bool TMainForm::ActivateEditor(const KoPaletteData* palette) {
    TEditorForm* editor = FindEditor(palette);
    if (!editor) return false;
    // switchingTabs_ is true only for the span of this tab change made from code.
    switchingTabs_ = true;
    mainTabControl_->setCurrentWidget(editor);
    switchingTabs_ = false;
    UpdateActionStates();
    return true;
}

bool TMainForm::OpenPaletteWindow(const std::string& name, KoPalNode* node) {
    if (!node || node->Kind() != kKindPalette || !node->Data()) return false;
    // An already open window is activated and false is returned, so false does not always mean
    // failure.
    if (ActivateEditor(node->Data())) return false;
    TEditorForm* editor = NewEditorWindow();
    if (!editor) return false;
    bool ok = false;
    try {
        // Only std::exception is caught here; other exceptions go on to the caller with the new
        // tab still in place.
        ok = editor->SetPaletteWait(name, node->Data());
    } catch (const std::exception&) {
        // The window goes again; the user learns why.
        ReportFailure(KoEditorFailureText());
        ok = false;
    }
    if (!ok) RemoveEditorWindow(editor);
    UpdateActionStates();
    return ok;
}

TEditorForm* TMainForm::NewEditorWindow() {
    try {
        // The try covers both creating the form and adding its tab. The catch clears
        // switchingTabs_ so it cannot stay true.
        auto* editor = new TEditorForm(this);
        switchingTabs_ = true;
        mainTabControl_->addTab(editor, QString());
        mainTabControl_->setCurrentWidget(editor);
        switchingTabs_ = false;
        return editor;
    } catch (const std::exception&) {
        switchingTabs_ = false;
        Kovra::ResMessageBox(kMsgCreateWindow, Kovra::kMbOk | Kovra::kMbIconError);
        return nullptr;
    }
}

void TMainForm::RemoveEditorWindow(TEditorForm* editor) {
    const int tab = mainTabControl_->indexOf(editor);
    // An editor that is not a tab is left alone.
    if (tab < 0) return;
    switchingTabs_ = true;
    mainTabControl_->removeTab(tab);
    switchingTabs_ = false;
    editor->hide();
    // Destroyed once the event that closes it is over.
    editor->deleteLater();
    // After removal, the groups tree selects the new active editor's node, or its root when there
    // is none.
    KoPalNode* node = FindEditorNode(ActiveEditor());
    SelectNode(groupsView_, node ? node : project_.Groups().Root());
    if (QTreeView* view = CurrentTreeView()) view->setFocus();
    UpdateActionStates();
}

bool TMainForm::SetEditorCaption(TEditorForm* editor, const std::string& name) {
    const int tab = mainTabControl_->indexOf(editor);
    if (tab < 0) return false;
    // The caption falls back to the palette name, and an identifier found in the definition file
    // replaces it.
    std::string caption = name;
    try {
        const std::string def = project_.DefinitionPath();
        if (!def.empty()) {
            const std::string identifier = LookupFileIdentifier(def, name);
            if (!identifier.empty()) caption = identifier;
        }
    } catch (const std::exception&) {
        KoRethrowSevere();
        caption = name;  // an unreadable companion file names nothing
    }
    mainTabControl_->setTabText(tab, KoToQString(caption));
    return true;
}

void TMainForm::MainTabControlChange() {
    // The node is selected in the groups view even when the screens page is current.
    if (KoPalNode* node = FindEditorNode(ActiveEditor())) SelectNode(groupsView_, node);
    if (QTreeView* view = CurrentTreeView()) view->setFocus();
    UpdateActionStates();
}

// --- generators

int TMainForm::PaletteSizeLimit() const {
    return KoPalEdt::PaletteSizeLimit(environment_);
}

// Returns the palette of the active editor's node only when that node is a palette with data.
// *editor is written only in that case, and callers may pass nullptr.
KoPaletteData* TMainForm::TargetPalette(TEditorForm** editor) const {
    TEditorForm* active = ActiveEditor();
    KoPalNode* node = FindEditorNode(active);
    if (!node || node->Kind() != kKindPalette || !node->Data()) return nullptr;
    if (editor) *editor = active;
    return node->Data();
}

void TMainForm::GeneratePalette(int mode) {
    TEditorForm* editor = nullptr;
    KoPaletteData* palette = TargetPalette(&editor);
    if (!palette) return;
    // Only System, and only on the system palette, reaches a protected one.
    if (palette->Protected() && !(mode == kModeSystem && (palette->Flags() & kPalFlagAuto) == 0)) return;
    // Made before Generate so the undo item holds the old colours. It is simply dropped when
    // Generate fails.
    std::unique_ptr<KoUndoItem> item = PaletteChangeItem(palette);
    bool ok = false;
    {
        // The wait cursor lasts only as long as Generate runs.
        Kovra::KoWaitCursor wait;
        ok = palette->Generate(mode);
    }
    if (ok) {
        editor->ReloadPalette();
        PushUndo(std::move(item));
    }
    UpdateActionStates();
}

bool TMainForm::PaletteFromBitmap(const std::string& file) {
    try {
        TEditorForm* editor = nullptr;
        KoPaletteData* palette = TargetPalette(&editor);
        if (!palette) return false;
        std::unique_ptr<KoUndoItem> item = PaletteChangeItem(palette);
        // On failure the prepared undo item is dropped and nothing is pushed.
        if (!SetPaletteFromBitmapFile(*palette, file, PaletteSizeLimit())) return false;
        editor->ReloadPalette();
        PushUndo(std::move(item));
        return true;
    } catch (const std::exception&) {
        // A bitmap that cannot be read is the caller's message 10 (or, for
        // the environment, a palette left as it was); out of memory and
        // faults of the editor go on to the guard.
        KoRethrowSevere();
        return false;
    }
}

void TMainForm::ActionPaletteFromBitmapExecute() {
    const KoPaletteData* palette = TargetPalette(nullptr);
    // Protection is checked here because PaletteFromBitmap does not check it.
    if (!palette || palette->Protected()) return;
    const std::optional<std::string> file = dialogs_.chooseBitmapName(this);
    if (!file) return;
    if (!PaletteFromBitmap(*file))
        Kovra::ResMessageBox(kMsgBitmapPalette, {ShownName(*file)}, Kovra::kMbOk | Kovra::kMbIconError);
    UpdateActionStates();
}

void TMainForm::ResizePalette() {
    TEditorForm* editor = nullptr;
    KoPaletteData* palette = TargetPalette(&editor);
    if (!palette || palette->Protected()) return;
    const int limit = PaletteSizeLimit();
    // Cancelling returns before any undo item is made. The chosen size goes straight to Resize.
    const std::optional<int> size = dialogs_.chooseSize(this, palette->Count(), 2, limit, limit);
    if (!size) return;
    std::unique_ptr<KoUndoItem> item = PaletteChangeItem(palette);
    palette->Resize(*size);
    editor->ReloadPalette();
    PushUndo(std::move(item));
}

// --- KoPalEditPorts

void TMainForm::PaletteDeleting(KoPaletteData* palette) {
    if (!palette) return;
    // The window is closed first. If its colours cannot be stored it is removed anyway, because
    // the palette is going.
    if (TEditorForm* editor = FindEditor(palette)) {
        // The palette goes: its window goes also when its colours cannot be stored.
        if (!editor->CloseEditor()) RemoveEditorWindow(editor);
    }
    // Matching screen nodes are collected first and cleared afterwards, so ForEach never sees a
    // node change during its walk. No screen node then keeps this palette's pointer.
    std::vector<KoPalNode*> shown;
    project_.Screens().ForEach([&](KoPalNode* node) {
        if (node->Data() == palette) shown.push_back(node);
    });
    for (KoPalNode* node : shown)
        node->SetData(nullptr);
}

bool TMainForm::PaletteWindowOpen(const KoPaletteData* palette) const {
    return FindEditor(palette) != nullptr;
}

void TMainForm::ReloadPaletteWindow(KoPaletteData* palette) {
    if (TEditorForm* editor = FindEditor(palette)) editor->ReloadPalette();
}

void TMainForm::RenamePaletteWindow(KoPaletteData* palette, const std::string& name) {
    if (TEditorForm* editor = FindEditor(palette)) editor->SetName(name);
}

}  // namespace KoPalEdt
