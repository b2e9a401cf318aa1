// The Screens tree of the palette editor: for each screen of the project
// definition file ([Screen], in file order) the palettes it names in
// [UsePalette]:
//
//   [UsePalette]
//   Main=Palette1, Palette3     screen identifier = comma list of palette sections
//
// Root: the definition file's name with ".prj"; under it the screens (image
// 3), under each the palettes found (image 2, or 4 when protected), with the
// palette as data; every level sorted by label.
#pragma once

#include <string>

#include "components/kostringlist.h"
#include "editors/palette/model/kopaletteproject.h"
#include "editors/palette/model/kopalettetree.h"

namespace KoPalEdt {

// Splits a [UsePalette] value: each piece before a "," trimmed, then the
// rest trimmed while it is not empty. "a,,b" gives a, an empty item and b.
void SplitUsePalette(const std::string& value, Kovra::KoStringList* list);

// Clears the list and fills it with the items of the screen's key in
// [UsePalette] (SplitUsePalette); true. False (list untouched) when the file
// does not exist, the screen identifier is empty or there is no list.
bool ReadUsePalette(const std::string& defFile, const std::string& screen, Kovra::KoStringList* list);

// Rebuilds `screens` when the project's definition file changed since the
// last build (its date differs from the project's definition date, or it
// does not exist), and takes its date as the new definition date. Nothing
// without a current file. Answers true when it rebuilt. The file is read
// once; when it exists but cannot be read, the tree keeps only its root and
// the reading error (KoIniReadError) is passed on.
bool BuildCrossReference(KoPaletteProject& project, KoPalTree& screens);

}  // namespace KoPalEdt
