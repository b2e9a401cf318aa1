// Compares an object file frame by frame with a golden written by hand: a
// line that begins with "TOOLINFO " holds a text, any other line begins a
// frame in hex text, lines that begin with a blank continue it; "#" starts a
// comment.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/textfile.h"
#include "tests/asm/asmtestkit.h"

namespace koasmframes {

// One expected frame: its bytes, or for a TOOLINFO frame the text pattern.
struct ExpectedFrame {
    std::string bytes;
    std::string toolInfo;
    bool isToolInfo = false;
};

// Reads a frames golden: a line that begins with "TOOLINFO " holds a text,
// any other line begins a frame in hex text, lines that begin with a blank
// continue it; "#" starts a comment.
inline std::vector<ExpectedFrame> ReadGolden(const std::string& text) {
    std::vector<ExpectedFrame> frames;
    std::string hex;
    auto flush = [&] {
        if (!hex.empty()) frames.push_back({KoDecodeHexText(hex), "", false});
        hex.clear();
    };
    for (const std::string& line : KoSplitLines(text)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == ' ') {
            hex += " " + line;
            continue;
        }
        flush();
        if (line.rfind("TOOLINFO ", 0) == 0)
            frames.push_back({"", line.substr(9), true});
        else
            hex = line;
    }
    flush();
    return frames;
}

// The frames of an object file, each as its bytes.
inline std::vector<std::string> SplitFrames(const std::string& file) {
    std::vector<std::string> frames;
    size_t pos = 0;
    while (pos + 6 <= file.size()) {
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(file[i])); };
        const uint32_t length = byte(pos + 2) | byte(pos + 3) << 8 | byte(pos + 4) << 16 | byte(pos + 5) << 24;
        const size_t size = 6 + static_cast<size_t>(length) + 2;
        frames.push_back(file.substr(pos, size));
        pos += size;
    }
    return frames;
}

inline std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline void KoCompareFrames(const KoAsmBench& bench, const std::string& object, const char* fixtureCase,
                            const char* golden) {
    const KoFixture fixture = KoFixture::Case("asm", fixtureCase);
    const std::vector<ExpectedFrame> expected = ReadGolden(fixture.Read(golden));
    const std::vector<std::string> got = SplitFrames(bench.dir.Read(object));
    ASSERT_EQ(got.size(), expected.size()) << golden;
    for (size_t i = 0; i < got.size(); ++i) {
        if (expected[i].isToolInfo) {
            // Type TOOLINFO, then the counted text after the length.
            ASSERT_GE(got[i].size(), 10u) << golden << " frame " << i;
            EXPECT_EQ(got[i].substr(0, 2), std::string("\x01\x80", 2)) << golden << " frame " << i;
            const std::string text = bench.Local(got[i].substr(8, got[i].size() - 10));
            EXPECT_TRUE(KoLineMatch(expected[i].toolInfo, text))
                << golden << " frame " << i << "\n  expected: " << expected[i].toolInfo << "\n  got:      " << text;
        } else {
            EXPECT_EQ(Hex(got[i]), Hex(expected[i].bytes)) << golden << " frame " << i;
        }
    }
}

// Assembles the source `source` of the fixture case `fixtureCase` into
// `object` and compares the frames with `golden`; the run must be clean.
inline void KoAssembleAndCompare(KoAsmBench& bench, const char* fixtureCase, const char* source, const char* object,
                                 const char* golden, const KoAsmOptions& options = KoAsmOptions()) {
    const std::string text = KoFixture::Case("asm", fixtureCase).Read(source);
    const KoAsmResult result = bench.Run(source, text.c_str(), object, options);
    ASSERT_TRUE(result.ok) << (result.log.empty() ? result.exception : result.log.front());
    EXPECT_TRUE(result.log.empty());
    KoCompareFrames(bench, object, fixtureCase, golden);
}

}  // namespace koasmframes

using koasmframes::KoAssembleAndCompare;
using koasmframes::KoCompareFrames;
