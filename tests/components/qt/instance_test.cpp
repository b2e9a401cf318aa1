// The application's registered messages and hooks, the global-message
// component, the single-instance guard and the hand-over socket.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <stdexcept>

#include "components/kohandover.h"
#include "components/qt/koappmessage.h"
#include "components/qt/koglobalmessage.h"
#include "components/qt/koinstancechannel.h"
#include "components/qt/kooneinstance.h"
#include "tests/components/qt/qtapp.h"

namespace {

using namespace Kovra;
using kotest::QtApp;

// A server name no other test uses.
QString TestName(const char* what) {
    // The pid keeps test programs that run side by side from meeting on one server.
    // KoUserServerName adds the effective user id and a part derived from the parts, as
    // ServerNames shows.
    return KoUserServerName("KoTest", {what, std::to_string(getpid())});
}

TEST(AppMessage, NamesGiveNumbers) {
    const uint32_t a = KoRegisterMessage("Test.GlobalMessage");
    // Registered numbers start at 0xC000. Equal names that differ only in letter case share one
    // number, and the empty name gets 0, which the other tests treat as no message.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(KoRegisterMessage("test.globalmessage"), a);  // letter case aside
    EXPECT_NE(KoRegisterMessage("Test.Other"), a);
    EXPECT_EQ(KoRegisterMessage(""), 0u);
}

TEST(GlobalMessage, EmptyNameSendsNothing) {
    int raised = 0;
    KoGlobalMessage gm;
    gm.SetGlobalMessageEvent([&](KoGlobalMessage*, uintptr_t, intptr_t) { ++raised; });
    // With no message string set, sending and posting both return 0 and the number stays 0, so the
    // event never fires.
    EXPECT_EQ(gm.SendMessage(1, 2), 0);
    EXPECT_EQ(gm.PostMessage(1, 2), 0);
    EXPECT_EQ(gm.MessageNumber(), 0u);
    EXPECT_EQ(raised, 0);
}

TEST(GlobalMessage, TheNewestOfTwoAlikeRaisesItsEvent) {
    std::vector<std::string> raised;
    KoGlobalMessage first, second;
    for (KoGlobalMessage* gm : {&first, &second}) {
        gm->SetMsgString("Kovra.Test.Twins");
        gm->SetGlobalMessageEvent([&, gm](KoGlobalMessage* sender, uintptr_t w, intptr_t l) {
            EXPECT_EQ(sender, gm);
            raised.push_back((gm == &first ? "first " : "second ") + std::to_string(w) + "," +
                             std::to_string(l));
        });
    }
    // Both components hook the same name, and the one created last gets the message first. So
    // first's send raises second's event and returns 1.
    EXPECT_EQ(first.SendMessage(7, -3), 1);
    EXPECT_EQ(raised, std::vector<std::string>{"second 7,-3"});
    // Without its event the newest passes the message on.
    second.SetGlobalMessageEvent(nullptr);
    raised.clear();
    // Second now passes the message back to first, whose event reports first as the sender.
    EXPECT_EQ(second.SendMessage(1, 0), 1);
    EXPECT_EQ(raised, std::vector<std::string>{"first 1,0"});
}

TEST(GlobalMessage, OtherMessagesGoOnToTheOlderHook) {
    int older = 0;
    const KoAppHookId id = KoInstallAppMessageHook([&](const KoAppMessage& m) {
        ++older;
        return m.wParam == 5;
    });
    {
        KoGlobalMessage gm;
        gm.SetMsgString("Kovra.Test.Mine");
        gm.SetGlobalMessageEvent([](KoGlobalMessage*, uintptr_t, intptr_t) {});
        // The older hook answers true only for wParam 5. A message the component does not own
        // therefore passes through it: 5 gives true, 4 gives false, and each one reaches the older
        // hook.
        EXPECT_TRUE(KoSendAppMessage({KoRegisterMessage("Kovra.Test.NotMine"), 5, 0}));
        EXPECT_FALSE(KoSendAppMessage({KoRegisterMessage("Kovra.Test.NotMine"), 4, 0}));
        EXPECT_EQ(older, 2);
        // The component's own message is taken by its event and does not go further down the
        // chain.
        EXPECT_EQ(gm.SendMessage(5, 0), 1);
        EXPECT_EQ(older, 2);  // its own message stops with it
    }
    // Gone, the component no longer stands in front of the older hook.
    EXPECT_TRUE(KoSendAppMessage({KoRegisterMessage("Kovra.Test.Mine"), 5, 0}));
    EXPECT_EQ(older, 3);
    KoRemoveAppMessageHook(id);
}

TEST(GlobalMessage, HooksRemovedOutOfOrderLeaveTheChainWhole) {
    std::vector<int> raised;
    auto a = std::make_unique<KoGlobalMessage>();
    KoGlobalMessage b;
    a->SetMsgString("Kovra.Test.Order.A");
    b.SetMsgString("Kovra.Test.Order.B");
    a->SetGlobalMessageEvent([&](KoGlobalMessage*, uintptr_t, intptr_t) { raised.push_back(1); });
    b.SetGlobalMessageEvent([&](KoGlobalMessage*, uintptr_t, intptr_t) { raised.push_back(2); });
    // Component a hooked before b, so it sits behind b in the chain. Removing it while b stays
    // must unlink it without cutting b off.
    a.reset();  // the older one goes first
    KoGlobalMessage c;
    c.SetMsgString("Kovra.Test.Order.A");
    // Component c hooks name A again but has no event, so it passes the message on. With a gone,
    // nobody takes it and the send returns 0.
    EXPECT_EQ(c.SendMessage(0, 0), 0);  // nobody handles A any more
    EXPECT_EQ(b.SendMessage(0, 0), 1);
    EXPECT_EQ(raised, std::vector<int>{2});
}

TEST(GlobalMessage, ANewNameIsRegisteredOnTheNextUse) {
    KoGlobalMessage sender, receiver;
    int raised = 0;
    receiver.SetMsgString("Kovra.Test.Renamed.New");
    receiver.SetGlobalMessageEvent([&](KoGlobalMessage*, uintptr_t, intptr_t) { ++raised; });
    sender.SetMsgString("Kovra.Test.Renamed.Old");
    // Nobody hooks the old name, so the send returns 0, but it has registered the name and cached
    // its number.
    EXPECT_EQ(sender.SendMessage(0, 0), 0);
    EXPECT_EQ(sender.MessageNumber(), KoRegisterMessage("Kovra.Test.Renamed.Old"));
    sender.SetMsgString("Kovra.Test.Renamed.New");
    // Renaming clears the cached number. The next send registers the new name and reaches the
    // receiver.
    EXPECT_EQ(sender.MessageNumber(), 0u);
    EXPECT_EQ(sender.SendMessage(0, 0), 1);
    EXPECT_EQ(raised, 1);
}

TEST(GlobalMessage, PostedMessagesArriveFromTheEventLoop) {
    // This call makes sure an application, and so an event loop, exists.
    QtApp();
    KoGlobalMessage gm;
    std::vector<intptr_t> raised;
    gm.SetMsgString("Kovra.Test.Posted");
    gm.SetGlobalMessageEvent([&](KoGlobalMessage*, uintptr_t, intptr_t l) { raised.push_back(l); });
    // PostMessage returns 1 at once, but the event runs only when the event loop delivers the
    // message.
    EXPECT_EQ(gm.PostMessage(0, 42), 1);
    EXPECT_TRUE(raised.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(raised, std::vector<intptr_t>{42});
}

TEST(OneInstance, HandleCmdLineAnswersTheHandler) {
    KoOneInstance guard("Kovra.Test.Handle", nullptr, KoStringList{"-kovra", "a.kpf"});
    // A null handler and a handler that throws both give false; the exception does not escape
    // HandleCmdLine.
    EXPECT_FALSE(guard.HandleCmdLine(nullptr));
    EXPECT_FALSE(
        guard.HandleCmdLine([](int, const KoStringList&) -> bool { throw std::runtime_error("x"); }));
    int source = -1;
    std::string lines;
    EXPECT_TRUE(guard.HandleCmdLine([&](int s, const KoStringList& l) {
        source = s;
        lines = l.Text("|");
        return true;
    }));
    // The guard's own command line arrives with source 1. Hand-overs from other starts use source
    // 0, as the later tests show.
    EXPECT_EQ(source, 1);
    EXPECT_EQ(lines, "-kovra|a.kpf|");
    // Without an application the guard counts as the first instance but does not listen.
    EXPECT_TRUE(guard.IsFirstInstance());  // without an application
    EXPECT_FALSE(guard.Listening());
}

TEST(OneInstance, FirstStartListensAndHandsOverThroughItsHook) {
    QtApp();
    KoOneInstance guard("Kovra.Test.First." + std::to_string(getpid()), &QtApp(), KoStringList{"x.kpf"});
    // The message number comes from the guard's name with ".GlobalMessage" appended.
    EXPECT_EQ(guard.Message(),
              KoRegisterMessage("Kovra.Test.First." + std::to_string(getpid()) + ".GlobalMessage"));
    EXPECT_TRUE(guard.IsFirstInstance());
    EXPECT_TRUE(guard.FirstInstance());
    EXPECT_TRUE(guard.Listening());
    // A component hooked in later that passes messages on keeps the guard reachable.
    KoGlobalMessage later;
    later.SetMsgString("Kovra.Test.Later");
    later.SetGlobalMessageEvent([](KoGlobalMessage*, uintptr_t, intptr_t) {});
    int calls = 0;
    guard.SetCmdLineHandler([&](int source, const KoStringList&) {
        EXPECT_EQ(source, 0);
        ++calls;
        return true;
    });
    // A hand-over message without lines is handled but runs nothing.
    EXPECT_TRUE(KoSendAppMessage({guard.Message(), 2, 5}));
    EXPECT_FALSE(KoSendAppMessage({guard.Message(), 2, 0}));
    EXPECT_FALSE(KoSendAppMessage({guard.Message(), 3, 0}));
    EXPECT_EQ(calls, 0);
    // A message with wParam 1 is also taken.
    EXPECT_TRUE(KoSendAppMessage({guard.Message(), 1, 0}));
}

// Runs the event loop until `done` answers true, for at most 20 s.
template <class Done>
bool RunUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000) return false;
        // Each pass waits at most 20 ms, so done is checked often, and the loop gives up with
        // false after 20000 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(OneInstance, AHandOverIsAnsweredAtOnceAndRunsOnceNoBoxHoldsTheApplication) {
    QtApp();
    KoOneInstance guard("Kovra.Test.Box." + std::to_string(getpid()), &QtApp(), KoStringList{"a.kpf"});
    guard.SetTitle("KOVRA Box Test");
    ASSERT_TRUE(guard.IsFirstInstance());
    std::vector<std::string> runs;
    guard.SetCmdLineHandler([&](int source, const KoStringList& lines) {
        runs.push_back(std::to_string(source) + ":" + lines.Text("|"));
        return false;  // the program's own answer; the second start has its answer already
    });
    // Two starts while a box is open: both are answered while it stays open.
    std::atomic<int> answered{0};
    std::atomic<bool> allTaken{true};
    std::vector<std::unique_ptr<QThread>> starts;
    for (const char* file : {"b.kpf", "c.kpf"}) {
        // Each thread hands one file to the guard's server, waiting up to 20 s. It clears allTaken
        // on any result other than Taken, then counts itself as answered.
        starts.emplace_back(QThread::create([&, file, name = guard.ServerName()] {
            if (KoHandOver(name, {file}, 20000) != KoHandOverResult::Taken) allTaken = false;
            ++answered;
        }));
    }
    // The box's exec runs a nested event loop. From inside it the guard has to answer the
    // hand-overs while holding back the handler.
    QMessageBox box;
    bool ranWhileOpen = false;
    QTimer check;
    // Every 10 ms, once both threads have their answers, this records whether the handler has
    // already run and then closes the box.
    QObject::connect(&check, &QTimer::timeout, &box, [&] {
        if (answered < 2) return;
        ranWhileOpen = !runs.empty();
        box.done(0);
    });
    // The threads start only after exec has begun, so their hand-overs arrive while the box is
    // open.
    QTimer::singleShot(0, &box, [&] {
        for (auto& start : starts)
            start->start();
        check.start(10);
    });
    box.exec();
    check.stop();
    for (auto& start : starts)
        start->wait();
    EXPECT_TRUE(allTaken);
    EXPECT_FALSE(ranWhileOpen);
    // Once the box is closed, each runs once, in the order they came.
    ASSERT_TRUE(RunUntil([&] { return runs.size() >= 2; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(runs.size(), 2u);
    // The two threads race, so either order is accepted.
    EXPECT_TRUE((runs == std::vector<std::string>{"0:b.kpf|", "0:c.kpf|"}) ||
                (runs == std::vector<std::string>{"0:c.kpf|", "0:b.kpf|"}));
    // Pending counts hand-overs queued for the handler. Both have run, so none is left.
    EXPECT_EQ(guard.Pending(), 0u);
}

TEST(OneInstance, WithoutAHandlerAHandOverIsRefused) {
    QtApp();
    KoOneInstance guard("Kovra.Test.NoHandler." + std::to_string(getpid()), &QtApp(), KoStringList{"a.kpf"});
    guard.SetTitle("KOVRA Refusing Test");
    ASSERT_TRUE(guard.IsFirstInstance());
    std::atomic<int> result{-1};
    std::unique_ptr<QThread> start(QThread::create(
        [&, name = guard.ServerName()] { result = static_cast<int>(KoHandOver(name, {"b.kpf"}, 20000)); }));
    start->start();
    // The guard answers only from the event loop, so the main thread keeps the loop running until
    // the worker stores a result.
    ASSERT_TRUE(RunUntil([&] { return result != -1; }));
    start->wait();
    // With no handler set, the guard refuses the hand-over instead of queueing it.
    EXPECT_EQ(result, static_cast<int>(KoHandOverResult::Refused));
    EXPECT_EQ(guard.Pending(), 0u);
}

// A hand-over server on a thread of its own, with an event loop.
class ServerThread : public QThread {
public:
    ServerThread(QString name, KoInstanceServer::LinesHandler handler)
        : name_(std::move(name)), handler_(std::move(handler)) {}
    // This stops the thread's event loop and waits for the thread to end, which destroys the
    // server on the thread's stack before the test's captured locals go away.
    ~ServerThread() override {
        quit();
        wait();
    }
    // Blocks until run has tried to listen, so the value returned is the real outcome.
    bool StartListening() {
        start();
        ready_.acquire();
        return listening_;
    }
    int Fronts() const { return fronts_; }

protected:
    void run() override {
        // The server is created inside run, so its socket belongs to this thread's event loop.
        KoInstanceServer server;
        server.SetLinesHandler(handler_);
        server.SetFrontHandler([this] { ++fronts_; });
        listening_ = server.Listen(name_);
        // The release comes after listening_ is written, so StartListening reads the final value.
        ready_.release();
        exec();
    }

private:
    QString name_;
    KoInstanceServer::LinesHandler handler_;
    QSemaphore ready_;
    // Both fields are atomic because the server thread writes them while the test thread reads
    // them.
    std::atomic<bool> listening_{false};
    std::atomic<int> fronts_{0};
};

TEST(HandOver, TheRunningInstanceAnswers) {
    QtApp();
    const QString name = TestName("answers");
    std::mutex mutex;
    std::vector<std::string> received;
    ServerThread server(name, [&](const KoStringList& lines) {
        std::lock_guard lock(mutex);
        received.push_back(lines.Text("|"));
        // The handler accepts unless a second line reads -refuse. So the second hand-over is
        // received but refused.
        return lines.Count() == 1 || lines[1] != "-refuse";
    });
    ASSERT_TRUE(server.StartListening());
    EXPECT_TRUE(KoHandOverArguments(name, {"-def=/p/x.def"}, 5000));
    EXPECT_FALSE(KoHandOverArguments(name, {"-def=/p/x.def", "-refuse"}, 5000));
    // Neither the empty list nor the string of kHandOverMaxData bytes reaches the server, while
    // one byte less does. That leaves three received hand-overs.
    EXPECT_FALSE(KoHandOverArguments(name, {}, 5000));  // nothing to hand over: not sent
    EXPECT_FALSE(KoHandOverArguments(name, {std::string(kHandOverMaxData, 'x')}, 5000));  // over the cap
    const std::string longest(kHandOverMaxData - 1, 'y');
    EXPECT_TRUE(KoHandOverArguments(name, {longest}, 5000));
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(received.size(), 3u);
        EXPECT_EQ(received[0], "-def=/p/x.def|");
        EXPECT_EQ(received[1], "-def=/p/x.def|-refuse|");
        EXPECT_EQ(received[2], longest + "|");
    }
    // Each taken hand-over brings the instance to the front.
    for (int i = 0; i < 100 && server.Fronts() < 2; ++i)
        QThread::msleep(20);
    EXPECT_EQ(server.Fronts(), 2);
}

TEST(HandOver, NobodyListening) {
    QElapsedTimer clock;
    clock.start();
    // With no server the connect fails at once, long before the 5 s limit.
    EXPECT_FALSE(KoHandOverArguments(TestName("nobody"), {"a"}, 5000));
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(HandOver, ARunningInstanceThatDoesNotAnswerIsWaitedForABoundedTime) {
    QtApp();
    // Listening, but never running its event loop: connections are made and never answered.
    QLocalServer server;
    // The hand-over's server names live in the abstract namespace, as RawSocket also builds them.
    server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    ASSERT_TRUE(server.listen(TestName("silent")));
    QElapsedTimer clock;
    clock.start();
    // The server accepts connections, but this thread never runs the event loop to answer. The
    // wait therefore ends at the 300 ms limit, so the elapsed time falls between 250 and 3000 ms.
    EXPECT_FALSE(KoHandOverArguments(TestName("silent"), {"a"}, 300));
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(HandOver, AnInstanceThatGoesAwayEndsTheWaitAtOnce) {
    QtApp();
    const QString name = TestName("dies");
    // The "instance" takes the frame and goes away without an answer.
    QSemaphore listening;
    std::unique_ptr<QThread> peer(QThread::create([&] {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        const bool ok = server.listen(name);
        listening.release();
        if (!ok || !server.waitForNewConnection(5000)) return;
        std::unique_ptr<QLocalSocket> socket(server.nextPendingConnection());
        socket->waitForReadyRead(2000);
        // Aborting after the read resets the connection. The client sees its peer gone and returns
        // false well before 20 s.
        socket->abort();
    }));
    peer->start();
    // Waits until listening has been tried, so the hand-over does not find an empty name.
    listening.acquire();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(KoHandOverArguments(name, {"a"}, 20000));
    EXPECT_LT(clock.elapsed(), 5000);
    peer->wait();
}

TEST(HandOver, TheServerDropsABadFrame) {
    QtApp();
    const QString name = TestName("bad");
    ServerThread server(name, [](const KoStringList&) { return true; });
    ASSERT_TRUE(server.StartListening());
    QLocalSocket socket;
    ASSERT_TRUE(KoConnectLocal(socket, name, 2000));
    // The server rejects this frame and is expected to close the connection. The check accepts a
    // socket that is already closed or waits up to 5 s for the close.
    socket.write("\xff\xff\xff\xff\x02", 5);
    socket.waitForBytesWritten(2000);
    EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(5000));
    // The server goes on with the next one.
    EXPECT_TRUE(KoHandOverArguments(name, {"a"}, 5000));
}

// A raw socket of the abstract namespace for `name`.
int RawSocket(const QByteArray& name, sockaddr_un& addr, socklen_t& length) {
    // Zeroing addr leaves sun_path[0] as the zero byte that marks an abstract address. The name
    // follows without a terminator, so the length counts the family field, that zero byte and the
    // name's bytes.
    addr = {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, name.constData(), static_cast<size_t>(name.size()));
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(name.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // A 5 s receive time-out keeps a read on this socket from blocking forever.
    const timeval wait{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
}

constexpr uid_t kOtherUser = 65534;

// In a child process: becomes another user and makes a raw socket for `name`; -1 on failure.
int OtherUsersSocket(const QByteArray& name, sockaddr_un& addr, socklen_t& length) {
    // The user switch happens before the socket is made, so the connection or the bound name
    // belongs to kOtherUser.
    if (setuid(kOtherUser) != 0) return -1;
    return RawSocket(name, addr, length);
}

TEST(HandOver, OnlyTheSameUsersProcessesAreHeard) {
    // Only root can switch to another user; any other run skips.
    if (geteuid() != 0) GTEST_SKIP() << "needs to run a process under another user";
    QtApp();
    const QString name = TestName("user");
    std::atomic<int> calls{0};
    ServerThread server(name, [&](const KoStringList&) {
        ++calls;
        return true;
    });
    ASSERT_TRUE(server.StartListening());
    const QByteArray raw = name.toLatin1();
    // The frame itself is well formed, so only the peer's user can be the reason the server drops
    // it.
    const std::string frame = KoEncodeFrame(kHandOverLines, std::string("-def=/etc/x.def\0", 16));
    const pid_t child = fork();
    if (child == 0) {
        sockaddr_un addr;
        socklen_t length;
        const int fd = OtherUsersSocket(raw, addr, length);
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0) _exit(3);
        // A failed send means the server has already closed the connection, which counts as a
        // pass.
        if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) < 0) _exit(0);  // already dropped
        char c;
        const ssize_t n = read(fd, &c, 1);
        // Dropped: end of file or a reset; an answer or a time-out is a fault.
        _exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The handler never ran for the other user's frame.
    EXPECT_EQ(calls, 0);
}

TEST(HandOver, AnotherUsersServerIsNotTalkedTo) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to run a process under another user";
    QtApp();
    // The child binds this test's name as kOtherUser first. The hand-over must notice that the
    // server belongs to another user and end without sending a byte.
    const QString name = TestName("squatter");
    const QByteArray raw = name.toLatin1();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        sockaddr_un addr;
        socklen_t length;
        const int fd = OtherUsersSocket(raw, addr, length);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0 || listen(fd, 4) != 0)
            _exit(3);
        // The byte on the pipe tells the parent the child is listening, so the hand-over finds
        // this server rather than none.
        if (write(ready[1], "1", 1) != 1) _exit(3);
        const int peer = accept(fd, nullptr, nullptr);
        if (peer < 0) _exit(5);
        const timeval wait{2, 0};
        // The 2 s receive time-out makes a read that gets no bytes fail with -1, so the child
        // exits with 4.
        setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char c;
        // The hand-over must not reach it: the connection ends without a byte.
        _exit(read(peer, &c, 1) == 0 ? 0 : 4);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // Both ends of the pipe are closed by the parent once the child is known to be listening.
    close(ready[0]);
    close(ready[1]);
    EXPECT_FALSE(KoHandOverArguments(name, {"-def=/home/x.def"}, 5000));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(HandOver, ServerNames) {
    const QString a = KoUserServerName("KoNarvEdit", {".p.KoNarvEdit", "KOVRA Palette Editor - /p/..."});
    EXPECT_EQ(a, KoUserServerName("KoNarvEdit", {".p.KoNarvEdit", "KOVRA Palette Editor - /p/..."}));
    // A name is the prefix, a dash, the effective user id, a dash, and then 32 characters that
    // depend on the parts.
    EXPECT_TRUE(a.startsWith(QString("KoNarvEdit-%1-").arg(geteuid())));
    EXPECT_EQ(a.size(), QString("KoNarvEdit-%1-").arg(geteuid()).size() + 32);
    EXPECT_NE(a, KoUserServerName("KoNarvEdit", {".p.KoNarvEdit", "KOVRA Variable Editor - /p/..."}));
    // The parts are kept apart, so "ab","c" and "a","bc" give different names.
    EXPECT_NE(KoUserServerName("K", {"ab", "c"}), KoUserServerName("K", {"a", "bc"}));
    // Spaces and slashes in the prefix become underscores, and a prefix longer than 40 characters
    // is cut to 40.
    EXPECT_TRUE(KoUserServerName("a b/c", {}).startsWith("a_b_c-"));
    EXPECT_TRUE(KoUserServerName(std::string(60, 'k'), {}).startsWith(QString(40, 'k') + "-"));
}

// An instance of a test run and one of a real run (or of another test run)
// with the same title and key never share a name.
TEST(HandOver, ServerNamesOfATestRunAreItsOwn) {
    // The variable is saved so that it can be restored at the end. qtapp.h sets it at start-up for
    // programs that include it.
    const std::string saved = std::getenv("KOVRA_TEST_RUN") ? std::getenv("KOVRA_TEST_RUN") : "";
    const std::vector<std::string> parts{".p.KoNarvEdit", "KOVRA Palette Editor - /p/..."};
    unsetenv("KOVRA_TEST_RUN");
    const QString real = KoUserServerName("KoNarvEdit", parts);
    // Without the variable, KoTestRunName is empty, and the name is the one a real run would use.
    EXPECT_EQ(KoTestRunName(), "");
    setenv("KOVRA_TEST_RUN", "run-1", 1);
    const QString one = KoUserServerName("KoNarvEdit", parts);
    EXPECT_EQ(KoTestRunName(), "run-1");
    setenv("KOVRA_TEST_RUN", "run-2", 1);
    const QString two = KoUserServerName("KoNarvEdit", parts);
    EXPECT_NE(one, real);
    EXPECT_NE(two, real);
    EXPECT_NE(one, two);
    EXPECT_TRUE(one.startsWith(QString("KoNarvEdit-%1-").arg(geteuid())));
    if (saved.empty())
        unsetenv("KOVRA_TEST_RUN");
    else
        setenv("KOVRA_TEST_RUN", saved.c_str(), 1);
}

}  // namespace
