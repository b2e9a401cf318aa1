#include "editors/variables/qt/kovarclipqt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "components/qt/koqtstring.h"

namespace KoVarEdt {

namespace {

QString MimeOf(int format) {
    const std::string_view mime = KoClipMimeType(format);
    return QString::fromLatin1(mime.data(), static_cast<qsizetype>(mime.size()));
}

}  // namespace

KoQtVarClipboard::KoQtVarClipboard() : clipboard_(QGuiApplication::clipboard()) {}

bool KoQtVarClipboard::SetTexts(const std::vector<KoClipText>& texts) {
    if (!clipboard_) return false;
    auto* data = new QMimeData;
    for (const KoClipText& t : texts) {
        switch (t.format) {
            case kCfText:
                data->setText(KoToQString(t.text));
                break;
            case kCfCsv:
                data->setData(MimeOf(t.format), KoToQString(t.text).toUtf8());
                break;
            case kCfVariable:
            case kCfTextList:
                data->setData(MimeOf(t.format), QByteArray(t.text.data(), static_cast<qsizetype>(t.text.size())));
                break;
            default:
                break;
        }
    }
    // The clipboard takes the data over.
    clipboard_->setMimeData(data);
    return true;
}

bool KoQtVarClipboard::HasFormat(int format) const {
    const QMimeData* data = clipboard_ ? clipboard_->mimeData() : nullptr;
    if (!data) return false;
    if (format == kCfText) return data->hasText();
    const QString mime = MimeOf(format);
    return !mime.isEmpty() && data->hasFormat(mime);
}

std::optional<std::string> KoQtVarClipboard::GetText(int format) const {
    if (!HasFormat(format)) return std::nullopt;
    const QMimeData* data = clipboard_->mimeData();
    std::string text;
    if (format == kCfText) {
        text = KoFromQString(data->text());
    } else if (format == kCfCsv) {
        text = KoFromQString(QString::fromUtf8(data->data(MimeOf(format))));
    } else {
        const QByteArray bytes = data->data(MimeOf(format));
        text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    // Clipboard texts end at their first zero byte.
    return text.substr(0, text.find('\0'));
}

}  // namespace KoVarEdt
