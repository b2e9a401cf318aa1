/*
 * Builds the About text from the description, a version line, and the mail and web strings (each
 * only when not empty), joined by newlines, and shows it in a modal box.
 */
#include "editors/bitmap/qt/kobmpabout.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include "components/koresource.h"
#include "components/qt/koabout.h"
#include "components/qt/koqtstring.h"
#include "editors/bitmap/model/kobmpstrings.h"

namespace KoBmpEdt {

QString AboutText() {
    QStringList lines;
    lines << KoToQString(Kovra::ResLoadStr(kStrAboutText));
    lines << QStringLiteral("Version %1").arg(Kovra::KoKitVersion());
    for (const int id : {kStrAboutMail, kStrAboutWeb}) {
        const QString text = KoToQString(Kovra::ResLoadStr(id));
        if (!text.isEmpty()) lines << text;
    }
    return lines.join(QLatin1Char('\n'));
}

void ShowAbout(QWidget* parent) {
    // A null parent gives an empty caption.
    QMessageBox::about(parent, parent ? parent->windowTitle() : QString(), AboutText());
}

}  // namespace KoBmpEdt
