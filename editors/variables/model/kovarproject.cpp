// The document's life: finding a project's files, New, Open and Close with
// the prompt to save, the File commands with the recently used files, and
// what happens when the application gains or loses the activation.
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "components/koresource.h"
#include "editors/common/koeditorguard.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovarpaths.h"
#include "editors/variables/model/kovarstrings.h"

namespace KoVarEdt {

namespace {

// The name of a document that was never saved; File Save asks for a name.
const char* const kUntitledName = "untitled.kvf";

// A file that exists but is neither a file nor a folder (a device, a FIFO),
// which reading would never finish.
bool IsNoFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// The first file of the directory whose extension is ".kop" (letter case
// aside), by name; empty when there is none.
std::string FirstProjectFile(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".kop") == 0 &&
            Kovra::IsRegularFile(dir + name))
            names.push_back(name);
    }
    if (names.empty()) return {};
    return dir + *std::min_element(names.begin(), names.end());
}

// Sets a flag for the length of a scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

std::string KoVarDocument::ProjectFile(const std::string& path) const {
    return projectDir_.empty() ? path : projectDir_ + Kovra::NameOf(path);
}

void KoVarDocument::ReportFile(int id, const std::string& name) {
    ShowMessageBox(Kovra::ResFmtLoadStr(id, {name.empty() ? std::string("???") : name}),
                   Kovra::kMbOk | Kovra::kMbIconError);
}

void KoVarDocument::SelectFirstNode() {
    if (KoVarTree* tree = CurrentTreeView()) {
        view_->SelectTreeNode(tree->NodeAt(0));
        view_->FocusCurrentTree();
    }
}

// --- Names ---

std::string KoVarDocument::ResolveFileName(const std::string& name) {
    if (name.empty()) return {};
    try {
        const std::string passedDir = Kovra::FolderOf(name);
        const std::string full =
            Kovra::ExtractLongFileName(passedDir.empty() ? projectDir_ + name : name, false);
        if (full.empty()) return {};
        if (projectDir_.empty() || projectDir_ != passedDir) projectDir_ = Kovra::FolderOf(full);
        // The development shell's project file names the project's variable file.
        if (varFileName_.empty() && !projectDir_.empty()) {
            const std::string project = FirstProjectFile(projectDir_);
            const std::string variables =
                project.empty() ? std::string()
                                : Kovra::ExtractLongFileName(WithExtension(project, ".kvf"), true);
            if (!variables.empty()) varFileName_ = variables;
        }
        return full;
    } catch (const std::exception&) {
        // A name that cannot be resolved names no file; the caller reports
        // the file it could not open or create.
        KoRethrowSevere();
        return {};
    }
}

// --- New, Open, Close ---

bool KoVarDocument::NewFile(const std::string& name, bool quiet) {
    CloseDocument();
    const std::string file = ResolveFileName(name);
    const bool made = !file.empty();
    if (made) {
        varFileName_ = file;
        LoadVarFile();
        BuildCrossReference();
        LoadTextFile();
    } else {
        CloseDocument();
    }
    SelectFirstNode();
    if (!made && !quiet) ReportFile(kMsgCreateFile, name);
    UpdateActionStates();
    return made;
}

bool KoVarDocument::OpenFile(const std::string& name, bool quiet) {
    CloseDocument();
    const std::string file = ResolveFileName(name);
    if (file.empty() || !Kovra::IsRegularFile(file)) {
        // Nothing that resolving the name found stays: no document, no
        // project directory.
        CloseDocument();
        if (!quiet) ReportFile(kMsgOpenFile, file.empty() ? name : file);
        return false;
    }
    // Only files are read: a text-list or definition file that is a device or
    // a FIFO refuses the project.
    for (const char* ext : {".ktf", ".def"}) {
        const std::string companion = WithExtension(file, ext);
        if (!IsNoFile(companion)) continue;
        CloseDocument();
        if (!quiet) ReportFile(kMsgOpenFile, companion);
        return false;
    }
    varFileName_ = file;
    LoadVarFile();
    LoadTextFile();
    SelectFirstNode();
    BuildCrossReference();
    UpdateActionStates();
    return true;
}

void KoVarDocument::CloseDocument() {
    // Every page closes; a page that will not go is not asked again.
    for (KoVarEditorPage* page = ActiveEditor(); page;) {
        page->CloseEditor();
        KoVarEditorPage* next = ActiveEditor();
        page = next == page ? nullptr : next;
    }
    projectDir_.clear();
    varFileName_.clear();
    varFileDate_ = Kovra::KoDateTime();
    textFileDate_ = Kovra::KoDateTime();
    defFileDate_ = Kovra::KoDateTime();
    varFileVersion_ = KoFileStatus();
    textFileVersion_ = KoFileStatus();
    ClearUndo(false);
    // The trees go before the variables their nodes point at.
    for (KoVarTree& tree : trees_)
        tree.Clear();
    variablesDeleted_ = false;
    variableTable_.Clear();
    textTable_.Clear();
    textTable_.SetLastTxtLstId(0);
    textTable_.SetHighestTxtLstId(0);
    textTable_.ForgetTextFile();
    ClearMessages();
    UpdateActionStates();
}

bool KoVarDocument::AskSaveChanges() {
    const FlagScope scope(prompting);
    if (!HasDocument() || undoStack_.Empty()) return true;
    view_->BringToFront();
    const int answer = ShowMessageBox(Kovra::ResFmtLoadStr(kMsgSaveChanges, {varFileName_}),
                                      Kovra::kMbYesNoCancel | Kovra::kMbIconQuestion);
    if (answer == Kovra::kIdYes) return SaveFile(varFileName_, false);
    if (answer != Kovra::kIdNo) return false;
    promptDue = false;
    return true;
}

bool KoVarDocument::PromptSaveChanges() {
    if (closing || !promptDue || prompting) return true;
    return AskSaveChanges();
}

bool KoVarDocument::CloseFile() {
    if (!AskSaveChanges()) return false;
    CloseDocument();
    return true;
}

// --- File commands ---

bool KoVarDocument::FileNew() {
    return CloseFile() && NewFile(kUntitledName, false);
}

bool KoVarDocument::FileOpen() {
    const std::optional<std::string> chosen = view_->ChooseOpenName(Kovra::ResLoadStr(kStrVarFileFilter));
    if (!chosen || !CloseFile() || !OpenFile(*chosen, false)) return false;
    recentFiles_.Add(varFileName_);
    return true;
}

bool KoVarDocument::OpenRecentFile(const std::string& name) {
    // Cancel at the prompt keeps the document open.
    return CloseFile() && OpenFile(name, false);
}

bool KoVarDocument::FileSave() {
    if (!HasDocument()) return false;
    if (strcasecmp(Kovra::NameOf(varFileName_).c_str(), kUntitledName) == 0)
        return SaveFile(std::string(), false);
    return SaveFile(varFileName_, false);
}

bool KoVarDocument::FileSaveAs() {
    if (!HasDocument()) return false;
    const bool saved = SaveFile(std::string(), false);
    if (saved && HasDocument()) recentFiles_.Add(varFileName_);
    return saved;
}

bool KoVarDocument::FileClose() {
    return CloseFile();
}

// --- Activation ---

void KoVarDocument::Activate() {
    if (view_->IsShown() && !varFileDate_.Empty()) {
        Kovra::KoDateTime age;
        if (HasDocument() && Kovra::ReadFileAge(ProjectFile(varFileName_), age) && age != varFileDate_) {
            // The version the question is about, taken before it is asked.
            const KoFileStatus seen = KoFileStatus::Query(ProjectFile(varFileName_).c_str());
            const int answer = ShowMessageBox(Kovra::ResFmtLoadStr(kMsgReload, {varFileName_}),
                                              Kovra::kMbYesNo | Kovra::kMbIconQuestion);
            if (answer == Kovra::kIdYes) {
                const std::string file = varFileName_;
                OpenFile(file, false);
            } else {
                // The user has seen the change and keeps the document: a
                // save writes over this version without asking again.
                varFileVersion_ = seen;
            }
        }
        BuildCrossReference();
        // A text-list file that does not exist is not read again: that would
        // drop the lists made since the document was loaded.
        if (Kovra::IsRegularFile(ProjectFile(GetTextFileName()))) LoadTextFile();
        if (KoVarEditorPage* page = ActiveEditor()) page->RefreshOnActivate();
    }
    UpdateActionStates();
}

void KoVarDocument::Deactivate() {
    if (KoVarEditorPage* page = ActiveEditor()) page->CommitOnDeactivate();
}

bool KoVarDocument::CloseQuery() {
    const FlagScope scope(closing);
    view_->BringToFront();
    return CloseFile();
}

}  // namespace KoVarEdt
