// An ordered symbol tree keyed by (hashValue of the name, name bytes), so that
// lookups and iteration never depend on memory addresses.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "support/hashvalue.h"

template <class Item>
class KoSymTree {
public:
    explicit KoSymTree(bool owns = true) : owns_(owns) {}
    ~KoSymTree() { Clear(); }
    KoSymTree(const KoSymTree&) = delete;
    KoSymTree& operator=(const KoSymTree&) = delete;

    // The item of that name, or none.
    Item* Find(std::string_view name) const {
        auto it = map_.find(Key(hashValue(name), std::string(name)));
        return it == map_.end() ? nullptr : it->second;
    }
    // Enters the item; false (item untouched) when one of that name is held.
    bool Add(Item* item) { return map_.emplace(Key(item->hash, item->name), item).second; }
    // Takes the item out without destroying it; false when it is not held.
    bool Remove(const Item* item) {
        auto it = map_.find(Key(item->hash, item->name));
        if (it == map_.end() || it->second != item) return false;
        map_.erase(it);
        return true;
    }
    bool Contains(const Item* item) const {
        auto it = map_.find(Key(item->hash, item->name));
        return it != map_.end() && it->second == item;
    }
    // Empties the tree, destroying the items when it owns them.
    void Clear() {
        auto items = std::move(map_);
        map_.clear();
        if (owns_) {
            for (auto& entry : items)
                delete entry.second;
        }
    }
    // Empties the tree without destroying anything.
    void Release() { map_.clear(); }
    size_t Size() const { return map_.size(); }
    bool Empty() const { return map_.empty(); }
    bool Owns() const { return owns_; }

    // Calls `f` for each item in symbol order.
    template <class F>
    void ForEach(F f) const {
        for (const auto& entry : map_)
            f(entry.second);
    }

private:
    using Key = std::pair<uint32_t, std::string>;
    std::map<Key, Item*> map_;
    bool owns_;
};
