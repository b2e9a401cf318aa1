/*
 * Tests the linker's image block routines. They cover format detection, and reading and writing
 * 16-bit blocks (0x1B 0x1B, a type byte, a 4-byte big-endian length, the body and a 2-byte sum).
 * They also cover framed and counted 8-bit blocks, reading the image sum, the block kind tables,
 * and PatchBlock, which rewrites one tagged value in a 16-bit image file. The helpers build images
 * byte by byte, and ThrownBy turns a thrown KoError into its message so each failure can be
 * matched to its exact error line. Read loops run until peek sees EOF and reuse one header and one
 * data buffer for every block.
 */
#include "toolchain/link/imageblocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "support/koerror.h"
#include "tests/link/objtestfiles.h"
#include "tests/kit/tempdir.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/kocode.h"
#include "toolchain/link/kolinker.h"
#include "toolchain/link/koreadfile.h"

namespace {

using kotest::ReadBytes;
using kotest::WriteBytes;

// Each int is narrowed to a char, so tests can write bytes such as 0xff or 0x1b as plain numbers.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// Copies only the used part of the buffer, so tests can compare its contents with ordinary
// strings.
std::string Stored(const KoBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.storage), buffer.Used());
}

void Fill(KoBuffer& buffer, const std::string& bytes) {
    // Refilling a buffer replaces what it held before; FailedStreams relies on this when it
    // refills header and data with new bytes.
    buffer.Alloc(0);
    buffer.Alloc(static_cast<uint32_t>(bytes.size()) + 1);
    for (char c : bytes)
        *buffer.writeEnd++ = static_cast<uint8_t>(c);
}

// A 16-bit block of `type` around `body`, with the body's sum.
std::string Block16(char type, const std::string& body) {
    // For a 5-byte body this gives 3 header bytes, length bytes 00 00 00 05, the body and 2 sum
    // bytes: 14 bytes in all.
    std::string out = Bytes({0x1b, 0x1b, type});
    const uint32_t n = static_cast<uint32_t>(body.size());
    out += Bytes({static_cast<int>(n >> 24), static_cast<int>((n >> 16) & 0xff),
                  static_cast<int>((n >> 8) & 0xff), static_cast<int>(n & 0xff)});
    out += body;
    const uint16_t sum = KoSum16(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    // The sum is written high byte first, like the length, and covers only the body.
    out += Bytes({sum >> 8, sum & 0xff});
    return out;
}

// The error line that a failed block operation throws.
std::string ThrownBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const KoError& e) {
        return e.what();
    }
    // An empty result means nothing was thrown, so a test that expects an error line fails and
    // shows the empty string.
    return "";
}

TEST(ImageBlocksTest, GetBinTypRecognisesFormatsAndKeepsPosition) {
    struct Case {
        std::string bytes;
        int expected;
    } cases[] = {
        {Bytes({0x1b, 0x1b, '<', 0}), 16},
        {Bytes({0x1b, 'K', 2, 0}), 8},
        {Bytes({0x1b, 'K', 2}), 8},
        {Bytes({0x1b, 0x1b, '>', 0}), 0},
        {"abc", 0},
        {"", -1},
        {Bytes({0x1b, 'K'}), -1},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        // One byte is consumed first so that the position check below proves the position is
        // restored to a non-zero offset; the expected results still follow the bytes from the
        // start of the string.
        if (c.bytes.size() >= 2) in.get();
        const std::streampos before = in.tellg();
        EXPECT_EQ(KoLinker::GetBinTyp(in), c.expected) << c.bytes.size();
        // Inputs shorter than three bytes may leave the stream at end of file, so only longer ones
        // must stay good.
        EXPECT_TRUE(in.good() || c.bytes.size() < 3);
        EXPECT_EQ(in.tellg(), before);
    }
}

TEST(ImageBlocksTest, Block16CopiesByteForByte) {
    // Two blocks in a row check that each read stops exactly at its block's end, so the next read
    // starts on the next header.
    const std::string image = Block16('1', Bytes({0, 3, 'a', 0, 0, 9, 8, 7})) + Block16('>', Bytes({0, 0}));
    std::istringstream in(image);
    std::ostringstream out;
    KoBuffer header(16, 0);
    KoBuffer data(16, 0);
    while (in.peek() != EOF) {
        KoLinker::BlockTyp16 type = 0;
        uint32_t length = 0;
        uint16_t check = 0;
        KoLinker::ReadBlock16(in, type, header, length, data, check);
        EXPECT_TRUE(type == '1' || type == '>');
        EXPECT_EQ(length, data.Used());
        EXPECT_EQ(check, KoSum16(data.storage, data.Used()));
        KoLinker::WriteBlock16(out, type, header, length, data, check);
    }
    EXPECT_EQ(out.str(), image);
}

TEST(ImageBlocksTest, Block16OfUnknownTypeHasNoLengthOrCheck) {
    // The reader takes only the three header bytes of an unknown type; the six bytes after them
    // stay in the stream.
    std::istringstream in(Bytes({0x1b, 0x1b, 'x', 1, 2, 3, 4, 5, 6}));
    KoBuffer header;
    KoBuffer data;
    KoLinker::BlockTyp16 type = 0;
    // Length and check start at 77 so the test can show that the reader clears them to zero.
    uint32_t length = 77;
    uint16_t check = 77;
    KoLinker::ReadBlock16(in, type, header, length, data, check);
    EXPECT_EQ(type, 'x');
    EXPECT_EQ(Stored(header), Bytes({0x1b, 0x1b, 'x'}));
    EXPECT_EQ(data.Used(), 0u);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(check, 0u);
    // Written back as it was read.
    std::ostringstream out;
    KoLinker::WriteBlock16(out, type, header, length, data, check);
    EXPECT_EQ(out.str(), Bytes({0x1b, 0x1b, 'x'}));
}

TEST(ImageBlocksTest, BadBlock16GivesReadError) {
    const std::string good = Block16('2', Bytes({0, 0, 1, 2, 3}));
    // The good block is 14 bytes, so the cuts at 2, 5, 10 and 13 fall inside the header, the
    // length, the body and the sum.
    const std::string cases[] = {
        good.substr(0, 2),                          // header cut
        good.substr(0, 5),                          // length cut
        good.substr(0, 10),                         // body cut
        good.substr(0, good.size() - 1),            // sum cut
        Bytes({0x1b, 'K', '2', 0, 0, 0, 0, 0, 0}),  // not 0x1B 0x1B
        // a length of 4 GB in a small file: refused before anything is allocated
        Bytes({0x1b, 0x1b, '1', 0xff, 0xff, 0xff, 0xff, 0, 0, 0}),
        Bytes({0x1b, 0x1b, '1', 0x7f, 0xff, 0xff, 0xff, 0, 0, 0}),
    };
    for (const std::string& bytes : cases) {
        std::istringstream in(bytes);
        KoBuffer header;
        KoBuffer data;
        KoLinker::BlockTyp16 type = 0;
        uint32_t length = 0;
        uint16_t check = 0;
        EXPECT_EQ(ThrownBy([&] { KoLinker::ReadBlock16(in, type, header, length, data, check); }),
                  " Error 9005: Unable to access the file!(ReadBlock16)");
        // The capacity check shows the declared lengths of 0xffffffff and 0x7fffffff were refused
        // without growing the data buffer.
        EXPECT_LT(data.capacity, 64u);
    }
}

TEST(ImageBlocksTest, WriteBlock16RefusesLengthThatDoesNotMatch) {
    KoBuffer header;
    KoBuffer data;
    Fill(header, Bytes({0x1b, 0x1b, '1'}));
    Fill(data, Bytes({0, 0, 5}));
    std::ostringstream out;
    // The length 4 does not match the 3 stored data bytes, so the write throws the 9002 line and
    // the stream stays empty.
    EXPECT_EQ(ThrownBy([&] { KoLinker::WriteBlock16(out, '1', header, 4, data, 5); }),
              " Error 9002: Unable to open the file!(WriteBlock16)");
    EXPECT_EQ(out.str(), "");
}

// Frames `head` and `data` as an 8-bit block of `letter` as the image writer does.
std::string Framed8(char letter, const std::string& head, const std::string& data) {
    std::ostringstream out;
    // The block is opened with the escape, the letter and the open byte; head and data both pass
    // through the stuffing writer, and then the end bytes and a zero follow.
    out << static_cast<char>(kImageEsc) << letter << static_cast<char>(kImage8Open);
    KoWriteImageBytes8(out, reinterpret_cast<const uint8_t*>(head.data()), head.size(), true);
    KoWriteImageBytes8(out, reinterpret_cast<const uint8_t*>(data.data()), data.size(), true);
    out << static_cast<char>(kImage8Etx) << static_cast<char>(kImage8Close) << '\0';
    return out.str();
}

struct Read8 {
    KoLinker::BlockTyp8 type = 0;
    std::string header, data;
    uint32_t count = 0;
    uint16_t check = 0;
};

std::vector<Read8> ReadAll8(const std::string& image, bool old16 = false) {
    std::istringstream in(image);
    std::vector<Read8> blocks;
    KoBuffer header;
    KoBuffer data;
    while (in.peek() != EOF) {
        Read8 r;
        if (old16) {
            KoLinker::ReadOldBlock16(in, r.type, header, r.count, data, r.check);
        } else {
            KoLinker::ReadBlock8(in, r.type, header, r.count, data, r.check);
        }
        r.header = Stored(header);
        r.data = Stored(data);
        blocks.push_back(r);
    }
    return blocks;
}

TEST(ImageBlocksTest, Framed8StuffsAndRoundTrips) {
    struct Case {
        std::string head, data, written;
    } cases[] = {
        // one data byte 0x03 followed by 0x20
        {"", Bytes({3, 0x20}), Bytes({3, 3, 0x20})},
        // data that ends in 0x03
        {"", Bytes({1, 3}), Bytes({1, 3, 3})},
        // a pair 0x03 0x03
        {"", Bytes({3, 3}), Bytes({3, 3, 3, 3})},
        // a head value 0x0320 is stuffed like the data, so it is not taken for the trailer
        {Bytes({3, 0x20}), Bytes({7}), Bytes({3, 3, 0x20, 7})},
        {Bytes({0, 1}), Bytes({3, 0x20, 3, 3, 0x20, 3}), Bytes({0, 1, 3, 3, 0x20, 3, 3, 3, 3, 0x20, 3, 3})},
    };
    for (const Case& c : cases) {
        const std::string block = Framed8('F', c.head, c.data);
        // Dropping the 3 opening and 3 closing bytes leaves just the written payload. In these
        // cases each 0x03 appears twice when the next byte is 0x20 or 0x03, or when it ends its
        // data.
        EXPECT_EQ(block.substr(3, block.size() - 6), c.written);
        // Reading the block twice in a row shows the reader also consumes the trailing zero and
        // the stuffing, so the second copy reads the same as the first.
        const std::vector<Read8> blocks = ReadAll8(block + block);
        ASSERT_EQ(blocks.size(), 2u);
        for (const Read8& r : blocks) {
            EXPECT_EQ(r.type, 'F');
            EXPECT_EQ(r.header, Bytes({0x1b, 'F'}));
            EXPECT_EQ(r.data, c.head + c.data);
            // The count is the unstuffed size of head plus data, and the header keeps only the
            // escape and the letter.
            EXPECT_EQ(r.count, c.head.size() + c.data.size());
            EXPECT_EQ(r.check, 0);
        }
    }
}

TEST(ImageBlocksTest, WriteImageBytes8SumsWhatIsWritten) {
    const uint8_t bytes[] = {3, 0x20, 1};
    std::ostringstream framed;
    // The returned sum covers the bytes actually written: with stuffing 3+3+0x20+1 = 0x27, without
    // it 3+0x20+1 = 0x24.
    EXPECT_EQ(KoWriteImageBytes8(framed, bytes, 3, true), 3 + 3 + 0x20 + 1);
    std::ostringstream raw;
    EXPECT_EQ(KoWriteImageBytes8(raw, bytes, 3, false), 3 + 0x20 + 1);
    EXPECT_EQ(raw.str(), Bytes({3, 0x20, 1}));
}

TEST(ImageBlocksTest, Read8SplitsBlocksCommandsAndComments) {
    // The image mixes a framed 'K' block, a comment line, a counted 'R' block with length 3 and
    // check 0x0024, and two escape sequences that are not blocks.
    const std::string image = Framed8('K', "", "NARV") + "// x\n" +
                              Bytes({0x1b, 'R', 0, 0, 0, 3, 3, 0x20, 1, 0, 0x24}) +
                              Bytes({0x1b, 'C', 'I', 0, 1}) + Bytes({0x1b, 'V', 2, 5, 3, 0x20, 0});
    const std::vector<Read8> blocks = ReadAll8(image);
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].type, 'K');
    EXPECT_EQ(blocks[0].data, "NARV");
    // Text between blocks comes back as type 0 with an empty header and the raw bytes as data.
    EXPECT_EQ(blocks[1].type, 0);
    EXPECT_EQ(blocks[1].header, "");
    EXPECT_EQ(blocks[1].data, "// x\n");
    EXPECT_EQ(blocks[2].type, 'R');
    EXPECT_EQ(blocks[2].header, Bytes({0x1b, 'R'}));
    EXPECT_EQ(blocks[2].count, 3u);
    // A counted block's bytes are taken as counted, so 0x03 0x20 is not unstuffed; the stored
    // check 0x24 equals 3+0x20+1.
    EXPECT_EQ(blocks[2].data, Bytes({3, 0x20, 1}));
    EXPECT_EQ(blocks[2].check, 0x24);
    EXPECT_EQ(blocks[3].type, 0);
    // These escape sequences are returned whole as type 0 pieces, so their bytes pass through
    // unchanged.
    EXPECT_EQ(blocks[3].data, Bytes({0x1b, 'C', 'I', 0, 1}));
    EXPECT_EQ(blocks[4].type, 0);
    EXPECT_EQ(blocks[4].data, Bytes({0x1b, 'V', 2, 5, 3, 0x20, 0}));
}

TEST(ImageBlocksTest, ReadOld16ReadsEveryKnownLetterCounted) {
    // Old counted blocks carry a 4-byte length and a 2-byte check (0x23 = 3+0x20), and any plain
    // text between them is returned as its own block.
    const std::string image =
        Bytes({0x1b, 'F', 0, 0, 0, 2, 3, 0x20, 0, 0x23}) + "text" + Bytes({0x1b, 'R', 0, 0, 0, 0, 0, 0});
    const std::vector<Read8> blocks = ReadAll8(image, true);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].type, 'F');
    EXPECT_EQ(blocks[0].data, Bytes({3, 0x20}));
    EXPECT_EQ(blocks[0].check, 0x23);
    EXPECT_EQ(blocks[1].data, "text");
    EXPECT_EQ(blocks[2].type, 'R');
    // A zero length still reads its two check bytes, so the stream ends cleanly after the 'R'
    // block.
    EXPECT_EQ(blocks[2].count, 0u);
}

TEST(ImageBlocksTest, Truncated8GivesReadError) {
    const std::string framed = Framed8('F', "", Bytes({1, 3, 2}));
    const std::string old16 = Bytes({0x1b, 'R', 0, 0, 0, 3, 1, 2, 3, 0, 6});
    // Some cases call ReadBlock8 yet expect the ReadOldBlock16 line, because ReadBlock8 reads a
    // counted 'R' block through ReadOldBlock16. The last case declares 0xfffffff0 bytes with only
    // two bytes left.
    struct Case {
        std::string bytes;
        bool old16;
        const char* line;
    } cases[] = {
        {framed.substr(0, 2), false, " Error 9005: Unable to access the file!(ReadBlock8)"},
        {framed.substr(0, 5), false, " Error 9005: Unable to access the file!(ReadBlock8)"},
        {framed.substr(0, framed.size() - 1), false, " Error 9005: Unable to access the file!(ReadBlock8)"},
        {Bytes({0x1b}), false, " Error 9005: Unable to access the file!(ReadBlock8)"},
        {Bytes({0x1b, 0x1b}), true, " Error 9005: Unable to access the file!(ReadOldBlock16)"},
        {old16.substr(0, 4), false, " Error 9005: Unable to access the file!(ReadOldBlock16)"},
        {old16.substr(0, 8), true, " Error 9005: Unable to access the file!(ReadOldBlock16)"},
        {old16.substr(0, 10), true, " Error 9005: Unable to access the file!(ReadOldBlock16)"},
        {Bytes({0x1b, 'R', 0xff, 0xff, 0xff, 0xf0, 0, 0}), false,
         " Error 9005: Unable to access the file!(ReadOldBlock16)"},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        KoBuffer header;
        KoBuffer data;
        KoLinker::BlockTyp8 type = 0;
        uint32_t count = 0;
        uint16_t check = 0;
        EXPECT_EQ(ThrownBy([&] {
                      if (c.old16) {
                          KoLinker::ReadOldBlock16(in, type, header, count, data, check);
                      } else {
                          KoLinker::ReadBlock8(in, type, header, count, data, check);
                      }
                  }),
                  c.line)
            << c.bytes.size();
        // As in the 16-bit case, a huge declared count must fail before the data buffer grows.
        EXPECT_LT(data.capacity, 64u);
    }
}

TEST(ImageBlocksTest, ImageSum8ReadsStoredAndComputed) {
    // The last five bytes are two sum bytes followed by 0x03 0x20 0. The sum over everything
    // before them is written into the first two, so stored and computed must agree.
    std::string image = Framed8('K', "", "AB") + Bytes({0x1b, 'I', 2, 0, 0, 0x03, 0x20, 0});
    const uint16_t sum = KoSum16(reinterpret_cast<const uint8_t*>(image.data()), image.size() - 5);
    image[image.size() - 5] = static_cast<char>(sum >> 8);
    image[image.size() - 4] = static_cast<char>(sum & 0xff);
    std::istringstream in(image);
    // The stream is moved to offset 1 first. The sums still cover the image from its first byte,
    // and the position is restored to 1 afterwards.
    in.get();
    const KoImageSum8 sums = KoReadImageSum8(in);
    EXPECT_TRUE(sums.complete);
    EXPECT_EQ(sums.stored, sum);
    EXPECT_EQ(sums.computed, sum);
    EXPECT_EQ(in.tellg(), 1);

    std::istringstream shortImage(Bytes({0x1b, 'K', 2, 1}));
    const KoImageSum8 partial = KoReadImageSum8(shortImage);
    EXPECT_FALSE(partial.complete);
    EXPECT_EQ(partial.stored, 0);
    // Without a stored sum the result is incomplete, stored stays 0, and computed covers every
    // byte read: 0x1b+'K'+2+1.
    EXPECT_EQ(partial.computed, 0x1b + 'K' + 2 + 1);
}

TEST(ImageBlocksTest, SectionsOfBlockTypes) {
    EXPECT_STREQ(KoBlockSection16('<'), "Start");
    EXPECT_STREQ(KoBlockSection16('/'), "Firmware");
    EXPECT_STREQ(KoBlockSection16('3'), "TextList");
    EXPECT_EQ(KoBlockSection16('@'), nullptr);
    EXPECT_EQ(KoBlockSection16('K'), nullptr);
    EXPECT_STREQ(KoBlockSection8('V'), "Variable");
    // A 16-bit type character is not an 8-bit letter, so it has no 8-bit section; 'V' has a
    // section but is not framed.
    EXPECT_EQ(KoBlockSection8('<'), nullptr);
    EXPECT_TRUE(KoIsFramedLetter8('U'));
    EXPECT_FALSE(KoIsFramedLetter8('V'));
    EXPECT_FALSE(KoIsFramedLetter8('R'));
    EXPECT_TRUE(KoIsOldLetter16('R'));
    EXPECT_FALSE(KoIsOldLetter16(0));
}

TEST(ImageBlocksTest, OneKindTableForBothFormats) {
    const char types16[] = "<>0123456789/";
    const char letters8[] = "KFEUTRVI";
    std::set<int> kinds;
    for (const char* t = types16; *t; ++t) {
        const KoBlockKind* kind = KoFindBlockKind16(*t);
        ASSERT_NE(kind, nullptr) << *t;
        EXPECT_EQ(kind->type16, *t);
        // Each 16-bit type maps to its own kind id, so no two types share an entry.
        EXPECT_TRUE(kinds.insert(kind->id).second) << *t;
        // No 16-bit type character is also an 8-bit letter, so the two lookups never return the
        // same entry by accident.
        EXPECT_EQ(KoFindBlockKind8(*t), nullptr) << *t;
        if (kind->letter8 != 0) {
            // A kind that has an 8-bit letter is the same table entry from both sides, so both
            // formats report the same section name.
            EXPECT_EQ(KoFindBlockKind8(kind->letter8), kind) << *t;
            EXPECT_STREQ(KoBlockSection8(kind->letter8), KoBlockSection16(*t));
        }
    }
    for (const char* l = letters8; *l; ++l)
        EXPECT_NE(KoFindBlockKind8(*l), nullptr) << *l;
    EXPECT_EQ(KoFindBlockKind16(kBlockRaw), nullptr);
    EXPECT_EQ(KoFindBlockKind8(0), nullptr);
    EXPECT_EQ(KoFindBlockKind16(0), nullptr);
}

// A 16-bit image as the linker writes it: start block with its head encoded
// from the linker list, a screen block, a comment block and the stop block.
std::string LinkedImage16(KoCode& code) {
    // Each value is encoded as one long under the given section with its number negated, after a
    // Reset so each head starts empty; the lambda returns the encoded bytes.
    auto head = [&code](const char* section, std::initializer_list<std::pair<short, uint32_t>> values) {
        code.Reset();
        for (const auto& [n, v] : values) {
            const uint32_t one[1] = {v};
            code.EncodeLongs(section, static_cast<short>(-n), 1, one, -1);
        }
        return code.Output();
    };
    // A body is a 2-byte big-endian head length, the head and then the block data, the layout
    // PatchBlock parses.
    auto body = [](const std::string& h, const std::string& data) {
        return Bytes({static_cast<int>(h.size() >> 8), static_cast<int>(h.size() & 0xff)}) + h + data;
    };
    return Block16('<', body(head("StartLH", {{1, 0x5250}, {2, 1}, {4, 0}}), "")) +
           Block16('1', body(head("ScreenLH", {{1, 3}}), Bytes({1, 2, 3}))) +
           Block16('0', body(head("CommentLH", {{1, 1}, {3, 0}}), "")) + Block16('>', Bytes({0, 0}));
}

TEST(ImageBlocksTest, PatchBlockSetsStartSizeAndCommentBlocks) {
    KoTempDir tmp;
    KoLinker linker(nullptr, nullptr);
    std::string image;
    {
        // The linker list is built first because KoCode encodes against it; the code object is
        // scoped so it is gone before the file is patched.
        linker.BuildCmdFiles();
        KoCode code(linker.LinkerList().c_str());
        image = LinkedImage16(code);
    }
    const std::string path = tmp / "image.bin";
    WriteBytes(path, image);

    // The start block's 'd' value takes the full image size, and the comment block's 'c' value
    // becomes 4; patching must keep the file size.
    ASSERT_TRUE(linker.PatchBlock(path.c_str(), '<', 'd', "StartLH", 4, static_cast<uint32_t>(image.size())));
    ASSERT_TRUE(linker.PatchBlock(path.c_str(), '0', 'c', "CommentLH", 3, 4));
    const std::string patched = ReadBytes(path);
    ASSERT_EQ(patched.size(), image.size());

    // Every block reads back with a matching sum; the values are in place.
    std::istringstream in(patched);
    KoBuffer header;
    KoBuffer data;
    int blocks = 0;
    while (in.peek() != EOF) {
        KoLinker::BlockTyp16 type = 0;
        uint32_t length = 0;
        uint16_t check = 0;
        KoLinker::ReadBlock16(in, type, header, length, data, check);
        EXPECT_EQ(check, KoSum16(data.storage, data.Used())) << type;
        const std::string body = Stored(data);
        if (type == '<') {
            // The expected bytes hold the size only in the last byte after three zeros, so this
            // match holds while the image is shorter than 256 bytes.
            EXPECT_NE(body.find(Bytes({'d', 0, 4, 0, 0, 0, static_cast<int>(image.size())})),
                      std::string::npos);
        }
        if (type == '0') {
            EXPECT_NE(body.find(Bytes({'c', 0, 2, 0, 4})), std::string::npos);
        }
        ++blocks;
    }
    EXPECT_EQ(blocks, 4);
    // The first block header is unchanged; only values and sums inside bodies may differ.
    EXPECT_EQ(patched.substr(0, 3), image.substr(0, 3));

    // The dump finds the patched values and no error.
    const std::string text = tmp / "image.txt";
    KoReadFile dump;
    ASSERT_TRUE(dump.Interpret(path.c_str(), text.c_str()));
    const std::string listing = ReadBytes(text);
    char size[16];
    // The dump prints data bytes as two-digit hex, so the size is formatted the same way to find
    // its line.
    std::snprintf(size, sizeof size, "%02x", static_cast<unsigned>(image.size()));
    EXPECT_NE(listing.find(std::string("   \"d\" Len: 00004 Data: 00 00 00 ") + size + "\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("   \"c\" Len: 00002 Data: 00 04\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\nERROR(S)   : 0\n"), std::string::npos) << listing;
    EXPECT_EQ(dump.Count(KoReadFile::kErrors), 0u);
    EXPECT_EQ(dump.Count(KoReadFile::kStart), 1u);
}

TEST(ImageBlocksTest, PatchBlockTakesFirstBlockWithDataAndChangesOnlyValueAndSum) {
    KoTempDir tmp;
    KoLinker linker(nullptr, nullptr);
    const std::string path = tmp / "image.bin";
    // An empty start block is passed over; the value "d" follows another value.
    const std::string image = Block16('<', "") +
                              Block16('<', Bytes({0, 12, 'a', 0, 2, 0x52, 0x50, 'd', 0, 4, 0, 0, 0, 0, 9})) +
                              Block16('>', Bytes({0, 0}));
    WriteBytes(path, image);
    ASSERT_TRUE(linker.PatchBlock(path.c_str(), '<', 'd', "StartLH", 4, 0x01020304));
    // The value starts at offset 26: 9 bytes for the empty block, 7 for header and length, 2 for
    // the head length, 5 for the 'a' entry and 3 for the 'd' tag and its length.
    std::string expected = image;
    const size_t value = 9 + 7 + 2 + 5 + 3;  // first block, header, head length, "a", tag of "d"
    expected.replace(value, 4, Bytes({1, 2, 3, 4}));
    const std::string body = expected.substr(9 + 7, 15);
    const uint16_t sum = KoSum16(reinterpret_cast<const uint8_t*>(body.data()), body.size());
    // The body of the second block is 15 bytes, so its sum sits at 9+7+15 = 31, high byte first.
    expected.replace(9 + 7 + 15, 2, Bytes({sum >> 8, sum & 0xff}));
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(ImageBlocksTest, FailedStreams) {
    std::istringstream failed(Bytes({0x1b, 0x1b, '<'}));
    failed.setstate(std::ios::failbit);
    // A stream already in the fail state gives -1 even though its bytes start like a 16-bit image.
    EXPECT_EQ(KoLinker::GetBinTyp(failed), -1);

    KoBuffer header;
    KoBuffer data;
    Fill(header, Bytes({0x1b, 0x1b, '1'}));
    Fill(data, Bytes({0, 0}));
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(ThrownBy([&] { KoLinker::WriteBlock16(out, '1', header, 2, data, 0); }),
              " Error 9002: Unable to open the file!(WriteBlock16)");

    // Bytes outside blocks (type 0) are written without length or check.
    std::ostringstream raw;
    Fill(header, Bytes({0x1b, 0x1b, 'x'}));
    Fill(data, "ab");
    // Type 0 writes header and data as they are; the length 99 and check 7 are ignored.
    KoLinker::WriteBlock16(raw, 0, header, 99, data, 7);
    EXPECT_EQ(raw.str(), Bytes({0x1b, 0x1b, 'x', 'a', 'b'}));
}

TEST(ImageBlocksTest, PatchBlockFailuresLeaveTheFile) {
    KoTempDir tmp;
    KoLinker linker(nullptr, nullptr);
    const std::string path = tmp / "image.bin";
    // start block whose head length runs past the body, then one whose
    // tagged value length runs past the head
    const std::string cases[] = {
        Block16('<', Bytes({0, 9, 'd', 0, 2, 0, 0})),
        Block16('<', Bytes({0, 5, 'd', 0, 9, 0, 0})),
        Block16('<', Bytes({0, 2, 'd', 0})),
        Block16('<', Bytes({0, 5, 'a', 0, 2, 0, 0})),               // no value "d"
        Block16('<', Bytes({0, 5, 'd', 0, 2, 0, 0})),               // "d" of another width
        Block16('1', Bytes({0, 0})) + Block16('>', Bytes({0, 0})),  // no start block
        Block16('<', Bytes({0, 7, 'd', 0, 4, 0, 0, 0, 0})).substr(0, 12),
    };
    // The cases cover lengths that run past the body or the head, a cut tag, a missing or
    // different-width 'd', no start block and a block cut after 12 of its 16 bytes.
    for (const std::string& image : cases) {
        WriteBytes(path, image);
        EXPECT_FALSE(linker.PatchBlock(path.c_str(), '<', 'd', "StartLH", 4, 99));
        // Each refused patch must leave the file byte for byte as written.
        EXPECT_EQ(ReadBytes(path), image);
    }
    EXPECT_FALSE(linker.PatchBlock((tmp / "missing.bin").c_str(), '<', 'd', "StartLH", 4, 99));
    WriteBytes(path, Block16('<', Bytes({0, 7, 'd', 0, 4, 0, 0, 0, 0})));
    EXPECT_FALSE(linker.PatchBlock(path.c_str(), '<', 'd', "NoSuchSection", 4, 99));
    // The same file patches once the section name is known, so the failure just before it came
    // from the section name alone.
    EXPECT_TRUE(linker.PatchBlock(path.c_str(), '<', 'd', "StartLH", 4, 99));
}

}  // namespace
