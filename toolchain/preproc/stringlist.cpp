/*
 * Linear search, bounds-checked removal and joining over the list's vector of strings.
 */
#include "toolchain/preproc/stringlist.h"

int string_list::Find(const std::string& text) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    return -1;
}

void string_list::Remove(int index) {
    if (index >= 0 && static_cast<size_t>(index) < items.size()) items.erase(items.begin() + index);
}

// The total length is summed first so that the result is allocated once.
std::string string_list::GetData() const {
    size_t n = 0;
    for (const std::string& s : items)
        n += s.size();
    std::string out;
    out.reserve(n);
    for (const std::string& s : items)
        out += s;
    return out;
}
