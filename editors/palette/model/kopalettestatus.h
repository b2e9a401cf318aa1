// The three panels of a palette window's status bar and the rule for
// editing one colour of a palette.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editors/palette/model/kopalstrings.h"

namespace KoPalEdt {

class KoPaletteData;

struct KoPaletteStatus {
    std::string system;     // panel 0: "System" for flag bit 0
    std::string automatic;  // panel 1: "Auto" for flag bit 1
    std::string entry;      // panel 2: the selected entry's index and colour
};

// The panels for a palette window showing `palette` with the grid's selected
// `index` whose colour (red + green*256 + blue*65536) is `color` when it can
// be read. All empty without a palette; the entry empty without an index or
// colour.
KoPaletteStatus PaletteStatusTexts(const KoPaletteData* palette, int index, std::optional<uint32_t> color);

// Whether one colour of the palette may be changed: not for an automatic
// palette (flag bit 1); a system palette may.
bool CanEditColor(const KoPaletteData* palette);

}  // namespace KoPalEdt
