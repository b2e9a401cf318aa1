// The list of recently used files: places "MRU0" (newest) to "MRU9" and
// "Count" in section "MRU" of the shell's settings, and the File menu
// entries made of them. No window here: the settings come through a store.
// Paths are kept full: a relative one is made so against the current folder.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The keys of section "MRU"; a missing key reads as none.
class NarvMruStore {
public:
    virtual ~NarvMruStore() = default;
    virtual std::optional<std::string> Read(const std::string& key) const = 0;
    virtual void Write(const std::string& key, const std::string& value) = 0;
};

// Command id of the first menu entry; place i has kMruFirstId + i.
constexpr int kMruFirstId = 31990;
// The most places a list has.
constexpr int kMruMaxEntries = 10;

class NarvMruList {
public:
    // Writes "Count" = `maxEntries` (at most 10) into the store.
    NarvMruList(NarvMruStore& store, int maxEntries);

    // "Count" from the store (the maximum when missing), kept to 0..10.
    int Count() const;
    // The first place whose path equals `path` ignoring letter case; -1 when none.
    int IndexOf(const std::string& path) const;
    // Moves `path` to place 0 (removing it from where it was listed).
    void SaveChoice(const std::string& path);
    // Moves every used place one down (the last one's value goes to the
    // key of place Count, which nothing reads) and puts `path` at place 0.
    void Add(const std::string& name);
    // Removes place `k`: the places behind it move up, the last becomes free.
    void Remove(int k);
    // The path of the menu entry `id`; none outside the places.
    std::optional<std::string> MenuPath(int id) const;
    // The menu entries: command id and text "&N path", for each used place.
    std::vector<std::pair<int, std::string>> MenuEntries() const;

    static std::string Key(int place) { return "MRU" + std::to_string(place); }

private:
    NarvMruStore& store_;
    int max_;
};
