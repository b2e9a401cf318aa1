#include "editors/common/qt/kowindowlayout.h"
#include "components/qt/koscreenfit.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

namespace Kovra {

void KoRestoreWindowLayout(QMainWindow* window, QSplitter* horizontal, QSplitter* vertical,
                           const QString& organization, const QString& product) {
    QSettings settings(organization, product);
    const QByteArray geometry = settings.value("MainForm").toByteArray();
    if (geometry.isEmpty() || !window->restoreGeometry(geometry)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), window->size());
            frame.moveCenter(screen->availableGeometry().center());
            window->move(frame.topLeft());
        }
    }
    KoFitToScreen(window);
    const QStringList splits = settings.value("MainSplitPanel").toStringList();
    if (splits.size() == 2) {
        horizontal->restoreState(QByteArray::fromBase64(splits[0].toLatin1()));
        vertical->restoreState(QByteArray::fromBase64(splits[1].toLatin1()));
    }
}

void KoSaveWindowLayout(const QMainWindow* window, const QSplitter* horizontal, const QSplitter* vertical,
                        const QString& organization, const QString& product) {
    QSettings settings(organization, product);
    settings.setValue("MainForm", window->saveGeometry());
    settings.setValue("MainSplitPanel", QStringList{QString::fromLatin1(horizontal->saveState().toBase64()),
                                                    QString::fromLatin1(vertical->saveState().toBase64())});
}

}  // namespace Kovra
