/*
 * With XCB, Read connects on its first call and keeps the connection in connection_; tried_ stays
 * set, so a failed connect is never retried. Each read asks the server for the keyboard control
 * and turns bits 0, 1 and 2 of led_mask into Caps, Num and Scroll Lock. Without XCB, Read always
 * answers none.
 */
#include "components/kolockkeys.h"

#include <cstdlib>

#ifdef KO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace Kovra {

#ifdef KO_HAVE_XCB

struct KoLockKeyReader::Connection {
    xcb_connection_t* xcb = nullptr;
    ~Connection() {
        if (xcb) xcb_disconnect(xcb);
    }
};

KoLockKeyReader::KoLockKeyReader() = default;
KoLockKeyReader::~KoLockKeyReader() = default;

std::optional<KoLockKeys> KoLockKeyReader::Read() {
    if (!tried_) {
        tried_ = true;
        const char* display = std::getenv("DISPLAY");
        if (display && *display) {
            auto c = std::make_unique<Connection>();
            c->xcb = xcb_connect(nullptr, nullptr);
            // A connection in error is not kept; its Connection is destroyed, which still
            // disconnects it.
            if (c->xcb && !xcb_connection_has_error(c->xcb)) connection_ = std::move(c);
        }
    }
    // A connection that breaks later makes every further Read answer none.
    if (!connection_ || xcb_connection_has_error(connection_->xcb)) return std::nullopt;
    xcb_get_keyboard_control_reply_t* reply =
        xcb_get_keyboard_control_reply(connection_->xcb, xcb_get_keyboard_control(connection_->xcb), nullptr);
    if (!reply) return std::nullopt;
    KoLockKeys keys;
    keys.caps = (reply->led_mask & 1u) != 0;
    keys.num = (reply->led_mask & 2u) != 0;
    keys.scroll = (reply->led_mask & 4u) != 0;
    // XCB allocates replies with malloc, so free releases them.
    std::free(reply);
    return keys;
}

#else

struct KoLockKeyReader::Connection {};

KoLockKeyReader::KoLockKeyReader() = default;
KoLockKeyReader::~KoLockKeyReader() = default;

std::optional<KoLockKeys> KoLockKeyReader::Read() {
    return std::nullopt;
}

#endif

}  // namespace Kovra
