// Pictures on the clipboard: the Edit menu's Copy and Paste. A
// picture goes over as a BMP file's bytes: a palette picture keeps its depth
// and palette, and the bitmap reader's limits hold for whatever the
// clipboard brings (any other image becomes 24 bits a pixel).
#pragma once

#include "editors/bitmap/model/koimage.h"
#include "editors/common/koclipboard.h"

namespace KoBmpEdt {

// The clipboard format of a picture: a BMP file's bytes.
constexpr int kClipPicture = 1;
// The clipboard the editor uses: the system clipboard through its port,
// unless another port was set.
Kovra::KoClipboardPort& BitmapClipboard();
// Uses `port` (not owned; it must outlive its use) as the clipboard, or the
// system clipboard again for none. Tests give an in-memory clipboard.
void SetBitmapClipboard(Kovra::KoClipboardPort* port);

// Puts the picture on the clipboard; false without a bitmap.
bool CopyToClipboard(const KoImage& picture);
// Whether the clipboard holds a picture.
bool ClipboardHasPicture();
// The clipboard's picture; false (the picture unchanged) when it holds none
// or one the picture cannot take.
bool PasteFromClipboard(KoImage& picture);

}  // namespace KoBmpEdt
