// The main window's three ways to a new bitmap, up to the bitmap it then
// places in a new paint window: the new-bitmap dialog, the assistant (in its
// create-only mode, from a template of the limits) and the clipboard.
#pragma once

#include <cstdint>
#include <optional>

#include "editors/bitmap/model/kobmpcreate.h"
#include "editors/bitmap/model/koimage.h"
#include "editors/bitmap/qt/kobmpcreatedialogs.h"

class QWidget;

namespace KoBmpEdt {

// What the new-bitmap dialog chose (bits 0: the grey mode). The bitmap is
// made from it without a terminal palette.
struct KoNewBitmapChoice {
    int32_t width = 0;
    int32_t height = 0;
    int bits = 0;
    uint32_t background = kWhite;
};
// Shows the dialog over the limits; none for Cancel.
std::optional<KoNewBitmapChoice> RunNewBitmapDialog(QWidget* parent, const KoBmpCreateDialogs& dialogs,
                                                    const KoCreateLimits& limits);

// Shows the assistant in its create-only mode over a template of the limits
// (KoBmpEdt::MakeAssistTemplate); its bitmap, none for Cancel or when it made
// none.
std::optional<KoImage> RunAssistant(QWidget* parent, const KoBmpCreateDialogs& dialogs,
                                    const KoCreateLimits& limits);

// The clipboard's picture as a 24-bit bitmap; none when there is nothing to
// paste.
std::optional<KoImage> ClipboardBitmap(const KoBmpCreateDialogs& dialogs);

}  // namespace KoBmpEdt
