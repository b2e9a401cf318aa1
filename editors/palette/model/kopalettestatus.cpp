/*
 * Builds a palette window's status texts from the palette's flag bits and the selected colour, and
 * says whether a colour may be edited.
 */
#include "editors/palette/model/kopalettestatus.h"

#include "components/koformat.h"
#include "editors/palette/model/kopalettedata.h"
#include "editors/palette/model/kopalstrings.h"

namespace KoPalEdt {

KoPaletteStatus PaletteStatusTexts(const KoPaletteData* palette, int index, std::optional<uint32_t> color) {
    KoPaletteStatus status;
    if (!palette) return status;
    if (palette->Flags() & kPalFlagSystem) status.system = PaletteText(kStrStatusSystem);
    if (palette->Flags() & kPalFlagAuto) status.automatic = PaletteText(kStrStatusAuto);
    if (index >= 0 && color) {
        const uint32_t c = *color;
        // Red is the low byte, green the next and blue the third: 0x00FF8000 at index 5 gives 5,
        // 0, 128, 255; a format that fails leaves the panel empty.
        status.entry =
            Kovra::KoFormat(PaletteText(kStrStatusEntry),
                            {index, static_cast<unsigned>(c & 0xFF), static_cast<unsigned>((c >> 8) & 0xFF),
                             static_cast<unsigned>((c >> 16) & 0xFF)})
                .value_or("");
    }
    return status;
}

bool CanEditColor(const KoPaletteData* palette) {
    return palette && (palette->Flags() & kPalFlagAuto) == 0;
}

}  // namespace KoPalEdt
