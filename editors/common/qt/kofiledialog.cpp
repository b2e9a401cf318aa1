/*
 * Turns the kit's "text|patterns" filter strings into Qt name filters and runs a modal Qt file
 * dialog with them. KoRunFileDialog converts the filter through KoQtNameFilter and hands back the
 * chosen path as the file system's bytes.
 */
#include "editors/common/qt/kofiledialog.h"

#include <QFile>

#include "components/qt/koqtstring.h"

namespace Kovra {

// Reads the filter in text/patterns pairs. For example, "Text files|*.txt;*.log|All|*" becomes
// "Text files (*.txt *.log);;All (*)". A trailing text with no bar gets empty patterns and is kept
// unchanged.
std::string KoQtNameFilter(const std::string& filter) {
    std::string out;
    size_t at = 0;
    while (at < filter.size()) {
        const size_t bar = filter.find('|', at);
        const std::string text = filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        std::string patterns;
        if (bar == std::string::npos) {
            at = filter.size();
        } else {
            // Patterns run to the next bar or to the end; the position then skips past that bar to
            // the next pair's text.
            const size_t next = filter.find('|', bar + 1);
            patterns = filter.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
            at = next == std::string::npos ? filter.size() : next + 1;
        }
        for (char& c : patterns)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        // A text that already holds "(" is taken to list its own patterns, so nothing is appended.
        out += text.find('(') != std::string::npos || patterns.empty() ? text : text + " (" + patterns + ")";
    }
    return out;
}

std::optional<std::string> KoRunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                           const std::string& ext, const std::string& filter,
                                           const std::string& start) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // Open accepts only an existing file; save accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!ext.empty()) dialog.setDefaultSuffix(KoToQString(ext));
    dialog.setNameFilter(KoToQString(KoQtNameFilter(filter)));
    // The start path is decoded as file system bytes with QFile, not as Windows-1252 text.
    if (!start.empty()) dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(start)));
    // Cancel, and an accepted dialog with no selection, both give no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

}  // namespace Kovra
