#include "editors/common/qt/koenvironment.h"

#include <unistd.h>

#include <QLocalSocket>
#include <QMetaObject>
#include <QWidget>

#include "components/qt/koinstancechannel.h"
#include "editors/common/qt/kocommandrun.h"

namespace {

// A local connection is made or refused at once; the time only matters for
// a server too busy to take it.
constexpr int kConnectMs = 500;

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
    QMetaObject::invokeMethod(window_.data(), &QWidget::close, Qt::QueuedConnection);
    return true;
}
