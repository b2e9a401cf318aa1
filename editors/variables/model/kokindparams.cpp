/*
 * Builds a kind's parameter set from its row of the kinds table and derives the answers that
 * depend on parameter values: directions, data word count and display picture. GetFormat
 * dispatches on the row's picture rule to helpers that read parameters by position, and it returns
 * an empty picture when too few parameters are present. CreateDefaults rebuilds the list from the
 * row's definitions. The unbuilt set overrides reading and pasting, so it never takes stored
 * values.
 */
#include "editors/variables/model/kokindparams.h"

#include <algorithm>

#include "components/koresource.h"
#include "editors/common/koeditorguard.h"

namespace KoVarEdt {

namespace {

// A picture never grows beyond what a terminal line can hold.
constexpr int64_t kMaxPicture = 255;

}  // namespace

std::string KoRepeat(char c, int64_t count) {
    // Counts are capped at 255: KoRepeat('9', 300) gives 255 nines.
    if (count <= 0) return {};
    return std::string(static_cast<size_t>(std::min(count, kMaxPicture)), c);
}

std::unique_ptr<KoParams> CreateKindParams(KoParamsOwner* variable, const KoKindDef& kind) {
    return std::make_unique<KoKindParams>(variable, kind);
}

namespace {

class KoUnbuiltKindParams : public KoKindParams {
public:
    using KoKindParams::KoKindParams;
    bool IsLoaded() const override { return false; }
    bool ReadIni(const KoMemIniFile* /*ini*/, const std::string& /*section*/) override { return false; }
    int PasteLines(const Kovra::KoStringList* /*lines*/, int /*index*/, int /*format*/) override { return 0; }
    // Its defaults are an empty set, and building them still succeeds.
    bool CreateDefaults() override {
        ClearParams();
        return true;
    }
};

}  // namespace

std::unique_ptr<KoParams> CreateUnbuiltKindParams(KoParamsOwner* variable, const KoKindDef& kind) {
    return std::make_unique<KoUnbuiltKindParams>(variable, kind);
}

uint8_t KoKindParams::GetDirections() const {
    // For this rule, a variable on a class-8 terminal answers kDirAct in place of the row's
    // directions.
    if (kind_.directionRule == KoDirectionRule::ActOnClass8 && GetVariable() &&
        GetVariable()->GetTerminalClass() == kClass8)
        return kDirAct;
    return kind_.directions;
}

std::string KoKindParams::GetDescription() const {
    return Kovra::ResLoadStr(kind_.descriptionId);
}

std::string KoKindParams::GetFormat() {
    switch (kind_.picture) {
        case KoPictureRule::Repeat:
            if (ParamCount() < 1) return {};
            return KoRepeat(kind_.pictureChar, ParamInteger(0));
        case KoPictureRule::FixedPoint:
        case KoPictureRule::SignedFixedPoint: {
            if (ParamCount() < 2) return {};
            const bool sign = kind_.picture == KoPictureRule::SignedFixedPoint;
            const int64_t places = ParamInteger(0);
            const int64_t decimals = ParamInteger(1);
            // The sign takes one of the integer places.
            if (places <= (sign ? 1 : 0)) return {};
            // For example, with places 5 and decimals 2, SignedFixedPoint gives S9999.99 and
            // FixedPoint gives 99999.99.
            std::string picture = sign ? "S" + KoRepeat('9', places - 1) : KoRepeat('9', places);
            if (decimals > 0) picture += "." + KoRepeat('9', decimals);
            return picture;
        }
        case KoPictureRule::Text:
            return kind_.pictureText;
        case KoPictureRule::Float:
            return FloatPicture();
        case KoPictureRule::Date:
            return DatePicture();
        case KoPictureRule::Time:
            return TimePicture();
        case KoPictureRule::Filter:
            if (ParamCount() < 1) return {};
            // A set flag 0 gives a five-character text picture; otherwise the picture is a single
            // digit.
            return Flag(0) ? "XXXXX" : "9";
        case KoPictureRule::Plotter:
            return PlotterPicture();
        case KoPictureRule::Custom:
            break;
    }
    return {};
}

bool KoKindParams::Flag(int index) const {
    // Values compare as text, so only exactly "1" counts as Yes.
    return IsValidIndex(index) && Param(index).GetValue() == "1";
}

char KoKindParams::SeparatorChar(int index) const {
    if (!IsValidIndex(index)) return '.';
    // The position of the current value among the choices picks the character; position 0 and any
    // other position give '.'.
    switch (Param(index).ChoicePosition(Param(index).GetValue())) {
        case 1:
            return ':';
        case 2:
            return '/';
        case 3:
            return '-';
        default:
            return '.';
    }
}

std::string KoKindParams::FloatPicture() const {
    if (ParamCount() < 3) return {};
    const int64_t width = ParamInteger(0);
    const int64_t decimals = ParamInteger(1);
    const bool exponent = Flag(2);
    // A width outside 1 to 20 or negative decimals give no picture.
    if (width <= 0 || width > 20 || decimals < 0) return {};
    // Zero as the terminal writes it (printf's "%*.*f" or "%*.*e"), built
    // here so that the process locale cannot change the point.
    std::string zero = "0";
    if (decimals > 0) zero += "." + KoRepeat('0', decimals);
    if (exponent) zero += "e+00";
    const auto w = static_cast<size_t>(width);
    // For example, width 8, decimals 2 and no exponent: "0.00" is padded to "    0.00", blanks and
    // zeros turn to 9 to give "99999.99", and the first character then becomes S, giving
    // "S9999.99".
    std::string picture = zero.size() < w ? std::string(w - zero.size(), ' ') + zero : zero;
    // A zero two or more characters wider than the width is cut to the width; one character over
    // is kept.
    if (picture.size() > w + 1) picture.resize(w);
    for (char& c : picture) {
        if (c == ' ' || c == '0') c = '9';
    }
    // The sign's place.
    if (!exponent) picture[0] = 'S';
    return picture;
}

std::string KoKindParams::DatePicture() const {
    if (ParamCount() <= 4) return {};
    const std::string s(1, SeparatorChar(1));
    std::string picture = Flag(2) ? "DAY " : "";
    // Flag 0 puts dd first, flag 3 uses MTH for the month, flag 2 adds a "DAY " prefix and flag 4
    // gives yyyy. For example, flags 0 and 4 with '.' give dd.mm.yyyy.
    if (Flag(0))
        picture += Flag(3) ? "dd" + s + "MTH " : "dd" + s + "mm" + s;
    else
        picture += Flag(3) ? "MTH dd" + s : "mm" + s + "dd" + s;
    picture += Flag(4) ? "yyyy" : "yy";
    return picture;
}

std::string KoKindParams::TimePicture() const {
    if (ParamCount() <= 2) return {};
    const std::string s(1, SeparatorChar(1));
    std::string picture = "hh" + s + "mm";
    if (Flag(2)) picture += s + "ss";
    // Without flag 0 the suffix " xx" is added. For example, separator ':' with flag 2 set and
    // flag 0 clear gives hh:mm:ss xx.
    if (!Flag(0)) picture += " xx";
    return picture;
}

std::string KoKindParams::PlotterPicture() const {
    if (ParamCount() <= 3) return {};
    // The controller is shown as text.
    if (Param(1).ChoicePosition(Param(1).GetValue()) == 4) return "XXXXXX";
    const int64_t width = ParamInteger(2);
    const int64_t decimals = ParamInteger(3);
    // The point takes one of the width's places. For example, width 6 and decimals 2 give 999.99.
    if (decimals != 0) return KoRepeat('9', width - decimals - 1) + "." + KoRepeat('9', decimals);
    return KoRepeat('9', width);
}

int KoKindParams::GetDataWordCount() {
    if (kind_.wordRule == KoWordRule::HalfLength) {
        // The count follows the stored length even before anyone looked at
        // the parameters.
        if (!HasParams() && GetVariable()) GetVariable()->LoadParams();
        if (!HasParams() || ParamCount() < 1) return 0;
        const int64_t length = ParamInteger(0);
        // Half the length, rounded up, plus the row's fixed words: length 5 with 1 fixed word
        // gives 3 + 1 = 4.
        return static_cast<int>(length / 2 + length % 2) + kind_.words;
    }
    return kind_.words;
}

KoParam KoKindParams::MakeParam(const KoParamDef& def) {
    const std::string name = Kovra::ResLoadStr(def.nameId);
    const std::string description = Kovra::ResLoadStr(def.descriptionId);
    switch (def.valueType) {
        case kParamInteger:
            return KoParam::Integer(name, def.valueType, description, def.value, def.minimum, def.maximum);
        case kParamYesNo:
            return KoParam::YesNo(name, def.valueType, description, def.value != 0);
        case kParamText:
            return KoParam::Text(name, def.valueType, description, def.text);
        default: {
            auto choices = std::make_unique<Kovra::KoStringList>();
            // A choice's literal text takes precedence over its resource id.
            for (const KoChoiceDef& c : def.choices)
                choices->Add(c.text ? c.text : Kovra::ResLoadStr(c.textId), c.object);
            return KoParam::Choice(name, def.valueType, description, def.text, std::move(choices));
        }
    }
}

bool KoKindParams::CreateDefaults() {
    try {
        ClearParams();
        Reserve(static_cast<int>(kind_.params.size()));
        for (const KoParamDef& def : kind_.params) {
            KoParam param = MakeParam(def);
            param.SetEditable(def.editable);
            AddParam(std::move(param));
        }
        return true;
    } catch (...) {
        // Out of memory and faults of the editor are never "no parameters".
        KoRethrowSevere();
        return false;
    }
}

}  // namespace KoVarEdt
