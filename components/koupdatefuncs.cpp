/*
 * Pairs each BeginUpdate with exactly one EndUpdate over a guard's life.
 */
#include "components/koupdatefuncs.h"

namespace Kovra {

KoListUpdate::KoListUpdate() : list_(nullptr) {}

KoListUpdate::KoListUpdate(KoUpdateTarget* list, bool clear) : list_(list) {
    if (!list_) return;
    // Clearing comes before BeginUpdate; the busy-cursor member is already showing by then.
    if (clear) list_->Clear();
    list_->BeginUpdate();
}

KoListUpdate::~KoListUpdate() {
    if (list_) list_->EndUpdate();
}

void KoListUpdate::Update() {
    if (!list_) return;
    // Closing and reopening lets an outermost bracket reach depth zero, so the control can
    // repaint.
    list_->EndUpdate();
    list_->BeginUpdate();
}

}  // namespace Kovra
