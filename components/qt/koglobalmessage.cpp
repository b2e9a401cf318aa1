/*
 * Registers the message name lazily, on the first send, post or arrival, and keeps OnMessage
 * installed as an application message hook while an event handler is set. SetMsgString resets the
 * number to 0 so that the next use registers the new name. SetMsgHandler removes the old hook
 * before it installs a new one, so the component is hooked in at most once.
 */
#include "components/qt/koglobalmessage.h"

namespace Kovra {

KoGlobalMessage::KoGlobalMessage(QObject* owner) : QObject(owner) {}

KoGlobalMessage::~KoGlobalMessage() {
    // The handler is cleared first, so SetMsgHandler only removes the hook, whose lambda holds
    // this.
    onGlobalMessage_ = nullptr;
    SetMsgHandler();
}

void KoGlobalMessage::SetMsgString(const std::string& name) {
    if (name == msgString_) return;
    msgString_ = name;
    message_ = 0;
}

uint32_t KoGlobalMessage::RegisterWindowMessage() {
    message_ = msgString_.empty() ? 0 : KoRegisterMessage(msgString_);
    return message_;
}

intptr_t KoGlobalMessage::SendMessage(uintptr_t wParam, intptr_t lParam) {
    if (message_ == 0) RegisterWindowMessage();
    if (message_ == 0) return 0;
    return KoSendAppMessage({message_, wParam, lParam}) ? 1 : 0;
}

intptr_t KoGlobalMessage::PostMessage(uintptr_t wParam, intptr_t lParam) {
    if (message_ == 0) RegisterWindowMessage();
    if (message_ == 0) return 0;
    return KoPostAppMessage({message_, wParam, lParam}) ? 1 : 0;
}

void KoGlobalMessage::SetGlobalMessageEvent(GlobalMessageEvent handler) {
    onGlobalMessage_ = std::move(handler);
    SetMsgHandler();
}

void KoGlobalMessage::SetMsgHandler() {
    if (hook_) {
        KoRemoveAppMessageHook(hook_);
        hook_ = 0;
    }
    if (onGlobalMessage_)
        hook_ = KoInstallAppMessageHook([this](const KoAppMessage& m) { return OnMessage(m); });
}

bool KoGlobalMessage::OnMessage(const KoAppMessage& message) {
    // A message can arrive before anything was sent, so the name is registered here too.
    if (message_ == 0) RegisterWindowMessage();
    if (message_ != 0 && message.message == message_ && onGlobalMessage_) {
        // A copy: the handler may replace itself.
        const GlobalMessageEvent handler = onGlobalMessage_;
        handler(this, message.wParam, message.lParam);
        return true;
    }
    return KoPassAppMessage(hook_, message);
}

}  // namespace Kovra
