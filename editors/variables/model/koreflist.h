// The old-to-new list ids of text lists pasted into a project: pasted
// variables renumber their text-list references through it.
#pragma once

#include <cstdint>
#include <map>

namespace KoVarEdt {

// Key of a reference: kind 4 for a text list, its old id, and how a pasted
// list was placed (1 a new list was made, 2 an equal list was taken).
struct KoRefItem {
    uint8_t kind = 255;
    int32_t id = -1;
    uint8_t flag = 0;

    // Ordered by kind and id; the flag is no part of the key.
    bool operator<(const KoRefItem& other) const {
        return kind != other.kind ? kind < other.kind : id < other.id;
    }
};

constexpr uint8_t kRefTextList = 4;
constexpr uint8_t kRefNewList = 1;
constexpr uint8_t kRefEqualList = 2;

class KoRefList {
public:
    // The item of the block read last and the list id it got (-1: none);
    // reset before each block.
    const KoRefItem& Current() const { return current_; }
    int32_t CurrentNewId() const { return currentNewId_; }
    void SetCurrent(const KoRefItem& item, int32_t newId = -1) {
        current_ = item;
        currentNewId_ = newId;
    }
    void ResetCurrent() { SetCurrent(KoRefItem()); }

    // Records old -> new; an entry already made for the old id stays.
    void Add(const KoRefItem& item, int32_t newId) { map_.emplace(item, newId); }
    // The new id of an old text-list id; false when the map has none.
    bool Find(int32_t oldId, int32_t& newId) const {
        const auto it = map_.find(KoRefItem{kRefTextList, oldId, 0});
        if (it == map_.end()) return false;
        newId = it->second;
        return true;
    }
    const std::map<KoRefItem, int32_t>& Entries() const { return map_; }

private:
    std::map<KoRefItem, int32_t> map_;
    KoRefItem current_;
    int32_t currentNewId_ = -1;
};

}  // namespace KoVarEdt
