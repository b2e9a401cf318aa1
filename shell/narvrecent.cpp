/*
 * Keeps the recent-file list as numbered keys in a settings store, and every method reads and
 * writes the store directly rather than holding a copy. Count is read from the store on each call,
 * so every loop follows what was last written there. SaveChoice chains IndexOf, Remove and Add, so
 * a reopened path moves to the front instead of being listed twice.
 */
#include "shell/narvrecent.h"

#include <algorithm>
#include <filesystem>

#include "shell/narvtemplates.h"
#include "support/numbertext.h"

namespace {

// A relative path made full against the current folder: the list is read
// again from other folders.
std::string FullPath(const std::string& path) {
    // A second character ':' marks a drive-qualified path such as "C:x"; like a rooted path, it is
    // returned as given.
    const bool drive = path.size() >= 2 && path[1] == ':';
    if (path.empty() || path[0] == '/' || path[0] == '\\' || drive) return path;
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

}  // namespace

NarvMruList::NarvMruList(NarvMruStore& store, int maxEntries)
    : store_(store), max_(std::clamp(maxEntries, 0, kMruMaxEntries)) {
    store_.Write("Count", std::to_string(max_));
}

int NarvMruList::Count() const {
    const std::optional<std::string> text = store_.Read("Count");
    if (!text) return max_;
    int value = max_;
    // A stored Count that is not a whole number falls back to the size given at construction.
    if (!KoWholeNumber(*text, value)) return max_;
    return std::clamp(value, 0, kMruMaxEntries);
}

int NarvMruList::IndexOf(const std::string& path) const {
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string> value = store_.Read(Key(i));
        if (value && NarvSameIgnoringCase(*value, path)) return i;
    }
    return -1;
}

void NarvMruList::SaveChoice(const std::string& path) {
    const std::string full = FullPath(path);
    // IndexOf gives -1 for a path not yet listed, and Remove ignores -1, so a new path is only
    // added.
    Remove(IndexOf(full));
    Add(full);
}

void NarvMruList::Add(const std::string& name) {
    const std::string path = FullPath(name);
    // Walks from the back so each value is copied before its own key is overwritten.
    for (int n = Count() - 1; n >= 0; --n) {
        const std::optional<std::string> value = store_.Read(Key(n));
        if (value) store_.Write(Key(n + 1), *value);
    }
    store_.Write(Key(0), path);
}

void NarvMruList::Remove(int k) {
    const int count = Count();
    if (k < 0 || k >= count) return;
    for (int i = k; i < count - 1; ++i)
        store_.Write(Key(i), store_.Read(Key(i + 1)).value_or(std::string()));
    store_.Write(Key(count - 1), std::string());
}

std::optional<std::string> NarvMruList::MenuPath(int id) const {
    const int place = id - kMruFirstId;
    if (place < 0 || place >= Count()) return std::nullopt;
    return store_.Read(Key(place));
}

std::vector<std::pair<int, std::string>> NarvMruList::MenuEntries() const {
    std::vector<std::pair<int, std::string>> out;
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string> value = store_.Read(Key(i));
        if (value && !value->empty())
            out.emplace_back(kMruFirstId + i, "&" + std::to_string(i + 1) + " " + *value);
    }
    return out;
}
