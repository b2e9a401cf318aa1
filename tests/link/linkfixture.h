// A linker test: a fresh working folder, a linker on the default lists and
// short ways to link 16-bit or 8-bit images and look at the items.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <istream>
#include <string>
#include <vector>

#include "tests/kit/tempdir.h"
#include "tests/link/linktestmodules.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/kolinker.h"
#include "toolchain/link/linkrun.h"

namespace kotest {

// One block of a 16-bit image: type, head (the tagged values) and data.
struct Block16 {
    char type;
    std::string head;
    std::string data;
};

// The blocks of a 16-bit image read from `in` to its end.
inline std::vector<Block16> ReadBlocks16(std::istream& in) {
    std::vector<Block16> blocks;
    while (in.peek() != std::char_traits<char>::eof()) {
        KoBuffer header, body;
        char type = 0;
        uint32_t length = 0;
        uint16_t check = 0;
        KoLinker::ReadBlock16(in, type, header, length, body, check);
        const std::string bytes(reinterpret_cast<const char*>(body.storage), body.Used());
        const size_t h = bytes.size() < 2 ? 0 : (static_cast<uint8_t>(bytes[0]) << 8) | static_cast<uint8_t>(bytes[1]);
        blocks.push_back({type, bytes.substr(2, h), bytes.substr(2 + h)});
    }
    return blocks;
}

inline std::vector<Block16> ReadImage16(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ReadBlocks16(in);
}

// The value of tagged value `id` in a head; "<none>" when it has none.
inline std::string Tagged(const std::string& head, char id) {
    size_t pos = 0;
    while (pos + 3 <= head.size()) {
        const size_t n = (static_cast<uint8_t>(head[pos + 1]) << 8) | static_cast<uint8_t>(head[pos + 2]);
        if (head[pos] == id) return head.substr(pos + 3, n);
        pos += 3 + n;
    }
    return "<none>";
}

}  // namespace kotest

class LinkTest : public ::testing::Test {
protected:
    // Link with the image out.bin, switches as named.
    void Link16(const char* def = nullptr, bool useDefinitionFile = false) {
        linker.Link("out.bin", def, "out.crf", useDefinitionFile, true, false, false, true);
    }
    void Link8(bool comments = true, const char* def = nullptr) {
        linker.Link("out.bin", def, "out.crf", false, false, false, false, comments);
    }

    KoLinkRun& Run() { return linker.Run(); }
    KoItemTable& Table() { return linker.Run().table; }
    KoLinkItem* Item(const std::string& name) { return Table().FindName(name); }
    KoFileItem* Module(const std::string& name) { return Table().FindModule(name); }
    // The bytes of an item's data in the scratch file.
    std::string DataOf(const KoLinkItem& item) {
        std::string bytes(item.dataLength, '\0');
        if (!Run().temp.Read(item.dataPosition, item.dataLength, reinterpret_cast<unsigned char*>(bytes.data())))
            return "<unreadable>";
        return bytes;
    }

    KoTempDir dir;
    kotest::ScopedWorkDir cwd{dir.path()};
    KoLinker linker{nullptr, nullptr};
};
