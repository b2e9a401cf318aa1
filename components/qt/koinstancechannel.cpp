#include "components/qt/koinstancechannel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "components/kohandover.h"

namespace Kovra {

namespace {

constexpr size_t kMaxPrefix = 40;
constexpr int kListenAttempts = 20;
constexpr int kListenProbeMs = 100;
constexpr unsigned long kListenPauseMs = 25;

// `text` with letters, digits, ".", "_" and "-" kept and others made "_",
// cut to kMaxPrefix characters.
std::string SafeName(std::string_view text) {
    std::string name;
    for (char c : text.substr(0, kMaxPrefix)) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '_' || c == '-';
        name += keep ? c : '_';
    }
    return name;
}

bool WriteAll(QLocalSocket& socket, const std::string& bytes, const QDeadlineTimer& deadline) {
    if (bytes.empty()) return false;
    if (socket.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return false;
    while (socket.bytesToWrite() > 0) {
        const qint64 left = deadline.remainingTime();
        if (left == 0 || !socket.waitForBytesWritten(static_cast<int>(left))) return false;
    }
    return true;
}

// The next frame from the socket, waiting until the deadline; none when the
// time is up, the peer went away or sent something bad.
std::optional<KoHandOverFrame> ReadFrame(QLocalSocket& socket, KoFrameReader& reader,
                                         const QDeadlineTimer& deadline) {
    for (;;) {
        if (std::optional<KoHandOverFrame> frame = reader.Next()) return frame;
        if (reader.Bad()) return std::nullopt;
        const qint64 left = deadline.remainingTime();
        if (left == 0 || !socket.waitForReadyRead(static_cast<int>(left))) return std::nullopt;
        const QByteArray bytes = socket.readAll();
        reader.Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
}

}  // namespace

long KoPeerUserId(long long socketDescriptor) {
    if (socketDescriptor < 0) return -1;
    struct ucred cred {};
    socklen_t length = sizeof cred;
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 ||
        length != sizeof cred)
        return -1;
    return static_cast<long>(cred.uid);
}

bool KoPeerIsSameUser(const QLocalSocket& socket) {
    return KoPeerUserId(socket.socketDescriptor()) == static_cast<long>(geteuid());
}

std::string KoTestRunName() {
    const char* run = std::getenv("KOVRA_TEST_RUN");
    return run ? SafeName(run) : std::string();
}

QString KoUserServerName(std::string_view prefix, const std::vector<std::string>& parts) {
    const std::string name = SafeName(prefix);
    std::vector<std::string> all = parts;
    if (const std::string run = KoTestRunName(); !run.empty()) all.insert(all.end(), {"KOVRA_TEST_RUN", run});
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string& part : all) {
        // Each part with its length, so that no two lists of parts meet.
        const QByteArray length = QByteArray::number(static_cast<qulonglong>(part.size()));
        hash.addData(length);
        hash.addData(QByteArrayView(":"));
        hash.addData(QByteArrayView(part.data(), static_cast<qsizetype>(part.size())));
    }
    const QByteArray digest = hash.result().toHex().left(32);
    return QString::fromLatin1(name) + u'-' + QString::number(geteuid()) + u'-' + QString::fromLatin1(digest);
}

bool KoConnectLocal(QLocalSocket& socket, const QString& name, int timeoutMs) {
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs) || !KoPeerIsSameUser(socket)) {
        socket.abort();
        return false;
    }
    return true;
}

bool KoHandOverArguments(const QString& name, const KoStringList& args, int timeoutMs) {
    return KoHandOver(name, args, timeoutMs) == KoHandOverResult::Taken;
}

KoHandOverResult KoHandOver(const QString& name, const KoStringList& args, int timeoutMs) {
    const std::string data = KoJoinArguments(args);
    if (data.empty() || data.size() > kHandOverMaxData) return KoHandOverResult::NotDelivered;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    if (!KoConnectLocal(socket, name, timeoutMs)) return KoHandOverResult::NotDelivered;
    KoFrameReader reader;
    if (!WriteAll(socket, KoEncodeFrame(kHandOverLines, data), deadline)) return KoHandOverResult::NoAnswer;
    const std::optional<KoHandOverFrame> answer = ReadFrame(socket, reader, deadline);
    if (!answer || answer->code != kHandOverAnswer || answer->data.size() != 1)
        return KoHandOverResult::NoAnswer;
    if (answer->data[0] != '\1') return KoHandOverResult::Refused;
    // Taken: the instance comes to the front. The answer stands even when this last word is lost.
    WriteAll(socket, KoEncodeFrame(kHandOverFront, {}), QDeadlineTimer(1000));
    socket.disconnectFromServer();
    return KoHandOverResult::Taken;
}

KoInstanceServer::KoInstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(server_, &QLocalServer::newConnection, this, &KoInstanceServer::Accept);
}

KoInstanceServer::~KoInstanceServer() = default;

bool KoInstanceServer::Listen(const QString& name) {
    // An instance that has just died can hold its name a moment longer than
    // the connection a second start watched. A running instance keeps a
    // connection open; a dying one drops it: then the name is tried again
    // for a short while.
    for (int attempt = 0; attempt < kListenAttempts; ++attempt) {
        if (server_->listen(name)) return true;
        QLocalSocket probe;
        if (KoConnectLocal(probe, name, kListenProbeMs) && !probe.waitForDisconnected(kListenProbeMs))
            return false;  // a running instance holds it
        QThread::msleep(kListenPauseMs);
    }
    return false;
}

bool KoInstanceServer::IsListening() const {
    return server_->isListening();
}

void KoInstanceServer::Close() {
    server_->close();
}

void KoInstanceServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!KoPeerIsSameUser(*socket)) {
            // Only this user's own processes are heard.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Serve(socket);
    }
}

void KoInstanceServer::Serve(QLocalSocket* socket) {
    struct Conversation {
        KoFrameReader reader;
        bool busy = false;  // a handler runs (and may run an event loop of its own)
    };
    auto talk = std::make_shared<Conversation>();
    QPointer<QLocalSocket> guarded(socket);
    connect(socket, &QLocalSocket::readyRead, this, [this, talk, guarded] {
        if (!guarded) return;
        const QByteArray bytes = guarded->readAll();
        talk->reader.Feed(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        // A handler that runs its own event loop lets more bytes arrive; the
        // loop below, still running, takes their frames in turn.
        if (talk->busy) return;
        talk->busy = true;
        while (std::optional<KoHandOverFrame> frame = talk->reader.Next()) {
            if (frame->code == kHandOverLines) {
                const KoStringList lines = KoSplitArguments(frame->data);
                const bool taken = lines.Count() > 0 && lines_ && lines_(lines);
                if (!guarded) return;
                const std::string answer =
                    KoEncodeFrame(kHandOverAnswer, std::string(1, taken ? '\1' : '\0'));
                guarded->write(answer.data(), static_cast<qint64>(answer.size()));
                // Out at once: the command may run before the event loop would send it.
                guarded->flush();
            } else if (frame->code == kHandOverFront) {
                if (front_) front_();
                if (!guarded) return;
            } else {
                guarded->abort();
                return;
            }
        }
        talk->busy = false;
        if (talk->reader.Bad()) guarded->abort();
    });
}

void KoBringApplicationToFront() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || type == Qt::Popup || type == Qt::ToolTip) continue;
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

}  // namespace Kovra
