/*
 * Checks how the binary image reader classifies files, whether it accepts them, and what length it
 * reports. Helpers build 16-bit images (a run of checksummed blocks) and 8-bit images (one
 * trailing sum) in memory. Each case is written to a temporary file and passed by path to
 * BinGetFileType, BinIsValidFile and BinGetFileLen. The expected types are 16 for a project, -16
 * for firmware, 8 for an 8-bit image and 0 when the type is unknown. Damaged copies of good images
 * check that validity fails while the type and length stay unchanged.
 */
#include "components/kobinfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/kit/tempdir.h"
#include "tests/link/objtestfiles.h"

namespace {

using namespace Kovra;
using kotest::ReadHexFixture;
using kotest::WriteBytes;

// Root of the linker's hex fixtures; each case below appends a relative path to it.
const std::string kLinkFixtures = std::string(KO_FIXTURES) + "/link/";

// The high byte comes first, so 0x1234 becomes the bytes 0x12, 0x34.
std::string Big16(uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

std::string Big32(uint32_t v) {
    // Two Big16 halves, high half first, give a four-byte big-endian value.
    return Big16(static_cast<uint16_t>(v >> 16)) + Big16(static_cast<uint16_t>(v));
}

uint16_t Sum(const std::string& bytes) {
    // Bytes are read as unsigned, so 0xFF adds 255 rather than -1, and the uint16_t cast wraps the
    // total modulo 65536.
    uint16_t sum = 0;
    for (char c : bytes)
        sum = static_cast<uint16_t>(sum + static_cast<unsigned char>(c));
    return sum;
}

// A 16-bit block: ESC ESC type, length, body, sum of the body.
std::string Block16(char type, const std::string& body) {
    // Each block adds 9 bytes of overhead: 2 ESC, 1 type, 4 length, 2 sum. This is why the test's
    // "fewer than 9 bytes left" tail cannot hold a block.
    return std::string("\x1b\x1b") + type + Big32(static_cast<uint32_t>(body.size())) + body +
           Big16(Sum(body));
}

// A 16-bit image: a start block whose first tagged value is `kind`, a screen
// block and a stop block.
std::string Image16(uint16_t kind) {
    // Ten bytes in all: two tagged values, each a tag letter, a length of 2 and a 16-bit value.
    // Prefixed with its size, this gives the 12-byte start-block body.
    const std::string startHead = std::string("a") + Big16(2) + Big16(kind) + "b" + Big16(2) + Big16(1);
    return Block16('<', Big16(static_cast<uint16_t>(startHead.size())) + startHead) +
           Block16('1', std::string("\x00\x00\x11\x22\x33", 5)) + Block16('>', std::string(2, '\0'));
}

// An 8-bit image: a comment block, some bytes, the sum over everything before
// it and the three bytes of the information block's trailer.
std::string Image8() {
    std::string body = std::string("\x1bK\x02NARV\x00\x03\x20\x00", 11) + "// TOOL: NARV Linker\n" +
                       std::string("\x1bI\x02\x00\x01", 5);
    // The body is 11 + 21 + 5 = 37 bytes. The sum sits at offsets 37 and 38, and the trailer at 39
    // to 41, making 42 bytes.
    return body + Big16(Sum(body)) + std::string("\x03\x20\x00", 3);
}

// `type` is the expected BinGetFileType result and `valid` the expected BinIsValidFile result for
// `bytes`.
struct ImageCase {
    const char* name;
    std::string bytes;
    int type;
    bool valid;
};

// Takes `s` by value, so the caller's image stays intact and a changed copy is returned.
std::string Changed(std::string s, size_t pos, char c) {
    s[pos] = c;
    return s;
}

// The project image is 21 + 14 + 11 = 46 bytes, so offset 34 (size - 12) is the screen block's
// last sum byte. Changing a trailer byte of the 8-bit image leaves it valid. Ten bytes of ESC K
// give no type, but eleven give 8.
TEST(BinFile, TypesAndValidity) {
    const std::string project = Image16(kImageKindProject);
    const std::string image8 = Image8();
    const ImageCase cases[] = {
        {"16-bit project", project, 16, true},
        {"16-bit firmware", Image16(kImageKindFirmware), -16, true},
        {"other start value", Image16(0x1234), 0, false},
        {"trailing byte", project + "x", 16, false},
        {"last block cut short", project.substr(0, project.size() - 1), 16, false},
        {"wrong block sum", Changed(project, project.size() - 12, '\x7f'), 16, false},
        {"block without ESC ESC", project + Block16('1', "ab").replace(0, 1, "x"), 16, false},
        {"block length 0xFFFFFFFF",
         project +
             "\x1b\x1b"
             "1" +
             Big32(0xFFFFFFFF) + "abcd",
         16, false},
        {"block length past the end",
         project +
             "\x1b\x1b"
             "1" +
             Big32(20) + "ab",
         16, false},
        {"fewer than 9 bytes left",
         project + "\x1b\x1b"
                   "1"
                   "\x00",
         16, false},
        {"8-bit", image8, 8, true},
        {"8-bit, a summed byte changed", Changed(image8, 20, 'X'), 8, false},
        {"8-bit, the sum changed", Changed(image8, image8.size() - 4, '\x01'), 8, false},
        {"8-bit, trailer changed", Changed(Changed(image8, image8.size() - 1, 'q'), image8.size() - 3, 'q'),
         8, true},
        {"13 bytes of ESC K", std::string("\x1bK", 2) + std::string(11, 'x'), 0, false},
        {"14 bytes of ESC K", std::string("\x1bK", 2) + std::string(12, 'x'), 8, false},
        {"empty", "", 0, false},
        {"text", "[Project]\nProjectNumber=1\n", 0, false},
    };
    // Every case overwrites the same file in one temporary directory.
    KoTempDir tmp;
    for (const ImageCase& c : cases) {
        const std::string path = tmp / "image.bin";
        WriteBytes(path, c.bytes);
        EXPECT_EQ(BinGetFileType(path), c.type) << c.name;
        EXPECT_EQ(BinIsValidFile(path), c.valid) << c.name;
        // The length is the raw file size, even for images rejected as invalid.
        EXPECT_EQ(BinGetFileLen(path), static_cast<int64_t>(c.bytes.size())) << c.name;
    }
}

TEST(BinFile, MissingFilesAndFolders) {
    KoTempDir tmp;
    // A missing file, a directory and an empty name all give type 0, length 0 and no validity.
    for (const std::string& name : {tmp / "none.bin", tmp.path(), std::string()}) {
        EXPECT_EQ(BinGetFileType(name), 0);
        EXPECT_EQ(BinGetFileLen(name), 0);
        EXPECT_FALSE(BinIsValidFile(name));
    }
}

// The images the linker's own tests describe byte by byte, and the images
// its link cases must write (the fixture runner compares them with these).
TEST(BinFile, LinkerImages) {
    const struct {
        const char* hex;
        int type;
    } cases[] = {
        {"image16/image.hex", 16},
        {"image8/image.hex", 8},
        {"walk16/expected/proj.bin.hex", 16},
        {"walk8/expected/proj.bin.hex", 8},
    };
    KoTempDir tmp;
    for (const auto& c : cases) {
        const std::string image = tmp / "proj.bin";
        // ReadHexFixture turns the hex text into bytes, so the check runs on the binary image
        // itself.
        WriteBytes(image, ReadHexFixture(kLinkFixtures + c.hex));
        EXPECT_EQ(BinGetFileType(image), c.type) << c.hex;
        EXPECT_TRUE(BinIsValidFile(image)) << c.hex;
    }
}

}  // namespace
