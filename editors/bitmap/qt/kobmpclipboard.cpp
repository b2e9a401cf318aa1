// Pictures on the system clipboard.
#include "editors/bitmap/qt/kobmpclipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <string>

namespace KoBmpEdt {

namespace {

// The picture as a platform image at its depth, with its palette.
QImage ClipboardImage(const KoImage& picture) {
    const std::string bytes = EncodeBitmapImage(picture);
    if (bytes.empty()) return {};
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                            "BMP");
}

// A platform image as a picture: a palette image keeps its palette.
bool PictureOfImage(const QImage& image, KoImage& picture) {
    if (image.isNull()) return false;
    // A picture over the limits is refused before it is written out.
    if (!KoImage::SizeFits(image.width(), image.height(), 24)) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage plain = image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono
                             ? image
                             : image.convertToFormat(QImage::Format_RGB32);
    if (!plain.save(&buffer, "BMP")) return false;
    return ParseBitmapImage(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), picture);
}

}  // namespace

bool CopyToClipboard(const KoImage& picture) {
    const QImage image = ClipboardImage(picture);
    if (image.isNull()) return false;
    QApplication::clipboard()->setImage(image);
    return true;
}

bool ClipboardHasPicture() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

bool PasteFromClipboard(KoImage& picture) {
    if (!ClipboardHasPicture()) return false;
    return PictureOfImage(QApplication::clipboard()->image(), picture);
}

}  // namespace KoBmpEdt
