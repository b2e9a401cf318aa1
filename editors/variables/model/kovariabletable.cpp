/*
 * Keeps the project's variables in three structures that must agree: objects_ owns each variable
 * and stores the key it is filed under, ids_ maps id to variable, and dataBlock_ orders variables
 * by data word, then id. A change of id or data word erases the stored key from the indexes and
 * inserts the new one, so the stored key must match the dataBlock_ entry for later erases to find
 * it. Range queries go through ScanOverlapping, which reads the index but tests each variable's
 * current range. Placement, moves and printouts build on these queries, and the other members pass
 * project questions to the document, or give empty answers without one.
 */
#include "editors/variables/model/kovariabletable.h"

#include <algorithm>
#include <climits>

#include "editors/common/koinifile.h"
#include "editors/variables/model/koreflist.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovartext.h"
#include "editors/variables/model/kovartypes.h"
#include "editors/variables/model/kovarundo.h"

namespace KoVarEdt {

namespace {

const char* const kDefaultSection = "Default";
const char* const kLastIdKey = "VarLastId";
constexpr uint32_t kIdMask = 0xFFFF;  // ids are 16-bit numbers

// Clamps a 64-bit result into int32 so word arithmetic near the limits cannot wrap; for example,
// INT32_MAX + 1 stays INT32_MAX.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// --- KoDbItem ---

KoDbItem::KoDbItem(int32_t startWord, int32_t count, int32_t bitNumber)
    : start(startWord), end(std::max(startWord, Saturate(int64_t{startWord} + count - 1))), bit(bitNumber) {}

// Built from the variable's current word, word count and bit, not from the key it is filed under,
// so a changed length is seen at once.
KoDbItem::KoDbItem(KoVariable& variable)
    : KoDbItem(variable.GetDataWord(), variable.GetDataWordCount(), variable.GetBitNumber()) {}

// Example: [80,81] < [82,83] because 81 < 82, while [80,83] and [82,83] are neither less nor
// greater and so overlap. With the same start, an item whose bit is -1 is never less or greater
// than the other, so it overlaps every bit of that word.
bool KoDbItem::operator<(const KoDbItem& b) const {
    if (start != b.start) return end < b.start;
    return bit != -1 && b.bit != -1 && bit < b.bit;
}

// Example: one variable at word 80 with two words and one at 85 with one word give low 80, high
// 86, span 6; variables of count below 1 are left out.
int ScreenSpan(const std::vector<KoVariable*>& variables) {
    int64_t low = INT64_MAX;
    int64_t high = INT64_MIN;
    for (KoVariable* v : variables) {
        if (!v) continue;
        const int count = v->GetDataWordCount();
        if (count < 1) continue;
        low = std::min<int64_t>(low, v->GetDataWord());
        high = std::max<int64_t>(high, int64_t{v->GetDataWord()} + count);
    }
    return high > low ? static_cast<int>(std::min<int64_t>(high - low, INT_MAX)) : 0;
}

// --- KoVariableTable ---

KoVariableTable::KoVariableTable(KoVarDocument* mainWindow) : mainWindow_(mainWindow) {}

// Clear destroys the variables, because objects_ holds their unique_ptrs.
KoVariableTable::~KoVariableTable() {
    Clear();
}

// The indexes are emptied before objects_ destroys the variables, so no map is left holding their
// pointers; lastId_ and the data-block limits are kept.
void KoVariableTable::Clear() {
    dataBlock_.clear();
    ids_.clear();
    objects_.clear();
}

// The owner is set and the id is set again through SetId with the variable's own value; only the
// id read back afterwards is checked and filed.
KoVariable* KoVariableTable::AddVariable(std::unique_ptr<KoVariable> variable) {
    if (!variable) return nullptr;
    KoVariable* raw = variable.get();
    raw->SetOwner(this);
    raw->SetId(raw->GetId());
    // On either rejection the unique_ptr goes out of scope, so the variable is destroyed and the
    // caller gets nullptr.
    const int32_t id = raw->GetId();
    // A variable without id would be saved under a section that reads back
    // as another variable's.
    if (id < 0 || ids_.count(id)) return nullptr;
    const DbKey key{raw->GetDataWord(), id};
    objects_.emplace(raw, Entry{std::move(variable), key});
    ids_.emplace(id, raw);
    dataBlock_.emplace(key, raw);
    return raw;
}

// The indexes are erased first, the document is told while the variable still lives in objects_,
// and erasing objects_ then destroys it; a pointer not in the table returns false.
bool KoVariableTable::DeleteVariable(KoVariable* variable) {
    const auto it = objects_.find(variable);
    if (!variable || it == objects_.end()) return false;
    const DbKey key = it->second.key;
    ids_.erase(key.second);
    dataBlock_.erase(key);
    if (mainWindow_) mainWindow_->VariableDeleting(variable);
    objects_.erase(it);
    return true;
}

// Example: with lastId_ 65535 the first candidate is 0, and with lastId_ -1 it is also 0. The
// search stops when it reaches lastId_ again, so lastId_ itself is not tested. Only an id found by
// the search becomes lastId_, not a granted request.
int32_t KoVariableTable::NewId(int32_t requested) {
    if (requested >= 0 && !ids_.count(requested)) return requested;
    uint32_t candidate = (static_cast<uint32_t>(lastId_) + 1) & kIdMask;
    // Every value once; the search also ends when it comes back to the last id.
    for (uint32_t tries = 0; tries <= kIdMask; ++tries, candidate = (candidate + 1) & kIdMask) {
        const auto id = static_cast<int32_t>(candidate);
        if (id == lastId_) break;
        if (!ids_.count(id)) {
            lastId_ = id;
            return id;
        }
    }
    return -1;
}

// For a pointer not in the table this only hands out an id and may still advance lastId_. When no
// id is free, the variable keeps its old id and its entries stay as they were.
int32_t KoVariableTable::ChangeId(KoVariable* variable, int32_t requested) {
    const auto it = objects_.find(variable);
    if (!variable || it == objects_.end()) return NewId(requested);
    DbKey& key = it->second.key;
    if (requested == key.second) return requested;
    const int32_t id = NewId(requested);
    if (id < 0) return key.second;
    // The id is part of the dataBlock_ key, so both indexes are re-keyed. The stored key is
    // updated in place before the insert, so it keeps matching the index.
    ids_.erase(key.second);
    dataBlock_.erase(key);
    key.second = id;
    ids_.emplace(id, variable);
    dataBlock_.emplace(key, variable);
    return id;
}

// Only the variable's field is set here; its dataBlock_ entry moves only through Refile.
bool KoVariableTable::ChangeDataWord(KoVariable* variable, int32_t dataWord) {
    if (!Contains(variable)) return false;
    variable->SetDataWord(dataWord, false);
    return true;
}

// Map keys cannot change in place, so the entry is erased under the stored key and inserted again
// under the variable's current word.
void KoVariableTable::Refile(KoVariable* variable) {
    const auto it = objects_.find(variable);
    if (!variable || it == objects_.end()) return;
    DbKey& key = it->second.key;
    if (key.first == variable->GetDataWord()) return;
    dataBlock_.erase(key);
    key.first = variable->GetDataWord();
    dataBlock_.emplace(key, variable);
}

bool KoVariableTable::Contains(const KoVariable* variable) const {
    return variable && objects_.count(variable);
}

KoVariable* KoVariableTable::FindById(int32_t id) const {
    const auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

// The id stays -1 unless VariableSectionId accepts the name.
KoVariable* KoVariableTable::FindBySection(std::string_view section) const {
    int32_t id = -1;
    return VariableSectionId(std::string(section), id) ? FindById(id) : nullptr;
}

// The order is that of the (word, id) pairs: words ascending, then ids ascending within a word.
std::vector<KoVariable*> KoVariableTable::InDataBlockOrder() const {
    std::vector<KoVariable*> out;
    out.reserve(dataBlock_.size());
    for (const auto& [key, variable] : dataBlock_)
        out.push_back(variable);
    return out;
}

// Example: for item [100,101] the scan covers the keys from word -27 up to word 101. INT32_MIN as
// the id makes lower_bound include every id filed at the first word.
template <class Visit>
void KoVariableTable::ScanOverlapping(const KoDbItem& item, Visit visit) {
    // The entries that may reach the item: filed from the longest
    // variable's length before its start up to its end.
    const int32_t from = Saturate(int64_t{item.start} - (kMaxVariableWords - 1));
    // Every candidate is collected before visit is called, so no callback runs while the map is
    // being walked.
    std::vector<KoVariable*> candidates;
    for (auto it = dataBlock_.lower_bound(DbKey{from, INT32_MIN});
         it != dataBlock_.end() && it->first.first <= item.end; ++it)
        candidates.push_back(it->second);
    for (KoVariable* v : candidates) {
        if (KoDbItem(*v).Overlaps(item)) visit(v);
    }
}

std::vector<KoVariable*> KoVariableTable::OverlappingVariables(const KoDbItem& item,
                                                               const KoVariable* except) {
    std::vector<KoVariable*> out;
    ScanOverlapping(item, [&](KoVariable* v) {
        if (v != except) out.push_back(v);
    });
    return out;
}

int KoVariableTable::GetOverlapping(const KoDbItem& item, Kovra::KoStringList* names,
                                    const KoVariable* except) {
    if (names) names->Clear();
    const std::vector<KoVariable*> found = OverlappingVariables(item, except);
    if (names) {
        for (KoVariable* v : found)
            names->Add(v->GetName());
    }
    return static_cast<int>(found.size());
}

// Example: first word 78, last 255, an item at -1 with four words is moved to [78,81]. If that is
// taken, the loop tries 82, 86 and so on, up to the last start with start + 3 <= 255. The start is
// kept in int64 so the step cannot overflow.
bool KoVariableTable::FindFreeRange(KoDbItem& item, const KoVariable* variable) {
    if (item.end < item.start) item = KoDbItem(item.start, 1, -1);
    const int32_t length = item.Length();
    // A place outside the data block (-1: not placed yet) starts at its beginning.
    if (item.start < firstDataWord_ || item.start > lastDataWord_ || item.end > lastDataWord_)
        item = KoDbItem(firstDataWord_, length, -1);
    if (item.end <= lastDataWord_ && OverlappingVariables(item).empty()) return true;
    for (int64_t start = firstDataWord_; start + length - 1 <= lastDataWord_; start += length) {
        const KoDbItem candidate(static_cast<int32_t>(start), length, -1);
        if (OverlappingVariables(candidate, variable).empty()) {
            item = candidate;
            return true;
        }
    }
    return false;
}

// The search starts from the variable's current range, so one that already lies in a free place
// stays there.
bool KoVariableTable::PlaceVariable(KoVariable* variable) {
    if (!Contains(variable)) return false;
    KoDbItem item(*variable);
    if (!FindFreeRange(item, variable)) return false;
    return ChangeDataWord(variable, item.start);
}

// Each undo item is pushed before the neighbour's word changes.
void KoVariableTable::ShiftNeighbours(const std::vector<KoVariable*>& neighbours, int32_t shift,
                                      KoVarUndoItem* group) {
    for (KoVariable* n : neighbours) {
        if (group) {
            auto item = std::make_unique<KoVarUndoItem>(Kovra::kUndoModify, kChangeDataWord);
            item->SetVariable(n);
            group->NestedStack().Push(std::move(item));
        }
        n->SetDataWord(Saturate(int64_t{n->GetDataWord()} + shift), false);
    }
}

// Example: variable at 100 with two words, neighbour at 97 to 99. The neighbour shifts by +2 to 99
// to 101 and the variable takes 97 to 98. With no neighbour, lowest stays INT32_MAX and the
// variable simply moves to 99.
bool KoVariableTable::MoveUp(KoVariable* variable, KoVarUndoItem* group) {
    if (!Contains(variable)) return true;
    const int32_t d = variable->GetDataWord();
    const int32_t n = variable->GetDataWordCount();
    if (n < 1 || d <= firstDataWord_) return true;
    const std::vector<KoVariable*> neighbours = OverlappingVariables(KoDbItem(d - 1, 1, -1), variable);
    bool inside = false;
    int32_t lowest = INT32_MAX;
    for (KoVariable* neighbour : neighbours) {
        lowest = std::min(lowest, neighbour->GetDataWord());
        if (neighbour->GetDataWord() < lastDataWord_) inside = true;
    }
    if (inside) {
        ShiftNeighbours(neighbours, n, group);
        variable->SetDataWord(lowest, false);
    } else {
        variable->SetDataWord(d - 1, false);
    }
    return true;
}

// Example: variable at 100 with two words, neighbour at 102 to 104, so behind is 105. The
// neighbour shifts by -2 to 100 to 102 and the variable goes to 103 to 104.
bool KoVariableTable::MoveDown(KoVariable* variable, KoVarUndoItem* group) {
    if (!Contains(variable)) return true;
    const int32_t d = variable->GetDataWord();
    const int32_t n = variable->GetDataWordCount();
    // The whole variable stays inside the data block.
    if (n < 1 || int64_t{d} + n - 1 >= lastDataWord_) return true;
    const std::vector<KoVariable*> neighbours = OverlappingVariables(KoDbItem(d + n, 1, -1), variable);
    bool inside = false;
    int64_t behind = INT64_MIN;  // one past the last word of the neighbours
    for (KoVariable* neighbour : neighbours) {
        const int64_t next = int64_t{KoDbItem(*neighbour).end} + 1;
        behind = std::max(behind, next);
        if (next > firstDataWord_) inside = true;
    }
    if (inside) {
        ShiftNeighbours(neighbours, -n, group);
        variable->SetDataWord(Saturate(behind - n), false);
    } else {
        variable->SetDataWord(d + 1, false);
    }
    return true;
}

// The stored last id lets NewId continue after the ids given before the project was saved.
bool KoVariableTable::ReadIni(const KoMemIniFile* ini) {
    if (!ini) return false;
    lastId_ = KoIniInt(ini, kDefaultSection, kLastIdKey, -1);
    return true;
}

bool KoVariableTable::WriteIni(KoMemIniFile* ini) {
    if (!ini) return false;
    ini->WriteInteger(kDefaultSection, kLastIdKey, lastId_);
    return true;
}

bool KoVariableTable::GetDataWordPrintLines(const KoDbItem& item, Kovra::KoStringList* list) {
    if (!list) return false;
    list->Clear();
    for (KoVariable* v : OverlappingVariables(item))
        v->GetDataWordPrintLine(list);
    return list->Count() > 0;
}

// Only kClass8 gives 255; every other class gives 511.
void KoVariableTable::SetTerminalClass(int terminalClass) {
    lastDataWord_ = terminalClass == kClass8 ? kLastDataWord8 : kLastDataWord16;
}

// Without a document these forwarders give empty strings, 0, -1, false or nullptr, as each line
// shows.
std::string KoVariableTable::GetVarFileName() const {
    return mainWindow_ ? mainWindow_->GetVarFileName() : std::string();
}

std::string KoVariableTable::GetDefFileName() const {
    return mainWindow_ ? mainWindow_->GetDefFileName() : std::string();
}

int KoVariableTable::GetTerminalClass() const {
    return mainWindow_ ? mainWindow_->GetTerminalClass() : 0;
}

int KoVariableTable::GetTextListNames(Kovra::KoStringList* names) {
    return mainWindow_ ? mainWindow_->GetTextListNames(names) : 0;
}

std::string KoVariableTable::GetTextListFormat(int listId, int a, int b) {
    return mainWindow_ ? mainWindow_->GetTextListFormat(listId, a, b) : std::string();
}

int KoVariableTable::GetTextListLines(int listId, const std::string& name, const std::string& separator,
                                      Kovra::KoStringList* lines) {
    return mainWindow_ ? mainWindow_->GetTextListLines(listId, name, separator, lines) : -1;
}

bool KoVariableTable::UpdateVariableNodes(KoVariable* variable) {
    return mainWindow_ && mainWindow_->UpdateVariableNodes(variable);
}

void KoVariableTable::CopyTextListLines(Kovra::KoStringList* lines, int listId, int format) {
    if (mainWindow_) mainWindow_->GetTextTable().CopyListLines(lines, format, listId);
}

std::unique_ptr<KoRefList> KoVariableTable::BuildReferenceMap(const Kovra::KoStringList& lines) {
    return mainWindow_ ? mainWindow_->BuildReferenceMap(lines) : nullptr;
}

const KoMemIniFile* KoVariableTable::VarFile() {
    return varFile_.Get(GetVarFileName());
}

}  // namespace KoVarEdt
