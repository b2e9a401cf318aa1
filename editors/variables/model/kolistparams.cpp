// The kinds that refer to the project's text lists: TEXT and TEXT16 show
// texts of a list, BITMAP and BITMAP16 graphics of a font whose names stand
// in an automatic list. See kokindfactories.h.
#include <cstdint>
#include <exception>

#include "components/koresource.h"
#include "editors/common/kodeffile.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koinifile.h"
#include "editors/variables/model/kokindfactories.h"
#include "editors/variables/model/kokindparams.h"
#include "editors/variables/model/koreflist.h"
#include "editors/variables/model/kovarpaths.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

const char* const kAutoReference = "@AUTO";
const char* const kEntrySeparator = ": ";
constexpr int kMaxBit = 15;

// Whether an id may name a text list: one that is set and within 0 to 65535.
// Other ids are never asked of the text table, which would make a list for them.
bool IsListId(int64_t id) {
    return id >= 0 && id <= kMaxTextId;
}

// The common ground of the four kinds: a list parameter, for TEXT and BITMAP
// a bit number (parameter 0) and two entries of the list (parameters 2 and 3).
class KoListKindParams : public KoKindParams {
public:
    KoListKindParams(KoParamsOwner* variable, const KoKindDef& kind, int listIndex, bool entries)
        : KoKindParams(variable, kind), listIndex_(listIndex), entries_(entries) {}

    // The bit of TEXT and BITMAP: parameter 0, or, before the parameters are
    // built, the key "Param0" of the variable's section (0 when it is missing
    // or no bit number).
    int GetBitNumber() override {
        if (!entries_) return -1;
        if (HasParams()) return static_cast<int>(ParamInteger(0));
        KoParamsOwner* variable = GetVariable();
        if (!variable) return 0;
        const int32_t bit = KoIniInt(variable->GetVarFile(), variable->GetSectionName(), "Param0", 0);
        return bit >= 0 && bit <= kMaxBit ? bit : 0;
    }

    bool CreateDefaults() override {
        if (!KoKindParams::CreateDefaults()) return false;
        try {
            Kovra::KoStringList lists;
            FillListChoices(&lists);
            if (IsValidIndex(listIndex_)) Param(listIndex_).SetChoices(lists);
            return true;
        } catch (...) {
            // Choices that cannot be read leave no parameters; out of memory
            // and faults of the editor are never taken for that.
            KoRethrowSevere();
            return false;
        }
    }

    int GetParamChoices(int index, Kovra::KoStringList* list) override {
        if (!list || !HasParams()) return kEditField;
        if (index == listIndex_ && IsValidIndex(index)) {
            Kovra::KoStringList fresh;
            FillListChoices(&fresh);
            Param(index).SetChoices(fresh);
            list->Items() = fresh.Items();
            return kEditListOrNew;
        }
        if (IsEntry(index)) {
            Kovra::KoStringList fresh;
            FillEntryChoices(&fresh);
            Param(index).SetChoices(fresh);
            list->Items() = fresh.Items();
            return kEditList;
        }
        return KoKindParams::GetParamChoices(index, list);
    }

    // The entries are resolved once the list is known: the base left only
    // their ids, their choices being empty while no list was chosen.
    bool ReadIni(const KoMemIniFile* ini, const std::string& section) override {
        const bool read = KoKindParams::ReadIni(ini, section);
        if (!entries_) return read;
        if (!read || ParamCount() <= 3) return false;
        Kovra::KoStringList entries;
        FillEntryChoices(&entries);
        for (const int i : {2, 3}) {
            Param(i).SetChoices(entries);
            const std::string stored = ini && !section.empty()
                                           ? ini->ReadString(section, "Param" + KoIntText(i), "")
                                           : std::string();
            int32_t id = -1;
            if (!KoParseInt32(stored, id)) id = -1;
            Param(i).SetValue(Param(i).ChoiceOfObject(id), id);
        }
        return true;
    }

protected:
    // The list id the set refers to; -1 without parameters.
    int32_t ListId() const { return IsValidIndex(listIndex_) ? Param(listIndex_).GetObject() : -1; }
    bool IsEntry(int index) const { return entries_ && (index == 2 || index == 3) && IsValidIndex(index); }

    // The names of the project's text lists with their ids.
    void FillListChoices(Kovra::KoStringList* list) const {
        if (!list) return;
        list->Clear();
        if (KoParamsOwner* variable = GetVariable()) variable->GetTextListNames(list);
    }

    // The texts of the chosen list as "id: text" with their ids.
    void FillEntryChoices(Kovra::KoStringList* list) const {
        if (!list) return;
        list->Clear();
        KoParamsOwner* variable = GetVariable();
        if (!variable || ParamCount() < 2 || !IsListId(ListId())) return;
        variable->GetTextListLines(ListId(), Param(listIndex_).GetDisplayValue(), kEntrySeparator, list);
    }

    const int listIndex_;
    const bool entries_;
};

// TEXT and TEXT16.
class KoTextParams : public KoListKindParams {
public:
    using KoListKindParams::KoListKindParams;

    // The picture of the longer of the two texts (TEXT) or of the longest text
    // of the list (TEXT16).
    std::string GetFormat() override {
        KoParamsOwner* variable = GetVariable();
        if (!variable || !IsValidIndex(listIndex_) || !IsListId(ListId())) return {};
        if (!entries_) return variable->GetTextListFormat(ListId(), -1, -1);
        if (ParamCount() <= 3) return {};
        return variable->GetTextListFormat(ListId(), Param(2).GetObject(), Param(3).GetObject());
    }

    // A name typed for the list (no id) makes a new text list of that name.
    bool SetParam(int index, const std::string& text, int32_t object) override {
        if (index == listIndex_ && IsValidIndex(index)) {
            KoParamsOwner* variable = GetVariable();
            if (variable && !text.empty() && object == -1)
                object = variable->GetTextListLines(-1, text, std::string(), nullptr);
            Param(index).AddChoice(text, object);
        }
        return KoListKindParams::SetParam(index, text, object);
    }

    // The list and the texts show the names they have now.
    void UpdateChoices(int index) override {
        if (!HasParams()) return;
        Kovra::KoStringList fresh;
        if (index == listIndex_ && IsValidIndex(index))
            FillListChoices(&fresh);
        else if (IsEntry(index))
            FillEntryChoices(&fresh);
        else
            return;
        KoParam& param = Param(index);
        param.SetChoices(fresh);
        param.SetValue(param.ChoiceOfObject(param.GetObject()), param.GetObject());
    }

    bool GetTextRefs(Kovra::KoStringList* list) override {
        if (!list) return false;
        if (entries_) {
            if (ParamCount() <= 3) return false;
            list->Clear();
            list->Add(KoIntText(Param(1).GetObject()));
            list->Add(Param(1).GetDisplayValue());
            list->Add(KoIntText(Param(2).GetObject()));
            list->Add(KoIntText(Param(3).GetObject()));
            return true;
        }
        if (ParamCount() < 1) return false;
        list->Clear();
        list->Add(KoIntText(Param(0).GetObject()));
        list->Add(Param(0).GetDisplayValue());
        return true;
    }

    // The block of the referenced list; none while no list is chosen.
    bool GetReferences(Kovra::KoStringList* lines) override {
        KoParamsOwner* variable = GetVariable();
        if (!lines || !variable || ParamCount() < 1 || !IsListId(ListId())) return false;
        variable->CopyTextListLines(lines, ListId(), kOwnClipFormat);
        return true;
    }

    // TEXT16 follows the pasted lists as TEXT does; the text ids stay. A
    // pasted TEXT variable then shows the texts of its list, so that it is
    // valid at once (this runs for every pasted set with references, with no
    // map for a paste from the same project).
    void RenumberReferences(const KoRefList* map) override {
        if (!IsValidIndex(listIndex_)) return;
        const int32_t old = ListId();
        int32_t renumbered = -1;
        if (map && map->Find(old, renumbered) && renumbered >= 0 && renumbered != old) {
            Param(listIndex_).SetObject(renumbered);
            UpdateChoices(listIndex_);
        }
        ResolveEntries();
    }

private:
    // The two texts take their texts from the chosen list by their ids, only
    // when the project holds that list: resolving never makes one.
    void ResolveEntries() {
        if (!entries_ || ParamCount() <= 3 || !IsListId(ListId())) return;
        const Kovra::KoStringList* lists = Param(listIndex_).GetChoices();
        if (!lists) return;
        bool held = false;
        for (int i = 0; i < lists->Count() && !held; ++i)
            held = lists->Object(i) == ListId();
        if (!held) return;
        UpdateChoices(2);
        UpdateChoices(3);
    }
};

// BITMAP and BITMAP16.
class KoBitmapParams : public KoListKindParams {
public:
    KoBitmapParams(KoParamsOwner* variable, const KoKindDef& kind, int listIndex, bool entries,
                   int symbolIndex)
        : KoListKindParams(variable, kind, listIndex, entries), symbolIndex_(symbolIndex) {}

    bool CreateDefaults() override {
        if (!KoListKindParams::CreateDefaults()) return false;
        try {
            Kovra::KoStringList fonts;
            FillFontChoices(&fonts);
            if (IsValidIndex(symbolIndex_)) Param(symbolIndex_).SetChoices(fonts);
            return true;
        } catch (...) {
            // Choices that cannot be read leave no parameters; out of memory
            // and faults of the editor are never taken for that.
            KoRethrowSevere();
            return false;
        }
    }

    // The references are set by the bitmap page: any text is taken with its id.
    bool SetParam(int index, const std::string& text, int32_t object) override {
        if (IsValidIndex(index) && (index == listIndex_ || IsEntry(index) || index == symbolIndex_))
            Param(index).AddChoice(text, object);
        return KoListKindParams::SetParam(index, text, object);
    }

    // The entries always show as Bitmap_1 and Bitmap_2.
    std::string GetParamLine(int index, const std::string& separator) override {
        if (!HasParams()) CreateDefaults();
        if (!IsEntry(index)) return KoListKindParams::GetParamLine(index, separator);
        const KoParam& p = Param(index);
        return p.GetName() + separator + "Bitmap_" + KoIntText(index - 1) + separator + p.GetDescription();
    }

    // List id and name, font number and name.
    bool GetTextRefs(Kovra::KoStringList* list) override {
        if (!list || ParamCount() <= symbolIndex_) return false;
        list->Clear();
        list->Add(KoIntText(Param(listIndex_).GetObject()));
        list->Add(Param(listIndex_).GetDisplayValue());
        list->Add(KoIntText(Param(symbolIndex_).GetObject()));
        list->Add(Param(symbolIndex_).GetDisplayValue());
        return true;
    }

    // A pasted variable gets automatic references of its own.
    int PasteLines(const Kovra::KoStringList* lines, int index, int format) override {
        const int used = KoListKindParams::PasteLines(lines, index, format);
        SetParam(listIndex_, kAutoReference, -1);
        SetParam(symbolIndex_, kAutoReference, -1);
        return used;
    }

    bool QueueAddCommand(const std::string& varFileName) override { return Queue(varFileName, "Add", true); }
    bool QueueSizeCommand(const std::string& varFileName) override {
        // BITMAP always shows two graphics: its font never changes its size.
        return entries_ || Queue(varFileName, "Size", true);
    }
    bool QueueDeleteCommand(const std::string& varFileName) override {
        return Queue(varFileName, "Delete", false);
    }

private:
    // The fonts of the project definition file's [Font] with their numbers.
    void FillFontChoices(Kovra::KoStringList* list) const {
        if (!list) return;
        list->Clear();
        KoParamsOwner* variable = GetVariable();
        const std::string defFile = variable ? variable->GetDefFileName() : std::string();
        if (defFile.empty()) return;
        try {
            ReadFileKindEntries(defFile, kKindFont, list);
        } catch (const std::exception&) {
            // An unreadable definition file offers no fonts.
            KoRethrowSevere();
            list->Clear();
        }
    }

    // The number of graphics of the font: 2 for BITMAP, the entries of the
    // list for BITMAP16 (0 while no list is set, for which none is made).
    int GraphicsCount() const {
        if (entries_) return 2;
        KoParamsOwner* variable = GetVariable();
        if (!variable || !IsListId(ListId())) return 0;
        Kovra::KoStringList lines;
        variable->GetTextListLines(ListId(), std::string(), ",", &lines);
        return lines.Count();
    }

    // Appends a command for the font editor to command.ini beside the
    // variable file. Commands are instructions to another program: a file
    // that cannot be written loses the command, nothing else, and the
    // answer false lets the save say so.
    bool Queue(const std::string& varFileName, const char* action, bool withSize) {
        if (!GetVariable()) return true;
        try {
            KoMemIniFile ini(CommandFileName(varFileName));
            int64_t count = KoIniInt(&ini, "Header", "Commands", 0);
            if (count < 0) count = 0;
            const int64_t n = count + 1;
            const std::string section = "Command" + KoIntText(n);
            ini.WriteString("Header", "Commands", KoIntText(n));
            ini.WriteString(section, "Editor", "Font");
            ini.WriteString(section, "Action", action);
            if (ParamCount() > symbolIndex_) {
                ini.WriteString(section, "Param1", KoIntText(Param(symbolIndex_).GetObject()));
                ini.WriteString(section, "Param2", KoIniValue(Param(symbolIndex_).GetDisplayValue()));
                if (withSize) ini.WriteString(section, "Param3", KoIntText(GraphicsCount()));
            }
            return ini.UpdateFile();
        } catch (const std::exception&) {
            // The font editor's queue is a request only: a command that could
            // not be queued leaves the font as it is, and the variable file
            // saved beside it is what counts.
            KoRethrowSevere();
            return false;
        }
    }

    const int symbolIndex_;
};

}  // namespace

std::string CommandFileName(const std::string& varFileName) {
    const std::string folder = Kovra::FolderOf(varFileName);
    // A bare name would lie in the kit's configuration folder.
    return (folder.empty() ? std::string("./") : folder) + "command.ini";
}

std::unique_ptr<KoParams> CreateTextParams(KoParamsOwner* variable, const KoKindDef& kind) {
    return std::make_unique<KoTextParams>(variable, kind, 1, true);
}

std::unique_ptr<KoParams> CreateText16Params(KoParamsOwner* variable, const KoKindDef& kind) {
    return std::make_unique<KoTextParams>(variable, kind, 0, false);
}

std::unique_ptr<KoParams> CreateBitmapParams(KoParamsOwner* variable, const KoKindDef& kind) {
    return std::make_unique<KoBitmapParams>(variable, kind, 1, true, 4);
}

std::unique_ptr<KoParams> CreateBitmap16Params(KoParamsOwner* variable, const KoKindDef& kind) {
    return std::make_unique<KoBitmapParams>(variable, kind, 0, false, 1);
}

}  // namespace KoVarEdt
