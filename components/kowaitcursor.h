// The busy cursor around long operations, and the small interface through
// which it reaches the program's screen (a Qt program installs its own,
// tests install a fake).
#pragma once

#include "support/koexport.h"

namespace Kovra {

// Cursor identifiers of the screen cursor.
constexpr int kCrDefault = 0;
constexpr int kCrArrow = -2;
constexpr int kCrHourGlass = -11;

// The cursor shown over all of the program's windows.
class KO_EXPORT KoScreenCursor {
public:
    virtual ~KoScreenCursor() = default;
    // The identifier of the cursor shown now.
    virtual int Cursor() const = 0;
    // Shows the cursor of `id`; kCrDefault gives every window its own cursor back.
    virtual void SetCursor(int id) = 0;
};

// Installs the screen through which cursors are shown and answers the one
// installed before; null goes back to the built-in screen, which only
// remembers the identifier (programs without windows).
KO_EXPORT KoScreenCursor* KoSetScreenCursor(KoScreenCursor* screen);
// The screen in use.
KO_EXPORT KoScreenCursor& KoScreen();

// Shows the hourglass while it lives and puts back the cursor it found.
// Guards nest: each one restores what was shown when it began.
class KO_EXPORT KoWaitCursor {
public:
    KoWaitCursor();
    ~KoWaitCursor();
    KoWaitCursor(const KoWaitCursor&) = delete;
    KoWaitCursor& operator=(const KoWaitCursor&) = delete;

private:
    int previous_;
};

}  // namespace Kovra
