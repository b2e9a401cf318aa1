/*
 * Holds the ordered parameter set of a variable and moves its values between the editor, the
 * clipboard and an INI section. The list is created on first use by CreateDefaults or by the
 * owner's LoadParams, and index-based calls check the index before touching a parameter.
 * StoredValue and ApplyStoredValue convert between a parameter's value and its stored text
 * according to the value type. Both the clipboard and the INI code go through them, mapping lines
 * and keys to parameters only by position. CreateParams builds a set from the kind table entry for
 * a variable type.
 */
#include "editors/variables/model/koparams.h"

#include "components/koresource.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koinifile.h"
#include "editors/variables/model/kokindparams.h"
#include "editors/variables/model/kovarkinds.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

// A clipboard block is the head line, then one stored value per parameter in list order, then the
// end line.
const char* const kParamsHead = "{{Params:";
const char* const kParamsEnd = "Params}}";

// Keys are numbered from zero, so the first parameter is "Param0".
std::string ParamKey(int index) {
    return "Param" + KoIntText(index);
}

}  // namespace

void KoParams::Assign(const KoParams& other) {
    if (&other == this) return;
    std::vector<KoParam> copies;
    // A source without a list leaves this one with an empty list rather than none.
    if (other.params_) copies = *other.params_;
    params_ = std::move(copies);
    loaded_ = other.loaded_;
}

bool KoParams::SupportsRecord() const {
    return variable_ && variable_->GetTerminalClass() == kClass16;
}

void KoParams::Reserve(int count) {
    if (!params_) params_.emplace();
    // A zero or negative count only makes sure the list exists.
    if (count > 0) params_->reserve(static_cast<size_t>(count));
}

void KoParams::AddParam(KoParam param) {
    if (!params_) params_.emplace();
    params_->push_back(std::move(param));
}

int KoParams::GetParamType(int index) const {
    return IsValidIndex(index) ? Param(index).GetValueType() : 0;
}

bool KoParams::IsParamEditable(int index) const {
    return IsValidIndex(index) && Param(index).IsEditable();
}

bool KoParams::SetParamEditable(int index, bool editable) {
    if (!IsValidIndex(index)) return false;
    const bool previous = Param(index).IsEditable();
    Param(index).SetEditable(editable);
    // Returns the earlier state, and false for a bad index, so those two results cannot be told
    // apart.
    return previous;
}

int64_t KoParams::ParamInteger(int index) const {
    int64_t v = 0;
    // Zero stands both for a bad index and for a value that does not parse.
    if (!IsValidIndex(index) || !KoParseInt64(Param(index).GetValue(), v)) return 0;
    return v;
}

std::string KoParams::StoredValue(const KoParam& param) {
    switch (param.GetValueType()) {
        case kParamInteger:
        case kParamText:
        case kParamChoice:
            return param.GetValue();
        case kParamYesNo:
            // Anything but "1" is stored as "0".
            return param.GetValue() == "1" ? "1" : "0";
        case kParamPosition:
            // The value's entry position is stored; a value that matches no entry is stored as -1.
            return KoIntText(param.ChoicePosition(param.GetValue()));
        case kParamObject:
            // The id is stored as is, -1 when none was ever set.
            return KoIntText(param.GetObject());
        default:
            return {};
    }
}

void KoParams::ApplyStoredValue(KoParam& param, const std::string& stored) {
    switch (param.GetValueType()) {
        case kParamInteger:
        case kParamText:
        case kParamChoice:
            param.SetValue(stored, -1);
            break;
        case kParamYesNo:
            // The stored "1" or "0" is turned back into the Yes or No string because SetValue
            // accepts only those.
            param.SetValue(Kovra::ResLoadStr(stored == "1" ? kStrYes : kStrNo), -1);
            break;
        case kParamPosition: {
            int32_t position = -1;
            if (!KoParseInt32(stored, position)) position = -1;
            // With entries A, B and C, the stored text "2" gives "C". An unparsable or
            // out-of-range position gives empty text, which then goes through SetValue's entry
            // check.
            param.SetValue(param.ChoiceText(position), -1);
            break;
        }
        case kParamObject: {
            int32_t id = -1;
            if (!KoParseInt32(stored, id)) id = -1;
            const std::string text = param.ChoiceOfObject(id);
            // An id not (yet) among the choices is kept for the kind to resolve.
            if (!text.empty())
                param.SetValue(text, id);
            else
                param.SetObject(id);
            break;
        }
        default:
            break;
    }
}

std::string KoParams::GetParamLine(int index, const std::string& separator) {
    // The default set is created on first use.
    if (!params_) CreateDefaults();
    if (!IsValidIndex(index)) return {};
    // This runs before the parameter is read, so the line shows the state after it.
    UpdateChoices(index);
    const KoParam& p = Param(index);
    return p.GetName() + separator + p.GetDisplayValue() + separator + p.GetDescription();
}

int KoParams::GetParamChoices(int index, Kovra::KoStringList* list) {
    // The list is cleared even when the index is bad, so the caller never sees stale entries.
    if (list) list->Clear();
    if (!IsValidIndex(index)) return kEditField;
    const KoParam& p = Param(index);
    switch (p.GetValueType()) {
        case kParamYesNo:
            GetYesNoList(list);
            return kEditList;
        case kParamChoice:
        case kParamPosition:
        case kParamObject:
            // A parameter without choices still gets the list editor, with an empty list.
            if (p.GetChoices() && list) list->Items() = p.GetChoices()->Items();
            return kEditList;
        default:
            return kEditField;
    }
}

bool KoParams::SetParam(int index, const std::string& text, int32_t object) {
    if (!IsValidIndex(index)) return false;
    const bool taken = Param(index).SetValue(text, object);
    // The error text is copied on every call, so a success clears an older message; loaded_ is set
    // even when the text is refused.
    lastError_ = Param(index).GetErrorText();
    loaded_ = true;
    return taken;
}

void KoParams::CopyLines(Kovra::KoStringList* lines, int format) {
    if (format != kOwnClipFormat || !lines || !params_) return;
    lines->Add(kParamsHead);
    for (const KoParam& p : *params_)
        lines->Add(KoOneLine(StoredValue(p)));
    lines->Add(kParamsEnd);
}

int KoParams::PasteLines(const Kovra::KoStringList* lines, int index, int /*format*/) {
    if (!params_) CreateDefaults();
    if (!lines || !params_) return 0;
    if (index < 0 || index >= lines->Count()) return 0;
    // The line at index must begin with the head mark.
    if ((*lines)[index].rfind(kParamsHead, 0) != 0) return 0;
    // With the head at 2, three value lines and the end at 6, used grows from 1 by four and 5 is
    // returned, the lines taken from index 2 on.
    int used = 1;
    size_t next = 0;
    for (int i = index + 1; i < lines->Count(); ++i) {
        ++used;
        const std::string& line = (*lines)[i];
        if (line == kParamsEnd) {
            loaded_ = true;
            return used;
        }
        // Lines past the last parameter are counted but ignored; with fewer lines, the remaining
        // parameters keep their values.
        if (next < params_->size()) ApplyStoredValue((*params_)[next++], line);
    }
    // Without an end mark, every line from index on counts as used.
    return lines->Count() - index;
}

bool KoParams::ReadIni(const KoMemIniFile* ini, const std::string& section) {
    if (!params_) CreateDefaults();
    if (!params_) return false;
    if (ini && !section.empty()) {
        for (size_t i = 0; i < params_->size(); ++i) {
            const std::string stored = ini->ReadString(section, ParamKey(static_cast<int>(i)), "");
            // An empty or absent key keeps the parameter's current value.
            if (!stored.empty()) ApplyStoredValue((*params_)[i], stored);
        }
    }
    // This is set even when there is no file or section.
    loaded_ = true;
    return true;
}

bool KoParams::WriteIni(KoMemIniFile* ini, const std::string& section) {
    if (!ini || section.empty() || !params_) return false;
    Kovra::KoStringList keys;
    ini->ReadSection(section, &keys);
    // Removes "Param<k>" keys from the parameter count upward, bounded by the number of keys in
    // the section. With 3 parameters and 5 keys, Param3 and Param4 go.
    for (int k = ParamCount(); k < keys.Count(); ++k) {
        if (ini->ValueExists(section, ParamKey(k))) ini->DeleteKey(section, ParamKey(k));
    }
    for (size_t i = 0; i < params_->size(); ++i) {
        const std::string key = ParamKey(static_cast<int>(i));
        const std::string stored = StoredValue((*params_)[i]);
        // An empty value reads like an absent key: remove an older value,
        // which would otherwise come back when the file is read.
        if (stored.empty())
            ini->DeleteKey(section, key);
        else
            ini->WriteString(section, key, KoIniValue(stored));
    }
    return true;
}

bool KoParams::Validate(Kovra::KoStringList* list) {
    if (!list) return false;
    // The owner loads the set if it has not been created yet.
    if (!params_ && variable_) variable_->LoadParams();
    if (params_) {
        for (KoParam& p : *params_) {
            if (!p.Validate()) list->Add(p.GetErrorText());
        }
    }
    // Returns true when errors were found; entries already in the list count too, since it is not
    // cleared.
    return list->Count() > 0;
}

std::unique_ptr<KoParams> CreateParams(KoParamsOwner* variable, KOVARTYPE code) {
    const KoKindDef* kind = FindKind(code);
    if (!kind) return nullptr;
    try {
        // A kind without its own create function goes through CreateUnbuiltKindParams.
        return kind->create ? kind->create(variable, *kind) : CreateUnbuiltKindParams(variable, *kind);
    } catch (...) {
        // Out of memory and faults of the editor are never "no parameters".
        KoRethrowSevere();
        // Any other exception yields null, the same result as an unknown code.
        return nullptr;
    }
}

}  // namespace KoVarEdt
