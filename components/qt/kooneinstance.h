// The single-instance guard of the component package. The first start of a
// program under a key listens for later ones; a later start hands its
// command line to it and ends. The running instance answers at once and
// runs the command afterwards from its event loop (once no box or dialog
// holds it), so a box of the command never keeps the second start waiting.
// A start runs on its own only when no instance of its key is there (or it
// is gone before it answered). Hand-overs reach the guard as its
// registered message through the application's message hook
// (koappmessage.h), so hooks installed later that pass messages on keep it
// working.
#pragma once

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "components/kostringlist.h"
#include "components/qt/koappmessage.h"
#include "support/koexport.h"

class QCoreApplication;
class QTimer;

namespace Kovra {

class KoInstanceServer;

// A program's command-line handler: source 1 for its own arguments, 0 for
// the lines a second start handed over. Its answer is the program's own
// (a second start has been answered before the handler runs).
using KoCmdLineHandler = std::function<bool(int source, const KoStringList& lines)>;

// How long a second start waits for the running instance's answer.
constexpr int kHandOverTimeoutMs = 20000;

class KO_EXPORT KoOneInstance {
public:
    // The guard for `name`, used as the key as it is. A second start hands
    // over `args` (none given: the program's own arguments). The server name
    // starts with `serverPrefix` (none given: "KoOneInstance").
    KoOneInstance(const std::string& name, QCoreApplication* application,
                  std::optional<KoStringList> args = std::nullopt, std::string_view serverPrefix = {});
    // Takes its hook out of the application's chain and stops listening.
    ~KoOneInstance();
    KoOneInstance(const KoOneInstance&) = delete;
    KoOneInstance& operator=(const KoOneInstance&) = delete;

    // True when this process is to run: no instance of this key and title
    // runs, or the one that ran went away before it answered; this process
    // then takes later starts' hand-overs. Also true for a start without
    // arguments beside a running instance. False when a running instance
    // took the command line over and came to the front (HandedOver), or
    // holds the key and did not take it: this process then ends.
    // Without an application: true, and nothing is set up.
    bool IsFirstInstance();

    // The hook: handles the registered message (wParam 1: bring the
    // application to the front; wParam 2 with a non-zero lParam: run the
    // waiting hand-overs through the handler, in order, unless a modal
    // window holds the application) and passes every other message on to
    // the hook installed before.
    bool OnMessage(const KoAppMessage& message);

    // Calls `handler` with 1 and the program's own arguments (those given to
    // the constructor) and answers its result; false without a handler or
    // when it raises.
    bool HandleCmdLine(const KoCmdLineHandler& handler) const;

    // The handler that hand-overs run through; empty until the program sets it.
    void SetCmdLineHandler(KoCmdLineHandler handler) { handler_ = std::move(handler); }
    // The wait of a second start for the answer (kHandOverTimeoutMs unless set).
    void SetHandOverTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

    // The title the server name is made with (unset: the application's
    // title as it stands, koqtui.h).
    void SetTitle(const std::string& title) { title_ = title; }

    // The registered message of the key: name + ".GlobalMessage".
    uint32_t Message() const { return message_; }
    // After IsFirstInstance: true when this process took the key's name and
    // hears later starts; false when it handed its command line over or runs
    // beside an instance that holds the name.
    bool FirstInstance() const { return firstInstance_; }
    // True while this process takes hand-overs.
    bool Listening() const;
    // After IsFirstInstance: true when the running instance took this
    // start's command line.
    bool HandedOver() const { return handedOver_; }
    // Hand-overs answered and not yet run.
    size_t Pending() const { return pending_.size(); }
    // The server name for the application's current title.
    QString ServerName() const;

private:
    // The running instance's side of a hand-over: queues the lines and
    // answers whether a handler will run them.
    bool TakeLines(const KoStringList& lines);
    // Runs the queued hand-overs, one at a time.
    void RunPending();

    uint32_t message_ = 0;
    std::deque<KoStringList> pending_;  // hand-overs answered, not yet run
    bool running_ = false;              // a hand-over's handler runs
    std::unique_ptr<QTimer> retry_;     // looks again once a box is closed
    std::optional<std::string> title_;
    bool firstInstance_ = true;
    bool handedOver_ = false;
    QCoreApplication* application_;
    KoCmdLineHandler handler_;
    KoAppHookId hook_ = 0;
    std::string name_;
    std::string serverPrefix_;
    KoStringList args_;
    int timeoutMs_ = kHandOverTimeoutMs;
    std::unique_ptr<KoInstanceServer> server_;
};

}  // namespace Kovra
