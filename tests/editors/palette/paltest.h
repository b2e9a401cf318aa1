// Helpers of the palette model's tests: captured message boxes, generated
// bitmap files, the fixture folder and another program writing a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/kologpalette.h"
#include "components/koresource.h"
#include "editors/palette/model/kopalettedata.h"
#include "editors/palette/model/kopalettetree.h"
#include "editors/palette/model/kopalstrings.h"
#include "tests/kit/otherprogram.h"

namespace paltest {

inline std::string Fixture(const std::string& name) {
    return std::string(KO_FIXTURES) + "/palette/" + name;
}

// Installs the palette editor's string table and records every box shown
// while it lives (answering `answer`, which a test may change).
class MessageCapture {
public:
    explicit MessageCapture(int answer = Kovra::kIdOk) : answer(answer) {
        Kovra::ResSetStringTable(KoPalEdt::PaletteStringTable());
        old_ = Kovra::ResSetMessageHandler([this](const std::string& text, unsigned flags) {
            texts.push_back(text);
            this->flags.push_back(flags);
            return this->answer;
        });
    }
    ~MessageCapture() {
        Kovra::ResSetMessageHandler(old_);
        Kovra::ResSetStringTable({});
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    int answer;
    std::vector<std::string> texts;
    std::vector<unsigned> flags;

private:
    Kovra::KoMessageHandler old_;
};

// Another program rewrites the file, as editors save.
inline void OtherProgramWrites(const std::string& file, const std::string& text) {
    ASSERT_TRUE(KoOtherProgramWrites(file, text)) << file;
}

// A tree as lines: each label indented by its depth, followed by `suffix`
// of the node (nothing by default).
template <class F>
std::string IndentedTree(const KoPalEdt::KoPalTree& tree, F suffix) {
    std::string out;
    tree.ForEach([&](KoPalEdt::KoPalNode* n) {
        int depth = 0;
        for (const KoPalEdt::KoPalNode* p = n->Parent(); p; p = p->Parent())
            ++depth;
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + n->Text() + suffix(n) + "\n";
    });
    return out;
}
inline std::string IndentedTree(const KoPalEdt::KoPalTree& tree) {
    return IndentedTree(tree, [](const KoPalEdt::KoPalNode*) { return std::string(); });
}

inline void PutU16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

inline void PutU32(std::string& s, uint32_t v) {
    PutU16(s, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(s, static_cast<uint16_t>(v >> 16));
}

// A bitmap file of 4 x 2 pixels: file header, a 40-byte information header
// (or the 12-byte core header) and a colour table of the given colours.
// `colorsUsed` is written into the header as it is (0: all 2^bits).
inline std::string MakeBmp(uint16_t bits, const std::vector<Kovra::KoPaletteEntry>& table, uint32_t colorsUsed,
                           bool core = false) {
    const uint32_t headerSize = core ? 12 : 40;
    const uint32_t rowBytes = ((4u * bits + 31) / 32) * 4;
    const uint32_t tableBytes = static_cast<uint32_t>(table.size()) * (core ? 3 : 4);
    const uint32_t offBits = 14 + headerSize + tableBytes;
    std::string s = "BM";
    PutU32(s, offBits + rowBytes * 2);
    PutU32(s, 0);
    PutU32(s, offBits);
    PutU32(s, headerSize);
    if (core) {
        PutU16(s, 4);
        PutU16(s, 2);
        PutU16(s, 1);
        PutU16(s, bits);
    } else {
        PutU32(s, 4);
        PutU32(s, 2);
        PutU16(s, 1);
        PutU16(s, bits);
        PutU32(s, 0);  // uncompressed
        PutU32(s, rowBytes * 2);
        PutU32(s, 2835);
        PutU32(s, 2835);
        PutU32(s, colorsUsed);
        PutU32(s, 0);
    }
    for (const Kovra::KoPaletteEntry& e : table) {
        s += static_cast<char>(e.blue);
        s += static_cast<char>(e.green);
        s += static_cast<char>(e.red);
        if (!core) s += '\0';
    }
    s.append(rowBytes * 2, '\x01');
    return s;
}

// `n` distinct colours: red = i, green = 255 - i, blue = 3 i.
inline std::vector<Kovra::KoPaletteEntry> Ramp(int n) {
    std::vector<Kovra::KoPaletteEntry> v;
    for (int i = 0; i < n; ++i)
        v.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(3 * i), 0});
    return v;
}

// Red (id 3) with the entries red and black.
inline std::unique_ptr<KoPalEdt::KoPaletteData> RedPalette() {
    auto p = std::make_unique<KoPalEdt::KoPaletteData>();
    p->SetId(3);
    p->SetName("Red");
    p->AllocEntries(2);
    p->SetEntry(0, {255, 0, 0, 0});
    return p;
}

}  // namespace paltest
