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

bool CommitUndo(const KoVarUndoStack& stack, const std::string& varFileName, const KoUndoLive& live) {
    if (varFileName.empty()) return false;
    try {
        // The files are read only when a deletion is to be made in them.
        std::unique_ptr<KoMemIniFile> varsFile;
        std::unique_ptr<KoMemIniFile> textsFile;
        const auto Vars = [&]() -> KoMemIniFile& {
            if (!varsFile) varsFile = std::make_unique<KoMemIniFile>(varFileName);
            return *varsFile;
        };
        const auto Texts = [&]() -> KoMemIniFile& {
            if (!textsFile) textsFile = std::make_unique<KoMemIniFile>(SetExt(varFileName.c_str(), ".ktf"));
            return *textsFile;
        };
        bool varsChanged = false;
        bool textsChanged = false;
        stack.ForEach([&](KoVarUndoItem& item) {
            KoVariable* variable = item.GetVariable();
            const KoTextList* list = item.GetTextList();
            if (item.kind == Kovra::kUndoDelete && variable) {
                // A variable of that id (pasted back, say) owns the section now.
                if (live.table && live.table->FindById(variable->GetId())) return;
                variable->QueueDeleteCommand(varFileName);
                const std::string section = variable->GetSectionName();
                KoMemIniFile& vars = Vars();
                if (vars.SectionExists(section) || vars.ValueExists(kVariableSection, section)) {
                    vars.DeleteKey(kVariableSection, section);
                    vars.EraseSection(section);
                    varsChanged = true;
                }
            } else if (item.kind == Kovra::kUndoDelete && list) {
                if (live.listIds.count(list->GetId())) return;
                const std::string section = list->GetSectionName();
                KoMemIniFile& texts = Texts();
                if (texts.SectionExists(section)) {
                    texts.EraseSection(section);
                    textsChanged = true;
                }
            } else if (item.kind == Kovra::kUndoModify && item.subKind == kChangeType && variable) {
                variable->QueueDeleteCommand(varFileName);
            }
        });
        bool written = true;
        if (varsChanged && !varsFile->UpdateFile()) written = false;
        if (textsChanged && !textsFile->UpdateFile()) written = false;
        return written;
    } catch (const std::exception&) {
        // The answer false is the failed save the caller reports.
        return false;
    }
}

}  // namespace KoVarEdt
