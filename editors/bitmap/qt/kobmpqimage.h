// The bitmap editor's pictures at the widgets: KoImage to and from QImage
// (display, clipboard, printing) and the picture files other than BMP,
// which Qt's image readers and writers serve.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "editors/bitmap/model/koimage.h"

namespace KoBmpEdt {

// The picture as a QImage of 32-bit colours; a null image without a bitmap.
QImage ToQImage(const KoImage& image);
// A QImage as a picture: an indexed one keeps its colour table (1 bit for two
// colours or fewer, else 8 bits), any other becomes 24 bits. False for a
// null image or one over the image's limits.
bool FromQImage(const QImage& picture, KoImage& image);

// A picture format the editor writes besides BMP.
struct KoPictureFormat {
    int code;          // the format code the save commands pass
    const char* qt;    // Qt's name of the format
    const char* text;  // the filter text
    const char* pattern;
};
// PNG, JPEG, TIFF and the others Qt writes here (BMP is the model's).
const std::vector<KoPictureFormat>& PictureFormats();

// Reads a picture file: BMP through the model, any other format Qt reads
// through Qt, with its format code and resolution; a palette PNG keeps the
// depth it names.
bool LoadPictureFile(const std::string& path, KoImage& image, KoImageFileInfo& info);
// Writes a picture: the BMP codes through the model, a palette picture as
// PNG at its depth with its palette, the others of PictureFormats through Qt
// (through a temporary file that replaces the target only when complete).
bool SavePictureFile(const std::string& path, const KoImage& image, int format, int bits);

}  // namespace KoBmpEdt
