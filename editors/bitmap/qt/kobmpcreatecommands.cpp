/*
 * Each way to a new bitmap fills its dialog from the limits, runs it through the dialogs' runModal
 * hook and reads back what was accepted; Cancel or a missing result gives none. ClipboardBitmap
 * takes the picture through the clipboardImage hook and converts it with FromQImage.
 */
#include "editors/bitmap/qt/kobmpcreatecommands.h"

#include <QDialog>

#include "editors/bitmap/qt/kobmpexpert.h"
#include "editors/bitmap/qt/kobmpnewbitmap.h"
#include "editors/bitmap/qt/kobmpqimage.h"

namespace KoBmpEdt {

namespace {

// Tests can supply runModal to answer without showing the dialog; without it, the dialog's own
// exec runs.
int RunModal(const KoBmpCreateDialogs& dialogs, QDialog& dialog) {
    return dialogs.runModal ? dialogs.runModal(&dialog) : dialog.exec();
}

}  // namespace

std::optional<KoNewBitmapChoice> RunNewBitmapDialog(QWidget* parent, const KoBmpCreateDialogs& dialogs,
                                                    const KoCreateLimits& limits) {
    TDlgNewBitmap dialog(dialogs, parent);
    dialog.Restricted = limits.restricted;
    dialog.BitmapWidth = limits.width;
    dialog.BitmapHeight = limits.height;
    dialog.BitsPerPixel = limits.bits;
    // The dialog writes its choice back into the same fields it was given, so they are read after
    // acceptance.
    if (RunModal(dialogs, dialog) != QDialog::Accepted) return std::nullopt;
    return KoNewBitmapChoice{dialog.BitmapWidth, dialog.BitmapHeight, dialog.BitsPerPixel,
                             dialog.BackgroundColor};
}

std::optional<KoImage> RunAssistant(QWidget* parent, const KoBmpCreateDialogs& dialogs,
                                    const KoCreateLimits& limits) {
    TExpertCreate assistant(dialogs, parent);
    assistant.Model().maxWidth = limits.width;
    assistant.Model().maxHeight = limits.height;
    assistant.Model().maxBits = limits.bits;
    KoImage templ;
    // If the template cannot be made, the assistant gets no bitmap to start from.
    const bool made = MakeAssistTemplate(limits, templ);
    assistant.Model().mode = kAssistCreate;
    assistant.SetWizardBitmap(made ? &templ : nullptr);
    if (RunModal(dialogs, assistant) != QDialog::Accepted) return std::nullopt;
    const KoImage* result = assistant.GetWizardBitmap();
    if (result == nullptr || !result->HasBitmap()) return std::nullopt;
    // The bitmap is copied into the optional because the assistant, which holds it, is destroyed
    // on return.
    return *result;
}

std::optional<KoImage> ClipboardBitmap(const KoBmpCreateDialogs& dialogs) {
    if (!dialogs.clipboardImage) return std::nullopt;
    const std::optional<QImage> picture = dialogs.clipboardImage();
    if (!picture) return std::nullopt;
    KoImage image;
    if (!FromQImage(*picture, image)) return std::nullopt;
    return image;
}

}  // namespace KoBmpEdt
