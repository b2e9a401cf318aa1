/*
 * Converts between KoImage and QImage and reads and writes picture files. A file starting with
 * "BM" is handled by the model's bitmap code. Other formats go through QImageReader into
 * FromQImage, and a palette PNG then gets its header's bit depth back. Saving sends BMP codes to
 * the model. A palette image saved as PNG uses EncodeIndexedPng, and anything else is written by
 * QImageWriter. The bytes are always encoded in memory first and written through KoOutputFile,
 * which commits or discards them as a whole.
 */
#include "editors/bitmap/qt/kobmpqimage.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <cmath>
#include <fstream>

#include "editors/bitmap/model/kocolorres.h"
#include "editors/bitmap/qt/kobmppng.h"
#include "support/kooutputfile.h"
#include "support/textfile.h"

namespace KoBmpEdt {

namespace {

// KoImage colours keep red in the low byte, then green, then blue. So 0x0000FF is pure red, and
// 0xFF0000 is pure blue.
QRgb ToRgb(uint32_t color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// This is the reverse of ToRgb; the alpha of the QRgb is dropped.
uint32_t FromRgb(QRgb rgb) {
    return static_cast<uint32_t>(qRed(rgb)) | (static_cast<uint32_t>(qGreen(rgb)) << 8) |
           (static_cast<uint32_t>(qBlue(rgb)) << 16);
}

// Dots per inch of a QImage's dots per metre; the default when it names none.
int32_t DpiOf(int dotsPerMeter) {
    // Zero or negative means the QImage gives no resolution. Otherwise, for example, 3780 dots per
    // metre times 0.0254 gives 96.012, which rounds to 96 dpi.
    if (dotsPerMeter <= 0) return KoImage::kDefaultDpi;
    return static_cast<int32_t>(std::lround(dotsPerMeter * 0.0254));
}

// The format is chosen by content, not by extension. A file shorter than two bytes, or one that
// cannot be opened, fails the read and is treated as not BMP.
bool StartsWithBm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[2] = {};
    return in.read(head, 2) && head[0] == 'B' && head[1] == 'M';
}

QString QtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// A palette PNG keeps the depth its header names (Qt reads every one as 8
// bits, or 1 for two colours); 2 bits become 4.
void KeepPngDepth(const std::string& path, KoImage& image) {
    // The first 32 bytes are enough for PngPaletteBits. A result of 0 leaves the image as read. If
    // AssignIndexed rejects the new depth, the copy is dropped and the 8-bit or 1-bit image stays.
    if (!image.Indexed()) return;
    QFile file(QtPath(path));
    if (!file.open(QIODevice::ReadOnly)) return;
    int bits = PngPaletteBits(file.read(32));
    if (bits == 2) bits = 4;
    if (bits == 0 || bits == image.Bits()) return;
    KoImage deeper = image;
    if (deeper.AssignIndexed(image.Width(), image.Height(), bits, image.Palette(), image.Indexes()))
        image = std::move(deeper);
}

}  // namespace

QImage ToQImage(const KoImage& image) {
    if (!image.HasBitmap()) return {};
    // Format_RGB32 is opaque. isNull catches a failed allocation, for example for a very large
    // image.
    QImage out(image.Width(), image.Height(), QImage::Format_RGB32);
    if (out.isNull()) return {};
    for (int32_t y = 0; y < image.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int32_t x = 0; x < image.Width(); ++x)
            line[x] = ToRgb(image.Pixel(x, y));
    }
    // This is the reverse of DpiOf: 96 dpi divided by 0.0254 is about 3779.5, stored as 3780 dots
    // per metre.
    out.setDotsPerMeterX(static_cast<int>(std::lround(image.XDpi() / 0.0254)));
    out.setDotsPerMeterY(static_cast<int>(std::lround(image.YDpi() / 0.0254)));
    return out;
}

bool FromQImage(const QImage& picture, KoImage& image) {
    // The limit is checked at 24 bits even for a picture that will become indexed.
    if (picture.isNull() || !KoImage::SizeFits(picture.width(), picture.height(), 24)) return false;
    const int32_t width = picture.width();
    const int32_t height = picture.height();
    bool done = false;
    // A QImage with a colour table of 1 to 256 entries stays indexed, for example a GIF, or a PNG
    // with a palette. Any other becomes 24-bit direct colour.
    if (picture.colorCount() > 0 && picture.colorCount() <= 256) {
        const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
        const QList<QRgb> table = indexed.colorTable();
        const int bits = table.size() <= 2 ? 1 : 8;
        Kovra::KoLogPalette palette(static_cast<int>(table.size()));
        for (int i = 0; i < table.size(); ++i)
            palette.Set(i, Kovra::KoPaletteEntry::FromValue(FromRgb(table[i])));
        std::vector<uint8_t> indexes(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y) {
            const uchar* line = indexed.constScanLine(y);
            for (int32_t x = 0; x < width; ++x)
                indexes[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    line[x] < table.size() ? line[x] : 0;
        }
        done = image.AssignIndexed(width, height, bits, palette, std::move(indexes));
    } else {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        std::vector<uint32_t> colors(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int32_t x = 0; x < width; ++x)
                colors[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    FromRgb(line[x]);
        }
        done = image.AssignDirect(width, height, 24, std::move(colors));
    }
    // Resolution is set only after the pixels were accepted, so a failed assign leaves `image` as
    // the caller passed it.
    if (done) image.SetResolution(DpiOf(picture.dotsPerMeterX()), DpiOf(picture.dotsPerMeterY()));
    return done;
}

// The table is built once on first call and reused. Each code is unique, and SavePictureFile and
// LoadPictureFile look formats up by it.
const std::vector<KoPictureFormat>& PictureFormats() {
    static const std::vector<KoPictureFormat> formats = {
        {10, "png", "PNG", "*.png"},
        {11, "jpeg", "JPEG", "*.jpg *.jpeg"},
        {12, "tiff", "TIFF", "*.tif *.tiff"},
        {13, "ppm", "Portable Pixmap", "*.ppm"},
    };
    return formats;
}

bool LoadPictureFile(const std::string& path, KoImage& image, KoImageFileInfo& info) {
    // Only a file is read: a FIFO would hold the window in open().
    if (!KoIsRegularFile(path)) return false;
    if (StartsWithBm(path)) {
        KoImage loaded;
        if (!LoadBitmapImage(path, loaded) || !ReadBitmapInfo(path, info)) return false;
        image = std::move(loaded);
        return true;
    }
    QImageReader reader(QtPath(path));
    // EXIF orientation is not applied, so the pixels stay in the order the file stores them.
    reader.setAutoTransform(false);
    // A picture over the image's limits is refused before it is decoded.
    const QSize size = reader.size();
    // The size comes from the header before decoding, so an oversized file is refused without
    // allocating its pixels. If the header gives no size, the check is skipped and FromQImage
    // checks afterwards.
    if (size.isValid() && !KoImage::SizeFits(size.width(), size.height(), 24)) return false;
    const QByteArray name = reader.format();
    const QImage picture = reader.read();
    KoImage loaded;
    if (picture.isNull() || !FromQImage(picture, loaded)) return false;
    KeepPngDepth(path, loaded);
    // info is reset first, so a format missing from PictureFormats leaves the default format code.
    // Qt may name JPEG "jpg", which is mapped to the "jpeg" entry.
    info = KoImageFileInfo{};
    for (const KoPictureFormat& format : PictureFormats())
        if (name == format.qt || (name == "jpg" && std::string(format.qt) == "jpeg"))
            info.format = format.code;
    info.width = loaded.Width();
    info.height = loaded.Height();
    info.bits = loaded.Bits();
    info.xDpi = loaded.XDpi();
    info.yDpi = loaded.YDpi();
    image = std::move(loaded);
    return true;
}

bool SavePictureFile(const std::string& path, const KoImage& image, int format, int bits) {
    // The last entry matching the code is chosen. An unknown code, or an image without a bitmap,
    // fails before any file is touched.
    if (IsBitmapFormat(format)) return SaveImageFile(path, image, format, bits);
    const KoPictureFormat* chosen = nullptr;
    for (const KoPictureFormat& f : PictureFormats())
        if (f.code == format) chosen = &f;
    if (!chosen || !image.HasBitmap()) return false;
    QByteArray bytes;
    if (image.Indexed() && std::string(chosen->qt) == "png") {
        // A palette picture keeps its depth and palette.
        bytes = EncodeIndexedPng(image);
        if (bytes.isEmpty()) return false;
    } else {
        // The data is encoded into memory first, so an encoder failure returns before the target
        // file is opened.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, chosen->qt);
        if (!writer.write(ToQImage(image))) return false;
    }
    KoOutputFile out;
    if (!out.Open(path)) return false;
    out.Write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // Only a good write followed by a successful commit replaces the target; any other outcome
    // discards the temporary output.
    if (out.Good() && out.Commit()) return true;
    out.Discard();
    return false;
}

}  // namespace KoBmpEdt
