// The rows of the list page without widgets: column texts, sort keys and
// the data-word comparison.
#include "editors/variables/model/kovarlistrows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "editors/variables/model/kovariable.h"
#include "tests/editors/variables/varproject.h"

namespace {

using namespace KoVarEdt;

// Case-insensitive byte comparison, standing in for the page's collator.
int NoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

TEST(ListRows, DataWordKeysSortByWordThenBitThenName) {
    // Data-word text and name, in the order they must come out.
    const std::vector<KoListRow> sorted = {
        {"Zeta", "---", "", ""},  {"Seven", "7", "", ""}, {"Twelve", "12", "", ""},
        {"Zero", "12:0", "", ""}, {"A", "12:3", "", ""},  {"b", "12:3", "", ""},
        {"Ten", "12:10", "", ""}, {"Far", "100", "", ""}, {"Huge", "99999999999999999999", "", ""},
    };
    std::vector<std::string> keys;
    for (const KoListRow& row : sorted)
        keys.push_back(ListSortKey(row, 1));
    for (size_t i = 0; i < keys.size(); ++i) {
        for (size_t j = 0; j < keys.size(); ++j) {
            const int expected = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ(CompareDataWordKeys(keys[i], keys[j], NoCase), expected) << keys[i] << " " << keys[j];
        }
    }
    std::vector<std::string> shuffled = {keys[6], keys[0], keys[4], keys[8], keys[2],
                                         keys[5], keys[1], keys[7], keys[3]};
    std::stable_sort(shuffled.begin(), shuffled.end(), [](const std::string& a, const std::string& b) {
        return CompareDataWordKeys(a, b, NoCase) < 0;
    });
    EXPECT_EQ(shuffled, keys);
    // Two rows without digits compare by their whole text.
    EXPECT_EQ(CompareDataWordKeys("---b", "---A", NoCase), 1);
}

TEST(ListRows, TheSortKeyIsTheColumnThenTheName) {
    const KoListRow row = {"Speed", "12:3", "BINA", "SET"};
    EXPECT_EQ(ListSortKey(row, 0), "SpeedSpeed");
    EXPECT_EQ(ListSortKey(row, 2), "BINASpeed");
    EXPECT_EQ(ListSortKey(row, 3), "SETSpeed");
    EXPECT_EQ(ListSortKey(row, -1), "Speed");  // before any sort: by name
    EXPECT_EQ(ListSortKey(row, 4), "Speed");
}

TEST(ListRows, ColumnTextsOfAVariable) {
    kotest::VarProject p;
    KoVariable* speed = p.Add(nullptr, "Speed", kotest::kBina, 120);
    const KoListRow row = ListRowTexts(speed);
    EXPECT_EQ(row[0], "Speed");
    EXPECT_EQ(row[1], "120");
    EXPECT_EQ(row[2], speed->GetTypeName());
    EXPECT_EQ(row[3], speed->GetDirections() ? speed->GetDirectionName() : "---");
    KoVariable bare;  // no type: no data word
    EXPECT_EQ(DataWordText(&bare), "---");
    EXPECT_EQ(ListRowTexts(nullptr)[0], "");
}

}  // namespace
