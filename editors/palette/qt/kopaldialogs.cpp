#include "editors/palette/qt/kopaldialogs.h"

#include <QColorDialog>
#include <QFile>
#include <QFileDialog>

#include "components/qt/kocolor.h"
#include "components/qt/koqtstring.h"
#include "editors/palette/model/kopalstrings.h"
#include "editors/palette/qt/kopalsizedialog.h"

namespace KoPalEdt {

namespace {

std::optional<std::string> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, int extText,
                                         int filterText, const std::string& start) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(KoToQString(PaletteText(extText)));
    dialog.setNameFilter(KoToQString(QtNameFilter(PaletteText(filterText))));
    if (!start.empty()) dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(start)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

}  // namespace

std::string QtNameFilter(const std::string& filter) {
    std::string out;
    size_t at = 0;
    while (at < filter.size()) {
        const size_t bar = filter.find('|', at);
        const std::string text = filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        std::string patterns;
        if (bar == std::string::npos) {
            at = filter.size();
        } else {
            const size_t next = filter.find('|', bar + 1);
            patterns = filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
            at = next == std::string::npos ? filter.size() : next + 1;
        }
        for (char& c : patterns)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        out += text.find('(') != std::string::npos || patterns.empty() ? text : text + " (" + patterns + ")";
    }
    return out;
}

KoPalDialogs DefaultPalDialogs() {
    KoPalDialogs d;
    d.chooseOpenName = [](QWidget* parent) {
        return RunFileDialog(parent, QFileDialog::AcceptOpen, kStrPaletteExt, kStrPaletteFilter, {});
    };
    d.chooseSaveName = [](QWidget* parent, const std::string& current) {
        return RunFileDialog(parent, QFileDialog::AcceptSave, kStrPaletteExt, kStrPaletteFilter, current);
    };
    d.chooseBitmapName = [](QWidget* parent) {
        return RunFileDialog(parent, QFileDialog::AcceptOpen, kStrBitmapExt, kStrBitmapFilter, {});
    };
    d.chooseColor = [](QWidget* parent, uint32_t color) -> std::optional<uint32_t> {
        const QColor chosen = QColorDialog::getColor(Kovra::KoColorToQColor(color), parent);
        if (!chosen.isValid()) return std::nullopt;
        return Kovra::KoColorFromQColor(chosen);
    };
    d.chooseSize = [](QWidget* parent, int size, int min, int max, int def) -> std::optional<int> {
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
