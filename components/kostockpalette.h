// The system's stock default palette: the 20 static colours every display
// showed, which the palette grid and the colour combo box show until they are
// given a palette of their own.
#pragma once

#include "components/kologpalette.h"
#include "support/koexport.h"

namespace Kovra {

// Black, the dark and light static colours, white; flags 0.
KO_EXPORT const KoLogPalette& StockDefaultPalette();

}  // namespace Kovra
