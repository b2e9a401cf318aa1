// The states of the lock keys (Caps Lock, Num Lock, Scroll Lock), read from
// the keyboard lights of the X display. Other displays (Wayland, offscreen)
// do not tell them.
#pragma once

#include <memory>
#include <optional>

#include "support/koexport.h"

namespace Kovra {

struct KO_EXPORT KoLockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

class KO_EXPORT KoLockKeyReader {
public:
    // Connects to $DISPLAY on the first read and keeps the connection.
    KoLockKeyReader();
    ~KoLockKeyReader();
    KoLockKeyReader(const KoLockKeyReader&) = delete;
    KoLockKeyReader& operator=(const KoLockKeyReader&) = delete;

    // The lights 1 (Caps Lock), 2 (Num Lock) and 3 (Scroll Lock); none
    // without an X display.
    std::optional<KoLockKeys> Read();

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    bool tried_ = false;
};

}  // namespace Kovra
