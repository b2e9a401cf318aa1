// The internal variables whose parameter sets behave apart: the message list
// with its presets and line format, the setup with the sections of
// setup.ini, and the plotter parameters with the plotters of the definition
// file. See kokindfactories.h.
#include <algorithm>
#include <exception>

#include "components/koresource.h"
#include "editors/common/koeditorguard.h"
#include "editors/common/koinifile.h"
#include "editors/variables/model/kokindfactories.h"
#include "editors/variables/model/kokindparams.h"
#include "editors/variables/model/kovarpaths.h"
#include "editors/variables/model/kovarstrings.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

// --- MSGLIST ---

// The presets of a message list: filter, sort, line format.
struct KoMsgPreset {
    const char* filter;
    const char* sort;
    const char* format;
};
constexpr KoMsgPreset kPresets[] = {
    {"A/Q", "p-", "%i8$  %t28$"},
    {"A/Q", "p-", "%i8$  Pri:%p3$  Start:%a19dd.oo.yyyy hh:mm:ss$"},
    {"A/Q", "p-", "%i8$  %t28$  Pri:%p3$  Start:%a19dd.oo.yyyy hh:mm:ss$"},
    {"", "a-p-", "%i8$  A%a19dd.oo.yyyy hh:mm:ss$  E%e19dd.oo.yyyy hh:mm:ss$"},
    {"", "a-p-", "%i8$  N:%h2$  A%a15dd.oo. hh:mm:ss$  E%e15dd.oo. hh:mm:ss$  Q%q15dd.oo. hh:mm:ss$"},
    {"", "a-p-", "%i8$  %t20$  N%h2$ A%a12dd.oo. hh:mm$ E%e12dd.oo. hh:mm$ Q%q12dd.oo. hh:mm$"},
    {"Q", "q-p-", "%i8$  A%a19dd.oo.yyyy hh:mm:ss$  Q%q19dd.oo.yyyy hh:mm:ss$"},
};
constexpr int kPresetCount = static_cast<int>(std::size(kPresets));

// The widest field a placeholder of a line format may ask for.
constexpr int64_t kMaxFieldWidth = 255;

// The picture of a line format: plain characters as they stand, a
// placeholder "%", letter, width, further characters, "$" as width times
// "9" (letters n and p) or "X". A placeholder open at the end adds nothing.
struct KoLinePicture {
    std::string picture;
    bool tooWide = false;  // a width above kMaxFieldWidth was cut to it
};

KoLinePicture LinePicture(const std::string& format) {
    enum class State { Text, Letter, Width, Rest };
    KoLinePicture out;
    State state = State::Text;
    char fill = 'X';
    int64_t count = 0;
    for (const char c : format) {
        switch (state) {
            case State::Text:
                if (c == '%')
                    state = State::Letter;
                else
                    out.picture += c;
                break;
            case State::Letter:
                fill = c == 'n' || c == 'p' ? '9' : 'X';
                count = 0;
                state = State::Width;
                break;
            case State::Width:
                if (c >= '0' && c <= '9') {
                    count = count * 10 + (c - '0');
                    if (count > kMaxFieldWidth) {
                        out.tooWide = true;
                        count = kMaxFieldWidth + 1;
                    }
                    break;
                }
                out.picture += KoRepeat(fill, std::min(count, kMaxFieldWidth));
                count = 0;
                state = c == '$' ? State::Text : State::Rest;
                break;
            case State::Rest:
                if (c == '$') state = State::Text;
                break;
        }
    }
    return out;
}

class KoMsgListParams : public KoKindParams {
public:
    using KoKindParams::KoKindParams;

    // Picking a preset fills filter, sort and format and puts the selector
    // back on "---"; picking "---" changes nothing and answers false.
    bool SetParam(int index, const std::string& text, int32_t object) override {
        if (!KoKindParams::SetParam(index, text, object)) return false;
        if (index != 0) return true;
        if (ParamCount() < 4) return false;
        const int position = Param(0).ChoicePosition(Param(0).GetValue());
        if (position < 1 || position > kPresetCount) return false;
        const KoMsgPreset& preset = kPresets[position - 1];
        Param(0).SetValue(Param(0).ChoiceText(0), -1);
        Param(1).SetValue(preset.filter, -1);
        Param(2).SetValue(preset.sort, -1);
        Param(3).SetValue(preset.format, -1);
        return true;
    }

    std::string GetFormat() override {
        if (ParamCount() <= 3) return {};
        return LinePicture(Param(3).GetValue()).picture;
    }

    // Every "%" of the format needs its "$"; no field may be wider than 255.
    bool Validate(Kovra::KoStringList* list) override {
        KoKindParams::Validate(list);
        if (!list) return false;
        if (ParamCount() > 3) {
            const std::string& format = Param(3).GetDisplayValue();
            int64_t open = 0;
            for (const char c : format) {
                if (c == '%') ++open;
                if (c == '$') --open;
            }
            if (open != 0 || LinePicture(format).tooWide) {
                const std::string& name = Param(3).GetName();
                list->Add(
                    Kovra::ResFmtLoadStr(kMsgInvalidPlaceholder, {name.empty() ? std::string("???") : name}));
            }
        }
        return list->Count() > 0;
    }
};

// --- SETUP ---

// Sorted without regard to letter case, as the choices of a setup and the
// plotters are offered.
void SortNoCase(Kovra::KoStringList& list) {
    std::stable_sort(list.Items().begin(), list.Items().end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                            [](char x, char y) {
                                                return static_cast<unsigned char>(KoUpperChar(x)) <
                                                       static_cast<unsigned char>(KoUpperChar(y));
                                            });
    });
}

class KoSetupParams : public KoKindParams {
public:
    using KoKindParams::KoKindParams;

    // Without setup.ini the set has no parameters, and it then never counts
    // as loaded, so that a save leaves the setup stored in the file alone.
    bool IsLoaded() const override { return KoKindParams::IsLoaded() && ParamCount() > 0; }

    // One parameter, offering the setups of setup.ini; none (false) when
    // there is no such file.
    bool CreateDefaults() override {
        try {
            ClearParams();
            Reserve(1);
            const std::string file = SetupFileName();
            if (file.empty() || !Kovra::IsRegularFile(file)) return false;
            KoMemIniFile ini(file);
            auto choices = std::make_unique<Kovra::KoStringList>();
            ini.ReadSections(choices.get());
            SortNoCase(*choices);
            const KoParamDef& def = Kind().params[0];
            AddParam(KoParam::Choice(Kovra::ResLoadStr(def.nameId), def.valueType,
                                     Kovra::ResLoadStr(def.descriptionId), std::string(),
                                     std::move(choices)));
            return true;
        } catch (...) {
            // An unreadable setup or definition file leaves no parameters;
            // out of memory and faults of the editor are never taken for that.
            KoRethrowSevere();
            return false;
        }
    }

    // The "Format" of the chosen setup's section, read anew each time.
    std::string GetFormat() override {
        if (ParamCount() < 1) return {};
        const std::string file = SetupFileName();
        if (file.empty() || !Kovra::IsRegularFile(file)) return {};
        try {
            KoMemIniFile ini(file);
            return ini.ReadString(Param(0).GetDisplayValue(), "Format", "");
        } catch (const std::exception&) {
            // An unreadable setup file gives no picture.
            KoRethrowSevere();
            return {};
        }
    }

private:
    // setup.ini in the folder of the variable file; empty without one.
    std::string SetupFileName() const {
        KoParamsOwner* variable = GetVariable();
        const std::string varFile = variable ? variable->GetVarFileName() : std::string();
        if (varFile.empty()) return {};
        const std::string folder = Kovra::FolderOf(varFile);
        return (folder.empty() ? std::string("./") : folder) + "setup.ini";
    }
};

// --- PPARAMS ---

class KoPlotterParams : public KoKindParams {
public:
    using KoKindParams::KoKindParams;

    // The plotters of the definition file's [Plotter] (name = number; -1 for
    // a number that is no integer), sorted by name.
    bool CreateDefaults() override {
        if (!KoKindParams::CreateDefaults()) return false;
        try {
            Kovra::KoStringList plotters;
            KoParamsOwner* variable = GetVariable();
            const std::string defFile = variable ? variable->GetDefFileName() : std::string();
            if (!defFile.empty() && Kovra::IsRegularFile(defFile)) {
                KoMemIniFile ini(defFile);
                Kovra::KoStringList keys;
                ini.ReadSection("Plotter", &keys);
                for (const Kovra::KoStringList::Item& key : keys)
                    plotters.Add(key.text, ini.ReadInteger("Plotter", key.text, -1));
                SortNoCase(plotters);
            }
            if (IsValidIndex(0)) Param(0).SetChoices(plotters);
            return true;
        } catch (...) {
            // An unreadable setup or definition file leaves no parameters;
            // out of memory and faults of the editor are never taken for that.
            KoRethrowSevere();
            return false;
        }
    }
};

}  // namespace

std::unique_ptr<KoParams> CreateMsgListParams(KoParamsOwner* variable, const KoKindDef& kind) {
    return std::make_unique<KoMsgListParams>(variable, kind);
}

std::unique_ptr<KoParams> CreateSetupParams(KoParamsOwner* variable, const KoKindDef& kind) {
    return std::make_unique<KoSetupParams>(variable, kind);
}

std::unique_ptr<KoParams> CreatePlotterParams(KoParamsOwner* variable, const KoKindDef& kind) {
    return std::make_unique<KoPlotterParams>(variable, kind);
}

}  // namespace KoVarEdt
