#include <gtest/gtest.h>

#include <QString>

#include "components/qt/koqtstring.h"

namespace {

TEST(QtString, AllBytesRoundTrip) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    const QString text = KoToQString(bytes);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));  // euro sign
    EXPECT_EQ(text[0xE4], QChar(0xE4));    // a umlaut
    EXPECT_EQ(text[0x81], QChar(0x81));    // undefined bytes keep their value
    EXPECT_EQ(KoFromQString(text), bytes);
    EXPECT_EQ(KoFromQString(QString::fromUtf8("\xe2\x82\xac x \xe2\x86\x92")), "\x80 x ?");
    EXPECT_EQ(KoFromQString(QString::fromUtf8("\xf0\x9f\x98\x80"), '_'), "_");  // one character, two units
}

TEST(QtString, LosslessSaysWhetherEveryCharacterHadAByte) {
    struct Case {
        const char* utf8;
        const char* bytes;
        bool lossless;
    };
    const Case cases[] = {
        {"plain ?", "plain ?", true},                          // a "?" of its own is no loss
        {"\xe2\x82\xac\xc3\xa4", "\x80\xe4", true},             // euro sign, a umlaut
        {"x \xe2\x86\x92 y", "x ? y", false},                   // an arrow has no byte
        {"\xf0\x9f\x98\x80", "?", false},                       // a surrogate pair is one character
        {"", "", true},
    };
    for (const Case& c : cases) {
        bool lossless = !c.lossless;
        EXPECT_EQ(KoFromQString(QString::fromUtf8(c.utf8), '?', &lossless), c.bytes) << c.utf8;
        EXPECT_EQ(lossless, c.lossless) << c.utf8;
    }
}

TEST(QtString, LinesGiveOneEntryEach) {
    const QStringList lines = KoToQStringList({"a\x80", "", "\xe4"});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString::fromUtf8("a\xe2\x82\xac"));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], QString::fromUtf8("\xc3\xa4"));
}

}  // namespace
