// The single-instance guard of the component package. The first start of a
// program under a key listens for later ones; a later start hands its
// command line to it and ends when the running instance took it over, or
// runs on its own when it did not, did not answer in time, or is gone.
// Hand-overs reach the guard as its registered message through the
// application's message hook (koappmessage.h), so hooks installed later
// that pass messages on keep it working.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "components/kostringlist.h"
#include "components/qt/koappmessage.h"
#include "support/koexport.h"

class QCoreApplication;

namespace Kovra {

class KoInstanceServer;

// A program's command-line handler: source 1 for its own arguments, 0 for
// the lines a second start handed over. True means the command line was
// taken over (a second start then ends).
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

    // True when this process is to run: no instance of this key and of the
    // application's title (as it stands) runs, or it did not take the command
    // line over; this process then takes later starts' hand-overs. False when
    // the running instance took the command line over and came to the front.
    // Without an application: true, and nothing is set up.
    bool IsFirstInstance();

    // The hook: handles the registered message (wParam 1: bring the
    // application to the front; wParam 2 with a non-zero lParam: run the
    // handed-over lines through the handler) and passes every other message
    // on to the hook installed before.
    bool OnMessage(const KoAppMessage& message);

    // Calls `handler` with 1 and the program's own arguments (those given to
    // the constructor) and answers its result; false without a handler or
    // when it raises.
    bool HandleCmdLine(const KoCmdLineHandler& handler) const;

    // The handler that hand-overs run through; empty until the program sets it.
    void SetCmdLineHandler(KoCmdLineHandler handler) { handler_ = std::move(handler); }
    // The wait of a second start for the answer (kHandOverTimeoutMs unless set).
    void SetHandOverTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

    // The registered message of the key: name + ".GlobalMessage".
    uint32_t Message() const { return message_; }
    // After IsFirstInstance: true when this process took the key's name and
    // hears later starts; false when it handed its command line over or runs
    // beside an instance that holds the name.
    bool FirstInstance() const { return firstInstance_; }
    // True while this process takes hand-overs.
    bool Listening() const;
    // The server name for the application's current title.
    QString ServerName() const;

private:
    // The running instance's side of a hand-over; answers the handler's result.
    bool TakeLines(const KoStringList& lines);

    static constexpr uint32_t kWaiting = 0x5A5A5A5A;

    uint32_t message_ = 0;
    KoStringList parameters_;  // the lines of the hand-over being handled
    uint32_t result_ = 0;      // its answer: kWaiting, 0 or 1
    bool firstInstance_ = true;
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
