// The visible shell until its full window comes: a main window that shows the
// message log of the last build.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "shell/narvstartup.h"
#include "support/cp1252.h"
#include "support/xlog.h"

namespace {

// Message lines and the message log are Windows-1252 bytes.
QString FromCp1252(std::string_view bytes) {
    return QString::fromStdU16String(KoCp1252Decode(bytes));
}

// Message lines without a log go to a message box captioned "NARV".
void ShowMessage(const char* line) {
    QMessageBox::information(nullptr, QStringLiteral("NARV"), FromCp1252(line ? line : ""));
}

}  // namespace

int NarvRunWindow(int& argc, char** argv, const std::vector<std::string>& args) {
    QApplication app(argc, argv);
    try {
        XLog::SetMessageHandler(ShowMessage);
        const NarvStartup s = NarvRunCommandLine(args);
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("NARV TOOLKIT"));
        auto* log = new QPlainTextEdit(&window);
        log->setReadOnly(true);
        if (!s.logPath.empty()) {
            QFile file(QString::fromLocal8Bit(s.logPath.c_str()));
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                log->setPlainText(
                    FromCp1252(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
            }
            window.setWindowTitle(QStringLiteral("NARV TOOLKIT - ") +
                                  QString::fromLocal8Bit(s.logPath.c_str()));
        }
        window.setCentralWidget(log);
        window.resize(800, 500);
        window.showNormal();
        const int code = app.exec();
        XLog::SetMessageHandler(nullptr);
        return code;
    } catch (const std::exception& e) {
        XLog::SetMessageHandler(nullptr);
        QMessageBox::critical(nullptr, QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()));
    }
    return 255;
}
