/*
 * Caches the project's text lists and hands out new list ids. lists_ owns each KoTextList by id.
 * FindList only looks in the cache, while GetOrCreateList and CreateList read a missing list from
 * the parsed .ktf file that file_ keeps. NewListId draws free ids from a cycle set by
 * lastTxtLstId_ and highestTxtLstId_, and both counters are written back to [Default]. WriteIni
 * writes every cached list, drops the parsed file so the next TextFile parses it again, and
 * empties the cache only when all was written.
 */
#include "editors/variables/model/kotexttable.h"

#include <cstdint>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovartext.h"
#include "support/filenames.h"

namespace KoVarEdt {

namespace {

const char* const kDefaultSection = "Default";
const char* const kLastIdKey = "LastTxtLstId";
const char* const kHighestIdKey = "HighestTxtLstId";
const char* const kTextlistSection = "Textlist";
const char* const kAutoName = "@AUTO";
constexpr int kDefaultHighestId = 255;
// Used to strip "Textlist" from the [Textlist] keys in GetListNames, so that "Textlist3" yields id
// 3.
constexpr size_t kPrefixLength = 8;  // "Textlist"

}  // namespace

KoTextTable::KoTextTable(KoVarDocument* mainWindow) : mainWindow_(mainWindow) {}

KoTextTable::~KoTextTable() = default;

void KoTextTable::Clear() {
    lists_.clear();
}

std::string KoTextTable::GetFileName() const {
    if (!mainWindow_) return {};
    const std::string& varFile = mainWindow_->GetVarFileName();
    if (varFile.empty()) return {};
    return SetExt(varFile.c_str(), ".ktf");
}

const KoMemIniFile* KoTextTable::TextFile() {
    return file_.Get(GetFileName());
}

void KoTextTable::ForgetTextFile() {
    file_.Forget();
}

KoTextList* KoTextTable::FindList(int listId) const {
    const auto it = lists_.find(listId);
    // The pointer does not own the list; it lives only as long as lists_ keeps its entry.
    return it == lists_.end() ? nullptr : it->second.get();
}

KoTextList* KoTextTable::GetList(int listId) {
    return GetOrCreateList(listId, std::string());
}

KoTextList* KoTextTable::GetOrCreateList(int listId, const std::string& name) {
    // A cached list is returned as it is, and `name` is ignored for it.
    if (KoTextList* list = FindList(listId)) return list;
    return CreateList(listId, name);
}

KoTextList* KoTextTable::HeldList(int listId) {
    if (KoTextList* list = FindList(listId)) return list;
    // Negative ids never create a list. Otherwise a list is created only when the file already
    // holds a section for the id.
    return listId >= 0 && IdInUse(listId, TextFile()) ? CreateList(listId, std::string()) : nullptr;
}

KoTextList* KoTextTable::CreateList(int listId, const std::string& name) {
    auto list = std::make_unique<KoTextList>(this);
    bool read = false;
    // ReadIni succeeds for any in-range id whenever a file exists, even without that section. A
    // fresh id therefore replaces the requested one only when there is no file or the id is out of
    // range, for example 70000.
    if (const KoMemIniFile* file = TextFile()) read = list->ReadIni(file, listId);
    if (!read) {
        // No stored list to read: a new list under a fresh id.
        const int fresh = NewListId(-1);
        if (fresh < 0) return nullptr;
        list->SetId(fresh);
        list->SetName(std::string());
    }
    if (name == kAutoName) {
        list->SetName("Auto_Textlist_" + KoIntText(list->GetId()));
        list->SetAuto(true);
    } else if (!name.empty()) {
        list->SetName(name);
    }
    const int id = list->GetId();
    // Refuses an id that is already cached; the new list is destroyed along with the unique_ptr.
    // NewListId may already have advanced lastTxtLstId_ by then.
    if (lists_.count(id)) return nullptr;
    KoTextList* result = list.get();
    lists_.emplace(id, std::move(list));
    return result;
}

bool KoTextTable::IdInUse(int listId, const KoMemIniFile* file) const {
    // Cached lists count as well as stored sections, so a new id cannot clash with a list that
    // exists only in memory.
    return lists_.count(listId) || (file && file->SectionExists(GetSectionName(listId)));
}

int KoTextTable::NewListId(int requested) {
    const KoMemIniFile* file = TextFile();
    // A requested id is accepted as it is when it is in range and free.
    if (requested >= 0 && requested <= kMaxTextId && !IdInUse(requested, file)) return requested;
    // A table whose cycle was never read reads its highest id now.
    if (highestTxtLstId_ < 1)
        highestTxtLstId_ =
            file ? KoIniInt(file, kDefaultSection, kHighestIdKey, kDefaultHighestId) : kDefaultHighestId;
    // A cycle needs room above its restart at 2; a hand-edited smaller
    // highest id counts as the default.
    const int highest = highestTxtLstId_ < 2 ? kDefaultHighestId : highestTxtLstId_;
    // uint16_t makes 65535 + 1 wrap to 0. With last = 12 and highest = 255, the search tries 13,
    // 14 and onward. Because 256 is tested before the bound check, it can be handed out. Only then
    // does the search go back to 2.
    uint16_t candidate = static_cast<uint16_t>(lastTxtLstId_ + 1);
    // The cycle ends when it comes back to the last id; when hand-edited
    // counters keep it from that, after its second restart at 2.
    int restarts = 0;
    // At most 0x10000 tries, so the loop ends even with odd counters.
    for (int tries = 0; tries <= 0xFFFF; ++tries) {
        if (!IdInUse(candidate, file)) {
            lastTxtLstId_ = candidate;
            return candidate;
        }
        if (candidate > highest) {
            candidate = 2;
            if (++restarts > 1) break;
        } else {
            candidate = static_cast<uint16_t>(candidate + 1);
        }
        // A last id outside 0 to 65535 can never match a candidate, so then only the restart count
        // or the try limit ends the loop.
        if (candidate == lastTxtLstId_) break;
    }
    return -1;
}

bool KoTextTable::DeleteList(int listId) {
    // Only the cache changes; the file keeps the section until the next write.
    return lists_.erase(listId) > 0;
}

bool KoTextTable::SaveListForUndo(int listId, KoVarUndoItem* item) {
    if (!item) return false;
    KoTextList* list = FindList(listId);
    // A list that is stored but not cached is loaded through GetList and so becomes cached. Either
    // its section or its [Textlist] key is enough.
    if (!list && listId >= 0 && listId <= kMaxTextId) {
        const KoMemIniFile* file = TextFile();
        const std::string section = GetSectionName(listId);
        if (file && (file->SectionExists(section) || file->ValueExists(kTextlistSection, section)))
            list = GetList(listId);
    }
    if (!list) return false;
    item->SetTextList(list);
    return true;
}

int KoTextTable::RestoreListFromUndo(const KoVarUndoStack* stack) {
    const KoVarUndoItem* top = stack ? stack->Top() : nullptr;
    const KoTextList* kept = top ? top->GetTextList() : nullptr;
    // A list with a negative id is not restored.
    if (!kept || kept->GetId() < 0) return -1;
    const int id = kept->GetId();
    KoTextList* list = FindList(id);
    if (!list) {
        // A new shell is cached under the kept id, and Assign then fills it and makes this table
        // its owner.
        auto fresh = std::make_unique<KoTextList>(this);
        list = fresh.get();
        lists_.emplace(id, std::move(fresh));
    }
    list->Assign(*kept, this);
    return id;
}

bool KoTextTable::GetListNames(Kovra::KoStringList* names) {
    if (!names) return false;
    // Ids already listed are skipped later, so a cached list hides its stored entry and duplicate
    // keys appear once.
    std::map<int, bool> seen;
    for (const auto& [id, list] : lists_) {
        names->Add(list->GetName(), id);
        seen[id] = true;
    }
    const KoMemIniFile* file = TextFile();
    if (!file) return true;
    Kovra::KoStringList keys;
    file->ReadSection(kTextlistSection, &keys);
    for (const Kovra::KoStringList::Item& entry : keys) {
        const std::string& key = entry.text;
        if (key.size() < kPrefixLength || !KoSameText(key.substr(0, kPrefixLength), kTextlistSection))
            continue;
        int32_t id = -1;
        // Keys with a non-numeric or out-of-range suffix are skipped.
        if (!KoParseInt32(key.substr(kPrefixLength), id) || id < 0 || id > kMaxTextId) continue;
        if (seen.count(id)) continue;
        seen[id] = true;
        names->Add(file->ReadName(kTextlistSection, key), id);
    }
    return true;
}

int KoTextTable::InsertText(int listId, int textId) {
    // GetList may create a list, with a fresh id when listId is out of range or there is no file.
    // The insert then acts on that list.
    KoTextList* list = GetList(listId);
    return list ? list->InsertText(textId) : -1;
}

std::string KoTextTable::GetText(int listId, int textId) {
    KoTextList* list = GetList(listId);
    return list ? list->GetText(textId) : std::string();
}

int KoTextTable::GetListLines(int listId, const std::string& name, const std::string& separator,
                              Kovra::KoStringList* lines) {
    // Only a name makes a new list: the lines or format of an id the project
    // lacks would otherwise come from a new empty list, made on every question.
    KoTextList* list = name.empty() && listId >= 0 ? HeldList(listId) : GetOrCreateList(listId, name);
    if (!list) return -1;
    if (lines) list->GetLines(lines, separator);
    // The returned id can differ from listId when a list was created under a fresh id.
    return list->GetId();
}

std::string KoTextTable::GetFormat(int listId, int a, int b) {
    // HeldList is used so that asking for a format never creates a list for an unknown id.
    KoTextList* list = HeldList(listId);
    return list ? list->GetFormat(a, b) : std::string();
}

std::string KoTextTable::GetListName(int listId) {
    KoTextList* list = GetList(listId);
    return list ? list->GetName() : std::string();
}

bool KoTextTable::ReadDefaults(const KoMemIniFile* ini) {
    if (!ini) return false;
    // Counters of 1 or more, whether read earlier or set through the setters, are kept.
    if (lastTxtLstId_ < 1) lastTxtLstId_ = KoIniInt(ini, kDefaultSection, kLastIdKey, 0);
    if (highestTxtLstId_ < 1)
        highestTxtLstId_ = KoIniInt(ini, kDefaultSection, kHighestIdKey, kDefaultHighestId);
    return true;
}

bool KoTextTable::WriteLists(KoMemIniFile* ini) const {
    if (!ini) return false;
    ini->WriteInteger(kDefaultSection, kLastIdKey, lastTxtLstId_);
    // A cycle never read is the default one.
    ini->WriteInteger(kDefaultSection, kHighestIdKey,
                      highestTxtLstId_ < 1 ? kDefaultHighestId : highestTxtLstId_);
    bool all = true;
    // The loop does not stop at a failure, so the remaining lists are still written. A list
    // without an id fails.
    for (const auto& [id, list] : lists_) {
        if (!list->WriteIni(ini)) all = false;
    }
    return all;
}

bool KoTextTable::WriteIni(KoMemIniFile* ini) {
    if (!ini) return false;
    const bool all = WriteLists(ini);
    const bool written = ini->UpdateFile();
    // The parsed file is dropped even when writing fails, so the next TextFile reads the disk
    // again.
    ForgetTextFile();
    if (!written) return false;
    // On a partial failure the cache is kept, so lists not yet written stay in memory.
    if (all) Clear();
    return all;
}

}  // namespace KoVarEdt
