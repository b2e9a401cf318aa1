#include "editors/common/qt/koeditormain.h"

#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "components/koresource.h"
#include "components/qt/koqtui.h"
#include "components/qt/koscreenfit.h"
#include "editors/common/qt/koeditormsgbox.h"

namespace {

int exitCode = 0;

// What Qt says while the application is being made: held back, since a
// start without a display ends in Qt's fatal message after a few warnings.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<HeldMessage> heldMessages;
std::string programName;

void StartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // No platform could be opened: one line instead of Qt's abort.
        std::fprintf(stderr, "%s: a display is needed and none could be opened (set DISPLAY)\n",
                     programName.c_str());
        std::fflush(stderr);
        _exit(1);
    }
    heldMessages.push_back({type, QByteArray(context.category ? context.category : ""), text});
}

// Hands the held messages to Qt's own output once the application stands.
void ReleaseStartUpMessages(QtMessageHandler previous) {
    qInstallMessageHandler(previous);
    std::vector<HeldMessage> held;
    held.swap(heldMessages);
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

}  // namespace

void KoSetEditorExitCode(int code) {
    exitCode = code;
}

int KoRunEditor(int& argc, char** argv, const KoEditorProfile& profile,
                const KoMainWindowFactory& createMainWindow, bool needsDisplay,
                const KoBoxButtonTexts& buttonTexts) {
    exitCode = 0;
    const std::string self = argc > 0 && argv[0] ? argv[0] : profile.prefix;
    programName = self.substr(self.rfind('/') + 1);
    if (!needsDisplay) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler previous = qInstallMessageHandler(StartUpMessage);
    QApplication app(argc, argv);
    ReleaseStartUpMessages(previous);
    Kovra::KoQtInstall();
    try {
        TOneInstance guard(profile.prefix, "def", &app);
        // The title stays out of Qt's display name, which would be appended to every window's title.
        guard.SetTitle(QString::fromLatin1(profile.title));
        if (!guard.IsFirstInstance()) {
            if (!guard.HandedOver()) {
                std::fprintf(stderr,
                             "%s: an instance for this project runs and did not take the command line\n",
                             programName.c_str());
                exitCode = 1;
            }
        } else {
            std::unique_ptr<QWidget> mainWindow = createMainWindow ? createMainWindow(guard) : nullptr;
            if (mainWindow) {
                KoInstallEditorMessageBox(mainWindow.get(), buttonTexts);
                if (!mainWindow->isVisible()) mainWindow->show();
                // Wherever the window system put it, the whole window stays on the screen.
                Kovra::KoFitToScreen(mainWindow.get());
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
    return exitCode;
}
