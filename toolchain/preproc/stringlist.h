// An ordered list of owned strings: token lists, parameter lists and the
// arguments of a macro call.
#pragma once

#include <string>
#include <vector>

#include "support/koexport.h"

class KO_EXPORT string_list {
public:
    string_list() {}
    explicit string_list(std::string first) { items.push_back(std::move(first)); }

    // Appends an item.
    void Add(std::string item) { items.push_back(std::move(item)); }
    // The index of the first item equal to `text`, or -1.
    int Find(const std::string& text) const;
    // Removes the item at `index` when it exists.
    void Remove(int index);
    // Number of items.
    int GetItemsInContainer() const { return static_cast<int>(items.size()); }
    // All items joined in order without separator.
    std::string GetData() const;

    std::vector<std::string> items;
};
