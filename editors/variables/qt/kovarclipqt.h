// The variable editor's clipboard port on the system clipboard: each format
// under its MIME type (kovarclip.h). The two private formats carry the
// model's Windows-1252 bytes as they are; "CSV" goes out as UTF-8 and plain
// text as the clipboard's text, so that other programs read them.
#pragma once

#include "editors/common/qt/koclipboardqt.h"
#include "editors/variables/model/kovarclip.h"

namespace KoVarEdt {

// The window follows the clipboard's changes through QClipboard::dataChanged.
class KoQtVarClipboard : public Kovra::KoQtClipboard {
public:
    // The application's clipboard (a QGuiApplication must exist).
    KoQtVarClipboard();
};

}  // namespace KoVarEdt
