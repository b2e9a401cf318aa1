// The application's registered messages and its message hook. A message is
// a number with two values; numbers are handed out per name, the same name
// (letter case aside) always giving the same number in one process. Sending
// offers a message to the application's hook at once, posting offers it
// from the event loop. Hooks chain: the newest one sees a message first and
// may pass it on to the one installed before it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "support/koexport.h"

namespace Kovra {

struct KoAppMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// A message hook: answers true when it handled the message.
using KoAppMessageHook = std::function<bool(const KoAppMessage& message)>;
// Names an installed hook; 0 is none.
using KoAppHookId = uint64_t;

// The number of the message `name`, from 0xC000 upwards; 0 for an empty name.
KO_EXPORT uint32_t KoRegisterMessage(std::string_view name);

// Makes `hook` the application's hook, in front of those installed before.
KO_EXPORT KoAppHookId KoInstallAppMessageHook(KoAppMessageHook hook);
// Takes a hook out of the chain wherever it stands; the others keep their order.
KO_EXPORT void KoRemoveAppMessageHook(KoAppHookId id);
// Offers the message to the hooks installed before `id` (what a hook does
// with a message it does not handle); false when none handled it.
KO_EXPORT bool KoPassAppMessage(KoAppHookId id, const KoAppMessage& message);

// Offers the message to the application's hook now; true when it was handled.
KO_EXPORT bool KoSendAppMessage(const KoAppMessage& message);
// Offers the message to the application's hook from the event loop; false
// when there is no application to run it.
KO_EXPORT bool KoPostAppMessage(const KoAppMessage& message);

}  // namespace Kovra
