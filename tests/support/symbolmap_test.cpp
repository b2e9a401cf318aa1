// The one symbol map of the tool chain: order, case policies, owning and
// non-owning holders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/hashvalue.h"
#include "support/symbolmap.h"

namespace {

// Records its own destruction in an optional counter, so tests can see which items a map destroyed
// and when.
struct Item {
    explicit Item(std::string n, int* destroyed = nullptr) : name(std::move(n)), destroyed_(destroyed) {}
    ~Item() {
        if (destroyed_) ++*destroyed_;
    }
    std::string name;
    int* destroyed_;
};

// Collects item names in the order in which ForEach visits them.
template <class Map>
std::vector<std::string> Names(const Map& map) {
    std::vector<std::string> out;
    map.ForEach([&](const Item& item) { out.push_back(item.name); });
    return out;
}

// The names vary in length, letter case and punctuation; the walk must be sorted by hashValue
// first and by name where two hashes tie.
TEST(SymbolMapTest, WalksInHashThenNameOrder) {
    KoSymbolMap<std::unique_ptr<Item>> map;
    const char* const names[] = {"task_main", "a", "b", "ab", "x__", "_y_", "counter", "Counter", "f()"};
    for (const char* n : names)
        EXPECT_TRUE(map.Insert(n, std::make_unique<Item>(n)).second) << n;
    const std::vector<std::string> walked = Names(map);
    ASSERT_EQ(walked.size(), std::size(names));
    for (size_t i = 1; i < walked.size(); ++i) {
        const uint32_t h0 = hashValue(walked[i - 1]), h1 = hashValue(walked[i]);
        EXPECT_TRUE(h0 < h1 || (h0 == h1 && walked[i - 1] < walked[i])) << walked[i - 1] << " " << walked[i];
    }
    // Under the default case policy, KeyOf hashes the name exactly as given.
    EXPECT_EQ(KoSymbolMap<Item*>::KeyOf("Abc").hash, hashValue("Abc"));
}

// A second Insert under an existing name returns false and the first entry's position, and the
// rejected item is destroyed at once instead of being kept.
TEST(SymbolMapTest, FirstItemOfANameStays) {
    int destroyed = 0;
    {
        KoSymbolMap<std::unique_ptr<Item>> map;
        auto first = map.Insert("x", std::make_unique<Item>("first", &destroyed));
        EXPECT_TRUE(first.second);
        auto second = map.Insert("x", std::make_unique<Item>("second", &destroyed));
        EXPECT_FALSE(second.second);
        EXPECT_EQ(second.first, first.first);
        EXPECT_EQ(destroyed, 1);  // the dropped one
        EXPECT_EQ(map.Find("x")->name, "first");
        // The default policy compares names case-sensitively.
        EXPECT_EQ(map.Find("X"), nullptr);
        EXPECT_EQ(map.Size(), 1u);
    }
    EXPECT_EQ(destroyed, 2);  // the owned one with the map
}

TEST(SymbolMapTest, IgnoreCasePolicy) {
    KoSymbolMap<std::unique_ptr<Item>, KoIgnoreCase> map;
    map.Insert("MoveAD", std::make_unique<Item>("moveAD"));
    EXPECT_NE(map.Find("movead"), nullptr);
    EXPECT_NE(map.Find("MOVEAD"), nullptr);
    EXPECT_FALSE(map.Insert("moveAD", std::make_unique<Item>("other")).second);
    // Only ASCII letters fold; other bytes stay as they are.
    map.Insert("\xC4nd", std::make_unique<Item>("upper"));
    EXPECT_EQ(map.Find("\xE4nd"), nullptr);
    using Index = KoSymbolMap<Item*, KoIgnoreCase>;
    // Under KoIgnoreCase both the stored key and its hash come from the lower-cased text.
    EXPECT_EQ(Index::KeyOf("ABC").name, "abc");
    EXPECT_EQ(Index::KeyOf("ABC").hash, hashValue("abc"));
}

TEST(SymbolMapTest, OwningAndBorrowing) {
    int destroyed = 0;
    Item outside("kept", &destroyed);
    {
        // A map of raw pointers only borrows: neither Erase nor the map's destruction touches the
        // item, as the zero count below shows.
        KoSymbolMap<Item*> index;
        EXPECT_TRUE(index.Insert("kept", &outside).second);
        EXPECT_EQ(index.Find("kept"), &outside);
        EXPECT_TRUE(index.Erase("kept"));
        // Erasing a name that is not present returns false.
        EXPECT_FALSE(index.Erase("kept"));
        index.Insert("kept", &outside);
    }
    EXPECT_EQ(destroyed, 0);  // a borrowing map destroys nothing

    KoSymbolMap<std::unique_ptr<Item>> map;
    map.Insert("a", std::make_unique<Item>("a", &destroyed));
    map.Insert("b", std::make_unique<Item>("b", &destroyed));
    // Take hands ownership to the caller and removes the entry without destroying the item; taking
    // the same name again yields null.
    std::unique_ptr<Item> taken = map.Take("a");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name, "a");
    EXPECT_FALSE(map.Take("a"));
    EXPECT_EQ(map.Size(), 1u);
    EXPECT_TRUE(map.Erase("b"));
    // Only 'b' has been destroyed so far, because 'a' lives on in taken.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(map.Empty());
    map.Insert("c", std::make_unique<Item>("c", &destroyed));
    map.Clear();
    // Clear destroys the owned items, raising the count to 2.
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
