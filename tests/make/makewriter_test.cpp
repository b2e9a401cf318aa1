// The make-file writer: the lines it writes, and make files it wrote run
// through the shell in batch mode.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/kit/fixture.h"
#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"

namespace {

using CMD = KoMake::CMD;
using RULE = KoMake::RULE;

// Each case writes one command through a fresh driver and compares the whole text. A rule line
// comes first only when both source and destination are given and the rule is not kRuleNone:
// destination, then ":" for kRuleNewer, "?:" for kRuleExists or "!:" for kRuleAll, then the
// dependencies. The command follows, indented three spaces. In the second case, "/B /E",
// "A.BIN+b.bin" and "ALL.bin" are lowered in the command, while the dependencies
// "a.bin+B.bin,c*d-e" are split at "+", ",", "*" and "-" into "a.bin B.bin c d e" with their case
// kept.
TEST(MakeWriterTest, CommandLines) {
    const struct {
        // The order puts the source first for kCmdSrcDst and kCmdSrcDstThird, and the destination
        // first for the two Dst forms. The third name is written, lowered, only by the Third forms
        // and only when it is not empty, so "proj" is dropped for kCmdDstSrc.
        CMD order;
        RULE rule;
        const char* name;
        const char* switches;
        const char* source;
        const char* dependencies;
        const char* destination;
        const char* third;
        const char* text;
    } cases[] = {
        {KoMake::kCmdSrcDst, KoMake::kRuleNewer, "asm", nullptr, "MAIN.KAS", nullptr, "main.obj", nullptr,
         "main.obj: MAIN.KAS\n   $(ASM) main.kas main.obj\n"},
        {KoMake::kCmdSrcDst, KoMake::kRuleNewer, "Link", "/B /E", "A.BIN+b.bin", "a.bin+B.bin,c*d-e", "ALL.bin",
         nullptr, "all.bin: a.bin B.bin c d e\n   $(LINK) /b /e a.bin+b.bin all.bin\n"},
        {KoMake::kCmdSrcDst, KoMake::kRuleExists, "asm", "", "a.kas", nullptr, "a.obj", nullptr,
         "a.obj?: a.kas\n   $(ASM) a.kas a.obj\n"},
        {KoMake::kCmdSrcDst, KoMake::kRuleAll, "asm", "/l", "a.kas", nullptr, "a.obj", nullptr,
         "a.obj!: a.kas\n   $(ASM) /l a.kas a.obj\n"},
        // A directory separator in a dependency stays.
        {KoMake::kCmdSrcDst, KoMake::kRuleNewer, "cmp", nullptr, "src/main.kcs", nullptr, "main.kas", nullptr,
         "main.kas: src/main.kcs\n   $(CMP) src/main.kcs main.kas\n"},
        {KoMake::kCmdSrcDst, KoMake::kRuleNone, "asm", nullptr, "a.kas", nullptr, "a.obj", nullptr,
         "$(ASM) a.kas a.obj\n"},
        {KoMake::kCmdDstSrc, KoMake::kRuleNone, "link", "/e", "a.obj+b.obj", nullptr, "out", "proj",
         "$(LINK) /e out a.obj+b.obj\n"},
        {KoMake::kCmdDstSrcThird, KoMake::kRuleNone, "link", nullptr, "a.obj", nullptr, "out", "",
         "$(LINK) out a.obj\n"},
        {KoMake::kCmdDstSrcThird, KoMake::kRuleNone, "link", nullptr, "a.obj", nullptr, "out", "Proj",
         "$(LINK) out a.obj proj\n"},
        {KoMake::kCmdSrcDstThird, KoMake::kRuleNone, "prc", "/d", "m.kcs", nullptr, "", "p.def",
         "$(PRC) /d m.kcs p.def\n"},
        // Without source or destination there is no rule line.
        {KoMake::kCmdSrcDst, KoMake::kRuleNewer, "file", "/d", "old.kas", nullptr, nullptr, nullptr,
         "   $(FILE) /d old.kas\n"},
        {KoMake::kCmdSrcDst, KoMake::kRuleNone, "", "", "a.kas", nullptr, nullptr, nullptr, "a.kas\n"},
        {KoMake::kCmdSrcDst, KoMake::kRuleNone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        KoMake make(nullptr);
        // The false flag leaves the stream with the test, so a stack stream declared in the loop
        // body is fine.
        make.BuildMake(&out, false);
        make.WriteCommand(c.order, c.rule, c.name, c.switches, c.source, c.dependencies, c.destination, c.third);
        make.WriteEnd();
        EXPECT_EQ(out.str(), c.text) << c.text;
    }
}

// WriteComment(nullptr) gives an empty line, a null value gives "name=" with nothing after it, and
// a null name writes nothing. The backslash in the value is written as it stands.
TEST(MakeWriterTest, CommentsAndDefinitions) {
    std::ostringstream out;
    KoMake make(nullptr);
    // Nothing is written before a writer is set.
    make.WriteComment("lost");
    make.WriteDefine("@path_src", "lost");
    make.BuildMake(&out, false);
    make.WriteComment("Panel project");
    make.WriteComment(nullptr);
    make.WriteDefine("@path_src", "C:\\src");
    make.WriteDefine("@path_tmp", nullptr);
    make.WriteDefine(nullptr, "x");
    make.WriteEnd();
    // A writer that does not own its stream stays after WriteEnd.
    make.WriteComment("more");
    EXPECT_EQ(out.str(), "# Panel project\n\n@path_src=C:\\src\n@path_tmp=\n# more\n");
}

// An owned stream is deleted when its writer ends, when another writer takes
// its place and when the build driver goes; the sanitizer sees any leak.
TEST(MakeWriterTest, OwnedStreams) {
    KoMake make(nullptr);
    // Each BuildMake here hands over a heap stream. The second call must delete the first stream,
    // WriteEnd must delete the second and clear the writer, and the driver's destructor must
    // delete the third.
    make.BuildMake(new std::ostringstream, true);
    make.WriteComment("a");
    make.BuildMake(new std::ostringstream, true);
    make.WriteEnd();
    EXPECT_EQ(make.writer, nullptr);
    make.BuildMake(new std::ostringstream, true);
}

#ifdef KO_NARV32
// The writer's make file runs through narv32 -visible=false; its rule keeps
// the second run from copying again.
TEST_F(MakeTest, WrittenMakeFileRunsInBatchMode) {
    std::filesystem::create_directories(dir / "src");
    std::filesystem::create_directories(dir / "out");
    Write("src/a.kas", "A");
    Write("out/proj.def", "[Variable]\nMotor Speed=1\n");
    Write("out/a8.bin", KoFixture::Case("make", "join8").Read("a.bin.hex"));
    {
        KoMake make(nullptr);
        make.BuildMake(new std::ofstream(dir / "build.mak", std::ios::binary), true);
        make.WriteComment("The panel project");
        make.WriteDefine("@path_src", "src");
        make.WriteDefine("@path_dst", "out");
        make.WriteComment(nullptr);
        // The rule line keeps "A.KAS" as given, while the command lowers it.
        make.WriteCommand(KoMake::kCmdSrcDst, KoMake::kRuleNewer, "file", "/c", "A.KAS", nullptr, "b.kas", nullptr);
        make.WriteCommand(KoMake::kCmdSrcDstThird, KoMake::kRuleAll, "hdr", nullptr, "proj.def", nullptr, "panel",
                          "unused");
        make.WriteCommand(KoMake::kCmdDstSrc, KoMake::kRuleNone, "link", "/B /E", "a8.bin+a8.bin", nullptr, "all",
                          nullptr);
    }
    EXPECT_EQ(Read("build.mak"),
              "# The panel project\n@path_src=src\n@path_dst=out\n\n"
              "b.kas: A.KAS\n   $(FILE) /c a.kas b.kas\n"
              "panel!: proj.def\n   $(HDR) proj.def panel unused\n"
              "$(LINK) /b /e all a8.bin+a8.bin\n");
    // DISPLAY and WAYLAND_DISPLAY are removed from the child's environment, and the project path
    // gets a trailing slash.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(KO_NARV32) +
                                "' -visible=false '-path=" + dir.path() + "/' -make=build.mak";
    // The second run has to succeed with an empty message log too; the newer-rule then finds b.kas
    // no older than A.KAS.
    for (int run = 0; run < 2; ++run) {
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        // message.log is read from the project folder and printed to explain a failing run.
        EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << run << ": " << Read("message.log");
        EXPECT_EQ(Read("message.log"), "") << "run " << run;
    }
    EXPECT_EQ(Read("src/b.kas"), "A");
    // The header turns the variable name "Motor Speed" from proj.def into "Motor_Speed".
    EXPECT_NE(Read("src/panel.kch").find("extern const __variable Motor_Speed;"), std::string::npos);
    EXPECT_EQ(Read("out/all.bin").size(), 68u + 68u - 22u - 34u);
}
#endif

}  // namespace
