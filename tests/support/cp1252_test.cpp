/*
 * Checks the conversion between Windows-1252 bytes and UTF-16 in both directions, character by
 * character and over whole strings, and how characters outside the set are replaced.
 */
#include "support/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252Test, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::u16string text = KoCp1252Decode(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(KoCp1252Encode(text), all);
}

TEST(Cp1252Test, TheRangeThatDiffersFromLatin1) {
    const std::pair<unsigned char, char16_t> cases[] = {
        {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x93, u'\u201C'}, {0x99, u'\u2122'},
        {0x9F, u'\u0178'}, {0x81, u'\u0081'}, {0xE4, u'\u00E4'}, {0x41, u'A'},
    };
    for (const auto& [byte, ch] : cases) {
        EXPECT_EQ(KoCp1252ToUnicode(byte), ch) << int(byte);
        EXPECT_EQ(KoUnicodeToCp1252(ch), byte) << int(byte);
    }
}

TEST(Cp1252Test, CharactersOutsideTheSet) {
    EXPECT_EQ(KoUnicodeToCp1252(U'\u0100'), -1);
    EXPECT_EQ(KoUnicodeToCp1252(U'\u0080'), -1);  // Latin-1's control is the euro's byte here
    EXPECT_EQ(KoCp1252Encode(u"a\u4E2Db"), "a?b");
    // The replacement is one per code point: the emoji is two UTF-16 units but gives a single '_',
    // so "x_y" has three bytes.
    EXPECT_EQ(KoCp1252Encode(u"x\U0001F600y", '_'), "x_y");
    EXPECT_EQ(KoCp1252Encode(u"\xD800z"), "?z");
}

}  // namespace
