// The clipboard port on the system clipboard. Each format of the editor
// travels under its MIME type in one of three ways: the model's
// Windows-1252 bytes as they are (the editor's private formats), converted
// to UTF-8 (text other programs read, such as CSV), as the clipboard's
// own text, or as the clipboard's image.
#pragma once

#include <string>
#include <vector>

#include "editors/common/koclipboard.h"
#include "support/koexport.h"

class QClipboard;

namespace Kovra {

enum class KoClipEncoding {
    Bytes,      // the bytes as they are
    Utf8,       // Windows-1252 text as UTF-8
    PlainText,  // the clipboard's text
    Picture,    // a BMP file's bytes as the clipboard's image (any image read back as BMP bytes)
};

struct KoClipFormat {
    int format = 0;
    const char* mime = "";
    KoClipEncoding encoding = KoClipEncoding::Bytes;
};

// A window follows the clipboard's changes through QClipboard::dataChanged.
class KO_EXPORT KoQtClipboard : public KoClipboardPort {
public:
    // The application's clipboard (a QGuiApplication must exist) with the
    // editor's formats; a format not among them is never put or found.
    explicit KoQtClipboard(std::vector<KoClipFormat> formats);

    bool SetTexts(const std::vector<KoClipText>& texts) override;
    bool HasFormat(int format) const override;
    std::optional<std::string> GetBytes(int format) const override;

private:
    const KoClipFormat* Find(int format) const;

    QClipboard* clipboard_;
    std::vector<KoClipFormat> formats_;
};

}  // namespace Kovra
