/*
 * Implements one terminal variable: it keeps the identity, data-word place, direction and flags
 * itself, sends project questions to its owning table and type questions to its parameter set.
 * ReadIni sets the fields and calls SetType, which builds a fresh, unloaded parameter set;
 * LoadParams fills that set later from the variable's section, and only when the section's Type
 * matches. WriteIni writes the fixed keys, and the parameter keys only for a loaded set, then
 * FinishWrite queues font-editor commands from the stored and changed flags. CopyLines writes
 * clipboard blocks and PasteLines reads them back in the same line order.
 */
#include "editors/variables/model/kovariable.h"

#include <exception>

#include "components/koformat.h"
#include "components/koresource.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koidentifier.h"
#include "editors/common/koinifile.h"
#include "editors/variables/model/kocolortable.h"
#include "editors/variables/model/koreflist.h"
#include "editors/variables/model/kovarclip.h"
#include "editors/variables/model/kovariabletable.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

// Serves both as the prefix of each variable's section name and as the section that holds all the
// names.
const char* const kVariableSection = "Variable";
// Must equal the length of kVariableSection, or VariableSectionId compares the wrong prefix.
constexpr size_t kPrefixLength = 8;  // "Variable"

// Appends blanks up to `column`, and at least one.
void FillTo(std::string& line, size_t column) {
    // The do-while always adds a blank, even past `column`: a line of 40 characters filled to 35
    // becomes 41.
    do {
        line += ' ';
    } while (line.size() < column);
}

// A failed format gives an empty string, so a report line loses only that field.
std::string Fmt(const char* format, const Kovra::KoFmtArgs& args) {
    return Kovra::KoFormat(format, args).value_or(std::string());
}

}  // namespace

bool VariableSectionId(const std::string& section, int32_t& id) {
    // The prefix is compared with KoSameText, which the header describes as ignoring case.
    if (section.size() < kPrefixLength || !KoSameText(section.substr(0, kPrefixLength), kVariableSection))
        return false;
    int64_t value = 0;
    // Digits are read up to the first non-digit: "Variable12x" gives 12, and "Variable" alone
    // gives 0.
    for (size_t i = kPrefixLength; i < section.size() && section[i] >= '0' && section[i] <= '9'; ++i) {
        value = value * 10 + (section[i] - '0');
        // Checking after each digit keeps the int64 far from overflow, because the largest value
        // reached is INT32_MAX * 10 + 9; "Variable2147483648" is refused.
        if (value > INT32_MAX) return false;
    }
    id = static_cast<int32_t>(value);
    return true;
}

KoVariable::KoVariable() = default;

KoVariable::~KoVariable() = default;

// --- Identity ---

void KoVariable::SetName(const std::string& name) {
    name_ = name;
    if (owner_) owner_->UpdateVariableNodes(this);
}

void KoVariable::SetId(int32_t id) {
    // The table may answer with another id than the one asked for, and that answer is what is
    // stored.
    id_ = owner_ ? owner_->ChangeId(this, id) : id;
}

std::string KoVariable::GetSectionName() const {
    return kVariableSection + KoIntText(id_);
}

std::string KoVariable::GetVarFileName() const {
    return owner_ ? owner_->GetVarFileName() : std::string();
}

std::string KoVariable::GetDefFileName() const {
    return owner_ ? owner_->GetDefFileName() : std::string();
}

int KoVariable::GetTerminalClass() const {
    return owner_ ? owner_->GetTerminalClass() : 0;
}

int KoVariable::GetTextListNames(Kovra::KoStringList* names) {
    return owner_ ? owner_->GetTextListNames(names) : 0;
}

std::string KoVariable::GetTextListFormat(int listId, int a, int b) {
    return owner_ ? owner_->GetTextListFormat(listId, a, b) : std::string();
}

int KoVariable::GetTextListLines(int listId, const std::string& name, const std::string& separator,
                                 Kovra::KoStringList* lines) {
    // Without an owner the answer is -1, not the 0 returned by GetTextListNames.
    return owner_ ? owner_->GetTextListLines(listId, name, separator, lines) : -1;
}

void KoVariable::CopyTextListLines(Kovra::KoStringList* lines, int listId, int format) {
    if (owner_) owner_->CopyTextListLines(lines, listId, format);
}

const KoMemIniFile* KoVariable::GetVarFile() {
    return owner_ ? owner_->VarFile() : nullptr;
}

void KoVariable::Assign(const KoVariable* other) {
    if (!other || other == this) return;
    // The id is taken as it is; a variable of a table changes it through
    // the table, which keeps ids unique.
    if (owner_ && owner_->Contains(this))
        SetId(other->id_);
    else
        id_ = other->id_;
    SetName(other->name_);
    // With `reindex` true, a variable whose owner does not hold it keeps its own data word.
    SetDataWord(other->dataWord_, true);
    // The direction is copied before SetType, which then masks it with the new type's directions.
    direction_ = other->direction_;
    SetType(other->GetType());
    // The flags are copied after SetType, so a type change cannot clear the copied values.
    record_ = other->record_;
    coloring_ = other->coloring_;
    // Colours are copied only when both variables have a table.
    if (colorTable_ && other->colorTable_) colorTable_->Assign(*other->colorTable_);
    // SetType has just made a fresh set, so the other's parameter values fill it.
    if (params_ && other->params_) params_->Assign(*other->params_);
}

// --- Place in the data block ---

void KoVariable::SetDataWord(int32_t dataWord, bool reindex) {
    // With an owner that does not hold the variable, nothing changes, not even the field.
    if (reindex && owner_) {
        if (!owner_->Contains(this)) return;
    }
    dataWord_ = dataWord;
    // The owner refiles the variable even without `reindex`.
    if (owner_) owner_->Refile(this);
}

bool KoVariable::UsesDataWord(int32_t word) {
    const int count = GetDataWordCount();
    // The sum is done in int64 so it cannot overflow: data word 100 with 3 words uses 100 to 102.
    return count > 0 && word >= dataWord_ && int64_t{word} <= int64_t{dataWord_} + count - 1;
}

// --- Direction and flags ---

std::string KoVariable::GetDirectionName() const {
    return GetDirectionText(direction_);
}

std::string KoVariable::GetRecordText() const {
    return Kovra::ResLoadStr(record_ ? kStrYes : kStrNo);
}

std::string KoVariable::GetColoringText() const {
    return Kovra::ResLoadStr(coloring_ ? kStrYes : kStrNo);
}

// --- Type ---

void KoVariable::SetType(KOVARTYPE code) {
    // Setting the first type, when there is no set yet, or setting the same code again is no
    // change.
    const bool changes = GetType() != -1 && code != GetType();
    // The old objects go first, so that a failure leaves none rather than a
    // stale one.
    colorTable_.reset();
    params_.reset();
    params_ = CreateParams(this, code);
    // Only a set that supports colouring gets a colour table.
    if (params_ && params_->SupportsColoring()) colorTable_ = std::make_unique<KoColorTable>(this);
    // A direction of 0 falls back to kDirAct before masking. With IO 64 (SET) and a type allowing
    // only 32 (ACT), the result is 0.
    direction_ = static_cast<uint8_t>(GetDirections() & (direction_ ? direction_ : kDirAct));
    if (!changes) return;
    // 0 is what the file gives a type without data words: a variable that
    // had one is placed automatically once it gets data words.
    if (dataWord_ == 0) SetDataWord(-1, false);
    if (!SupportsRecord()) record_ = false;
    if (!SupportsColoring()) coloring_ = false;
}

KOVARTYPE KoVariable::GetType() const {
    return params_ ? params_->GetType() : -1;
}

std::string KoVariable::GetTypeName() const {
    return KoVarEdt::GetTypeName(GetType());
}

bool KoVariable::IsSpecial() const {
    return params_ && params_->IsSpecial();
}

bool KoVariable::SupportsColoring() const {
    return params_ && params_->SupportsColoring();
}

std::string KoVariable::GetDescription() const {
    return params_ ? params_->GetDescription() : std::string();
}

std::string KoVariable::GetFormat() {
    return params_ ? params_->GetFormat() : std::string();
}

int KoVariable::GetDataWordCount() {
    return params_ ? params_->GetDataWordCount() : 0;
}

int KoVariable::GetBitNumber() {
    return params_ ? params_->GetBitNumber() : -1;
}

uint8_t KoVariable::GetDirections() const {
    return params_ ? params_->GetDirections() : 0;
}

bool KoVariable::GetTextRefs(Kovra::KoStringList* list) {
    // Without a set, the answer true means nothing failed.
    return params_ ? params_->GetTextRefs(list) : true;
}

bool KoVariable::SupportsRecord() const {
    return params_ && params_->SupportsRecord();
}

double KoVariable::GetMinValue() const {
    return params_ ? params_->GetMinValue() : 0;
}

double KoVariable::GetMaxValue() const {
    return params_ ? params_->GetMaxValue() : 0;
}

bool KoVariable::QueueAddCommand(const std::string& varFileName) {
    // Without a set there is nothing to queue, which counts as success.
    return !params_ || params_->QueueAddCommand(varFileName);
}

bool KoVariable::QueueSizeCommand(const std::string& varFileName) {
    return !params_ || params_->QueueSizeCommand(varFileName);
}

bool KoVariable::QueueDeleteCommand(const std::string& varFileName) {
    return !params_ || params_->QueueDeleteCommand(varFileName);
}

// --- Files ---

bool KoVariable::LoadParams() {
    if (!params_) return false;
    // A loaded set is not read again.
    if (params_->IsLoaded()) return true;
    if (!owner_) return false;
    const KoMemIniFile* file = owner_->VarFile();
    if (!file) return false;
    const std::string section = GetSectionName();
    // A section of another type holds no parameters for this one.
    if (KoIniInt(file, section, "Type", 0) == GetType())
        params_->ReadIni(file, section);
    else
        params_->ReadIni(nullptr, std::string());
    // The answer is whatever the set reports after reading, defaults included.
    return params_->IsLoaded();
}

bool KoVariable::ReadIni(const KoMemIniFile* ini, const std::string& section) {
    int32_t id = 0;
    // A bad file or section name returns before any field is touched.
    if (!ini || !VariableSectionId(section, id)) return false;
    try {
        // A variable held by its table gets its id from the table; otherwise the id is taken as it
        // is.
        if (owner_ && owner_->Contains(this))
            SetId(id);
        else
            id_ = id;
        // The name becomes a key of the definition file: it must be an identifier.
        std::string name = Kovra::KoCleanIdentifier(ini->ReadName(kVariableSection, section));
        // An empty cleaned name becomes the resource word, "_" and the id, for example "..._7" for
        // id 7.
        if (name.empty()) name = Kovra::ResLoadStr(kStrVariable) + "_" + KoIntText(id_);
        // The name is set directly, not through SetName, so the owner's tree nodes are not updated
        // here.
        name_ = name;
        // A missing key gives 0. Because the set is reset below, SetType sees no real change and
        // keeps the 0.
        SetDataWord(KoIniInt(ini, section, "Dataword", 0), false);
        // Only the low byte of the file's value is kept.
        direction_ = static_cast<uint8_t>(KoIniInt(ini, section, "IO", 0) & 0xFF);
        record_ = KoIniInt(ini, section, "Record", 0) != 0;
        coloring_ = KoIniInt(ini, section, "Coloring", 0) != 0;
        // Read as a first type: the direction is masked, nothing else changes.
        params_.reset();
        colorTable_.reset();
        SetType(KoIniInt(ini, section, "Type", 0));
        // Marking the variable stored stops the next FinishWrite from queuing an add command.
        stored_ = true;
        return true;
    } catch (const std::exception&) {
        // A section that cannot be read is the answer false, which the
        // loader counts; out of memory and faults of the editor go on.
        KoRethrowSevere();
        return false;
    }
}

bool KoVariable::WriteIni(KoMemIniFile* ini, bool deferred) {
    if (!ini) return false;
    try {
        const std::string section = GetSectionName();
        // The name goes into the [Variable] section, keyed by this variable's section name.
        ini->WriteString(kVariableSection, section, KoIniValue(name_));
        // For a type without data words, an older Dataword key stays in the file.
        if (GetDataWordCount() > 0) ini->WriteInteger(section, "Dataword", dataWord_);
        ini->WriteInteger(section, "IO", direction_);
        ini->WriteInteger(section, "Record", record_ ? 1 : 0);
        ini->WriteInteger(section, "Coloring", coloring_ ? 1 : 0);
        ini->WriteInteger(section, "Type", GetType());
        bool written = true;
        // A colouring type without a colour table counts as a failed write.
        if (SupportsColoring()) written = colorTable_ && colorTable_->WriteIni(ini, section);
        // Parameters never loaded keep their keys in the file.
        if (written && params_ && params_->IsLoaded()) {
            ini->WriteString(section, "Format", KoIniValue(GetFormat()));
            written = params_->WriteIni(ini, section);
        }
        if (!written) return false;
        // With `deferred`, the flags stay as they are until the caller runs FinishWrite after the
        // whole save.
        return deferred || FinishWrite(ini->FileName());
    } catch (const std::exception&) {
        // The save that wrote the variable fails and reports the file.
        return false;
    }
}

bool KoVariable::FinishWrite(const std::string& varFileName) {
    // Both flags are cleared even when queuing fails.
    bool queued = true;
    if (!stored_) {
        queued = QueueAddCommand(varFileName);
        stored_ = true;
    }
    if (changed_) {
        // The size command is called first, so it still runs when the add command failed.
        queued = QueueSizeCommand(varFileName) && queued;
        changed_ = false;
    }
    return queued;
}

// --- Clipboard ---

namespace {

const char* const kVariableHead = "{{Variable:";
const char* const kVariableEnd = "Variable}}";
const char* const kReferenceHead = "{{Reference:";
const char* const kReferenceEnd = "Reference}}";
// The fixed lines of a block: head, id, name, data word, type, direction,
// record, coloring.
constexpr int kFixedLines = 8;

bool StartsWith(const std::string& line, const char* head) {
    // rfind from position 0 tests only for a prefix, without searching the rest of the line.
    return line.rfind(head, 0) == 0;
}

}  // namespace

void KoVariable::CopyLines(Kovra::KoStringList* lines, int format) {
    if (!lines) return;
    // Loading first means the block and the Format column carry the file's parameter values.
    LoadParams();
    if (format == kOwnClipFormat || format == kCfVariable) {
        // The order of the fixed lines is what PasteLines expects: head, id, name, data word,
        // type, direction, record, coloring (indices 0 to 7).
        lines->Add(kVariableHead);
        lines->Add(KoIntText(id_));
        lines->Add(KoOneLine(name_));
        lines->Add(KoIntText(dataWord_));
        lines->Add(KoIntText(GetType()));
        lines->Add(KoIntText(direction_));
        lines->Add(record_ ? "1" : "0");
        lines->Add(coloring_ ? "1" : "0");
        // Colour lines come before parameter lines, the order PasteLines reads them in.
        if (SupportsColoring() && colorTable_) colorTable_->CopyLines(lines, kOwnClipFormat);
        if (params_) params_->CopyLines(lines, kOwnClipFormat);
        GetReferenceLines(lines);
        lines->Add(kVariableEnd);
        return;
    }
    // Any other format appends nothing.
    if (format != kCfCsv && format != kCfText) return;
    std::string line =
        KoCommaText({name_, KoIntText(dataWord_), GetTypeName(), GetDirectionName(), GetFormat()});
    if (format == kCfText) {
        // Every comma becomes a tab, also one inside a quoted item.
        for (char& c : line) {
            if (c == ',') c = '\t';
        }
    }
    // KoOneLine keeps the entry on one list line.
    lines->Add(KoOneLine(line));
}

int KoVariable::PasteLines(const Kovra::KoStringList* lines, int index, KoVariableTable* table, int format) {
    if (!lines || (format != kOwnClipFormat && format != kCfVariable) || index < 0) return 0;
    // All 8 fixed lines must exist: at index 0 a list of 8 lines passes, and one of 7 does not.
    if (int64_t{index} + kFixedLines - 1 >= lines->Count() || !StartsWith((*lines)[index], kVariableHead))
        return 0;
    // Clipboard text is outside input: a block whose number lines are no
    // numbers cannot be read; an id outside 0 to 65535 leaves the choice to
    // the table, a data word below -1 is placed automatically.
    int32_t numbers[kFixedLines] = {};
    for (const int k : {1, 3, 4, 5, 6, 7}) {
        if (!KoParseInt32((*lines)[index + k], numbers[k])) return 0;
    }
    // An id of 70000 becomes -1, and the table chooses an id.
    const int32_t id = numbers[1] < 0 || numbers[1] > 0xFFFF ? -1 : numbers[1];
    SetId(id);
    SetName(Kovra::KoCleanIdentifier(KoOneLine((*lines)[index + 2])));
    // A data word of -5 becomes -1. The data word is set before SetType, so a type change can
    // still turn a 0 into -1.
    SetDataWord(numbers[3] < -1 ? -1 : numbers[3], true);
    SetType(numbers[4]);
    // The direction is set after SetType, so the pasted value is not masked.
    direction_ = static_cast<uint8_t>(numbers[5] & 0xFF);
    record_ = (numbers[6] & 0xFF) != 0;
    coloring_ = (numbers[7] & 0xFF) != 0;

    // `at` moves past the lines that each part reports it used.
    int at = index + kFixedLines;
    if (SupportsColoring() && colorTable_) at += colorTable_->PasteLines(lines, at);
    if (params_) {
        // The set reaches the project (text lists, files) through the table
        // while it reads its block.
        const bool borrowed = !owner_ && table;
        if (borrowed) owner_ = table;
        at += params_->PasteLines(lines, at, kOwnClipFormat);
        if (at < lines->Count() && StartsWith((*lines)[at], kReferenceHead)) {
            Kovra::KoStringList references;
            // The collected lines include the end marker. Without that marker, the rest of the
            // list is taken.
            for (++at; at < lines->Count(); ++at) {
                references.Add((*lines)[at]);
                if ((*lines)[at] == kReferenceEnd) {
                    ++at;
                    break;
                }
            }
            // The map needs an owner, its own or the borrowed table.
            if (owner_ && references.Count() > 0) {
                const std::unique_ptr<KoRefList> map = owner_->BuildReferenceMap(references);
                params_->RenumberReferences(map.get());
            }
        }
        // The borrowed table is given back, so the variable does not keep an owner it was never
        // added to.
        if (borrowed) owner_ = nullptr;
    }
    // The end marker is optional; the answer counts every line used, the marker included.
    if (at < lines->Count() && StartsWith((*lines)[at], kVariableEnd)) ++at;
    return at - index;
}

bool KoVariable::GetReferenceLines(Kovra::KoStringList* lines) {
    if (!lines || !params_) return false;
    Kovra::KoStringList references;
    // Nothing is appended when reading references fails or finds none.
    if (!params_->GetReferences(&references) || references.Count() == 0) return false;
    lines->Add(kReferenceHead);
    for (const Kovra::KoStringList::Item& line : references)
        lines->Add(line.text);
    lines->Add(kReferenceEnd);
    return true;
}

// --- Checks and reports ---

bool KoVariable::Check(Kovra::KoStringList* list) {
    if (!list) return false;
    if (owner_ && GetDataWordCount() > 0) {
        // The item's start and end must lie within the owner's first and last data word.
        const KoDbItem item(*this);
        if (item.start < owner_->GetFirstDataWord() || item.end > owner_->GetLastDataWord())
            list->Add(Kovra::ResLoadStr(kMsgInvalidPlace));
    }
    if (GetTypeName() == "???") list->Add(Kovra::ResLoadStr(kMsgInvalidType));
    // Setup variables need no direction, so their direction is not checked.
    if (GetType() != kTypeSetup && GetDirectionName() == "???")
        list->Add(Kovra::ResLoadStr(kMsgInvalidDirection));
    if (params_) params_->Validate(list);
    // Lines the caller already put in the list also make the answer true.
    return list->Count() > 0;
}

bool KoVariable::GetPrintLines(Kovra::KoStringList* list) {
    if (!list) return false;
    LoadParams();
    // "%-20.20s" pads or cuts the name to exactly 20 characters.
    std::string first = Kovra::ResLoadStr(kStrPrintName) + Fmt("%-20.20s", {name_});
    FillTo(first, 35);
    first += Kovra::ResLoadStr(kStrPrintType) + Fmt("%-10.10s", {GetTypeName()});
    FillTo(first, 55);
    first += Kovra::ResLoadStr(kStrPrintFormat) + Fmt("%-25.25s", {GetFormat()});
    list->Add(first, 1);

    const int bit = GetBitNumber();
    std::string second = Kovra::ResLoadStr(kStrPrintDataWord);
    // A bit variable prints word and bit, for example data word 100 and bit 3 as "100:3".
    second += bit < 0 ? Fmt("%-3d", {dataWord_}) : Fmt("%-3d:%-2d", {dataWord_, bit});
    FillTo(second, 35);
    second += Kovra::ResLoadStr(kStrPrintLength);
    // A bit variable shows the one-bit text, cut to 4 characters, instead of its word count.
    second += bit < 0 ? Fmt("%-4d", {GetDataWordCount()}) : Fmt("%-4.4s", {Kovra::ResLoadStr(kStrOneBit)});
    FillTo(second, 55);
    second += Kovra::ResLoadStr(kStrPrintProperty) + Fmt("%-5.5s", {GetDirectionName()});
    list->Add(second, 1);
    return true;
}

bool KoVariable::GetDataWordPrintLine(Kovra::KoStringList* list) {
    if (!list) return false;
    LoadParams();
    std::string line = Kovra::ResLoadStr(kStrAssignName) + name_;
    FillTo(line, 36);
    line += Kovra::ResLoadStr(kStrAssignType) + GetTypeName() + "/" + GetDirectionName();
    FillTo(line, 56);
    line += Kovra::ResLoadStr(kStrAssignDataWord) + KoIntText(dataWord_);
    const int bit = GetBitNumber();
    // The bit is added only when there is one: word 100 with 2 words reads "100/2", and bit 3
    // reads "100:3/…".
    if (bit >= 0) line += ":" + KoIntText(bit);
    line += "/" + KoIntText(GetDataWordCount());
    FillTo(line, 71);
    line += Kovra::ResLoadStr(kStrAssignFormat) + Fmt("%-9.9s", {GetFormat()});
    list->Add(line, 0);
    return true;
}

}  // namespace KoVarEdt
