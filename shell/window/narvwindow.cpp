// The visible shell: the command line's builds run first, then the main
// window shows, with the message log of the last build open.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "shell/narvstartup.h"
#include "shell/window/narvapp.h"
#include "shell/window/narvdocument.h"
#include "shell/window/narvmainwindow.h"
#include "shell/window/narvqt.h"

int NarvRunWindow(int& argc, char** argv, const std::vector<std::string>& args) {
    QApplication app(argc, argv);
    NarvSetApplicationNames();
    NarvInstallToolMessages();
    int code = 255;
    try {
        const NarvStartup s = NarvRunCommandLine(args);
        narvApp shell;
        shell.Start(s.logPath);
        // A test hook: save a picture of the main window once it shows, then end.
        const char* grab = std::getenv("NARV32_TEST_GRAB");
        if (grab && *grab) {
            const QString file = QString::fromLocal8Bit(grab);
            QTimer::singleShot(0, &app, [&shell, file] {
                QApplication::processEvents();
                const bool saved = shell.MainWindow()->grab().save(file, "PNG");
                QApplication::exit(saved ? 0 : 3);
            });
        }
        code = app.exec();
    } catch (const std::exception& e) {
        NarvMessage(nullptr, QString::fromLocal8Bit(e.what()), QStringLiteral("Exception"),
                    QMessageBox::Critical);
    }
    NarvRemoveToolMessages();
    return code;
}
