// A list of text lines, each with an integer attached, that the model code
// fills and the windows show: what the editors hand around as "a string list".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "components/koupdatefuncs.h"
#include "support/koexport.h"

namespace Kovra {

class KO_EXPORT KoStringList : public KoUpdateTarget {
public:
    struct Item {
        std::string text;    // Windows-1252 bytes
        int64_t object = 0;  // the number attached to the line
    };

    KoStringList() = default;
    KoStringList(std::initializer_list<std::string> lines);

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // The text and the number of line `i` (0-based; checked).
    const std::string& operator[](int i) const { return items_.at(static_cast<size_t>(i)).text; }
    int64_t Object(int i) const { return items_.at(static_cast<size_t>(i)).object; }

    // Appends a line; returns its index.
    int Add(std::string text, int64_t object = 0);
    // Removes every line.
    void Clear() override;
    // The lines joined, each followed by `lineBreak`.
    std::string Text(std::string_view lineBreak = "\r\n") const;

    // Update brackets nest; UpdateCount() tells how deep the list is in them.
    void BeginUpdate() override { ++updateCount_; }
    void EndUpdate() override {
        if (updateCount_ > 0) --updateCount_;
    }
    int UpdateCount() const { return updateCount_; }

    const std::vector<Item>& Items() const { return items_; }
    std::vector<Item>& Items() { return items_; }
    std::vector<Item>::const_iterator begin() const { return items_.begin(); }
    std::vector<Item>::const_iterator end() const { return items_.end(); }

private:
    std::vector<Item> items_;
    int updateCount_ = 0;
};

}  // namespace Kovra
