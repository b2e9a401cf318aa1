// The texts the image commands' dialogs show, for the dialog tests (the
// program installs the bitmap editor's whole table).
#pragma once

#include <vector>

#include "components/koresource.h"

namespace bmpdlgtest {

// Each call installs the same table. The dialog tests call it in every SetUp because a test may
// install a table of its own; the About test does.
inline void InstallStrings() {
    // Built once as a function-local static. The dialog tests compare titles and labels word for
    // word with these texts, for example "Change Size" and "&Keep Original Size", so changing a
    // text here needs the matching expectation changed.
    static const std::vector<Kovra::KoResString> table = {
        {2, "OK"},
        {3, "Cancel"},
        {18, "Width"},
        {19, "Height"},
        {20, "Bits per Pixel"},
        {48, "Rotate"},
        {49, "Clockwise &Angle (degrees)"},
        {50, "&Keep Original Size"},
        {51, "&Background Color"},
        {52, "Shear"},
        {53, "&Horizontal"},
        {54, "Change Resolution (Stretch/Shorten)"},
        {55, "Keep &Aspect"},
        {57, "1-bit"},
        {60, "4-bit"},
        {61, "5-bit"},
        {64, "8-bit"},
        {66, "16-bit"},
        {67, "24-bit"},
        {68, "32-bit"},
        {69, "None"},
        {70, "Floyd Stein"},
        {71, "Stucki"},
        {72, "Burkes"},
        {73, "Sierra"},
        {74, "Steven"},
        {75, "Jarvis"},
        {76, "Clustered"},
        {77, "Ordered"},
        {78, "Fixed Palette"},
        {79, "Optimized Palette"},
        {80, "System Palette"},
        {81, "Web Palette"},
        {82, "Red-Green-Blue (RGB)"},
        {83, "Blue-Green-Red (BGR)"},
        {84, "Grayscale"},
        {85, "Color Resolution"},
        {86, "&Dither Method"},
        {87, "&Palette"},
        {88, "&Color Order"},
        {90, "&Direction"},
        {99, "Laplace Edge Detection"},
        {100, "Diagonal"},
        {101, "Vertical"},
        {102, "Left to Right"},
        {103, "Right to Left"},
        {104, "Filter 1"},
        {105, "Filter 2"},
        {106, "Filter 3"},
        {129, "Change Brightness"},
        {130, "Brightness (percent)"},
        {746, "Width:"},
        {747, "Height:"},
        {750, "Change Size"},
        {760, "Trim"},
        {761, "Left:"},
        {762, "Top:"},
    };
    Kovra::ResSetStringTable(table);
}

}  // namespace bmpdlgtest
