// Checks an editor's string table against its X-macro list: every name and id
// once, names of the kMsg/kStr kinds, and the table holding the list in order.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "components/koresource.h"

namespace kotest {

struct NamedString {
    std::string name;
    int id;
    std::string text;
};

template <size_t N>
void ExpectUniqueNamesAndIds(const NamedString (&list)[N]) {
    std::set<std::string> names;
    std::set<int> ids;
    for (const NamedString& n : list) {
        EXPECT_TRUE(names.insert(n.name).second) << n.name;
        EXPECT_TRUE(ids.insert(n.id).second) << n.name << " " << n.id;
        EXPECT_TRUE(n.name.rfind("kMsg", 0) == 0 || n.name.rfind("kStr", 0) == 0) << n.name;
    }
}

template <size_t N>
void ExpectTableIsList(const std::vector<Kovra::KoResString>& table, const NamedString (&list)[N]) {
    ASSERT_EQ(table.size(), N);
    for (size_t i = 0; i < N; ++i) {
        EXPECT_EQ(table[i].id, list[i].id) << list[i].name;
        EXPECT_EQ(table[i].text, list[i].text) << list[i].name;
    }
}

}  // namespace kotest
