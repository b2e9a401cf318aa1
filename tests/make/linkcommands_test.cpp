// The linker's build steps: "$(LINK)" in link mode, "$(FIRMWARE)",
// "$(LIB)" and "$(INTERPRET)".
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/textfile.h"
#include "tests/link/linktestmodules.h"
#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"

namespace {

using kotest::Bytes;

// Failed targets are kept in lower case.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class LinkCommandsTest : public MakeLineTest {
protected:
    void SetUp() override {
        MakeLineTest::SetUp();
        // A screen that starts a task.
        kotest::WriteObject(dir / "a.obj", "a.kas", [](KoObjData& o) {
            o.WriteScrBegin(1, 1, "S@00");
            o.WriteExport();
            o.WriteFixup(2, KoObjData::Proc16, KoObjData::RefAdr, 0, 2);
            o.WriteCode(Bytes(std::string("\x00\x55\x00\x00", 4)), 4);
            o.WriteScrEnd();
            o.WriteImport(2, KoParserIds::Task, 0, "_t()");
        });
        kotest::WriteObject(dir / "b.obj", "b.kas", [](KoObjData& o) { kotest::Task(o, 1, "_t()"); });
    }
    std::vector<std::string> Failed() const {
        std::vector<std::string> names;
        for (const auto& f : make->failedTargets)
            names.push_back(f.name);
        return names;
    }
};

TEST_F(LinkCommandsTest, LinkModes) {
    struct Case {
        const char* line;
        bool ok;
        const char* log;  // "" for none; a line beginning with a name names a file of the project, "@/" too
        std::vector<std::string> failed;
        const char* image;  // the image written, or null
    };
    const std::vector<Case> cases = {
        {"$(LINK) out a.obj+b.obj", true, "", {}, "out.bin"},
        {"$(LINK) /d /c /t out a.obj++b.obj proj", true, "", {}, "out.bin"},
        {"$(LINK) /e out2 b.obj+a.obj", true, "", {}, "out2.bin"},
        {"$(LINK) /m /o out3 a.obj+b.obj", true, "", {}, "out3.bin"},
        {"$(LINK) out", false, " Error 7004: Invalid number of parameters!(Link)", {"out"}, nullptr},
        // Join mode reads finished images; a missing one fails the join.
        {"$(LINK) /b all a.bin+b.bin", false, " Error 7001: Unable to read the file!(@/a.bin)", {"all"}, nullptr},
        // The switch fails before the image is read: nothing to record.
        {"$(LINK) /q out a.obj", false, " Error 7003: Invalid parameter!(q)", {}, nullptr},
        {"$(LINK) out4 a.obj", false, "out4.bin Error 9011: Identifier is not exported!(_t())", {"out4"}, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.ok) << c.line;
        std::string expected = c.log;
        if (!expected.empty() && expected[0] != ' ') expected = dir / expected;
        for (size_t at = expected.find("@/"); at != std::string::npos; at = expected.find("@/", at))
            expected.replace(at, 1, dir.path());
        if (!expected.empty()) expected += "\n";
        EXPECT_EQ(Log(), expected) << c.line;
        EXPECT_EQ(Failed(), c.failed) << c.line;
        if (c.image) EXPECT_TRUE(Exists(c.image)) << c.line;
    }
    EXPECT_FALSE(Exists("out4.bin"));
    // The first byte tells the format; /c and /t wrote the cross reference,
    // the named definition file took the task's number. The failed
    // "$(LINK) out" moved the image and cross reference of out to their
    // backup names.
    EXPECT_FALSE(Exists("out.bin"));
    EXPECT_FALSE(Exists("out.crf"));
    EXPECT_EQ(Read("out.~in").substr(0, 3), "\x1b\x1b<");
    EXPECT_EQ(Read("out2.bin").substr(0, 2), "\x1b\x4b");
    EXPECT_TRUE(Exists("out.~rf"));
    EXPECT_NE(Read("proj.def").find("_t=0"), std::string::npos);
    EXPECT_NE(Read("out3.def").find("_t=0"), std::string::npos);
}

// A link step into an image and cross reference not written yet: the folder
// is listed as often for forty modules as for one.
TEST_F(LinkCommandsTest, LinkStepListsTheFolderOncePerOutput) {
    const auto listings = [&](const std::string& image, int modules) {
        std::string line = "$(LINK) /c " + image + " ";
        for (int m = 0; m < modules; ++m) {
            const std::string name = "m" + std::to_string(m);
            const std::string screen = "S" + std::to_string(m) + "@00";
            kotest::WriteObject(dir / (name + ".obj"), name + ".kas", [&](KoObjData& o) {
                kotest::Screen(o, 1, static_cast<uint16_t>(m + 1), screen.c_str());
            });
            line += (m ? "+" : "") + name + ".obj";
        }
        const uint64_t before = KoFolderListingCount();
        EXPECT_TRUE(Run(line)) << Log();
        EXPECT_TRUE(Exists(image + ".bin"));
        return KoFolderListingCount() - before;
    };
    const uint64_t one = listings("one", 1);
    EXPECT_EQ(listings("forty", 40), one);
}

// The firmware image of fw.KFI with the key of fw.KEY; a failure never shows the key.
TEST_F(LinkCommandsTest, Firmware) {
    Write("fw.KFI", "FIRMWARE");
    Write("fw.KEY", "[Firmware]\nKey=SECRET-KEY\n");
    EXPECT_TRUE(Run("$(FIRMWARE) fw"));
    EXPECT_NE(Read("fw.bin").find("SECRET-KEY"), std::string::npos);
    EXPECT_NE(Read("fw.bin").find("FIRMWARE"), std::string::npos);

    std::filesystem::create_directories(dir / "out.bin");
    EXPECT_FALSE(Run("$(FIRMWARE) fw out"));
    EXPECT_EQ(Log(), dir / "out.bin Error 9002: Unable to open the file!(ReadFirmware)\n");
    EXPECT_EQ(Failed(), std::vector<std::string>{"out"});
    // Without an image name the completed image is what failed; before
    // it is formed, an empty name.
    EXPECT_FALSE(Run("$(FIRMWARE) gone"));
    EXPECT_EQ(Failed(), std::vector<std::string>{Lower(dir / "gone.bin")});
    EXPECT_FALSE(Run("$(FIRMWARE) /x fw"));
    EXPECT_EQ(Log(), " Error 7003: Invalid parameter!(x)\n");
    EXPECT_EQ(Failed(), std::vector<std::string>{""});
}

TEST_F(LinkCommandsTest, Interpret) {
    EXPECT_TRUE(Run("$(INTERPRET) /o a.obj list"));
    EXPECT_NE(Read("list.txt").find("MODBEGIN a.kas {"), std::string::npos);
    EXPECT_TRUE(Run("$(LINK) out a.obj+b.obj"));
    EXPECT_TRUE(Run("$(INTERPRET) out.bin"));
    EXPECT_NE(Read("out.txt").find("ERROR(S)   : 0"), std::string::npos);

    // A failed listing records the listing named on the line, and only that;
    // the listing holds the error that ended it, which the log shows too.
    EXPECT_FALSE(Run("$(INTERPRET) missing.bin named"));
    EXPECT_EQ(Failed(), std::vector<std::string>{"named"});
    EXPECT_NE(Read("named.txt").find("Error 6001"), std::string::npos);
    EXPECT_NE(Log().find("Error 6001"), std::string::npos);
    // Without a listing name the completed listing is what failed.
    EXPECT_FALSE(Run("$(INTERPRET) missing.bin"));
    EXPECT_EQ(Failed(), std::vector<std::string>{Lower(dir / "missing.txt")});
    EXPECT_NE(Read("missing.txt").find("Error 6001"), std::string::npos);
}

TEST_F(LinkCommandsTest, Library) {
    EXPECT_FALSE(Run("$(LIB)"));
    EXPECT_EQ(Log(), " Error 7004: Invalid number of parameters!\n");
    EXPECT_EQ(Failed(), std::vector<std::string>{""});

    EXPECT_TRUE(Run("$(LIB) proj.lib ++a.obj +a.obj -*none.kas"));
    EXPECT_EQ(Read("proj.lib"), Read("a.obj"));
    // A module that cannot be read records the library; the library stays.
    EXPECT_FALSE(Run("$(LIB) proj.lib +missing.obj"));
    EXPECT_EQ(Log(), "missing.obj Error 8001: Unable to access the file!(AddObj)\n");
    EXPECT_EQ(Failed(), std::vector<std::string>{"proj.lib"});
    EXPECT_EQ(Read("proj.lib"), Read("a.obj"));
}

}  // namespace
