#include "editors/common/qt/koeditormsgbox.h"

#include <QPointer>
#include <QWidget>
#include <exception>

#include "components/koresource.h"
#include "components/qt/koqtui.h"

int EditorMessageBox(QWidget* mainWindow, const std::string& text, unsigned flags) {
    try {
        const QString title = mainWindow ? mainWindow->windowTitle() : Kovra::KoApplicationTitle();
        return Kovra::KoShowMessageBox(mainWindow, title, text, flags);
    } catch (const std::exception& e) {
        Kovra::KoShowError(e.what());
    } catch (...) {
        Kovra::KoShowError("Unknown error");
    }
    return Kovra::kIdCancel;
}

void KoInstallEditorMessageBox(QWidget* mainWindow) {
    QPointer<QWidget> window(mainWindow);
    Kovra::ResSetMessageHandler([window](const std::string& text, unsigned flags) {
        return EditorMessageBox(window.data(), text, flags);
    });
}
