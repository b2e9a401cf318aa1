/*
 * Builds the stock 20-colour palette on the first call and hands the same object to every caller
 * after that.
 */
#include "components/kostockpalette.h"

#include <array>

namespace Kovra {

const KoLogPalette& StockDefaultPalette() {
    // C++ runs this static's initialiser only on the first call, even with several threads.
    static const KoLogPalette palette = [] {
        // The last value of each entry is 0, and the order of the entries fixes each colour's
        // index.
        constexpr std::array<KoPaletteEntry, 20> colors = {{
            {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
            {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
            {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
            {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
            {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
        }};
        // Sized to the 20 entries first, then filled index by index.
        KoLogPalette p(static_cast<int>(colors.size()));
        for (size_t i = 0; i < colors.size(); ++i)
            p.Set(static_cast<int>(i), colors[i]);
        return p;
    }();
    return palette;
}

}  // namespace Kovra
