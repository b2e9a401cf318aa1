/*
 * Checks how KoImageWriter::WriteBin frames a single block for 16-bit and 8-bit targets. Each case
 * links a fresh KoLinker to "out.bin" and writes one block into a string stream. It then compares
 * the error line raised, the image bytes and the block counters, and for 8-bit targets the running
 * image sum. A case that expects an error checks only the error line.
 */
#include "toolchain/link/imagewriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/kit/fixture.h"
#include "tests/link/linkfixture.h"

namespace {

using kotest::ErrorLine;

using ImageWriterTest = LinkTest;

struct FramingCase {
    const char* what;
    bool target16;
    char type;
    std::string head;
    std::string data;
    const char* bytes;  // hex text of the image; empty when it fails
    int blocks;         // blocks counted
    // For 8-bit cases the expected sum is written out byte by byte, so a term that is missing
    // shows which emitted bytes the writer leaves out of the sum, as in the 'I' case, whose
    // trailing bytes are not counted.
    uint16_t imageSum;  // 8-bit images
    const char* line;   // the error, when it fails
};

TEST_F(ImageWriterTest, BlocksAreFramedForTheirFormat) {
    const std::vector<FramingCase> cases = {
        {"16-bit raw bytes", true, '@', "", "\x01\x02", "01 02", 0, 0, ""},
        {"16-bit unknown type", true, 'Z', "", "", "", 0, 0, "out.bin Error 9006: Undefined frame type!(WriteBin16)"},
        {"8-bit framed block doubles 0x03 in head and data", false, 'F', std::string("\x00\x03", 2), "\x03\x20",
         "1B 46 02  00 03 03  03 03 20  03 20 00", 1, 0x1B + 0x46 + 2 + 3 + 3 + 3 + 3 + 0x20 + 3 + 0x20, ""},
        {"8-bit information trailer outside the sum", false, 'I', "", "\x05", "1B 49 02  05  03 20 00", 1,
         0x1B + 0x49 + 2 + 5, ""},
        {"8-bit program in the old framing", false, 'R', std::string("\x00", 1), "\x01\x02",
         "1B 52 00 00 00 03  00 01 02  00 03", 1, 0x1B + 0x52 + 3 + 1 + 2 + 3, ""},
        {"8-bit raw bytes", false, '@', "", "// x\n", "2F 2F 20 78 0A", 0, 0x2F + 0x2F + 0x20 + 0x78 + 0x0A, ""},
        {"8-bit image has no start block", false, '<', "", "", "", 0, 0,
         "out.bin Error 9006: Undefined frame type!(WriteBin8)"},
    };
    for (const FramingCase& c : cases) {
        // Each case gets a new linker, so block counters and imageSum cannot carry over from an
        // earlier case.
        KoLinker run(nullptr, nullptr);
        // Only the fifth argument changes between cases; it picks the target whose writer,
        // WriteBin16 or WriteBin8, the error text names.
        run.Link("out.bin", nullptr, nullptr, false, c.target16, false, false, false);
        std::ostringstream image;
        KoImageWriter writer(run.Run(), image);
        const std::string line = ErrorLine([&] {
            writer.WriteBin(c.type, reinterpret_cast<const uint8_t*>(c.head.data()),
                            static_cast<uint16_t>(c.head.size()), reinterpret_cast<const uint8_t*>(c.data.data()),
                            static_cast<uint32_t>(c.data.size()));
        });
        EXPECT_EQ(line, c.line) << c.what;
        // A failing case stops here, because no image or counters are expected from it.
        if (*c.line) continue;
        EXPECT_EQ(image.str(), KoDecodeHexText(c.bytes)) << c.what;
        EXPECT_EQ(run.Run().statistics.blocksUsed, c.blocks) << c.what;
        // Every counted block is expected to lower blocksFree by one from zero, so a case with no
        // blocks leaves both counters at 0.
        EXPECT_EQ(run.Run().statistics.blocksFree, -c.blocks) << c.what;
        if (!c.target16) {
            EXPECT_EQ(run.Run().imageSum, c.imageSum) << c.what;
        }
    }
}

}  // namespace
