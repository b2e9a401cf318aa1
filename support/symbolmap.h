// The symbol map of the tool chain: items ordered by (hashValue of the name,
// the name's bytes), the order every symbol tree of the kit walks in, so that
// lookups and output never depend on memory addresses or earlier runs.
//
// The holder type says who owns the items: KoSymbolMap<std::unique_ptr<T>>
// owns them, KoSymbolMap<T*> only refers to items owned elsewhere. The case
// policy decides how a name becomes its key: KoExactCase keeps it, KoIgnoreCase
// lowers the ASCII letters first (the assembler's names).
//
//     KoSymbolMap<std::unique_ptr<KoMacroItem>, KoIgnoreCase> macros;
//     macros.Insert(macro->name, std::move(macro));
//     if (KoMacroItem* m = macros.Find("MAC")) ...
//     macros.ForEach([](KoMacroItem& m) { ... });  // in (hash, name) order
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "support/hashvalue.h"

// Names as they are written.
struct KoExactCase {
    static std::string Fold(std::string_view name) { return std::string(name); }
};

// Names without regard to the case of the ASCII letters.
struct KoIgnoreCase {
    static std::string Fold(std::string_view name) {
        std::string out(name);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
};

// The ordering key: hash first, then the name's bytes.
struct KoSymbolKey {
    uint32_t hash = 0;
    std::string name;
    auto operator<=>(const KoSymbolKey&) const = default;
};

template <class Holder, class CasePolicy = KoExactCase>
class KoSymbolMap {
public:
    using Item = std::remove_pointer_t<decltype(std::to_address(std::declval<const Holder&>()))>;

    KoSymbolMap() = default;
    KoSymbolMap(const KoSymbolMap&) = delete;
    KoSymbolMap& operator=(const KoSymbolMap&) = delete;
    KoSymbolMap(KoSymbolMap&&) = default;
    KoSymbolMap& operator=(KoSymbolMap&&) = default;

    // The key of a name under the case policy.
    static KoSymbolKey KeyOf(std::string_view name) {
        KoSymbolKey key{0, CasePolicy::Fold(name)};
        key.hash = hashValue(key.name);
        return key;
    }

    // The item of that name, or null.
    Item* Find(std::string_view name) const {
        auto it = map_.find(KeyOf(name));
        return it == map_.end() ? nullptr : std::to_address(it->second);
    }

    // Enters `item` under `name`. When the name is taken the first item stays
    // and `item` is dropped (destroyed, when the map owns its items). Returns
    // the item held under the name and whether `item` was entered.
    std::pair<Item*, bool> Insert(std::string_view name, Holder item) {
        auto [it, added] = map_.try_emplace(KeyOf(name), std::move(item));
        return {std::to_address(it->second), added};
    }

    // Takes the item of that name out and hands it over; an empty holder
    // when there is none.
    Holder Take(std::string_view name) {
        auto it = map_.find(KeyOf(name));
        if (it == map_.end()) return Holder();
        Holder item = std::move(it->second);
        map_.erase(it);
        return item;
    }

    // Removes the item of that name (destroying an owned one); false when none.
    bool Erase(std::string_view name) { return map_.erase(KeyOf(name)) != 0; }

    // Removes every item (destroying owned ones).
    void Clear() { map_.clear(); }
    size_t Size() const { return map_.size(); }
    bool Empty() const { return map_.empty(); }

    // Calls `f` with each item in (hash, name) order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& entry : map_)
            f(*entry.second);
    }

private:
    std::map<KoSymbolKey, Holder> map_;
};
