// Joining download images ("$(LINK) /b", "/m"): the images a join refuses,
// and the old image of the output's name, which a failed join leaves alone.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/kit/fixture.h"
#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"

namespace {

class ImageJoinTest : public MakeLineTest {
protected:
    void SetUp() override {
        MakeLineTest::SetUp();
        image8 = KoFixture::Case("make", "join8").Read("a.bin.hex");
        image16 = KoFixture::Case("make", "join16").Read("a.bin.hex");
        ASSERT_EQ(image8.size(), 68u);
        ASSERT_EQ(image16.size(), 99u);
        Write("a8.bin", image8);
        Write("a16.bin", image16);
        // The blocks of the 16-bit image: start 28 bytes, comment 28, program
        // 18, information 14, stop 11.
        Write("nostop.bin", image16.substr(0, 88));
        Write("noinfo.bin", image16.substr(0, 74) + image16.substr(88));
        Write("cut.bin", image16.substr(0, 60));
        Write("short8.bin", image8.substr(0, 22) + image8.substr(34, 33));
        Write("junk.bin", "not an image at all");
        Write("tiny.bin", "\x1b\x1b");
    }

    std::string image8, image16;
};

TEST_F(ImageJoinTest, RefusedImages) {
    const struct {
        const char* line;
        const char* log;  // "@/" is the project folder
        const char* failed;
    } cases[] = {
        {"$(LINK) /b all a8.bin", " Error 7007: Invalid file format!(@/a8.bin)", "all"},
        {"$(LINK) /b /e all a16.bin", " Error 7007: Invalid file format!(@/a16.bin)", "all"},
        {"$(LINK) /m all a16.bin+junk.bin", " Error 7007: Invalid file format!(@/junk.bin)", "all"},
        // Too short for the head and tail of an 8-bit image.
        {"$(LINK) /b /e all a8.bin+short8.bin", " Error 7007: Invalid file format!(@/short8.bin)", "all"},
        {"$(LINK) /b all none.bin", " Error 7001: Unable to read the file!(@/none.bin)", "all"},
        {"$(LINK) /b all tiny.bin", " Error 7001: Unable to read the file!(@/tiny.bin)", "all"},
        {"$(LINK) /b all a16.bin+cut.bin", " Error 7001: Unable to read the file!(@/cut.bin)", "all"},
        {"$(LINK) /b all nostop.bin", " Error 7005: Write error on file!(@/all.bin)", "all"},
        {"$(LINK) /m all nostop.bin", " Error 7005: Write error on file!(@/all.bin)", "all"},
        {"$(LINK) /b all noinfo.bin", " Error 7005: Write error on file!(@/all.bin)", "all"},
        {"$(LINK) /b all a16.bin+ALL.BIN", " Error 7004: Invalid number of parameters!(@/all.bin)", "all"},
        {"$(LINK) /b all +", " Error 7004: Invalid number of parameters!(Link)", "all"},
        {"$(LINK) /b all", " Error 7004: Invalid number of parameters!(Link)", "all"},
        {"$(LINK) /b", " Error 7004: Invalid number of parameters!(Link)", nullptr},
    };
    for (const auto& c : cases) {
        Write("all.bin", "OLD");
        EXPECT_FALSE(Run(c.line)) << c.line;
        std::string expected = c.log;
        const size_t at = expected.find("@/");
        if (at != std::string::npos) expected.replace(at, 1, dir.path());
        EXPECT_EQ(Log(), expected + "\n") << c.line;
        EXPECT_EQ(make->failedTargets.size(), c.failed ? 1u : 0u) << c.line;
        if (c.failed) EXPECT_TRUE(make->IsInvalidDst(c.failed)) << c.line;
        // A failed join leaves no stale image under the name, unless the old
        // image is one of the join's inputs: that stays.
        const bool input = std::string(c.line).find("ALL.BIN") != std::string::npos;
        if (c.failed && !input) {
            EXPECT_FALSE(Exists("all.bin")) << c.line;
            EXPECT_EQ(Read("all.~in"), "OLD") << c.line;
        } else {
            EXPECT_EQ(Read("all.bin"), "OLD") << c.line;
        }
        std::remove((dir / "all.~in").c_str());
    }
}

// The 8-bit name field holds 12 bytes: a longer name is cut.
TEST_F(ImageJoinTest, LongNameIsCut) {
    EXPECT_TRUE(Run("$(LINK) /b /e averylongname a8.bin"));
    const std::string joined = Read("averylongname.bin");
    ASSERT_EQ(joined.size(), image8.size());
    EXPECT_EQ(joined.substr(37, 12), "averylongnam");
    EXPECT_EQ(joined.substr(0, 37), image8.substr(0, 37));
    EXPECT_EQ(joined.substr(49, 14), image8.substr(49, 14));
}

// "m" is remembered apart from "b": after /m a later /b still keeps each
// image's blocks; /e joins 8-bit images whichever of the two was given.
TEST_F(ImageJoinTest, SwitchesChooseTheJoiner) {
    EXPECT_TRUE(Run("$(LINK) /m /b many a16.bin+a16.bin"));
    EXPECT_TRUE(Run("$(LINK) /b one a16.bin+a16.bin"));
    const auto count = [](const std::string& bytes, const std::string& what) {
        size_t n = 0;
        for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1))
            ++n;
        return n;
    };
    const std::string comment = "\x1b\x1b" "0";
    EXPECT_EQ(count(Read("many.bin"), comment), 2u);
    EXPECT_EQ(count(Read("one.bin"), comment), 1u);
    EXPECT_EQ(Read("many.bin").size(), 99u + 99u - 28u - 11u);
    EXPECT_EQ(Read("one.bin").size(), 99u + 18u);
    EXPECT_TRUE(Run("$(LINK) /m /e eight a8.bin+a8.bin"));
    EXPECT_EQ(Read("eight.bin").size(), 68u + 68u - 22u - 34u);
}

}  // namespace
