// The variable editor's clipboard port on the system clipboard: each format
// under its MIME type (kovarclip.h). The two private formats carry the
// model's Windows-1252 bytes as they are; "CSV" goes out as UTF-8 and plain
// text as the clipboard's text, so that other programs read them.
#pragma once

#include "editors/variables/model/kovarclip.h"

class QClipboard;

namespace KoVarEdt {

// The window follows the clipboard's changes through QClipboard::dataChanged.
class KoQtVarClipboard : public KoClipboardPort {
public:
    // The application's clipboard (a QGuiApplication must exist).
    KoQtVarClipboard();

    bool SetTexts(const std::vector<KoClipText>& texts) override;
    bool HasFormat(int format) const override;
    std::optional<std::string> GetText(int format) const override;

private:
    QClipboard* clipboard_;
};

}  // namespace KoVarEdt
