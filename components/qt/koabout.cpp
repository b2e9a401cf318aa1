/*
 * Builds the About text from the kit version given by the build and fixed support lines, then
 * shows it in Qt's about box.
 */
#include "components/qt/koabout.h"

#include <QMessageBox>
#include <QStringList>

#ifndef KO_KIT_VERSION
#error "the build gives the kit's version as KO_KIT_VERSION"
#endif

namespace Kovra {

QString KoKitVersion() {
    // KO_KIT_VERSION has to expand to a string literal, because QStringLiteral takes only
    // literals.
    return QStringLiteral(KO_KIT_VERSION);
}

QString KoSupportMail() {
    return QStringLiteral("support@kovra-velmor.example");
}

QString KoSupportWeb() {
    return QStringLiteral("https://www.kovra-velmor.example");
}

QString KoAboutText(const QString& description) {
    // Four lines joined by newlines, with none after the last; an empty description leaves a blank
    // first line.
    return QStringList{description, QStringLiteral("Version ") + KoKitVersion(), KoSupportMail(),
                       KoSupportWeb()}
        .join(QLatin1Char('\n'));
}

void KoShowAbout(QWidget* parent, const QString& title, const QString& description) {
    // QMessageBox::about does not return until the user closes the box.
    QMessageBox::about(parent, title, KoAboutText(description));
}

}  // namespace Kovra
