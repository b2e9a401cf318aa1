// The colour change of one variable: up to four rising limits that divide
// the variable's value range into up to five intervals, and a text and a
// background colour for each interval. Limit 0 and limit 5 are the
// variable's lowest and highest value; a table without variable keeps them.
//
// In the variable's section of the variable file:
//
//   Range1=10            limits 1 to 4 while they rise
//   Range2=2.5
//   TxtColor0=0          colour pairs 0 to the number of limits
//   BkgndColor0=1
//   ...
//
// On the clipboard, in the variable editor's own format, 18 lines:
// "{{Colors:", the six limits, five text colours, five background colours,
// "Colors}}".
//
// The stored values are read the first time the table is used. A table
// whose variable has no place in a file yet (no owner, no variable file)
// counts as loaded with its defaults, so that what is set in it lasts.
#pragma once

#include <array>
#include <string>

#include "components/kostringlist.h"

class KoMemIniFile;

namespace KoVarEdt {

class KoVariable;

class KoColorTable {
public:
    static constexpr int kLimits = 6;
    static constexpr int kIntervals = 5;

    explicit KoColorTable(KoVariable* variable = nullptr);

    // All limits 0, text colours 0, background colours 1; not loaded.
    void Reset();
    bool IsLoaded() const { return loaded_; }
    // Takes the limits and colours of `source` (both loaded first).
    void Assign(KoColorTable& source);

    // Limit i (0 to 5); 0 above 5. With a variable limits 0 and 5 are its
    // lowest and highest value.
    double GetRange(int i);
    // Sets limit i when it is above every lower limit; false for limits 0
    // and 5 with a variable, a limit that does not rise or i above 5.
    bool SetRange(int i, double value);
    // The colours of interval i (0 to 4); 0 outside.
    int GetTxtColor(int i);
    int GetBkgndColor(int i);
    // False for i outside 0 to 4.
    bool SetTxtColor(int i, int color);
    bool SetBkgndColor(int i, int color);

    // Resets and reads the stored values of the variable's section.
    void Load();
    // Reads the keys of a section; marks the table loaded.
    void ReadIni(const KoMemIniFile* ini, const std::string& section);
    // Writes the keys of the rising limits and their colour pairs, deletes
    // the others; false without file or section.
    bool WriteIni(KoMemIniFile* ini, const std::string& section);
    // Appends the "{{Colors:" block (own format only).
    void CopyLines(Kovra::KoStringList* lines, int format);
    // Reads a "{{Colors:" block at `index` over the stored values; the lines
    // of the block (header to end line, or to the end of the lines), 0 when
    // there is no block at the index.
    int PasteLines(const Kovra::KoStringList* lines, int index);

private:
    void EnsureLoaded() {
        if (!loaded_) Load();
    }

    KoVariable* variable_;
    bool loaded_ = false;
    std::array<double, kLimits> limits_{};
    std::array<int, kIntervals> txtColors_{};
    std::array<int, kIntervals> bkgndColors_{};
};

}  // namespace KoVarEdt
