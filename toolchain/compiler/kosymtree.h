// The compiler's symbol trees, in the kit's symbol order (hashValue of the
// name, then its bytes), so that lookups and iteration never depend on memory
// addresses. A tree owns its items and hands out plain pointers; a queue only
// refers to items that a tree owns.
#pragma once

#include <memory>

#include "support/symbolmap.h"

template <class Item>
using KoSymTree = KoSymbolMap<std::unique_ptr<Item>>;

template <class Item>
using KoSymQueue = KoSymbolMap<Item*>;

// Whether the queue holds this very item (not only one of its name).
template <class Item>
bool KoQueueHolds(const KoSymQueue<Item>& queue, const Item* item) {
    return item && queue.Find(item->name) == item;
}

// Takes this very item out of the queue; false when it is not queued.
template <class Item>
bool KoQueueDrop(KoSymQueue<Item>& queue, const Item* item) {
    return KoQueueHolds(queue, item) && queue.Erase(item->name);
}
