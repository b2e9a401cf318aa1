// The variable model's string table: one name and one id a text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editors/variables/model/kovarkinds.h"
#include "editors/variables/model/kovarstrings.h"

namespace {

struct Named {
    std::string name;
    int id;
    std::string text;
};

const Named kNamed[] = {
#define KO_VARSTR(name, id, text) {#name, id, text},
#include "editors/variables/model/kovarstrings.inc"
#undef KO_VARSTR
};

TEST(VariableStrings, NamesAndIdsAreUnique) {
    std::set<std::string> names;
    std::set<int> ids;
    for (const Named& n : kNamed) {
        EXPECT_TRUE(names.insert(n.name).second) << n.name;
        EXPECT_TRUE(ids.insert(n.id).second) << n.name << " " << n.id;
        EXPECT_TRUE(n.name.rfind("kMsg", 0) == 0 || n.name.rfind("kStr", 0) == 0) << n.name;
    }
}

TEST(VariableStrings, TheTableIsTheList) {
    const std::vector<Kovra::KoResString>& table = KoVarEdt::KoVarModelStrings();
    ASSERT_EQ(table.size(), std::size(kNamed));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].id, kNamed[i].id) << kNamed[i].name;
        EXPECT_EQ(table[i].text, kNamed[i].text) << kNamed[i].name;
    }
}

TEST(VariableStrings, EveryTextTheKindsTableNamesIsThere) {
    std::set<int> ids;
    for (const Named& n : kNamed)
        ids.insert(n.id);
    for (const KoVarEdt::KoKindDef& kind : KoVarEdt::KindTable()) {
        if (kind.descriptionId) EXPECT_TRUE(ids.count(kind.descriptionId)) << kind.name;
        for (const KoVarEdt::KoParamDef& param : kind.params) {
            EXPECT_TRUE(ids.count(param.nameId)) << kind.name << " " << param.nameId;
            EXPECT_TRUE(ids.count(param.descriptionId)) << kind.name << " " << param.descriptionId;
            for (const KoVarEdt::KoChoiceDef& choice : param.choices)
                if (!choice.text) EXPECT_TRUE(ids.count(choice.textId)) << kind.name << " " << choice.textId;
        }
    }
}

}  // namespace
