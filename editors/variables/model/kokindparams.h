// A parameter set whose behaviour its row of the kinds table describes:
// constants, data words, directions, picture and parameters. The numeric
// kinds (BCD and binary) are this class as it stands; kinds that behave
// apart derive from it and override what differs.
#pragma once

#include <memory>

#include "editors/variables/model/koparams.h"
#include "editors/variables/model/kovarkinds.h"

namespace KoVarEdt {

class KoKindParams : public KoParams {
public:
    KoKindParams(KoParamsOwner* variable, const KoKindDef& kind) : KoParams(variable), kind_(kind) {}

    KOVARTYPE GetType() const override { return kind_.code; }
    uint8_t GetDirections() const override;
    std::string GetDescription() const override;
    std::string GetFormat() override;
    int GetDataWordCount() override;
    bool SupportsColoring() const override { return kind_.coloring; }
    double GetMinValue() const override { return kind_.minValue; }
    double GetMaxValue() const override { return kind_.maxValue; }
    // Builds the parameters of the kind's definitions with their defaults.
    bool CreateDefaults() override;

    const KoKindDef& Kind() const { return kind_; }

protected:
    // The parameter of a definition with its default value.
    static KoParam MakeParam(const KoParamDef& def);
    // Whether a yes/no parameter holds Yes; false for a missing one.
    bool Flag(int index) const;

private:
    // The separator of a date or time: ":", "/" or "-" by the position of the
    // parameter's value among its choices, else ".".
    char SeparatorChar(int index) const;
    std::string FloatPicture() const;
    std::string DatePicture() const;
    std::string TimePicture() const;
    std::string PlotterPicture() const;

    const KoKindDef& kind_;
};

// The factory of the kinds table for a KoKindParams.
std::unique_ptr<KoParams> CreateKindParams(KoParamsOwner* variable, const KoKindDef& kind);

// The set of a row whose kind is not built yet (no `create`): it answers
// the row's type code and constants but holds no parameters and never counts
// as loaded, so that a variable of that type keeps its type through a save
// and its "Format" and parameter keys stay in the file as they are.
std::unique_ptr<KoParams> CreateUnbuiltKindParams(KoParamsOwner* variable, const KoKindDef& kind);

// `c` repeated `count` times; nothing for a count of 0 or less.
std::string KoRepeat(char c, int64_t count);

}  // namespace KoVarEdt
