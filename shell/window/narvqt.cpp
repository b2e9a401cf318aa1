/*
 * Connects the shell's Qt windows to the rest of the program. It converts file names between
 * QString and the file system's bytes, shows message boxes that a process-wide hook can answer
 * instead of a user, and shows the tool chain's log lines as boxes. A line logged on the
 * application's thread shows at once. A line from another thread waits in a mutex-guarded queue
 * until a queued call runs on the application's thread.
 */
#include "shell/window/narvqt.h"

#include <QApplication>
#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <mutex>
#include <vector>

#include "support/xlog.h"

namespace {

NarvMessageHook& Hook() {
    static NarvMessageHook hook;
    return hook;
}

// Lines of the tool chain written on another thread, waiting for the window's.
std::mutex pendingMutex;
std::vector<std::string> pendingLines;

void ShowToolLine(const std::string& line) {
    NarvMessage(QApplication::activeWindow(), KoToQString(line), QStringLiteral("NARV"),
                QMessageBox::Information);
}

void ShowPendingLines() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        // Takes the whole queue under the lock and shows the lines after releasing it, because
        // each box runs its own event loop and a worker logging meanwhile must not block on the
        // mutex.
        lines.swap(pendingLines);
    }
    for (const std::string& line : lines)
        ShowToolLine(line);
}

void ToolMessage(const char* line) {
    const std::string text = line ? line : "";
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        ShowToolLine(text);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        pendingLines.push_back(text);
    }
    // Each queued line posts one call; the first call to run shows every line waiting, and later
    // calls find the queue empty.
    if (app) QMetaObject::invokeMethod(app, &ShowPendingLines, Qt::QueuedConnection);
}

}  // namespace

QString NarvFromPath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string NarvToPath(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void NarvSetMessageHook(NarvMessageHook hook) {
    Hook() = std::move(hook);
}

QMessageBox::StandardButton NarvMessage(QWidget* owner, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    // With a hook set no box is made: owner and buttons are ignored and the hook's answer is
    // returned.
    if (Hook()) return Hook()(text, caption, icon);
    QMessageBox box(icon, caption, text, buttons, owner);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void NarvSetApplicationNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("KOVRA Velmor GmbH"));
    QCoreApplication::setApplicationName(QStringLiteral("NARV TOOLKIT"));
}

void NarvInstallToolMessages() {
    XLog::SetMessageHandler(ToolMessage);
}

void NarvRemoveToolMessages() {
    XLog::SetMessageHandler(nullptr);
}
