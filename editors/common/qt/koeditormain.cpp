#include "editors/common/qt/koeditormain.h"

#include <QApplication>
#include <exception>

#include "components/koresource.h"
#include "components/qt/koqtui.h"
#include "editors/common/qt/koeditormsgbox.h"

int KoRunEditor(int& argc, char** argv, const KoEditorProfile& profile,
                const KoMainWindowFactory& createMainWindow) {
    QApplication app(argc, argv);
    Kovra::KoQtInstall();
    try {
        TOneInstance guard(profile.prefix, "def", &app);
        QGuiApplication::setApplicationDisplayName(QString::fromLatin1(profile.title));
        if (guard.IsFirstInstance()) {
            std::unique_ptr<QWidget> mainWindow = createMainWindow ? createMainWindow(guard) : nullptr;
            if (mainWindow) {
                KoInstallEditorMessageBox(mainWindow.get());
                if (!mainWindow->isVisible()) mainWindow->show();
                QApplication::exec();
            }
            Kovra::ResSetMessageHandler(nullptr);
        }
    } catch (const std::exception& e) {
        Kovra::KoShowError(e.what());
    } catch (...) {
        Kovra::KoShowError("Unknown error");
    }
    Kovra::KoQtUninstall();
    return 0;
}
