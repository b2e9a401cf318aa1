/*
 * Builds the default set of dialog functions. Each lambda opens a real Qt dialog, or the size
 * dialog, when it is called and turns Cancel into an empty optional, so a caller can replace any
 * one entry with a scripted answer.
 */
#include "editors/palette/qt/kopaldialogs.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>

#include "components/qt/kocolor.h"
#include "components/qt/koqtstring.h"
#include "editors/common/qt/kofiledialog.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopalsizedialog.h"

namespace KoPalEdt {

KoPalDialogs DefaultPalDialogs() {
    KoPalDialogs d;
    d.chooseOpenName = [](QWidget* parent) {
        // The open dialogs pass an empty current name, while the save dialog passes the current
        // file so that it is proposed.
        return Kovra::KoRunFileDialog(parent, QFileDialog::AcceptOpen, PaletteText(kStrPaletteExt),
                                      PaletteText(kStrPaletteFilter), {});
    };
    d.chooseSaveName = [](QWidget* parent, const std::string& current) {
        return Kovra::KoRunFileDialog(parent, QFileDialog::AcceptSave, PaletteText(kStrPaletteExt),
                                      PaletteText(kStrPaletteFilter), current);
    };
    d.chooseBitmapName = [](QWidget* parent) {
        return Kovra::KoRunFileDialog(parent, QFileDialog::AcceptOpen, PaletteText(kStrBitmapExt),
                                      PaletteText(kStrBitmapFilter), {});
    };
    d.chooseColor = [](QWidget* parent, uint32_t color) -> std::optional<uint32_t> {
        // QColorDialog::getColor returns an invalid QColor on Cancel, and that is the only way the
        // next line tells Cancel apart from a chosen colour.
        const QColor chosen = QColorDialog::getColor(Kovra::KoColorToQColor(color), parent);
        if (!chosen.isValid()) return std::nullopt;
        return Kovra::KoColorFromQColor(chosen);
    };
    d.chooseSize = [](QWidget* parent, int size, int min, int max, int def) -> std::optional<int> {
        // A fresh dialog on the stack for each call, given its fields before exec; Size is read
        // back only when the dialog was accepted.
        TDlgSize dialog(parent);
        dialog.Size = size;
        dialog.Min = min;
        dialog.Max = max;
        dialog.Default = def;
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Size;
    };
    return d;
}

}  // namespace KoPalEdt
