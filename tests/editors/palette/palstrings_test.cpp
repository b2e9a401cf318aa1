// The palette editor's string table: one name and one id a text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editors/palette/model/kopalstrings.h"
#include "tests/editors/common/stringlistcheck.h"

namespace {

// Expands each KO_PALSTR entry of the list file into {"name", id, text}, so the test holds the
// same list the string table is built from.
const kotest::NamedString kNamed[] = {
#define KO_PALSTR(name, id, text) {#name, id, text},
#include "editors/palette/model/kopalstrings.inc"
#undef KO_PALSTR
};

// Catches a name or an id given twice in the list file.
TEST(PaletteStrings, NamesAndIdsAreUnique) {
    kotest::ExpectUniqueNamesAndIds(kNamed);
}

TEST(PaletteStrings, TheTableIsTheList) {
    // The built table must hold exactly this list; the three checks pin texts the code relies on,
    // among them a message with a printf-style %s.
    kotest::ExpectTableIsList(KoPalEdt::PaletteStringTable(), kNamed);
    // A few names the code uses, with the texts they stand for.
    EXPECT_EQ(KoPalEdt::PaletteText(KoPalEdt::kMsgWriteFile), "Unable to write the file '%s'!");
    EXPECT_EQ(KoPalEdt::PaletteText(KoPalEdt::kStrSystemPalette), "System_Palette");
    EXPECT_EQ(KoPalEdt::PaletteText(KoPalEdt::kStrButtonHelp), "&Help");
}

TEST(PaletteStrings, MessageBoxButtonsByTheirAnswers) {
    const struct {
        int answer;
        const char* caption;
    } cases[] = {{Kovra::kIdOk, "Ok"},
                 {Kovra::kIdCancel, "&Cancel"},
                 {Kovra::kIdAbort, "Abort"},
                 {Kovra::kIdRetry, "&Retry"},
                 {Kovra::kIdIgnore, "&Ignore"},
                 {Kovra::kIdYes, "&Yes"},
                 {Kovra::kIdNo, "&No"},
                 {0, ""},
                 {99, ""}};
    // Answers that have no button, such as 0 and 99, give an empty caption; the streamed answer
    // names a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(KoPalEdt::PaletteButtonText(c.answer), c.caption) << c.answer;
}

}  // namespace
