/*
 * Keeps the recently used paths in a settings store: KoVarSettings holds lists by key in memory,
 * and KoRecentFiles reads its list from there, cleans it, and writes it back whenever a path is
 * added.
 */
#include "editors/variables/model/korecentfiles.h"

#include <algorithm>

namespace KoVarEdt {

std::vector<std::string> KoVarSettings::ReadList(const std::string& key) const {
    const auto it = lists_.find(key);
    // An unknown key gives an empty list, so a store that was never written reads as no entries.
    return it == lists_.end() ? std::vector<std::string>() : it->second;
}

void KoVarSettings::WriteList(const std::string& key, const std::vector<std::string>& values) {
    lists_[key] = values;
}

std::vector<std::string> KoRecentFiles::Entries() const {
    if (!settings_) return {};
    std::vector<std::string> entries = settings_->ReadList(kKey);
    // Settings edited by hand may hold empty or surplus entries.
    entries.erase(std::remove(entries.begin(), entries.end(), std::string()), entries.end());
    if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    return entries;
}

void KoRecentFiles::Add(const std::string& path) {
    if (!settings_ || path.empty()) return;
    std::vector<std::string> entries = Entries();
    // Removing the path before inserting it keeps each path once: adding "b" to [a, b, c] gives
    // [b, a, c].
    entries.erase(std::remove(entries.begin(), entries.end(), path), entries.end());
    entries.insert(entries.begin(), path);
    // A new path added to nine entries pushes out the oldest.
    if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    settings_->WriteList(kKey, entries);
}

}  // namespace KoVarEdt
