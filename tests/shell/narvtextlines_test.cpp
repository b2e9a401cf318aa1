// Lines read with their own ends, matched against the edited lines, and
// joined for a save that leaves every unchanged line's bytes as they were.
#include "shell/narvtextlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<long> Match(const std::vector<std::string>& before, const std::vector<std::string>& now,
                        size_t maxEdits = 1000) {
    return NarvMatchLines(
        before.size(), now.size(), [&](size_t a, size_t b) { return before[a] == now[b]; }, maxEdits);
}

// Saves `now` against the lines read from `bytes`, new lines ending in LF.
std::string Save(const std::string& bytes, const std::vector<std::string>& now, bool finalLineEnd = true) {
    const std::vector<NarvTextLine> read = NarvSplitTextLines(bytes);
    std::vector<std::string> shown;
    for (const NarvTextLine& line : read)
        shown.push_back(line.text);
    const bool empty = now.size() == 1 && now[0].empty();
    return NarvJoinTextLines(
        read, Match(shown, now), [&](size_t j) { return now[j]; }, "\n", finalLineEnd, empty);
}

TEST(NarvTextLinesTest, SplitKeepsEachLinesEnd) {
    const struct {
        std::string bytes;
        std::vector<std::string> texts, ends;
    } cases[] = {
        {"", {""}, {""}},
        {"\n", {""}, {"\n"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, {"\r\n", "\r", "\n", ""}},
        {"a\r\r\n\n", {"a", "", ""}, {"\r", "\r\n", "\n"}},
        {std::string("\0\x80\xff\r", 4), {std::string("\0\x80\xff", 3)}, {"\r"}},
    };
    for (const auto& c : cases) {
        const std::vector<NarvTextLine> lines = NarvSplitTextLines(c.bytes);
        ASSERT_EQ(lines.size(), c.texts.size()) << c.bytes;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.texts[i]) << c.bytes << " line " << i;
            EXPECT_EQ(lines[i].end, c.ends[i]) << c.bytes << " line " << i;
        }
    }
}

TEST(NarvTextLinesTest, MatchIsALongestCommonSubsequence) {
    const struct {
        std::vector<std::string> before, now;
        std::vector<long> match;
    } cases[] = {
        {{"a", "b", "c"}, {"a", "b", "c"}, {0, 1, 2}},
        {{"a", "b", "c"}, {"a", "x", "c"}, {0, -1, 2}},
        {{"a", "b", "c"}, {"a", "c"}, {0, 2}},
        {{"a", "c"}, {"x", "a", "b", "c", "y"}, {-1, 0, -1, 1, -1}},
        {{"p", "q", "r", "s", "t"}, {"p", "X", "r", "Y", "t"}, {0, -1, 2, -1, 4}},
        {{}, {"a"}, {-1}},
        {{"a"}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Match(c.before, c.now), c.match);
    // Where several answers are as long, any one matches equal lines in order.
    const std::vector<std::string> before{"a", "b", "a", "b"}, now{"b", "a", "b", "a"};
    const std::vector<long> match = Match(before, now);
    long last = -1;
    int matched = 0;
    for (size_t j = 0; j < now.size(); ++j) {
        if (match[j] < 0) continue;
        EXPECT_EQ(before[static_cast<size_t>(match[j])], now[j]);
        EXPECT_GT(match[j], last);
        last = match[j];
        ++matched;
    }
    EXPECT_EQ(matched, 3);
}

TEST(NarvTextLinesTest, UnchangedLinesKeepTheirBytes) {
    const std::string binary("\x02\r\x00\x01\n\r\n\xa0\x81\r\r\n\xff", 13);
    const struct {
        std::string bytes;
        std::vector<std::string> now;
        bool finalLineEnd;
        std::string saved;
    } cases[] = {
        // Unchanged: byte for byte, whatever the ends.
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, false, "a\r\nb\rc\nd"},
        {binary, {"\x02", std::string("\0\x01", 2), "", "\xa0\x81", "", "\xff"}, false, binary},
        {"\n", {""}, true, "\n"},
        {"", {""}, true, ""},
        // An edited line keeps its end; a new line takes the file's (the first line's) end.
        {"a\r\nb\rc\n", {"a", "B", "c"}, true, "a\r\nB\rc\n"},
        {"a\r\nb\rc\n", {"a", "B", "C"}, true, "a\r\nB\rC\n"},
        {"a\nb\r\nc\r", {"A", "b", "c", "D"}, true, "A\nb\r\nc\rD\n"},
        {"a\nb\rc\r\n", {"a", "X", "Y", "c"}, true, "a\nX\nY\nc\r\n"},
        {"a\r\nb\rc\n", {"a", "b", "new", "c"}, true, "a\r\nb\rnew\nc\n"},
        {"a\rb", {"a", "b", "c"}, false, "a\rb\nc"},
        {"x", {"x", "y"}, true, "x\ny\n"},
        {"", {"typed"}, true, "typed\n"},
        {"a\r\nb\r\n", {""}, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Save(c.bytes, c.now, c.finalLineEnd), c.saved) << c.bytes;
}

TEST(NarvTextLinesTest, ManyEditsStayBounded) {
    // Every line changed: the work is bounded by the edits allowed, and the
    // common start and end still match.
    std::vector<std::string> before{"head"}, now{"head"};
    for (int i = 0; i < 20000; ++i) {
        before.push_back("old" + std::to_string(i));
        now.push_back("new" + std::to_string(i));
    }
    before.push_back("tail");
    now.push_back("tail");
    size_t compares = 0;
    const std::vector<long> match = NarvMatchLines(
        before.size(), now.size(),
        [&](size_t a, size_t b) {
            ++compares;
            return before[a] == now[b];
        },
        100);
    EXPECT_EQ(match.front(), 0);
    EXPECT_EQ(match.back(), static_cast<long>(before.size() - 1));
    for (size_t i = 1; i + 1 < match.size(); ++i)
        ASSERT_EQ(match[i], -1) << i;
    // About a hundred squared over two compares, far below lines squared.
    EXPECT_LT(compares, 100000u);
}

}  // namespace
