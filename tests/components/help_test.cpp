/*
 * Tests DisplayHelpFile, which looks in a help.ini beside the program for the section named after
 * the program. It first tries the language's key, then drops the language's last letter (DEU gives
 * DE) whenever a key is missing. After that it tries the section's default entry the same way. The
 * fixture replaces the document opener with a hook that logs each document and directory and fails
 * for names containing "missing"; a failed open moves on to the shortened key. HelpLanguage checks
 * that KoUserLanguage reads the language from LC_ALL.
 */
#include "components/kohelpfuncs.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        // Backslashes in an entry come back as slashes (docs/english.html). An absolute entry is
        // used as it stands.
        std::ofstream(tmp_ / "help.ini") << "[kovaredt]\n"
                                            "DE=hilfe.html\n"
                                            "E=docs\\english.html\n"
                                            "FRA=missing.html\n"
                                            "FR=/abs/french.html\n"
                                            "default=ENU\n"
                                            "[kopaledt]\n"
                                            "DEU=paledt.html\n";
        // The hook replaces the real opener for the whole test, and the previous one is kept for
        // TearDown.
        old_ = KoSetDocumentOpener([this](const std::string& document, const std::string& directory) {
            tried_.push_back(document);
            dir_ = directory;
            return document.find("missing") == std::string::npos;
        });
    }
    void TearDown() override { KoSetDocumentOpener(old_); }

    KoTempDir tmp_;
    KoDocumentOpener old_;
    std::vector<std::string> tried_;
    std::string dir_;
};

struct HelpCase {
    const char* program;
    const char* language;
    bool opened;
    // An empty list means the opener must not be called at all.
    std::vector<std::string> tried;  // relative to the program's directory unless absolute
};

TEST_F(Help, LookUpByLanguageThenDefault) {
    const HelpCase cases[] = {
        {"kovaredt", "DEU", true, {"hilfe.html"}},                        // shortened to DE
        {"kovaredt", "deu", true, {"hilfe.html"}},                        // keys ignore letter case
        {"kovaredt", "ITA", true, {"docs/english.html"}},                 // default ENU, shortened to E
        {"kovaredt", "", true, {"docs/english.html"}},                    // no language known
        {"kovaredt", "FRA", true, {"missing.html", "/abs/french.html"}},  // a failed open tries FR
        {"kopaledt", "DEU", true, {"paledt.html"}},
        {"kopaledt", "ENU", false, {}},  // no key and no default
        {"kobmpedt", "DEU", false, {}},  // no section
    };
    for (const HelpCase& c : cases) {
        tried_.clear();
        EXPECT_EQ(DisplayHelpFile(tmp_ / c.program, c.language), c.opened) << c.program << " " << c.language;
        std::vector<std::string> expected;
        for (const std::string& t : c.tried)
            expected.push_back(t[0] == '/' ? t : tmp_ / t);
        EXPECT_EQ(tried_, expected) << c.program << " " << c.language;
    }
    // The directory passed to the opener is the program's own, with a trailing slash.
    EXPECT_EQ(dir_, tmp_.path() + "/");
}

TEST_F(Help, NothingWithoutHelpIniOrProgram) {
    KoTempDir other;
    // A program whose directory has no help.ini, and an empty program name, both fail before any
    // open.
    EXPECT_FALSE(DisplayHelpFile(other / "kovaredt", "DEU"));
    EXPECT_FALSE(DisplayHelpFile("", "DEU"));
    EXPECT_TRUE(tried_.empty());
}

TEST(HelpLanguage, FromTheLocale) {
    const char* saved = std::getenv("LC_ALL");
    const std::string old = saved ? saved : "";
    setenv("LC_ALL", "fr_CH.UTF-8", 1);
    const std::string language = KoUserLanguage();
    // Under the C locale no language is known, so the result is empty.
    setenv("LC_ALL", "C", 1);
    const std::string none = KoUserLanguage();
    if (saved)
        setenv("LC_ALL", old.c_str(), 1);
    else
        unsetenv("LC_ALL");
    // Either a three-letter or a two-letter code is accepted for the French locale.
    EXPECT_TRUE(language == "FRA" || language == "FR") << language;
    EXPECT_EQ(none, "");
}

}  // namespace
