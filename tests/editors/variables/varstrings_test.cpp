// The variable model's string table: one name and one id a text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "editors/variables/model/kovarkinds.h"
#include "editors/variables/model/kovarstrings.h"
#include "tests/editors/common/stringlistcheck.h"

namespace {

// Each KO_VARSTR line of the include becomes one entry of its stringified name, its id and its
// text, so the array holds exactly the include's entries in their order.
const kotest::NamedString kNamed[] = {
#define KO_VARSTR(name, id, text) {#name, id, text},
#include "editors/variables/model/kovarstrings.inc"
#undef KO_VARSTR
};

// Fails when two entries of the include share a name or share an id.
TEST(VariableStrings, NamesAndIdsAreUnique) {
    kotest::ExpectUniqueNamesAndIds(kNamed);
}

// Hands the model's string table and the list built from the same include to the shared check.
TEST(VariableStrings, TheTableIsTheList) {
    kotest::ExpectTableIsList(KoVarEdt::KoVarModelStrings(), kNamed);
}

// A kind's description id is checked only when nonzero; each parameter's name and description ids
// are always checked, and a choice's text id only when the choice has no literal text of its own.
TEST(VariableStrings, EveryTextTheKindsTableNamesIsThere) {
    std::set<int> ids;
    for (const kotest::NamedString& n : kNamed)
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
