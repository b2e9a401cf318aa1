// The identifier rule of the editors' labels.
#include "editors/common/koidentifier.h"

#include <gtest/gtest.h>

namespace {

using Kovra::KoCleanIdentifier;
using Kovra::KoUniqueIdentifier;

TEST(Identifier, UniqueAmongTheTakenLabels) {
    const std::unordered_set<std::string> taken = {"Red", "Red_1", "Item_1", "Blue_2"};
    struct Case {
        const char* name;
        const char* identifier;
    };
    const Case cases[] = {
        {"", "Item_2"},       {"Red", "Red_2"}, {"Red_7", "Red_2"},   {"red", "red"},
        {"Blue_2", "Blue_1"}, {"Blue", "Blue"}, {"Item_5", "Item_5"}, {"Item_1", "Item_2"},
        {"Item 5", "Item_5"},  // a name the rule changed never comes back as it was
        {"Cyan_", "Cyan"},    {"_12", "_12"},   {"3d", "_d"},         {"a@b c", "a@b_c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KoUniqueIdentifier(c.name, "Item", taken), c.identifier) << c.name;
    // Without the bare cut only "_" followed by digits goes.
    EXPECT_EQ(KoUniqueIdentifier("Cyan_", "Item", taken, false), "Cyan_");
    EXPECT_EQ(KoUniqueIdentifier("Red_", "Item", taken, false), "Red_");
    EXPECT_EQ(KoUniqueIdentifier("Red_7", "Item", taken, false), "Red_2");
    EXPECT_EQ(KoCleanIdentifier("@x y\xE4"), "_x_y_");
    EXPECT_EQ(KoCleanIdentifier(""), "");
}

}  // namespace
