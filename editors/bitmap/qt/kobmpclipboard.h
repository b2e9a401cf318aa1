// Pictures on the system clipboard: the Edit menu's Copy and Paste. A
// picture goes over as a BMP file's bytes: a palette picture keeps its depth
// and palette, and the bitmap reader's limits hold for whatever the
// clipboard brings (any other image becomes 24 bits a pixel).
#pragma once

#include "editors/bitmap/model/koimage.h"

namespace KoBmpEdt {

// Puts the picture on the clipboard; false without a bitmap.
bool CopyToClipboard(const KoImage& picture);
// Whether the clipboard holds a picture.
bool ClipboardHasPicture();
// The clipboard's picture; false (the picture unchanged) when it holds none
// or one the picture cannot take.
bool PasteFromClipboard(KoImage& picture);

}  // namespace KoBmpEdt
