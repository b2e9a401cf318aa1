#include "components/qt/koappmessage.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <map>
#include <string>
#include <vector>

namespace Kovra {

namespace {

struct HookEntry {
    KoAppHookId id;
    KoAppMessageHook hook;
};

// Oldest first; the last entry is the application's hook.
std::vector<HookEntry>& Hooks() {
    static std::vector<HookEntry> hooks;
    return hooks;
}

KoAppHookId gNextId = 1;

std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

// Offers the message to the hooks older than position `end`, newest first,
// until one handles it. Each hook decides whether it passes the message on;
// so only the newest is called here and the chain walks through
// KoPassAppMessage. The hook is copied, so that it may remove itself.
bool OfferBelow(size_t end, const KoAppMessage& message) {
    if (end == 0) return false;
    const KoAppMessageHook hook = Hooks()[end - 1].hook;
    return hook && hook(message);
}

}  // namespace

uint32_t KoRegisterMessage(std::string_view name) {
    static std::map<std::string, uint32_t> numbers;
    if (name.empty()) return 0;
    auto [it, added] = numbers.try_emplace(FoldName(name), 0);
    if (added) it->second = 0xC000 + static_cast<uint32_t>(numbers.size() - 1);
    return it->second;
}

KoAppHookId KoInstallAppMessageHook(KoAppMessageHook hook) {
    const KoAppHookId id = gNextId++;
    Hooks().push_back({id, std::move(hook)});
    return id;
}

void KoRemoveAppMessageHook(KoAppHookId id) {
    std::vector<HookEntry>& hooks = Hooks();
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (it->id == id) {
            hooks.erase(it);
            return;
        }
    }
}

bool KoPassAppMessage(KoAppHookId id, const KoAppMessage& message) {
    const std::vector<HookEntry>& hooks = Hooks();
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].id == id) return OfferBelow(i, message);
    return false;
}

bool KoSendAppMessage(const KoAppMessage& message) {
    return OfferBelow(Hooks().size(), message);
}

bool KoPostAppMessage(const KoAppMessage& message) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    return QMetaObject::invokeMethod(
        app, [message] { KoSendAppMessage(message); }, Qt::QueuedConnection);
}

}  // namespace Kovra
