/*
 * Keeps the installed screen pointer and falls back to a built-in screen that only stores a cursor
 * number. Each wait cursor reads and sets the cursor through KoScreen() at its start and its end.
 */
#include "components/kowaitcursor.h"

namespace Kovra {

namespace {

// Without windows the screen only remembers which cursor it would show.
class MemoryScreen : public KoScreenCursor {
public:
    int Cursor() const override { return cursor_; }
    void SetCursor(int id) override { cursor_ = id; }

private:
    // Starts as the default, so a first guard restores kCrDefault.
    int cursor_ = kCrDefault;
};

MemoryScreen gMemoryScreen;
KoScreenCursor* gScreen = nullptr;

}  // namespace

KoScreenCursor* KoSetScreenCursor(KoScreenCursor* screen) {
    KoScreenCursor* old = gScreen;
    gScreen = screen;
    return old;
}

KoScreenCursor& KoScreen() {
    return gScreen ? *gScreen : gMemoryScreen;
}

// The cursor is read before the hourglass is set, so nested guards unwind in order: an outer one
// saves the default, an inner one saves the hourglass.
KoWaitCursor::KoWaitCursor() : previous_(KoScreen().Cursor()) {
    KoScreen().SetCursor(kCrHourGlass);
}

KoWaitCursor::~KoWaitCursor() {
    // Restores on whichever screen is installed at the end, which may not be the one installed at
    // the start.
    KoScreen().SetCursor(previous_);
}

}  // namespace Kovra
