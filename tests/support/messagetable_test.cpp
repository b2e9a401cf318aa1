/*
 * Checks the tool chain's built-in message table from three sides: the numbers
 * KoMessageCatalog::BuiltInNumbers reports, the kMsg constants generated from
 * support/messagetable.inc, and the texts XLog::GetString returns. It also loads a language
 * catalogue into the KoMessageCatalog singleton and checks that the catalogue replaces the
 * built-in table until UseBuiltIn is called. That test must therefore leave the built-in table
 * active for the tests that run after it. Locale names are checked for the language abbreviations
 * they yield.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/messagecatalog.h"
#include "support/messages.h"
#include "support/xlog.h"
#include "tests/kit/tempdir.h"

namespace {

// Returns the numbers from..to, both ends included; when from is above to the set is empty, so a
// one-number range is written as {n, n}.
std::set<unsigned int> Range(unsigned int from, unsigned int to) {
    std::set<unsigned int> s;
    for (unsigned int n = from; n <= to; ++n)
        s.insert(n);
    return s;
}

// The expected set is the union of the listed inclusive ranges minus two gaps: the ranges hold 285
// numbers, so after erasing 3044 and 3046 the table must hold exactly 283.
TEST(MessageTableTest, HoldsExactlyTheToolChainNumbers) {
    std::set<unsigned int> expected;
    for (auto [from, to] : std::initializer_list<std::pair<unsigned, unsigned>>{{10, 10},
                                                                                {100, 102},
                                                                                {400, 406},
                                                                                {501, 501},
                                                                                {1000, 1129},
                                                                                {2000, 2024},
                                                                                {3018, 3072},
                                                                                {4000, 4025},
                                                                                {6001, 6003},
                                                                                {7001, 7008},
                                                                                {8001, 8005},
                                                                                {9001, 9021}})
        expected.merge(Range(from, to));
    expected.erase(3044);
    expected.erase(3046);

    const auto numbers = KoMessageCatalog::BuiltInNumbers();
    EXPECT_EQ(numbers.size(), 283u);
    // With the size already pinned at 283 and 283 distinct expected numbers, set equality also
    // rules out any number appearing twice in the returned list.
    EXPECT_EQ(std::set<unsigned int>(numbers.begin(), numbers.end()), expected);
    // Every built-in number must have non-empty text; the number is streamed so that a failure
    // names it.
    for (unsigned int n : numbers)
        EXPECT_FALSE(XLog::GetString(n).empty()) << n;
}

struct NamedMessage {
    const char* name;
    unsigned int number;
    const char* text;
};

// Each KO_MESSAGE entry of the .inc file becomes one row: #name gives the identifier's spelling
// and the bare name gives its value, so every name in the file must already be a declared constant
// when this array is compiled.
constexpr NamedMessage kNamed[] = {
#define KO_MESSAGE(name, number, text) {#name, name, text},
#include "support/messagetable.inc"
#undef KO_MESSAGE
};

TEST(MessageTableTest, NamesAndNumbersAreUnique) {
    std::set<std::string> names;
    std::set<unsigned int> numbers;
    for (const NamedMessage& m : kNamed) {
        EXPECT_TRUE(names.insert(m.name).second) << "name twice: " << m.name;
        EXPECT_TRUE(numbers.insert(m.number).second) << "number twice: " << m.number;
        // rfind with start position 0 can only match at the beginning, so this checks that the
        // name starts with kMsg.
        EXPECT_EQ(std::string(m.name).rfind("kMsg", 0), 0u) << m.name;
        EXPECT_EQ(XLog::GetString(m.number), m.text) << m.name;
    }
    const auto builtIn = KoMessageCatalog::BuiltInNumbers();
    // The numbers in the .inc file and the built-in list must form the same set and, with the size
    // check below, the same count, so neither side holds an entry the other lacks.
    EXPECT_EQ(std::set<unsigned int>(builtIn.begin(), builtIn.end()), numbers);
    EXPECT_EQ(std::size(kNamed), builtIn.size());
}

// Pins one sample constant from each number range to its value.
TEST(MessageTableTest, NamesStandForTheirNumbers) {
    EXPECT_EQ(kMsgTooManyErrors, 10);
    EXPECT_EQ(kMsgLexInvalidChar, 101);
    EXPECT_EQ(kMsgBufferNoMemory, 501);
    EXPECT_EQ(kMsgNoMemory, 1064);
    EXPECT_EQ(kMsgParseComma, 2010);
    EXPECT_EQ(kMsgAsmNoDefinition, 3064);
    EXPECT_EQ(kMsgPrcFileAccess, 4002);
    EXPECT_EQ(kMsgDumpFormat, 6003);
    EXPECT_EQ(kMsgMakeInvalidInstruction, 7008);
    EXPECT_EQ(kMsgObjVersion, 8005);
    EXPECT_EQ(kMsgLinkTaskNotLinked, 9019);
}

// One or more numbers from each range with their exact English text; several numbers share a text,
// so a text alone does not identify a message.
TEST(MessageTableTest, SpotChecksEachRange) {
    const std::pair<unsigned int, const char*> texts[] = {
        {100, "Could not allocate memory!"},
        {101, "Invalid character!"},
        {102, "No input stream defined!"},
        {405, "Could not allocate memory!"},
        {501, "Could not allocate memory!"},
        {1000, "')' missing in expression!"},
        {1046, "Invalid assigment!"},
        {1051, "Symbol is not defined or is ambiguous!"},
        {2002, "Invalid character!"},
        {2010, "Comma expected!"},
        {3026, "Global data can only be defined outside a block!"},
        {3059, "String expected!"},
        {4002, "Unable to access the file!"},
        {7008, "Invalid instruction!"},
        {8003, "Could not allocate memory!"},
        {9003, "Could not allocate memory!"},
        {400, "Unknown instruction or syntax error!"},
        {403, "Invalid width!"},
        {406, "Unable to open the instruction list!"},
        {1003, "':' missing in conditional expression (exp1 ? exp2 : exp3)!"},
        {1064, "Could not allocate memory!"},
        {1099, "Only 'const' pointers are allowed!"},
        {1128, "ID can only be imported (add to extern)!"},
        {1129, "Line numbers above 65535 are not passed to the assembler!"},
        {2000, "Parser error!"},
        {2024, "Memory area expected!"},
        {3018, "Invalid instruction!"},
        {3024, "Previous block terminated incorrectly!"},
        {3043, "Local data can only be defined within a block!"},
        {3045, "Function or task calls a function with parameters. Remove the <NOALLOCP> switch!"},
        {3047, "Unable to open the file!"},
        {3064, "Forward declaration has no definition!"},
        {3072, "Bitmap has invalid file format!"},
        {4013, "Statement(s) expected!"},
        {4024, "Token list expected!"},
        {4025, "Output file too large!"},
        {6001, "Unable to open the file!"},
        {6002, "Unable to read/write the file!"},
        {6003, "Invalid file format!"},
        {7001, "Unable to read the file!"},
        {8002, "Frame with checksum error!"},
        {8005, "Version conflict, use newer version of NARV!"},
        {9001, "BIN file not defined!"},
        {9004, "Module already defined!"},
        {9010, "Identifier is duplicated!"},
        {9019, "Task is not linked!"},
        {9020, "Block is not closed!"},
        {9021, "Module is not closed!"},
    };
    for (auto [number, text] : texts)
        EXPECT_EQ(XLog::GetString(number), text) << number;
}

TEST(MessageTableTest, LanguageCatalogueReplacesTheTableAsAWhole) {
    KoTempDir tmp;
    const std::string path = tmp / "kolog32.DEU";
    {
        std::ofstream out(path);
        // The file mixes a CRLF line end, a '#' comment line and a tab between number and text, so
        // that each of these is shown to be accepted.
        out << "2010 Komma erwartet!\r\n# not a message\n7008\tUng\xfcltiger Befehl!\n";
    }
    KoMessageCatalog& catalog = KoMessageCatalog::Instance();
    ASSERT_TRUE(catalog.LoadLanguageFile(path));
    // BuildError looks its text up through the loaded catalogue, so 2010 appears with the file's
    // wording.
    EXPECT_EQ(XLog::BuildError("a.kas", 1, 2, 2010, nullptr), "a.kas[1,2] Error 2010: Komma erwartet!");
    EXPECT_EQ(XLog::GetString(7008), "Ung\xfcltiger Befehl!");
    // 101 exists in the built-in table but not in the file; the empty answer shows the file
    // replaced the table as a whole instead of overlaying it.
    EXPECT_EQ(XLog::GetString(101), "");
    // Restores the built-in table on the shared singleton; without this, later tests would see the
    // language file's texts.
    catalog.UseBuiltIn();
    EXPECT_EQ(XLog::GetString(2010), "Comma expected!");
    // A failed load returns false and leaves the current table, here the built-in one, in place.
    EXPECT_FALSE(catalog.LoadLanguageFile(path + ".missing"));
    EXPECT_EQ(XLog::GetString(2010), "Comma expected!");
}

TEST(MessageTableTest, LanguageNamesFromLocale) {
    using V = std::vector<std::string>;
    // The C locale, an empty name and C with a codeset all yield no language.
    EXPECT_EQ(KoMessageCatalog::LanguageAbbreviations("C"), V{});
    EXPECT_EQ(KoMessageCatalog::LanguageAbbreviations(""), V{});
    EXPECT_EQ(KoMessageCatalog::LanguageAbbreviations("C.UTF-8"), V{});
    // The language part before the underscore is upper-cased; territory and codeset are dropped.
    const V de = KoMessageCatalog::LanguageAbbreviations("xx_YY.UTF-8");
    EXPECT_EQ(de, V{"XX"});
}

}  // namespace
