// Scope guards that bracket a batch of changes to a list or to the nodes of a
// tree, so that the control showing them repaints once at the end; they show
// the busy cursor meanwhile.
#pragma once

#include "components/kowaitcursor.h"
#include "support/koexport.h"

namespace Kovra {

// A collection whose control can hold back its repaints: a string list, the
// items of a list or combo box, the nodes of a tree. Brackets nest.
class KO_EXPORT KoUpdateTarget {
public:
    virtual ~KoUpdateTarget() = default;
    // Removes every entry.
    virtual void Clear() = 0;
    // Holds back repaints until the matching EndUpdate.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

// Brackets changes to a list: clears it first when asked, begins an update
// and ends it when the scope ends, whichever way it ends. A null list only
// shows the busy cursor.
class KO_EXPORT KoListUpdate {
public:
    KoListUpdate();
    explicit KoListUpdate(KoUpdateTarget* list, bool clear = false);
    ~KoListUpdate();
    KoListUpdate(const KoListUpdate&) = delete;
    KoListUpdate& operator=(const KoListUpdate&) = delete;

    // Lets the control repaint once and keeps the bracket open.
    void Update();

private:
    KoWaitCursor cursor_;
    KoUpdateTarget* list_;
};

// The same bracket for the nodes of a tree.
class KO_EXPORT KoTreeNodesUpdate {
public:
    KoTreeNodesUpdate() = default;
    explicit KoTreeNodesUpdate(KoUpdateTarget* nodes, bool clear = false) : update_(nodes, clear) {}

    // Lets the tree repaint once and keeps the bracket open.
    void Update() { update_.Update(); }

private:
    KoListUpdate update_;
};

}  // namespace Kovra
