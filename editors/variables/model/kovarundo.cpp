#include "editors/variables/model/kovarundo.h"

#include <exception>
#include <memory>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kotextlist.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovariabletable.h"
#include "support/filenames.h"

namespace KoVarEdt {

namespace {

const char* const kVariableSection = "Variable";

}  // namespace

KoVarUndoItem::KoVarUndoItem(uint8_t kind, uint8_t subKind) : KoUndoItemBase(kind, subKind) {}

KoVarUndoItem::~KoVarUndoItem() = default;

void KoVarUndoItem::SetVariable(KoVariable* variable) {
    variable_.reset();
    if (!variable) return;
    variable->LoadParams();
    auto copy = std::make_unique<KoVariable>();
    copy->Assign(variable);
    copy->SetStored(variable->IsStored());
    variable_ = std::move(copy);
}

void KoVarUndoItem::SetTextList(const KoTextList* list) {
    list_.reset();
    if (!list) return;
    auto copy = std::make_unique<KoTextList>(nullptr);
    copy->Assign(*list, nullptr);
    list_ = std::move(copy);
}

namespace {

// The commit's walk over the stack: deletions made in the files `vars` and
// `texts` hand out (none without them), the font editor's commands queued
// for `commandsFor` (none when it is empty). False when a command could not
// be queued.
template <class VarsFile, class TextsFile>
bool WalkCommit(const KoVarUndoStack& stack, const KoUndoLive& live, const std::string& commandsFor,
                VarsFile&& vars, TextsFile&& texts) {
    bool queued = true;
    stack.ForEach([&](KoVarUndoItem& item) {
        KoVariable* variable = item.GetVariable();
        const KoTextList* list = item.GetTextList();
        if (item.kind == Kovra::kUndoDelete && variable) {
            // A variable of that id (pasted back, say) owns the section now.
            if (live.table && live.table->FindById(variable->GetId())) return;
            if (!commandsFor.empty()) queued = variable->QueueDeleteCommand(commandsFor) && queued;
            KoMemIniFile* file = vars();
            const std::string section = variable->GetSectionName();
            if (file && (file->SectionExists(section) || file->ValueExists(kVariableSection, section))) {
                file->DeleteKey(kVariableSection, section);
                file->EraseSection(section);
            }
        } else if (item.kind == Kovra::kUndoDelete && list) {
            if (live.listIds.count(list->GetId())) return;
            KoMemIniFile* file = texts();
            const std::string section = list->GetSectionName();
            if (file && file->SectionExists(section)) file->EraseSection(section);
        } else if (item.kind == Kovra::kUndoModify && item.subKind == kChangeType && variable) {
            if (!commandsFor.empty()) queued = variable->QueueDeleteCommand(commandsFor) && queued;
        }
    });
    return queued;
}

KoMemIniFile* NoFile() {
    return nullptr;
}

}  // namespace

bool CommitUndo(const KoVarUndoStack& stack, const std::string& varFileName, const KoUndoLive& live) {
    if (varFileName.empty()) return false;
    try {
        // The files are read only when a deletion is to be made in them.
        std::unique_ptr<KoMemIniFile> varsFile;
        std::unique_ptr<KoMemIniFile> textsFile;
        const auto Vars = [&]() -> KoMemIniFile* {
            if (!varsFile) varsFile = std::make_unique<KoMemIniFile>(varFileName);
            return varsFile.get();
        };
        const auto Texts = [&]() -> KoMemIniFile* {
            if (!textsFile) textsFile = std::make_unique<KoMemIniFile>(SetExt(varFileName.c_str(), ".ktf"));
            return textsFile.get();
        };
        bool written = WalkCommit(stack, live, varFileName, Vars, Texts);
        // Only a file a deletion changed is written.
        if (varsFile && varsFile->Modified() && !varsFile->UpdateFile()) written = false;
        if (textsFile && textsFile->Modified() && !textsFile->UpdateFile()) written = false;
        return written;
    } catch (const std::exception&) {
        // The answer false is the failed save the caller reports.
        return false;
    }
}

void RemoveDeletedSections(const KoVarUndoStack& stack, const KoUndoLive& live, KoMemIniFile& vars,
                           KoMemIniFile& texts) {
    WalkCommit(
        stack, live, std::string(), [&] { return &vars; }, [&] { return &texts; });
}

bool QueueDeleteCommands(const KoVarUndoStack& stack, const std::string& varFileName,
                         const KoUndoLive& live) {
    return WalkCommit(stack, live, varFileName, NoFile, NoFile);
}

}  // namespace KoVarEdt
