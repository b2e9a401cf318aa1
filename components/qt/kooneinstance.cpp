#include "components/qt/kooneinstance.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "components/kocmdline.h"
#include "components/kohandover.h"
#include "components/qt/koinstancechannel.h"

namespace Kovra {

namespace {

// The application's title as it stands, as bytes.
std::string TitleBytes() {
    return QGuiApplication::applicationDisplayName().toStdString();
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
    return KoUserServerName(serverPrefix_, {name_, TitleBytes()});
}

bool KoOneInstance::Listening() const {
    return server_ && server_->IsListening();
}

bool KoOneInstance::IsFirstInstance() {
    if (!application_) return true;
    if (!hook_) hook_ = KoInstallAppMessageHook([this](const KoAppMessage& m) { return OnMessage(m); });
    const QString name = ServerName();
    if (KoHandOverArguments(name, args_, timeoutMs_)) {
        firstInstance_ = false;
        return false;
    }
    // Nobody took the command line: run, and take later starts' hand-overs
    // unless a running instance holds the name (a start without arguments
    // beside it, or one whose hand-over was refused).
    if (!server_) {
        server_ = std::make_unique<KoInstanceServer>();
        server_->SetLinesHandler([this](const KoStringList& lines) { return TakeLines(lines); });
        server_->SetFrontHandler([this] { KoSendAppMessage({message_, 1, 0}); });
    }
    firstInstance_ = server_->IsListening() || server_->Listen(name);
    return true;
}

bool KoOneInstance::TakeLines(const KoStringList& lines) {
    parameters_ = lines;
    result_ = kWaiting;
    const std::string text = KoJoinArguments(lines);
    KoSendAppMessage({message_, 2, static_cast<intptr_t>(text.size())});
    const bool taken = result_ != kWaiting && result_ != 0;
    parameters_.Clear();
    result_ = 0;
    return taken;
}

bool KoOneInstance::OnMessage(const KoAppMessage& message) {
    if (message_ == 0 || message.message != message_) return KoPassAppMessage(hook_, message);
    if (message.wParam == 1) {
        if (application_) KoBringApplicationToFront();
        return true;
    }
    if (message.wParam == 2 && message.lParam != 0) {
        if (parameters_.Count() > 0 && handler_) {
            // A copy: a handler that runs an event loop may see a further hand-over.
            const KoStringList lines = parameters_;
            bool taken = false;
            try {
                taken = handler_(0, lines);
            } catch (...) {
                taken = false;
            }
            result_ = taken ? 1 : 0;
        }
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
