#include "editors/variables/qt/kovardialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "components/koresource.h"
#include "components/qt/koqtstring.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarprintdialogs.h"

namespace KoVarEdt {

namespace {

std::optional<std::string> RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                         const std::string& ext, const std::string& filter,
                                         const std::string& start) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!ext.empty()) dialog.setDefaultSuffix(KoToQString(ext));
    dialog.setNameFilter(KoToQString(VarQtNameFilter(filter)));
    if (!start.empty()) dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(start)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

}  // namespace

std::string VarQtNameFilter(const std::string& filter) {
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

KoVarDialogs DefaultVarDialogs() {
    KoVarDialogs d;
    d.chooseOpenName = [](QWidget* parent, const std::string& filter) {
        return RunFileDialog(parent, QFileDialog::AcceptOpen, std::string(), filter, {});
    };
    d.chooseSaveName = [](QWidget* parent, const std::string& ext, const std::string& filter,
                          const std::string& current) {
        return RunFileDialog(parent, QFileDialog::AcceptSave, ext, filter, current);
    };
    d.setupPrinter = [](QWidget* parent, QPrinter* printer) {
        QPrintDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    d.printOptions = ExecPrintOptions;
    d.about = [](QWidget* parent) {
        const QString version = QCoreApplication::applicationVersion();
        QMessageBox::about(
            parent, KoToQString(Kovra::ResLoadStr(kStrCaption)),
            KoToQString(Kovra::ResLoadStr(kStrCaption)) +
                (version.isEmpty() ? QString() : QString::fromLatin1(" ") + version) +
                QString::fromLatin1("\nThe variables and text lists of a VELTRA terminal project."));
    };
    return d;
}

}  // namespace KoVarEdt
