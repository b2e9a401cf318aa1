// The converters' build steps "$(VTC)", "$(TTC)" and "$(PTC)": switches,
// names and what a failed step records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"

namespace {

// Fixture for the converter steps: each case runs one make line through the fixture's Run and
// reads back the log and the driver's failed targets.
class ConvertCommandsTest : public MakeLineTest {
protected:
    void SetUp() override {
        MakeLineTest::SetUp();
        // v.kvf is the good variable source. bad.kvf lacks the Type key that v.kvf has, and its
        // conversion is expected to fail with error 3061.
        Write("v.kvf", "[Variable]\nVariable1=Level\n[Variable1]\nType=10\nIO=32\nDataword=7\nParam0=3\n");
        Write("bad.kvf", "[Variable]\nVariable1=Level\n[Variable1]\nIO=32\n");
        Write("t.ktf", "[Textlist]\nTextlist1=A\n[Textlist1]\n1=One\n");
        Write("p.kpf", "[Palette]\nPalette2=P\n[Palette2]\nSize=1\nEntry0=1\n");
    }
};

TEST_F(ConvertCommandsTest, SwitchesNamesAndFailures) {
    // Color list that the expected VARIABLE lines end with. The "/E" case expects its line to end
    // right after "#3" instead.
    const std::string colors = " COLORS #57054, #0, #57054, #0, #57054, #0, #57054, #0, #57054\n";
    const struct {
        const char* line;
        bool ok;
        const char* log;  // "" for none; a line beginning with a name names a file of the project
        std::vector<std::string> failed;  // "@/" stands for the project folder
        const char* output;               // the file written, or null
        // Matched with find, so it may be any whole line inside the output rather than the full
        // file.
        std::string line16;               // a line the output holds
    } cases[] = {
        {"$(VTC) v.kvf", true, "", {}, "v.kas", "\tVARIABLE Level@00 EQU ASCII, #32, #7, #3" + colors},
        {"$(VTC) /x v.kvf w.kas third.kas", true, "", {}, "w.kas", "\tVARIABLE Level@00 EQU ASCII, #32, #7, #3" + colors},
        {"$(vtc) /E v.kvf e.kas", true, "", {}, "e.kas", "\tVARIABLE Level@00 EQU ASCII, #32, #7, #3\n"},
        {"$(VTC) /e /x v.kvf x.kas", true, "", {}, "x.kas", "\tVARIABLE Level@00 EQU ASCII, #32, #7, #3" + colors},
        {"$(TTC) t.ktf", true, "", {}, "t.kas", "\tTEXT Text1 EQU #1, \"One\"\n"},
        {"$(PTC) /e p.kpf pal", true, "", {}, "pal.kas", "\tDEFINE BmpColor1 EQU #000, #001, #000, #000, #000\n"},
        {"$(VTC) bad.kvf", false, "bad.kvf Error 3061: Invalid variable type!(Variable1) / Variable1", {"@/bad.kas"},
         nullptr, ""},
        {"$(VTC) /q v.kvf", false, " Error 7003: Invalid parameter!(q)", {""}, nullptr, ""},
        {"$(PTC) p.kpf a.kas b.kas c.kas", false, " Error 7004: Invalid number of parameters!(c.kas)", {""}, nullptr,
         ""},
        {"$(TTC) gone.ktf", false, "gone.ktf Error 3047: Unable to open the file!(@/gone.ktf)", {"@/gone.kas"}, nullptr,
         ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.line), c.ok) << c.line;
        // Builds the expected log. "@/bad.kas" keeps its slash and becomes "<project>/bad.kas",
        // because only the "@" is replaced.
        std::string expected = c.log;
        for (size_t pos; (pos = expected.find("@/")) != std::string::npos;)
            expected.replace(pos, 1, dir.path());
        // A log that begins with a name is made absolute, so "bad.kvf Error ..." becomes
        // "<project>/bad.kvf Error ...". Switch and count errors begin with a space, name no file,
        // and stay as they are.
        if (!expected.empty() && expected[0] != ' ') expected = dir / expected;
        // An empty expectation means the step logged nothing, so no newline is added.
        if (!expected.empty()) expected += "\n";
        EXPECT_EQ(Log(), expected) << c.line;
        // Switch and count errors still record one failed target, whose name is empty ({""}).
        EXPECT_EQ(make->failedTargets.size(), c.failed.size()) << c.line;
        for (std::string name : c.failed) {
            // "@/gone.kas" becomes "<project>/gone.kas". Names without that prefix, such as "",
            // are checked as written.
            if (name.rfind("@/", 0) == 0) name = dir.path() + name.substr(1);
            EXPECT_TRUE(make->IsInvalidDst(name.c_str())) << c.line << " " << name;
        }
        if (c.output) {
            EXPECT_NE(Read(c.output).find(c.line16), std::string::npos) << c.line << ": " << Read(c.output);
        }
    }
    // Checked after all cases: the extra name in the "/x" case was never written.
    EXPECT_FALSE(Exists("third.kas"));
    // The failed conversion of bad.kvf leaves what it wrote under the backup name and nothing
    // under bad.kas.
    EXPECT_TRUE(Exists("bad.~as"));
    EXPECT_FALSE(Exists("bad.kas"));
}

}  // namespace
