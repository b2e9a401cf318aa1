/*
 * Builds the variable editor's clipboard port with four formats, each with its MIME type and the
 * encoding its data is sent with.
 */
#include "editors/variables/qt/kovarclipqt.h"

namespace KoVarEdt {

KoQtVarClipboard::KoQtVarClipboard()
    : Kovra::KoQtClipboard({{kCfText, kMimeText, Kovra::KoClipEncoding::PlainText},
                            {kCfCsv, kMimeCsv, Kovra::KoClipEncoding::Utf8},
                            {kCfVariable, kMimeVariable, Kovra::KoClipEncoding::Bytes},
                            {kCfTextList, kMimeTextList, Kovra::KoClipEncoding::Bytes}}) {}

}  // namespace KoVarEdt
