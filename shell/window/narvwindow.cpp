// The visible shell: the command line's builds run first, then the main
// window shows, with the message log of the last build open.
#include <QApplication>
#include <exception>
#include <string>
#include <vector>

#include "shell/narvstartup.h"
#include "shell/window/narvapp.h"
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
        code = app.exec();
    } catch (const std::exception& e) {
        NarvMessage(nullptr, QString::fromLocal8Bit(e.what()), QStringLiteral("Exception"),
                    QMessageBox::Critical);
    }
    NarvRemoveToolMessages();
    return code;
}
