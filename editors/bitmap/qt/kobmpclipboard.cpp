// Pictures on the clipboard, through its port.
#include "editors/bitmap/qt/kobmpclipboard.h"

#include <optional>
#include <string>

#include "editors/common/qt/koclipboardqt.h"

namespace KoBmpEdt {

namespace {

Kovra::KoClipboardPort* chosenClipboard = nullptr;

}  // namespace

Kovra::KoClipboardPort& BitmapClipboard() {
    if (chosenClipboard) return *chosenClipboard;
    static Kovra::KoQtClipboard system({{kClipPicture, "image/bmp", Kovra::KoClipEncoding::Picture}});
    return system;
}

void SetBitmapClipboard(Kovra::KoClipboardPort* port) {
    chosenClipboard = port;
}

bool CopyToClipboard(const KoImage& picture) {
    const std::string bytes = EncodeBitmapImage(picture);
    if (bytes.empty()) return false;
    return BitmapClipboard().SetTexts({{kClipPicture, bytes}});
}

bool ClipboardHasPicture() {
    return BitmapClipboard().HasFormat(kClipPicture);
}

bool PasteFromClipboard(KoImage& picture) {
    const std::optional<std::string> bytes = BitmapClipboard().GetBytes(kClipPicture);
    // The bitmap reader's checks and the image's limits hold for whatever
    // the clipboard brings.
    return bytes && ParseBitmapImage(*bytes, picture);
}

}  // namespace KoBmpEdt
