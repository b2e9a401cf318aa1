// The local socket between the running instance of a program and a second
// start of it. The running instance listens in the abstract namespace under
// a name made of a prefix, the user id and a hash, and hears only processes
// of its own user (checked with SO_PEERCRED); the second start talks to it
// only when it runs under the same user too. They exchange the frames of
// components/kohandover.h.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "components/kostringlist.h"
#include "support/koexport.h"

class QLocalServer;
class QLocalSocket;

namespace Kovra {

// The user id of the process at the other end of a connected local socket;
// -1 when it cannot be told.
KO_EXPORT long KoPeerUserId(long long socketDescriptor);
// True when the other end of the socket runs under this process's user.
KO_EXPORT bool KoPeerIsSameUser(const QLocalSocket& socket);

// The name of a test run: the environment variable KOVRA_TEST_RUN, which only
// the tests set, with letters, digits, ".", "_" and "-" kept and others made
// "_" (at most 40 characters); empty in real runs. The per-user server
// names carry it, so that programs of a test run and those of the user (or
// of another test run) never find each other.
KO_EXPORT std::string KoTestRunName();

// A server name of this user in the abstract namespace: `prefix` (letters,
// digits, ".", "_" and "-" kept, others made "_", at most 40 characters),
// "-", the user id, "-", and 32 hex digits of a SHA-256 over `parts` (and
// the test run's name, when there is one).
KO_EXPORT QString KoUserServerName(std::string_view prefix, const std::vector<std::string>& parts);

// Connects a socket to a server of the abstract namespace and checks that it
// runs under this user; false (socket aborted) otherwise.
KO_EXPORT bool KoConnectLocal(QLocalSocket& socket, const QString& name, int timeoutMs);

// The second start's side: hands `args` to the instance listening on `name`
// and waits at most `timeoutMs` for its answer, sleeping in the wait. True
// when that instance took them; it is then asked to come to the front. False
// when nobody of this user listens there, the answer is no, no answer came
// in time, the instance went away, or the command line is empty or over the
// frame cap.
KO_EXPORT bool KoHandOverArguments(const QString& name, const KoStringList& args, int timeoutMs);

// How a hand-over went: not delivered (nobody of this user listens, or the
// command line is empty or over the frame cap), taken, refused, or
// delivered to a listener that gave no answer in time or went away.
enum class KoHandOverResult { NotDelivered, Taken, Refused, NoAnswer };
// The second start's side as KoHandOverArguments, telling the four apart.
KO_EXPORT KoHandOverResult KoHandOver(const QString& name, const KoStringList& args, int timeoutMs);

// The running instance's side: a local server that takes hand-overs.
class KO_EXPORT KoInstanceServer : public QObject {
public:
    // Answers whether the running instance took the command line over.
    using LinesHandler = std::function<bool(const KoStringList& lines)>;
    using FrontHandler = std::function<void()>;

    explicit KoInstanceServer(QObject* parent = nullptr);
    ~KoInstanceServer() override;

    // Listens under `name`; false when a running instance holds the name
    // (or it stays taken for half a second).
    bool Listen(const QString& name);
    bool IsListening() const;
    void Close();

    // Called for each command line handed over; without one the answer is no.
    void SetLinesHandler(LinesHandler handler) { lines_ = std::move(handler); }
    // Called when a second start asks the instance to come to the front.
    void SetFrontHandler(FrontHandler handler) { front_ = std::move(handler); }

private:
    void Accept();
    void Serve(QLocalSocket* socket);

    QLocalServer* server_;
    LinesHandler lines_;
    FrontHandler front_;
};

// Brings the application's shown windows to the front, restoring minimised ones.
KO_EXPORT void KoBringApplicationToFront();

}  // namespace Kovra
