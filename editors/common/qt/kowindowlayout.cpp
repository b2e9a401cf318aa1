/*
 * Stores a main window's geometry and its two splitters' states in the editor's settings and
 * restores them later. Both functions open the settings of the given editor kind and use the same
 * two keys.
 */
#include "editors/common/qt/kowindowlayout.h"

#include <QMainWindow>
#include <QSplitter>

#include "editors/common/qt/kosettings.h"

namespace Kovra {

void KoRestoreWindowLayout(QMainWindow* window, QSplitter* horizontal, QSplitter* vertical,
                           KoEditorKind kind) {
    const std::unique_ptr<QSettings> settings = KoOpenSettings(kind);
    // A missing value gives an empty array, which KoPlaceWidget answers by centring the window.
    KoPlaceWidget(window, settings->value("MainForm").toByteArray());
    const QStringList splits = settings->value("MainSplitPanel").toStringList();
    // The splitters are restored only from a list of exactly two states; otherwise both keep their
    // sizes.
    if (splits.size() == 2) {
        horizontal->restoreState(QByteArray::fromBase64(splits[0].toLatin1()));
        vertical->restoreState(QByteArray::fromBase64(splits[1].toLatin1()));
    }
}

void KoSaveWindowLayout(const QMainWindow* window, const QSplitter* horizontal, const QSplitter* vertical,
                        KoEditorKind kind) {
    const std::unique_ptr<QSettings> settings = KoOpenSettings(kind);
    settings->setValue("MainForm", window->saveGeometry());
    // The two states are stored as base64 text in a two-item string list, horizontal first, which
    // is the order the restore reads.
    settings->setValue("MainSplitPanel", QStringList{QString::fromLatin1(horizontal->saveState().toBase64()),
                                                     QString::fromLatin1(vertical->saveState().toBase64())});
}

}  // namespace Kovra
