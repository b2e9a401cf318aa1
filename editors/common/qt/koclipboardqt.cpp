/*
 * Puts the editor's texts on the system clipboard and reads them back, each editor format number
 * translated through the table given at construction. SetTexts gathers all texts into one
 * QMimeData and hands it over in a single step; HasFormat and GetBytes look up the same table
 * entry to decide how to test for and read a format. GetBytes calls HasFormat first, which is why
 * its own lookups need no null checks.
 */
#include "editors/common/qt/koclipboardqt.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <memory>

#include "components/qt/koqtstring.h"

namespace Kovra {

KoQtClipboard::KoQtClipboard(std::vector<KoClipFormat> formats)
    : clipboard_(QGuiApplication::clipboard()), formats_(std::move(formats)) {}

// Linear search where the first entry with a matching number wins, so a repeated format number
// hides every later entry with it.
const KoClipFormat* KoQtClipboard::Find(int format) const {
    for (const KoClipFormat& f : formats_)
        if (f.format == format) return &f;
    return nullptr;
}

bool KoQtClipboard::SetTexts(const std::vector<KoClipText>& texts) {
    if (!clipboard_) return false;
    auto data = std::make_unique<QMimeData>();
    // All texts go into the same QMimeData, so two PlainText formats in one call leave only the
    // last text set.
    for (const KoClipText& t : texts) {
        const KoClipFormat* f = Find(t.format);
        if (!f) continue;
        switch (f->encoding) {
            case KoClipEncoding::PlainText:
                data->setText(KoToQString(t.text));
                break;
            case KoClipEncoding::Utf8:
                data->setData(QString::fromLatin1(f->mime), KoToQString(t.text).toUtf8());
                break;
            case KoClipEncoding::Bytes:
                data->setData(QString::fromLatin1(f->mime),
                              QByteArray(t.text.data(), static_cast<qsizetype>(t.text.size())));
                break;
            case KoClipEncoding::Picture: {
                const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(t.text.data()),
                                                      static_cast<int>(t.text.size()), "BMP");
                // An image that does not decode as BMP fails the whole call before anything
                // reaches the clipboard; the unique_ptr frees the data gathered so far.
                if (image.isNull()) return false;
                data->setImageData(image);
                break;
            }
        }
    }
    // The clipboard takes the data over.
    clipboard_->setMimeData(data.release());
    return true;
}

bool KoQtClipboard::HasFormat(int format) const {
    const QMimeData* data = clipboard_ ? clipboard_->mimeData() : nullptr;
    const KoClipFormat* f = Find(format);
    if (!data || !f) return false;
    // Text and image are tested by the clipboard's own text and image, not by MIME type, so for
    // these encodings the entry's mime is not consulted.
    if (f->encoding == KoClipEncoding::PlainText) return data->hasText();
    if (f->encoding == KoClipEncoding::Picture) return data->hasImage();
    return data->hasFormat(QString::fromLatin1(f->mime));
}

std::optional<std::string> KoQtClipboard::GetBytes(int format) const {
    // HasFormat also checked clipboard_ and the table entry, so data and f below are non-null.
    if (!HasFormat(format)) return std::nullopt;
    const QMimeData* data = clipboard_->mimeData();
    const KoClipFormat* f = Find(format);
    std::string text;
    switch (f->encoding) {
        case KoClipEncoding::PlainText:
            text = KoFromQString(data->text());
            break;
        case KoClipEncoding::Utf8:
            // The reverse of SetTexts' Utf8 branch: the stored bytes are decoded as UTF-8 before
            // KoFromQString converts them.
            text = KoFromQString(QString::fromUtf8(data->data(QString::fromLatin1(f->mime))));
            break;
        case KoClipEncoding::Bytes: {
            const QByteArray bytes = data->data(QString::fromLatin1(f->mime));
            text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
            break;
        }
        case KoClipEncoding::Picture: {
            // A palette image keeps its palette; any other goes as 32-bit colours.
            QImage image = qvariant_cast<QImage>(data->imageData());
            if (image.isNull()) return std::nullopt;
            if (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Mono)
                image = image.convertToFormat(QImage::Format_RGB32);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // The buffer writes into bytes; an encoding failure answers nothing rather than
            // partial bytes.
            if (!image.save(&buffer, "BMP")) return std::nullopt;
            text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
            break;
        }
    }
    return text;
}

}  // namespace Kovra
