#include "editors/common/qt/koenvironment.h"

#include <unistd.h>

#include <QApplication>
#include <QLocalSocket>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "components/qt/koinstancechannel.h"
#include "editors/common/qt/kocommandrun.h"

namespace {

// A local connection is made or refused at once; the time only matters for
// a server too busy to take it.
constexpr int kConnectMs = 500;

// How often a close that waits for a box looks again.
constexpr int kBoxRetryMs = 200;
// The window property that marks a close waiting for a box.
constexpr char kCloseWaits[] = "koCloseWaits";

void CloseOnceNoBox(const QPointer<QWidget>& window) {
    if (!window) return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(kBoxRetryMs, window.data(), [window] { CloseOnceNoBox(window); });
        return;
    }
    window->setProperty(kCloseWaits, false);
    window->close();
}

}  // namespace

QString KoEnvironmentFrame::ServerName() {
    QString name = QStringLiteral("KoDecoratedMdiFrame-") + QString::number(geteuid());
    // A test run has a frame of its own: the tests' fake environment is
    // never the user's, nor another test run's.
    if (const std::string run = Kovra::KoTestRunName(); !run.empty())
        name += u'-' + QString::fromStdString(run);
    return name;
}

bool KoEnvironmentFrame::Exists() {
    QLocalSocket socket;
    if (!Kovra::KoConnectLocal(socket, ServerName(), kConnectMs)) return false;
    socket.abort();
    return true;
}

bool KoEnvironmentFrame::Activate() {
    QLocalSocket socket;
    if (!Kovra::KoConnectLocal(socket, ServerName(), kConnectMs)) return false;
    socket.write("activate\n");
    const bool sent = socket.waitForBytesWritten(kConnectMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return sent;
}

bool KoFrameSight::Gone(const std::function<bool()>& exists) {
    if (exists()) {
        seen_ = true;
        return false;
    }
    if (!seen_ && !told_) {
        told_ = true;
        KoCommandRun::Report("started with -kovra, but no integrated environment runs (its frame " +
                             KoEnvironmentFrame::ServerName().toStdString() +
                             " is missing): the editor closes; start it without -kovra to use it on its own");
    }
    return true;
}

void KoCloseWhenNoBox(QWidget* window) {
    if (!window || window->property(kCloseWaits).toBool()) return;
    window->setProperty(kCloseWaits, true);
    QMetaObject::invokeMethod(
        window, [target = QPointer<QWidget>(window)] { CloseOnceNoBox(target); }, Qt::QueuedConnection);
}

KoFrameWatch::KoFrameWatch(QWidget* mainWindow, int periodMs) : QObject(mainWindow), window_(mainWindow) {
    timer_.setInterval(periodMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void KoFrameWatch::Start() {
    timer_.start();
}

void KoFrameWatch::Stop() {
    timer_.stop();
}

bool KoFrameWatch::Tick() {
    if (!window_ || (condition_ && !condition_()) || !sight_.Gone()) return false;
    KoCloseWhenNoBox(window_.data());
    return true;
}
