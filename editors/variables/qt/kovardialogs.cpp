/*
 * Builds the default set of dialog functions: Qt file dialogs, Qt's print set-up, the
 * print-options dialog and the About box.
 */
#include "editors/variables/qt/kovardialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "components/koresource.h"
#include "components/qt/koabout.h"
#include "components/qt/koqtstring.h"
#include "editors/common/qt/kofiledialog.h"
#include "editors/variables/qt/kovaredtstrings.h"
#include "editors/variables/qt/kovarprintdialogs.h"

namespace KoVarEdt {

KoVarDialogs DefaultVarDialogs() {
    KoVarDialogs d;
    d.chooseOpenName = [](QWidget* parent, const std::string& filter) {
        // The open dialog has no default extension and no starting name.
        return Kovra::KoRunFileDialog(parent, QFileDialog::AcceptOpen, std::string(), filter, {});
    };
    d.chooseSaveName = [](QWidget* parent, const std::string& ext, const std::string& filter,
                          const std::string& current) {
        return Kovra::KoRunFileDialog(parent, QFileDialog::AcceptSave, ext, filter, current);
    };
    d.setupPrinter = [](QWidget* parent, QPrinter* printer) {
        QPrintDialog dialog(printer, parent);
        // True only when the user accepts the dialog.
        return dialog.exec() == QDialog::Accepted;
    };
    d.printOptions = ExecPrintOptions;
    d.about = [](QWidget* parent) {
        const QString caption = KoToQString(Kovra::ResLoadStr(kStrCaption));
        // The box title is the parent's window title, or the caption when there is no parent.
        Kovra::KoShowAbout(
            parent, parent ? parent->windowTitle() : caption,
            caption + QString::fromLatin1("\nThe variables and text lists of a VELTRA terminal project."));
    };
    return d;
}

}  // namespace KoVarEdt
