// The object file of a sample module, frame by frame, against goldens written
// by hand for the 16-bit and the 8-bit target.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/textfile.h"
#include "tests/asm/asmframes.h"
#include "tests/asm/asmtestkit.h"

namespace {

TEST(AsmSampleTest, ObjectFileOfTheSixteenBitTarget) {
    KoPinnedClock clock;
    KoAsmBench bench;
    const std::string source = KoFixture::Case("asm", "sample").Read("sample.kas");
    const KoAsmResult result = bench.Run("sample.kas", source.c_str(), "sample.obj");
    ASSERT_TRUE(result.ok) << (result.log.empty() ? result.exception : result.log.front());
    EXPECT_TRUE(result.log.empty());
    KoCompareFrames(bench, "sample.obj", "sample", "sample16.frames");
}

TEST(AsmSampleTest, ObjectFileOfTheEightBitTarget) {
    KoPinnedClock clock;
    KoAsmBench bench;
    const std::string source = KoFixture::Case("asm", "sample").Read("sample.kas");
    KoAsmOptions narrow;
    narrow.wide = false;
    const KoAsmResult result = bench.Run("sample.kas", source.c_str(), "sample8.obj", narrow);
    ASSERT_TRUE(result.ok) << (result.log.empty() ? result.exception : result.log.front());
    EXPECT_TRUE(result.log.empty());
    KoCompareFrames(bench, "sample8.obj", "sample", "sample08.frames");
}

}  // namespace
