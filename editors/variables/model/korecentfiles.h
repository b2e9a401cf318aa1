// The recently used variable files, newest first, kept in the program's
// settings between runs. The settings are a port: the window keeps them in
// the program's settings, tools and tests in memory.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace KoVarEdt {

// Lists of texts by key, kept between runs. This one keeps them in memory.
class KoVarSettings {
public:
    virtual ~KoVarSettings() = default;
    // The list of a key; empty when none was written.
    virtual std::vector<std::string> ReadList(const std::string& key) const;
    virtual void WriteList(const std::string& key, const std::vector<std::string>& values);

private:
    std::map<std::string, std::vector<std::string>> lists_;
};

class KoRecentFiles {
public:
    // The most entries kept.
    static constexpr size_t kMaxEntries = 9;
    // The key of the list in the settings.
    static constexpr const char* kKey = "RecentFiles";

    // `settings` (not owned) may be null: an empty list that keeps nothing.
    explicit KoRecentFiles(KoVarSettings* settings = nullptr) : settings_(settings) {}
    void SetSettings(KoVarSettings* settings) { settings_ = settings; }

    // The paths, newest first.
    std::vector<std::string> Entries() const;
    // Puts a path first (taking it out where it stood before; paths compare
    // exactly) and drops what falls beyond kMaxEntries.
    void Add(const std::string& path);

private:
    KoVarSettings* settings_;
};

}  // namespace KoVarEdt
