/*
 * Tests the hand-over wire format. A frame is a four-byte little-endian length, counting the code
 * byte plus the data, then the code byte, then the data. KoEncodeFrame builds frames, and
 * KoFrameReader rebuilds them from chunks of any size, refusing everything once a bad header is
 * seen. KoJoinArguments and KoSplitArguments carry an argument list as NUL-terminated texts inside
 * one frame.
 */
#include "components/kohandover.h"

#include <gtest/gtest.h>

namespace {

using namespace Kovra;

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

TEST(HandOverFrame, Layout) {
    // The length 5 counts the code byte and the four data bytes, and is stored low byte first.
    EXPECT_EQ(KoEncodeFrame(kHandOverLines, std::string("a\0b\0", 4)), Bytes({5, 0, 0, 0, 2, 'a', 0, 'b', 0}));
    EXPECT_EQ(KoEncodeFrame(kHandOverFront, ""), Bytes({1, 0, 0, 0, 1}));
    EXPECT_EQ(KoEncodeFrame(kHandOverAnswer, "\1"), Bytes({2, 0, 0, 0, 3, 1}));
    const std::string big(kHandOverMaxData, 'x');
    EXPECT_EQ(KoEncodeFrame(kHandOverLines, big).size(), 5 + kHandOverMaxData);
    // The cap applies to the data; one byte over it gives an empty string instead of a frame.
    EXPECT_EQ(KoEncodeFrame(kHandOverLines, big + "x"), "");  // over the cap
}

TEST(HandOverFrame, ReadsFramesAsTheyArriveByteByByte) {
    const std::string stream = KoEncodeFrame(kHandOverLines, std::string("-def=x\0", 7)) +
                               KoEncodeFrame(kHandOverFront, "") + KoEncodeFrame(kHandOverAnswer, std::string(1, '\0'));
    // The same stream is fed whole and then one byte at a time; both must give the same three
    // frames.
    for (const bool oneByOne : {false, true}) {
        KoFrameReader reader;
        std::vector<KoHandOverFrame> frames;
        if (oneByOne) {
            for (char c : stream) {
                reader.Feed(std::string(1, c));
                // All frames complete so far are drained after every feed, so none is held back.
                while (auto f = reader.Next())
                    frames.push_back(*f);
            }
        } else {
            reader.Feed(stream);
            while (auto f = reader.Next())
                frames.push_back(*f);
        }
        ASSERT_EQ(frames.size(), 3u) << oneByOne;
        EXPECT_EQ(frames[0].code, kHandOverLines);
        EXPECT_EQ(frames[0].data, std::string("-def=x\0", 7));
        EXPECT_EQ(frames[1].code, kHandOverFront);
        EXPECT_EQ(frames[1].data, "");
        EXPECT_EQ(frames[2].code, kHandOverAnswer);
        EXPECT_EQ(frames[2].data, std::string(1, '\0'));
        EXPECT_FALSE(reader.Bad());
    }
}

TEST(HandOverFrame, BadFramesEndTheConversation) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A length of 0 cannot hold the code byte, and a length of 65538 is over the cap. A huge
    // length is rejected from the four length bytes alone, before any code byte arrives.
    const Case cases[] = {
        {"length 0", Bytes({0, 0, 0, 0, 2})},
        {"length over the cap", Bytes({2, 0, 1, 0, 2})},
        {"huge length", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"unknown code", Bytes({1, 0, 0, 0, 9})},
    };
    for (const Case& c : cases) {
        KoFrameReader reader;
        reader.Feed(c.bytes);
        EXPECT_FALSE(reader.Next()) << c.what;
        EXPECT_TRUE(reader.Bad()) << c.what;
        // Once bad, the reader stays bad: even a well-formed frame fed later yields nothing.
        reader.Feed(KoEncodeFrame(kHandOverFront, ""));
        EXPECT_FALSE(reader.Next()) << c.what << ": nothing is read after a bad frame";
    }
    // A frame announcing the largest length waits for its bytes without being bad.
    KoFrameReader reader;
    // The length counts the code byte, so the largest allowed value is the data cap + 1. The
    // fourth length byte is written as 0.
    const uint32_t most = static_cast<uint32_t>(kHandOverMaxData + 1);
    reader.Feed(Bytes({static_cast<int>(most & 0xFF), static_cast<int>((most >> 8) & 0xFF),
                       static_cast<int>((most >> 16) & 0xFF), 0, 2}));
    EXPECT_FALSE(reader.Next());
    EXPECT_FALSE(reader.Bad());
}

TEST(HandOverFrame, ArgumentsKeepBlanksLineBreaksAndEmptyOnes) {
    const KoStringList args{"-def=/p/My Proj/x.def", "", "two\nlines", "-kovra"};
    const std::string data = KoJoinArguments(args);
    // Each argument ends in NUL, so the empty one and the blank and line break survive: 22 + 1 +
    // 10 + 7 = 40 bytes.
    EXPECT_EQ(data, std::string("-def=/p/My Proj/x.def\0\0two\nlines\0-kovra\0", 40));
    const KoStringList back = KoSplitArguments(data);
    ASSERT_EQ(back.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back[i], args[i]);
    EXPECT_EQ(KoJoinArguments({}), "");
    EXPECT_EQ(KoSplitArguments("").Count(), 0);
    // A last argument with no closing NUL still counts, so "a\0b" splits into two.
    const KoStringList unended = KoSplitArguments(std::string("a\0b", 3));
    ASSERT_EQ(unended.Count(), 2);
    EXPECT_EQ(unended[1], "b");
}

}  // namespace
