// The main window's sources: a tab of a source window per open source, and
// opening, creating, saving and closing them.
#include <sys/stat.h>

#include <QTabWidget>

#include "components/kofilefuncs.h"
#include "components/qt/komrulist.h"
#include "editors/common/kodeffile.h"
#include "editors/common/kofilepaths.h"
#include "editors/source/model/kosrcdeffile.h"
#include "editors/source/model/kosrcfile.h"
#include "editors/source/qt/kosrceditorform.h"
#include "editors/source/qt/kosrcmainform.h"
#include "editors/source/qt/kosrcmainformtexts.h"

namespace KoSrcEdt {

namespace {

// Two names of one file: the same device and node, or the same text when
// either is missing.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // When both names can be read, they name the same file if device and inode match. If either
    // stat fails, the two names must match exactly as text.
    if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return a == b;
}

}  // namespace

// --- editors and tabs

TEditorForm* TMainForm::Editor(int index) const {
    // The result is null for an index outside the tabs or for a page that is not a source window.
    return qobject_cast<TEditorForm*>(mainTabControl_->widget(index));
}

int TMainForm::EditorCount() const {
    return mainTabControl_->count();
}

TEditorForm* TMainForm::ActiveEditor() const {
    // The result is null when no tab is open.
    return qobject_cast<TEditorForm*>(mainTabControl_->currentWidget());
}

void TMainForm::ForActive(const std::function<void(TEditorForm*)>& command) {
    if (TEditorForm* editor = ActiveEditor()) command(editor);
}

TEditorForm* TMainForm::OpenEditorTab() {
    auto* editor = new TEditorForm(mainTabControl_);
    editor->SetMainWindow(this);
    editor->SetProgramDir(programDir_);
    // The tab starts without a caption. SetEditorTabCaption names it later.
    const int index = mainTabControl_->addTab(editor, QString());
    if (index < 0) {
        delete editor;
        ShowError(kMsgCreateWindow, "");
        return nullptr;
    }
    mainTabControl_->setCurrentIndex(index);
    // The new tab is made current before the states are updated, so the rules that depend on an
    // open source see it.
    UpdateActionStates();
    return editor;
}

void TMainForm::RemoveEditorTab(TEditorForm* editor) {
    const int index = mainTabControl_->indexOf(editor);
    if (index >= 0) mainTabControl_->removeTab(index);
    // The link to the main window is cut before deletion. deleteLater leaves the object alive
    // until control returns to the event loop.
    editor->SetMainWindow(nullptr);
    editor->deleteLater();
    UpdateActionStates();
}

bool TMainForm::RenameTab(TEditorForm* form, const std::string& caption) {
    // The caption passed in is used only while the source has no file name. The method always
    // reports success.
    SetEditorTabCaption(form, form->GetFileName().empty() ? caption : form->GetFileName());
    return true;
}

void TMainForm::SetEditorTabCaption(TEditorForm* editor, const std::string& fileName) {
    const int index = mainTabControl_->indexOf(editor);
    if (index < 0) return;
    std::string caption;
    // A file in the definition file's folder is shown by its identifier there. Otherwise the tab
    // falls back to Kovra::NameOf and then to the whole name.
    if (!defFile_.empty() && Kovra::FolderOf(fileName) == Kovra::FolderOf(defFile_))
        caption = LookupFileIdentifier(defFile_, fileName);
    if (caption.empty()) caption = Kovra::NameOf(fileName);
    if (caption.empty()) caption = fileName;
    mainTabControl_->setTabText(index, KoToQString(caption));
}

void TMainForm::ApplyParserStyles(const std::string& fileName) {
    // The style is applied to the active tab, which is the new one right after OpenEditorTab.
    if (TEditorForm* editor = ActiveEditor()) editor->SetLanguage(LanguageOfFile(fileName));
}

std::string TMainForm::ResolveFileName(const std::string& input) {
    // An empty input stays empty and leaves the project untouched.
    if (input.empty()) return input;
    std::string name = input;
    // A name without '/' is taken as relative to projectDir_, which is joined directly without a
    // separator.
    if (name.find('/') == std::string::npos) name = projectDir_ + name;
    name = Kovra::ExtractLongFileName(name, false);
    // The first file opened sets the project folder. Its definition file is looked up only while
    // none is known, after which the trees and states are refreshed.
    if (projectDir_.empty()) projectDir_ = Kovra::FolderOf(name);
    if (defFile_.empty() && !projectDir_.empty()) {
        defFile_ = FindDefinitionByProjectFile(projectDir_);
        if (hooks_.buildTrees) hooks_.buildTrees();
        UpdateActionStates();
    }
    return name;
}

bool TMainForm::ActivateOpenFile(const std::string& name) {
    const std::string wanted = Kovra::ExtractLongFileName(name, false);
    for (int i = 0; i < EditorCount(); ++i) {
        const std::string open = Editor(i)->GetFileName();
        // Each named open source is compared on its long name through SameFile, and the first
        // match becomes the current tab.
        if (!open.empty() && SameFile(Kovra::ExtractLongFileName(open, false), wanted)) {
            mainTabControl_->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool TMainForm::OpenFile(const std::string& input, bool quiet) {
    const std::string name = ResolveFileName(input);
    bool ok = false;
    if (!name.empty()) {
        // A source that is already open is only brought forward, and the recent list is not
        // touched.
        if (ActivateOpenFile(name)) return true;
        if (TEditorForm* editor = OpenEditorTab()) {
            // The language comes first: it brings the templates, and the
            // text is styled once, as it is shown.
            ApplyParserStyles(name);
            if (editor->LoadFile(name)) {
                mru_->Add(name);
                ok = true;
            } else {
                // A failed load removes the tab and also drops the name from the recent list.
                RemoveEditorTab(editor);
                mru_->Remove(name);
            }
        }
    }
    // An empty resolved name also counts as failure, so the error is shown with an empty name.
    if (!ok && !quiet) ShowError(kMsgOpenFile, name);
    return ok;
}

bool TMainForm::NewFile(const std::string& input, bool quiet) {
    const std::string name = ResolveFileName(input);
    bool ok = false;
    if (TEditorForm* editor = OpenEditorTab()) {
        if (editor->SetFileName(name)) {
            ApplyParserStyles(name);
            ok = editor->NewFile();
        }
        // The tab is removed if either the name or the new text is refused.
        if (!ok) RemoveEditorTab(editor);
    }
    if (!ok && !quiet) ShowError(kMsgCreateFile, name);
    return ok;
}

bool TMainForm::SaveEditor(TEditorForm* editor, bool quiet) {
    if (!editor) return false;
    // A source without a file name counts as failed without SaveFile being tried.
    const bool ok = !editor->GetFileName().empty() && editor->SaveFile();
    // A newer file the user kept is no failure: the source stays modified.
    if (!ok && !quiet && !editor->Document().NewerFileKept()) ShowError(kMsgWriteFile, editor->GetFileName());
    return ok;
}

bool TMainForm::SaveActiveEditor(bool quiet) {
    return SaveEditor(ActiveEditor(), quiet);
}

bool TMainForm::SaveActiveEditorAs(bool quiet) {
    TEditorForm* editor = ActiveEditor();
    if (!editor) return false;
    const std::optional<std::string> chosen =
        dialogs_.chooseSaveName
            ? dialogs_.chooseSaveName(this,
                                      editor->GetFileName().empty() ? projectDir_ : editor->GetFileName())
            : std::nullopt;
    // A missing chooser callback, a cancel or an empty choice returns false without a message.
    const std::string name = chosen.value_or(std::string());
    if (name.empty()) return false;
    // The source keeps its own name and tab until the file under the new
    // name holds its text.
    const bool ok = editor->SaveFileAs(name);
    if (!ok && !quiet && !editor->Document().NewerFileKept()) ShowError(kMsgWriteFile, name);
    // The new name is added to the recent list only after the save succeeds.
    if (ok) mru_->Add(name);
    return ok;
}

bool TMainForm::CloseEditor(TEditorForm* form) {
    // A form that is not in a tab is refused.
    if (!form || mainTabControl_->indexOf(form) < 0) return false;
    if (form->GetModified()) {
        // The form is made current before the question. Besides showing the user which source is
        // meant, this lets SaveActiveEditorAs below act on this form.
        mainTabControl_->setCurrentWidget(form);
        const int answer = Kovra::ResMessageBox(kMsgSaveChanges, {OrUnknown(form->GetFileName(), "untitled")},
                                                Kovra::kMbYesNoCancel | Kovra::kMbIconQuestion);
        // Cancel keeps the tab open, No closes it and drops the changes, and Yes saves first.
        if (answer == Kovra::kIdCancel) return false;
        if (answer == Kovra::kIdYes) {
            // An unnamed source asks for a name; a save that does not happen
            // keeps the tab, and the source with it.
            const bool saved =
                form->GetFileName().empty() ? SaveActiveEditorAs(false) : SaveEditor(form, false);
            if (!saved) return false;
        }
    }
    RemoveEditorTab(form);
    return true;
}

bool TMainForm::CloseAll() {
    // The walk goes from the last tab down, so a tab removed during the walk does not shift the
    // indices still to visit.
    for (int i = EditorCount() - 1; i >= 0; --i)
        if (TEditorForm* editor = Editor(i)) editor->CloseFile();
    // The result is true only if every tab closed; a single kept source makes it false.
    return EditorCount() == 0;
}

void TMainForm::MenuFileClose() {
    // Without an active source, nothing happens.
    ForActive([](TEditorForm* e) { e->CloseFile(); });
}

bool TMainForm::InsertTextInEditor(const std::string& text) {
    TEditorForm* editor = ActiveEditor();
    // Empty text is refused, as is a call with no source open.
    return editor && !text.empty() && editor->InsertText(text);
}

}  // namespace KoSrcEdt
