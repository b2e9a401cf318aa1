#include "shell/window/narvqt.h"

#include <QApplication>
#include <QFile>
#include <QMetaObject>
#include <QThread>
#include <mutex>
#include <vector>

#include "support/cp1252.h"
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
    NarvMessage(QApplication::activeWindow(), NarvFromCp1252(line), QStringLiteral("NARV"),
                QMessageBox::Information);
}

void ShowPendingLines() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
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
    if (app) QMetaObject::invokeMethod(app, &ShowPendingLines, Qt::QueuedConnection);
}

}  // namespace

QString NarvFromCp1252(std::string_view bytes) {
    return QString::fromStdU16String(KoCp1252Decode(bytes));
}

std::string NarvToCp1252(const QString& text, bool* lossless) {
    const std::u16string u16 = text.toStdU16String();
    std::string out = KoCp1252Encode(u16, '?');
    if (lossless) {
        // Every character with a byte gives one byte; a lost one gives "?" for a
        // character that is not "?" itself.
        *lossless = KoCp1252Decode(out) == u16;
    }
    return out;
}

QStringList NarvLinesFromCp1252(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines)
        out << NarvFromCp1252(line);
    return out;
}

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
