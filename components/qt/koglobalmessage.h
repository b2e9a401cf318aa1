// A component that sends or posts a registered message to the application's
// windows and raises an event when that message arrives. Messages stay in
// this process: they go through the application's message hook
// (koappmessage.h), into which the component hooks itself while it has an
// event handler.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "components/qt/koappmessage.h"
#include "support/koexport.h"

namespace Kovra {

class KO_EXPORT KoGlobalMessage : public QObject {
public:
    // The event: the component, wParam and lParam of the message.
    using GlobalMessageEvent =
        std::function<void(KoGlobalMessage* sender, uintptr_t wParam, intptr_t lParam)>;

    explicit KoGlobalMessage(QObject* owner = nullptr);
    // Clears the event and takes the component's hook out of the chain.
    ~KoGlobalMessage() override;
    KoGlobalMessage(const KoGlobalMessage&) = delete;
    KoGlobalMessage& operator=(const KoGlobalMessage&) = delete;

    // The message's name; a new name is registered on the next use.
    const std::string& MsgString() const { return msgString_; }
    void SetMsgString(const std::string& name);

    // Registers MsgString and keeps its number; 0 (nothing registered) for an empty name.
    virtual uint32_t RegisterWindowMessage();
    // The registered number; 0 until registered.
    uint32_t MessageNumber() const { return message_; }

    // Registers first when needed, then offers the message to the
    // application's windows now; 1 when one handled it, 0 otherwise or
    // without a number.
    intptr_t SendMessage(uintptr_t wParam, intptr_t lParam);
    // The same from the event loop; 1 when posted, 0 without a number or
    // without an application.
    intptr_t PostMessage(uintptr_t wParam, intptr_t lParam);

    const GlobalMessageEvent& OnGlobalMessage() const { return onGlobalMessage_; }
    // Sets the event and hooks the component in again (SetMsgHandler).
    void SetGlobalMessageEvent(GlobalMessageEvent handler);
    // Takes the component's hook out when it is in; then, when an event
    // handler is set, puts it in front of the application's hooks.
    void SetMsgHandler();

    // The hook: the registered message raises the event and counts as
    // handled while a handler is set; anything else goes on to the hook
    // installed before.
    bool OnMessage(const KoAppMessage& message);

private:
    uint32_t message_ = 0;
    std::string msgString_;
    GlobalMessageEvent onGlobalMessage_;
    KoAppHookId hook_ = 0;  // 0 while the component is not hooked in
};

}  // namespace Kovra
