// "$(HDR)": what the generated header declares and what a failed header records.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"

namespace {

class MakeHeaderTest : public MakeTest {
protected:
    bool Run(KoMake& make, const std::string& line) {
        log->str("");
        UseProjectPaths(make);
        return make.Make(line.c_str(), nullptr, true);
    }
    // The declarations of a header: its lines that begin with "extern".
    std::string Declarations(const std::string& name) {
        std::string text = Read(name), out;
        for (size_t at = text.find("extern "); at != std::string::npos; at = text.find("extern ", at + 1))
            out += text.substr(at, text.find('\n', at) + 1 - at);
        return out;
    }
};

// Key lists of any length are declared whole, key by key in file order.
TEST_F(MakeHeaderTest, EveryKeyOfALongList) {
    std::string def = "[Variable]\n", expected;
    for (int i = 0; i < 3000; ++i) {
        const std::string key = "Motor Speed " + std::to_string(i);
        def += key + "=" + std::to_string(i) + "\n";
        expected += "extern const __variable Motor_Speed_" + std::to_string(i) + ";\n";
    }
    ASSERT_GT(def.size(), 40000u);
    Write("proj.def", def);
    KoMake make(nullptr);
    EXPECT_TRUE(Run(make, "$(HDR) proj.def"));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(Declarations("narv.kch"), expected);
}

// A failed header is recorded under its completed name, so that a rule that
// depends on it does not run its step; a header that was there goes to its
// backup name.
TEST_F(MakeHeaderTest, FailedHeaderIsRecorded) {
    Write("narv.kch", "OLD");
    Write("main.kcs", "int x;\n");
    KoMake make(nullptr);
    EXPECT_FALSE(Run(make, "$(HDR) missing.def"));
    EXPECT_EQ(Log(), " Error 7001: Unable to read the file!(" + dir / "missing.def)\n");
    EXPECT_TRUE(make.IsInvalidDst((dir / "narv.kch").c_str()));
    EXPECT_FALSE(Exists("narv.kch"));
    EXPECT_EQ(Read("narv.~ch"), "OLD");
    const std::string rule = "main.tmp: main.kcs " + dir / "narv.kch";
    EXPECT_FALSE(Run(make, rule));
    EXPECT_TRUE(make.IsInvalidDst("main.tmp"));
    EXPECT_FALSE(make.runFlag);
}

// A definition file that is a device that never ends, a pipe without a
// writer or a folder is refused at once like one that cannot be read, and an
// old header stays as it was.
TEST_F(MakeHeaderTest, DefinitionThatIsNoRegularFileIsRefused) {
    const std::string fifo = dir / "pipe.def";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir / "folder.def").c_str(), 0700), 0);
    for (const std::string& def : {std::string("/dev/zero"), fifo, dir / "folder.def"}) {
        Write("narv.kch", "OLD");
        KoMake make(nullptr);
        EXPECT_FALSE(Run(make, "$(HDR) " + def)) << def;
        EXPECT_EQ(Log(), " Error 7001: Unable to read the file!(" + def + ")\n");
        EXPECT_FALSE(Exists("narv.kch"));
        EXPECT_EQ(Read("narv.~ch"), "OLD");
        EXPECT_TRUE(make.IsInvalidDst((dir / "narv.kch").c_str()));
    }
}

// The extension given is replaced by ".kch"; the name keeps its case; the
// third name is ignored.
TEST_F(MakeHeaderTest, Names) {
    Write("proj.def", "[Message]\nAlarm=1\n");
    KoMake make(nullptr);
    EXPECT_TRUE(Run(make, "$(HDR) proj.def Panel.H ignored.txt"));
    EXPECT_EQ(Declarations("Panel.kch"), "extern const __message Alarm;\n");
    EXPECT_FALSE(Exists("Panel.H"));
    EXPECT_FALSE(Exists("ignored.txt"));
}

}  // namespace
