// PNG files of palette pictures at their own depth: Qt writes every palette
// picture as 8 bits (and a grey one without its palette), so the editor
// writes these itself; and the depth a palette PNG names, for the reload.
#pragma once

#include <QByteArray>
#include <string>

#include "editors/bitmap/model/koimage.h"

namespace KoBmpEdt {

// A PNG file of a palette picture: colour type 3 at 1, 4 or 8 bits (5 bits
// written as 8), the palette as its PLTE and the resolution as its pHYs.
// Empty for a picture without a bitmap or of more than 8 bits.
QByteArray EncodeIndexedPng(const KoImage& image);
// The bits a pixel of a palette PNG (colour type 3) whose first bytes are
// `head`: 1, 2, 4 or 8; 0 for anything else.
int PngPaletteBits(const QByteArray& head);

}  // namespace KoBmpEdt
