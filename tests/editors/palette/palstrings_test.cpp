// The palette editor's string table: one name and one id a text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editors/palette/model/kopalstrings.h"

namespace {

struct Named {
    std::string name;
    int id;
    std::string text;
};

const Named kNamed[] = {
#define KO_PALSTR(name, id, text) {#name, id, text},
#include "editors/palette/model/kopalstrings.inc"
#undef KO_PALSTR
};

TEST(PaletteStrings, NamesAndIdsAreUnique) {
    std::set<std::string> names;
    std::set<int> ids;
    for (const Named& n : kNamed) {
        EXPECT_TRUE(names.insert(n.name).second) << n.name;
        EXPECT_TRUE(ids.insert(n.id).second) << n.name << " " << n.id;
        EXPECT_TRUE(n.name.rfind("kMsg", 0) == 0 || n.name.rfind("kStr", 0) == 0) << n.name;
    }
}

TEST(PaletteStrings, TheTableIsTheList) {
    const std::vector<Kovra::KoResString>& table = KoPalEdt::PaletteStringTable();
    ASSERT_EQ(table.size(), std::size(kNamed));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].id, kNamed[i].id) << kNamed[i].name;
        EXPECT_EQ(table[i].text, kNamed[i].text) << kNamed[i].name;
    }
    // A few names the code uses, with the texts they stand for.
    EXPECT_EQ(KoPalEdt::PaletteText(KoPalEdt::kMsgWriteFile), "Unable to write the file '%s'!");
    EXPECT_EQ(KoPalEdt::PaletteText(KoPalEdt::kStrSystemPalette), "System_Palette");
    EXPECT_EQ(KoPalEdt::PaletteText(KoPalEdt::kStrButtonHelp), "&Help");
}

}  // namespace
