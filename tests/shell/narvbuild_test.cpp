// One build as the window's commands run it: a fresh log beside the source.
#include "shell/narvbuild.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/narvtemplates.h"
#include "tests/kit/tempdir.h"

namespace {

// The first build fails on #error, and the old log content is replaced by only the new message.
// The second build succeeds, empties the log and leaves a.tmp beside the source.
TEST(NarvBuildTest, LineBuildWritesAFreshLogBesideTheSource) {
    KoTempDir dir;
    const std::string source = dir.Write("a.kcs", "int x;\n#error stop\n");
    dir.Write("message.log", "old messages\n");
    const std::string log = NarvLogPath(source);
    EXPECT_FALSE(NarvBuildLine(NarvCommandLine(kNarvCmPreprocessor, 8, source), source, log));
    EXPECT_EQ(dir.Read("message.log"), source + "[2,0] stop\n");
    dir.Write("a.kcs", "int x;\n");
    EXPECT_TRUE(NarvBuildLine(NarvCommandLine(kNarvCmPreprocessor, 8, source), source, log));
    EXPECT_EQ(dir.Read("message.log"), "");
    EXPECT_TRUE(dir.Exists("a.tmp"));
}

// A blank in the folder name must not split the command line; the output and the log must both
// land inside "my project".
TEST(NarvBuildTest, SourceWithABlankInItsPath) {
    KoTempDir dir;
    ASSERT_EQ(mkdir((dir / "my project").c_str(), 0755), 0);
    const std::string source = dir.Write("my project/a.kcs", "int x;\n");
    EXPECT_TRUE(NarvBuildLine(NarvCommandLine(kNarvCmPreprocessor, 8, source), source, NarvLogPath(source)));
    EXPECT_TRUE(dir.Exists("my project/a.tmp"));
    EXPECT_EQ(dir.Read("my project/message.log"), "");
}

// A make file that is also the log is refused, and its text stays as written, so the build never
// overwrites its own input.
TEST(NarvBuildTest, MakeFileThatIsTheLogIsRefused) {
    KoTempDir dir;
    dir.Write("message.log", "$(FILE) /d x\n");
    EXPECT_FALSE(NarvBuildMakeFile(dir / "message.log", dir / "message.log"));
    EXPECT_EQ(dir.Read("message.log"), "$(FILE) /d x\n");
}

}  // namespace
