/*
 * Holds a variable's colour limits and interval colours and loads them from the variable's section
 * on first use through EnsureLoaded. With a variable, limits 0 and 5 are its minimum and maximum,
 * so only limits 1 to 4 are stored. ReadIni and PasteLines pass limits through SetRange, which
 * accepts a limit only above every lower one. WriteIni writes only the limits that rise.
 */
#include "editors/variables/model/kocolortable.h"

#include <cmath>

#include "editors/common/koinifile.h"
#include "editors/variables/model/koparams.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovariabletable.h"
#include "editors/variables/model/kovartext.h"

namespace KoVarEdt {

namespace {

const char* const kColorsHead = "{{Colors:";
const char* const kColorsEnd = "Colors}}";
// A clipboard block holds 16 values: 6 limits, 5 text colours and 5 background colours.
constexpr int kBlockValues = KoColorTable::kLimits + 2 * KoColorTable::kIntervals;

std::string Key(const char* name, int n) {
    return name + KoIntText(n);
}

double RangeValue(const std::string& text) {
    double v = 0;
    return KoParseFloat(text, v) ? v : 0;
}

int ColorValue(const std::string& text) {
    int32_t v = 0;
    return KoParseInt32(text, v) ? v : 0;
}

}  // namespace

KoColorTable::KoColorTable(KoVariable* variable) : variable_(variable) {
    Reset();
}

void KoColorTable::Reset() {
    limits_.fill(0);
    txtColors_.fill(0);
    bkgndColors_.fill(1);
    loaded_ = false;
}

// Both tables load first; otherwise a later EnsureLoaded on this table would call Load and
// overwrite the copied values.
void KoColorTable::Assign(KoColorTable& source) {
    EnsureLoaded();
    source.EnsureLoaded();
    limits_ = source.limits_;
    txtColors_ = source.txtColors_;
    bkgndColors_ = source.bkgndColors_;
}

double KoColorTable::GetRange(int i) {
    EnsureLoaded();
    if (i < 0 || i >= kLimits) return 0;
    // With a variable, the end limits always come from its own range, whatever limits_ holds.
    if (variable_ && i == 0) return variable_->GetMinValue();
    if (variable_ && i == kLimits - 1) return variable_->GetMaxValue();
    return limits_[static_cast<size_t>(i)];
}

bool KoColorTable::SetRange(int i, double value) {
    EnsureLoaded();
    if (i < 0 || i >= kLimits || !std::isfinite(value)) return false;
    if (variable_ && (i == 0 || i == kLimits - 1)) return false;
    // Each lower limit is read through GetRange, so with a variable limit 0 is its minimum. For
    // example, with limit 1 at 10, SetRange(2, 5) fails at j = 1.
    for (int j = 0; j < i; ++j) {
        if (!(value > GetRange(j))) return false;
    }
    limits_[static_cast<size_t>(i)] = value;
    return true;
}

int KoColorTable::GetTxtColor(int i) {
    EnsureLoaded();
    return i >= 0 && i < kIntervals ? txtColors_[static_cast<size_t>(i)] : 0;
}

int KoColorTable::GetBkgndColor(int i) {
    EnsureLoaded();
    return i >= 0 && i < kIntervals ? bkgndColors_[static_cast<size_t>(i)] : 0;
}

bool KoColorTable::SetTxtColor(int i, int color) {
    EnsureLoaded();
    if (i < 0 || i >= kIntervals) return false;
    txtColors_[static_cast<size_t>(i)] = color;
    return true;
}

bool KoColorTable::SetBkgndColor(int i, int color) {
    EnsureLoaded();
    if (i < 0 || i >= kIntervals) return false;
    bkgndColors_[static_cast<size_t>(i)] = color;
    return true;
}

void KoColorTable::Load() {
    Reset();
    // Without a place in a file the defaults are the stored values.
    loaded_ = true;
    if (!variable_ || !variable_->GetOwner()) return;
    const std::string section = variable_->GetSectionName();
    if (variable_->GetVarFileName().empty() || section.empty()) return;
    if (const KoMemIniFile* file = variable_->GetOwner()->VarFile()) ReadIni(file, section);
}

void KoColorTable::ReadIni(const KoMemIniFile* ini, const std::string& section) {
    if (!ini || section.empty()) return;
    Reset();
    // This is set before the SetRange calls below. Otherwise their EnsureLoaded would call Load
    // and reset the table partway through reading.
    loaded_ = true;
    int limits = 0;
    // Limits 1 to 4 are read in order until a key is missing or a limit does not rise. For
    // example, Range1=10 and Range2=2.5 keep only limit 1, so limits is 1.
    for (int n = 1; n < kLimits - 1; ++n) {
        const std::string text = ini->ReadString(section, Key("Range", n), "");
        if (text.empty() || !SetRange(n, RangeValue(text))) break;
        ++limits;
    }
    // One colour pair is read for each interval the limits make, limits+1 pairs in all; one limit
    // gives pairs 0 and 1. A missing key stops the read, and the rest keep their defaults.
    for (int k = 0; k <= limits; ++k) {
        const std::string text = ini->ReadString(section, Key("TxtColor", k), "");
        if (text.empty()) break;
        txtColors_[static_cast<size_t>(k)] = ColorValue(text);
        const std::string background = ini->ReadString(section, Key("BkgndColor", k), "");
        if (background.empty()) break;
        bkgndColors_[static_cast<size_t>(k)] = ColorValue(background);
    }
}

bool KoColorTable::WriteIni(KoMemIniFile* ini, const std::string& section) {
    if (!ini || section.empty()) return false;
    EnsureLoaded();
    int limits = 0;
    for (int n = 1; n < kLimits - 1; ++n) {
        const double limit = GetRange(n);
        // A limit not above the one below is left out, and its key is deleted so that no stale
        // value stays in the file.
        if (limit > GetRange(n - 1)) {
            ini->WriteString(section, Key("Range", n), KoFloatText(limit));
            ++limits;
        } else {
            ini->DeleteKey(section, Key("Range", n));
        }
    }
    for (int k = 0; k < kIntervals; ++k) {
        // Pairs beyond the count of written limits are deleted. For example, with two limits,
        // pairs 0 to 2 are written and pairs 3 and 4 are removed.
        if (k > limits) {
            ini->DeleteKey(section, Key("TxtColor", k));
            ini->DeleteKey(section, Key("BkgndColor", k));
        } else {
            ini->WriteInteger(section, Key("TxtColor", k), txtColors_[static_cast<size_t>(k)]);
            ini->WriteInteger(section, Key("BkgndColor", k), bkgndColors_[static_cast<size_t>(k)]);
        }
    }
    return true;
}

void KoColorTable::CopyLines(Kovra::KoStringList* lines, int format) {
    if (!lines || format != kOwnClipFormat) return;
    EnsureLoaded();
    lines->Add(kColorsHead);
    for (int i = 0; i < kLimits; ++i)
        lines->Add(KoFloatText(GetRange(i)));
    for (const int color : txtColors_)
        lines->Add(KoIntText(color));
    for (const int color : bkgndColors_)
        lines->Add(KoIntText(color));
    lines->Add(kColorsEnd);
}

int KoColorTable::PasteLines(const Kovra::KoStringList* lines, int index) {
    if (!lines) return 0;
    // Reset runs before the checks, so a call at a wrong index still leaves the table reset and
    // not loaded.
    Reset();
    if (index < 0 || index >= lines->Count()) return 0;
    if ((*lines)[index].rfind(kColorsHead, 0) != 0) return 0;
    int values = 0;
    for (int i = index + 1; i < lines->Count(); ++i) {
        const std::string& line = (*lines)[i];
        // The count includes the header and the end line: a full block at index 0 returns 18.
        if (line == kColorsEnd) return i - index + 1;
        // The first value set reads the stored values; the pasted ones
        // replace them one by one.
        if (values < kLimits)
            SetRange(values, RangeValue(line));
        else if (values < kLimits + kIntervals)
            SetTxtColor(values - kLimits, ColorValue(line));
        else if (values < kBlockValues)
            SetBkgndColor(values - kLimits - kIntervals, ColorValue(line));
        ++values;
    }
    // Without an end line, every remaining line counts as used.
    return lines->Count() - index;
}

}  // namespace KoVarEdt
