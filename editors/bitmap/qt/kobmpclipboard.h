// Pictures on the system clipboard: the image view's copy and paste. A
// picture goes over as a BMP file's bytes, so that the bitmap reader's
// limits hold for whatever the clipboard brings.
#pragma once

#include <QImage>

#include "editors/bitmap/model/koimage.h"

namespace KoBmpEdt {

// The picture as a platform image (its depth's colours, a palette picture
// with its palette); null for no bitmap.
QImage ToQImage(const KoImage& picture);
// A platform image as a picture: a palette image keeps its palette, others
// become 24 bits a pixel. False (the picture unchanged) for a null image or
// one over the picture's limits.
bool FromQImage(const QImage& image, KoImage& picture);

// Puts the picture on the clipboard; false without a bitmap.
bool CopyToClipboard(const KoImage& picture);
// Whether the clipboard holds a picture.
bool ClipboardHasPicture();
// The clipboard's picture; false (the picture unchanged) when it holds none
// or one the picture cannot take.
bool PasteFromClipboard(KoImage& picture);

}  // namespace KoBmpEdt
