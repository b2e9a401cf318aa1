// The recently used files and their keys in section "MRU".
#include "shell/narvrecent.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/kit/tempdir.h"

namespace {

// An in-memory store, so the tests can read each key the list writes.
class MapStore : public NarvMruStore {
public:
    std::optional<std::string> Read(const std::string& key) const override {
        const auto it = keys.find(key);
        if (it == keys.end()) return std::nullopt;
        return it->second;
    }
    void Write(const std::string& key, const std::string& value) override { keys[key] = value; }
    std::map<std::string, std::string> keys;
};

// The constructor writes its own count over the stored "Count". Count then stays 10 whatever the
// store holds later, junk or 99 included.
TEST(KoMruListTest, CountIsWrittenAtStart) {
    MapStore store;
    store.keys["Count"] = "3";
    NarvMruList list(store, 10);
    EXPECT_EQ(store.keys["Count"], "10");
    EXPECT_EQ(list.Count(), 10);
    store.keys["Count"] = "junk";
    EXPECT_EQ(list.Count(), 10);
    store.keys["Count"] = "99";
    EXPECT_EQ(list.Count(), 10);
}

TEST(KoMruListTest, ChosenFileMovesToTheTop) {
    MapStore store;
    // After the loop, /p/a is on top and /p/d is at index 3. Choosing /p/d moves it to MRU0, and
    // the others keep their order below it.
    NarvMruList list(store, 10);
    for (const char* p : {"/p/e", "/p/d", "/p/c", "/p/b", "/p/a"})
        list.SaveChoice(p);
    EXPECT_EQ(list.IndexOf("/p/d"), 3);
    list.SaveChoice("/p/d");
    EXPECT_EQ(store.keys["MRU0"], "/p/d");
    EXPECT_EQ(store.keys["MRU1"], "/p/a");
    EXPECT_EQ(store.keys["MRU2"], "/p/b");
    EXPECT_EQ(store.keys["MRU3"], "/p/c");
    EXPECT_EQ(store.keys["MRU4"], "/p/e");
    EXPECT_EQ(list.MenuEntries().size(), 5u);
    // Menu ids start at 31990, one per entry. Labels are "&n path" with n counting from 1, so
    // /p/e, the fifth entry, is 31994. Ids outside that range give no path.
    EXPECT_EQ(list.MenuEntries()[0], std::make_pair(31990, std::string("&1 /p/d")));
    EXPECT_EQ(list.MenuPath(31994).value(), "/p/e");
    EXPECT_FALSE(list.MenuPath(31989));
    EXPECT_FALSE(list.MenuPath(32000));
}

TEST(KoMruListTest, RelativePathsAreKeptFull) {
    KoTempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::create_directories(dir / "a");
    std::filesystem::current_path(dir / "a");
    MapStore store;
    NarvMruList list(store, 10);
    // Relative names are made absolute against the current folder when they are added, so they
    // stay right after the folder changes. Add also puts its path on top.
    list.SaveChoice("src/x.kcs");
    list.Add("../y.kas");
    std::filesystem::current_path(before);
    // Read again from another folder, the entries still name the same files.
    EXPECT_EQ(store.keys["MRU0"], dir / "y.kas");
    EXPECT_EQ(store.keys["MRU1"], dir / "a/src/x.kcs");
    EXPECT_EQ(list.IndexOf(dir / "a/src/x.kcs"), 1);
}

TEST(KoMruListTest, PathsCompareWithoutCase) {
    MapStore store;
    NarvMruList list(store, 10);
    // Paths compare without case, and the newest spelling replaces the stored one.
    list.SaveChoice("C:\\P\\A.KCS");
    list.SaveChoice("/q/x");
    list.SaveChoice("c:\\p\\a.kcs");
    EXPECT_EQ(store.keys["MRU0"], "c:\\p\\a.kcs");
    EXPECT_EQ(store.keys["MRU1"], "/q/x");
    EXPECT_EQ(list.MenuEntries().size(), 2u);
}

TEST(KoMruListTest, EleventhFileDropsTheOldest) {
    MapStore store;
    NarvMruList list(store, 10);
    // The eleventh choice pushes /p/f0 past the count of 10. It is still written as MRU10, but it
    // is in no menu entry and not found by IndexOf.
    for (int i = 0; i < 11; ++i)
        list.SaveChoice("/p/f" + std::to_string(i));
    EXPECT_EQ(store.keys["MRU0"], "/p/f10");
    EXPECT_EQ(store.keys["MRU9"], "/p/f1");
    EXPECT_EQ(store.keys["MRU10"], "/p/f0");  // never read
    EXPECT_EQ(list.MenuEntries().size(), 10u);
    EXPECT_EQ(list.MenuEntries().back().second, "&10 /p/f1");
    EXPECT_EQ(list.IndexOf("/p/f0"), -1);
}

TEST(KoMruListTest, EmptyListHasNoEntries) {
    MapStore store;
    NarvMruList list(store, 10);
    EXPECT_TRUE(list.MenuEntries().empty());
    // Removing from an empty list changes nothing.
    list.Remove(0);
    EXPECT_TRUE(list.MenuEntries().empty());
}

}  // namespace
