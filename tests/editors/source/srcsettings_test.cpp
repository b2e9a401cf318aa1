// The user's templates and auto-replace lists in the configuration folder.
#include <gtest/gtest.h>

#include "editors/source/model/kosrcsettings.h"
#include "tests/kit/tempdir.h"

using namespace KoSrcEdt;

namespace {

// The name is the folder, "kosrcedt.k", the kind letter and the language's number (1 for NarvC, 2
// for Asm); a missing slash after the folder is added.
TEST(SrcSettingsTest, NamesCarryTheLanguagesNumber) {
    EXPECT_EQ(SettingsFileName("/home/u/.config/kovra/", 't', KoSrcLanguage::NarvC),
              "/home/u/.config/kovra/kosrcedt.kt1");
    EXPECT_EQ(SettingsFileName("/c", 'a', KoSrcLanguage::Asm), "/c/kosrcedt.ka2");
}

TEST(SrcSettingsTest, EditedListsReadBackWhole) {
    KoTempDir dir;
    for (KoSrcLanguage language : {KoSrcLanguage::NarvC, KoSrcLanguage::Asm}) {
        std::vector<KoCodeTemplate> templates = DefaultTemplates(language);
        // Leading and trailing blanks, '|' and '\r' in a template's text must survive the round
        // trip.
        templates.push_back({"mine", "my own", "  lead|\r\rtrail  "});
        const std::string kt = SettingsFileName(dir.path(), 't', language);
        ASSERT_TRUE(SaveTemplates(kt, templates));
        EXPECT_EQ(LoadTemplates(kt, language), templates);
    }
    const std::vector<KoAutoReplace> words = {{"_x", "__x"}, {"teh", "the"}};
    const std::string ka = SettingsFileName(dir.path(), 'a', KoSrcLanguage::NarvC);
    ASSERT_TRUE(SaveAutoReplace(ka, words));
    EXPECT_EQ(LoadAutoReplace(ka, KoSrcLanguage::NarvC), words);
    // An empty list saves and reads back empty, not as the defaults.
    ASSERT_TRUE(SaveAutoReplace(ka, {}));
    EXPECT_TRUE(LoadAutoReplace(ka, KoSrcLanguage::NarvC).empty());
}

TEST(SrcSettingsTest, ACorruptFileStaysAndTheDefaultsApply) {
    KoTempDir dir;
    // The texts are bytes that are no INI, a listed template without its section, a file without
    // the Settings section, and a template with fewer lines than its Lines count.
    const std::string corrupt[] = {
        "\x01\x02 not ini at all", "[Settings]\nFormat=1\n[Templates]\ncase=x\n",
        "[Templates]\ncase=case\n[Template case]\nLines=1\nLine1=c\n",
        "[Settings]\nFormat=1\n[Templates]\nc=x\n[Template c]\nLines=2\nLine1=c\n"};
    for (const std::string& text : corrupt) {
        const std::string kt = dir.Write("kosrcedt.kt1", text);
        EXPECT_EQ(LoadTemplates(kt, KoSrcLanguage::NarvC), DefaultTemplates(KoSrcLanguage::NarvC)) << text;
        // The rejected file keeps its bytes.
        EXPECT_EQ(dir.Read("kosrcedt.kt1"), text);
    }
    EXPECT_EQ(LoadAutoReplace(dir / "missing.ka1", KoSrcLanguage::NarvC),
              DefaultAutoReplace(KoSrcLanguage::NarvC));
}

TEST(SrcSettingsTest, AFailedWriteKeepsTheOldFile) {
    KoTempDir dir;
    const std::string ka = SettingsFileName(dir.path(), 'a', KoSrcLanguage::NarvC);
    ASSERT_TRUE(SaveAutoReplace(ka, {{"_a", "__a"}}));
    const std::string before = dir.Read("kosrcedt.ka1");
    // A word the file cannot hold as a key.
    EXPECT_FALSE(SaveAutoReplace(ka, {{"a=b", "c"}}));
    EXPECT_EQ(dir.Read("kosrcedt.ka1"), before);
}

}  // namespace
