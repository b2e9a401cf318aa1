/*
 * Stores lines with their attached numbers in one vector, in the order they were added.
 */
#include "components/kostringlist.h"

namespace Kovra {

KoStringList::KoStringList(std::initializer_list<std::string> lines) {
    // Lines given this way get 0 attached.
    for (const std::string& line : lines)
        items_.push_back({line, 0});
}

int KoStringList::Add(std::string text, int64_t object) {
    items_.push_back({std::move(text), object});
    // The new line is last, so its index is the count less one.
    return Count() - 1;
}

void KoStringList::Clear() {
    items_.clear();
}

std::string KoStringList::Text(std::string_view lineBreak) const {
    // Every line, the last one too, is followed by the break: "a" and "b" give a, break, b, break;
    // an empty list gives an empty string.
    std::string out;
    for (const Item& item : items_) {
        out += item.text;
        out += lineBreak;
    }
    return out;
}

}  // namespace Kovra
