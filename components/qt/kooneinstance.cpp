#include "components/qt/kooneinstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "components/kocmdline.h"
#include "components/kohandover.h"
#include "components/qt/koinstancechannel.h"
#include "components/qt/koqtui.h"

namespace Kovra {

namespace {

// How long a hand-over waits before it looks again whether a box still holds the application.
constexpr int kModalRetryMs = 200;

// True while a modal window (a box, a dialog) holds the application.
bool ModalWindowOpen() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

}  // namespace

KoOneInstance::KoOneInstance(const std::string& name, QCoreApplication* application,
                             std::optional<KoStringList> args, std::string_view serverPrefix)
    : application_(application),
      name_(name),
      serverPrefix_(serverPrefix.empty() ? "KoOneInstance" : std::string(serverPrefix)),
      args_(args ? std::move(*args) : KoProgramArguments()) {
    message_ = KoRegisterMessage(name_ + ".GlobalMessage");
}

KoOneInstance::~KoOneInstance() {
    if (hook_) KoRemoveAppMessageHook(hook_);
    if (server_) server_->Close();
}

QString KoOneInstance::ServerName() const {
    const std::string title = title_ ? *title_ : QFile::encodeName(KoApplicationTitle()).toStdString();
    return KoUserServerName(serverPrefix_, {name_, title});
}

bool KoOneInstance::Listening() const {
    return server_ && server_->IsListening();
}

bool KoOneInstance::IsFirstInstance() {
    if (!application_) return true;
    if (!hook_) hook_ = KoInstallAppMessageHook([this](const KoAppMessage& m) { return OnMessage(m); });
    const QString name = ServerName();
    const KoHandOverResult handed = KoHandOver(name, args_, timeoutMs_);
    if (handed == KoHandOverResult::Taken) {
        firstInstance_ = false;
        handedOver_ = true;
        return false;
    }
    // Nobody took the command line: run, and take later starts' hand-overs.
    if (!server_) {
        server_ = std::make_unique<KoInstanceServer>();
        server_->SetLinesHandler([this](const KoStringList& lines) { return TakeLines(lines); });
        server_->SetFrontHandler([this] { KoSendAppMessage({message_, 1, 0}); });
    }
    firstInstance_ = server_->IsListening() || server_->Listen(name);
    if (firstInstance_ || (handed == KoHandOverResult::NotDelivered && args_.Count() == 0)) return true;
    // A running instance holds the name: it heard this command line, or it
    // stays for a start with arguments. A second program of the same key
    // would hold the same files, so this one ends. A start without arguments
    // names no project and runs beside it.
    return false;
}

bool KoOneInstance::TakeLines(const KoStringList& lines) {
    // The answer goes back at once; the command runs from the event loop
    // after it, so that no box of the command keeps the second start waiting.
    if (!handler_ || lines.Count() == 0) return false;
    pending_.push_back(lines);
    KoPostAppMessage({message_, 2, 1});
    return true;
}

void KoOneInstance::RunPending() {
    // A handler that runs an event loop of its own sees the next message;
    // the loop below, still running, takes the queue in turn.
    if (running_) return;
    while (!pending_.empty()) {
        if (ModalWindowOpen()) {
            // The command waits until the box or dialog is closed.
            if (!retry_) {
                retry_ = std::make_unique<QTimer>();
                retry_->setSingleShot(true);
                QObject::connect(retry_.get(), &QTimer::timeout, [this] { RunPending(); });
            }
            retry_->start(kModalRetryMs);
            return;
        }
        const KoStringList lines = pending_.front();
        pending_.pop_front();
        running_ = true;
        try {
            if (handler_) handler_(0, lines);
        } catch (...) {
            // the command failed; the next one still runs
        }
        running_ = false;
    }
}

bool KoOneInstance::OnMessage(const KoAppMessage& message) {
    if (message_ == 0 || message.message != message_) return KoPassAppMessage(hook_, message);
    if (message.wParam == 1) {
        if (application_) KoBringApplicationToFront();
        return true;
    }
    if (message.wParam == 2 && message.lParam != 0) {
        RunPending();
        return true;
    }
    return KoPassAppMessage(hook_, message);
}

bool KoOneInstance::HandleCmdLine(const KoCmdLineHandler& handler) const {
    if (!handler) return false;
    try {
        return handler(1, args_);
    } catch (...) {
        return false;
    }
}

}  // namespace Kovra
