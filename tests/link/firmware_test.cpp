/*
 * Tests how the linker writes a firmware file into a 16-bit image. Link names the key file as the
 * definition file and the image as its output. ReadFirmware then writes a start block, the
 * firmware cut into parts of at most 1024 bytes each, and a stop block. The tests read the image
 * back through ReadImage16 or the dump reader KoReadFile. Failures must name the file concerned,
 * and must not leave an image behind for a list without firmware records.
 */
#include "toolchain/link/firmware.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/kit/fixture.h"
#include "tests/link/linkfixture.h"
#include "toolchain/link/imageblocks.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/koreadfile.h"

namespace {

using kotest::ErrorLine;

using FirmwareTest = LinkTest;

using Block = kotest::Block16;
using kotest::ReadImage16;

// The firmware part's offset: its head is the tagged 32-bit value "a".
uint32_t PartOffset(const Block& block) {
    // The head is the tag byte, a two-byte value length of 4, and then the offset, high byte
    // first, in bytes 3 to 6. For example, offset 1024 is stored as 00 00 04 00.
    const std::string& h = block.head;
    EXPECT_EQ(h.size(), 7u);
    return (static_cast<uint32_t>(static_cast<uint8_t>(h[3])) << 24) | (static_cast<uint8_t>(h[4]) << 16) |
           (static_cast<uint8_t>(h[5]) << 8) | static_cast<uint8_t>(h[6]);
}

// The arguments are the key file as definition file with the switch on, an empty cross-reference
// name, and the 16-bit lists.
void LinkFirmware(KoLinker& linker, const char* key) {
    linker.Link("fw.bin", key, "", true, true, false, false, false);
}

// The whole image is compared byte for byte, so any change to block layout, tags or sums breaks
// this test. The three blocks used are start, part and stop.
TEST_F(FirmwareTest, ImageHoldsStartPartsAndStop) {
    dir.Write("fw.key", "[Firmware]\nKey=K1\n");
    dir.Write("fw.kfi", "ABC");
    LinkFirmware(linker, "fw.key");
    linker.ReadFirmware("fw.kfi");
    // Start: kind "FI", number 1, the key, size 0; body 24 bytes, sum 0x02B6.
    // Firmware part at offset 0 with the three bytes; body 12 bytes, sum 0x0132.
    // Stop: an empty head; body 2 bytes, sum 0.
    EXPECT_EQ(dir.Read("fw.bin"), KoDecodeHexText(R"(
        1B 1B 3C 00 00 00 18 00 16
            61 00 02 49 46  62 00 02 00 01  63 00 02 4B 31  64 00 04 00 00 00 00
            02 B6
        1B 1B 2F 00 00 00 0C 00 07
            61 00 04 00 00 00 00
            41 42 43
            01 32
        1B 1B 3E 00 00 00 02 00 00
            00 00
    )"));
    EXPECT_EQ(Run().statistics.blocksUsed, 3);
}

// Size of the firmware, and the offset and length expected for each part, in order.
struct SizeCase {
    size_t size;
    std::vector<uint32_t> offsets;
    std::vector<size_t> lengths;
};

// With 2048 bytes, there are exactly two full parts. With 2049, the last byte goes alone into a
// third part at offset 2048. With 0, only start and stop remain. The bytes are i*7, so a part out
// of place changes the joined text.
TEST_F(FirmwareTest, FirmwareIsCutIntoPartsOf1024Bytes) {
    const std::vector<SizeCase> cases = {
        {2048, {0, 1024}, {1024, 1024}},
        {2049, {0, 1024, 2048}, {1024, 1024, 1}},
        {0, {}, {}},
    };
    for (const SizeCase& c : cases) {
        std::string firmware(c.size, '\0');
        for (size_t i = 0; i < c.size; ++i)
            firmware[i] = static_cast<char>(i * 7);
        dir.Write("fw.kfi", firmware);
        KoLinker run(nullptr, nullptr);
        run.Link("fw.bin", nullptr, "", false, true, false, false, false);
        run.ReadFirmware("fw.kfi");
        const std::vector<Block> blocks = ReadImage16(dir.File("fw.bin"));
        // Two more blocks than parts, for start and stop.
        ASSERT_EQ(blocks.size(), c.offsets.size() + 2) << c.size;
        EXPECT_EQ(blocks.front().type, '<');
        EXPECT_EQ(blocks.back().type, '>');
        std::string joined;
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            const Block& part = blocks[i + 1];
            EXPECT_EQ(part.type, '/');
            EXPECT_EQ(PartOffset(part), c.offsets[i]);
            EXPECT_EQ(part.data.size(), c.lengths[i]);
            joined += part.data;
        }
        EXPECT_EQ(joined, firmware);
        // Without the definition file the key is empty.
        EXPECT_NE(blocks.front().head.find(std::string("c\0\0", 3)), std::string::npos);
    }
}

// 1500 bytes give two parts, 1024 and 476. The dump reader must find no errors and one start and
// one stop.
TEST_F(FirmwareTest, ImageDumpReadsItWithoutErrors) {
    dir.Write("fw.kfi", std::string(1500, 'x'));
    KoLinker run(nullptr, nullptr);
    run.Link("fw.bin", nullptr, "", false, true, false, false, false);
    run.ReadFirmware("fw.kfi");
    KoReadFile dump;
    EXPECT_TRUE(dump.Interpret("fw.bin", "fw.txt"));
    EXPECT_EQ(dump.Count(KoReadFile::kErrors), 0u);
    EXPECT_EQ(dump.Count(KoReadFile::kFirmware), 2u);
    EXPECT_EQ(dump.Count(KoReadFile::kStart), 1u);
    EXPECT_EQ(dump.Count(KoReadFile::kStop), 1u);
}

TEST_F(FirmwareTest, FailuresNameTheirFile) {
    dir.Write("fw.kfi", "ABC");
    KoLinker missing(nullptr, nullptr);
    missing.Link("fw.bin", nullptr, "", false, true, false, false, false);
    EXPECT_EQ(ErrorLine([&] { missing.ReadFirmware("none.kfi"); }),
              "none.kfi Error 9002: Unable to open the file!(ReadFirmware)");
    // A folder fails the same way as a missing file.
    EXPECT_EQ(ErrorLine([&] { missing.ReadFirmware("."); }), ". Error 9002: Unable to open the file!(ReadFirmware)");

    KoLinker same(nullptr, nullptr);
    same.Link("fw.kfi", nullptr, "", false, true, false, false, false);
    // Writing the image over the firmware being read is refused, and the firmware keeps its bytes.
    EXPECT_EQ(ErrorLine([&] { same.ReadFirmware("fw.kfi"); }),
              "fw.kfi Error 9002: Unable to open the file!(ReadFirmware)");
    EXPECT_EQ(dir.Read("fw.kfi"), "ABC");

    // The 8-bit lists have no firmware records: the image is not left behind.
    KoLinker eight(nullptr, nullptr);
    // The fifth argument false selects the 8-bit lists. The 8-bit list rejects the start command,
    // and no image may remain.
    eight.Link("fw.bin", nullptr, "", false, false, false, false, false);
    EXPECT_EQ(ErrorLine([&] { eight.ReadFirmware("fw.kfi"); }),
              "fw.kfi Error 400: Unknown instruction or syntax error!, Command: StartLH, Parameter: CMD");
    EXPECT_FALSE(dir.Exists("fw.bin"));
}

}  // namespace
