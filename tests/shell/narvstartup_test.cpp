// The shell's path rule and batch-mode switch.
#include "shell/narvstartup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/kit/tempdir.h"

namespace {

TEST(NarvPlaceTest, Table) {
    // NarvPlace puts b's file name in a's folder. For a name that doesn't exist, a trailing
    // separator or a missing extension makes a a folder; otherwise its parent is used, and
    // backslashes become slashes. An empty a leaves b alone. Existing names follow the file
    // system: proj.d is a folder despite its dot, and build is a file.
    KoTempDir dir;
    ASSERT_EQ(mkdir((dir / "proj.d").c_str(), 0755), 0);
    std::ofstream(dir / "build") << "x";
    const struct {
        std::string a, b, expected;
    } cases[] = {
        // Names that do not exist: a trailing separator or no extension is a directory.
        {"/q/proj", "message.log", "/q/proj/message.log"},
        {"/q/proj/", "message.log", "/q/proj/message.log"},
        {"C:\\proj", "message.log", "C:/proj/message.log"},
        {"/q/p/x.mak", "message.log", "/q/p/message.log"},
        {"/q/p/x.mak", "/other/y.mak", "/q/p/y.mak"},
        {"", "message.log", "message.log"},
        {"x.mak", "x.mak", "x.mak"},
        // Existing names are what the file system says.
        {dir / "proj.d", "message.log", dir / "proj.d/message.log"},
        {dir / "build", "message.log", dir / "message.log"},
        {dir.path(), "a.mak", dir / "a.mak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NarvPlace(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(NarvBatchModeTest, PrefixCompare) {
    // Batch mode is a case-sensitive prefix match on "-visible=false" in any argument, so
    // "-visible=falsehood" counts and "-Visible=false" doesn't.
    EXPECT_TRUE(NarvBatchMode({"-visible=false"}));
    EXPECT_TRUE(NarvBatchMode({"-make=x.mak", "-visible=falsehood"}));
    EXPECT_FALSE(NarvBatchMode({"-visible=true", "-make=x.mak"}));
    EXPECT_FALSE(NarvBatchMode({"-Visible=false"}));
    EXPECT_FALSE(NarvBatchMode({}));
}

TEST(NarvStartupTest, NoBuildNoLog) {
    // Without -make nothing is built and no log is named. An unknown switch is ignored.
    const NarvStartup s = NarvRunCommandLine({"-visible=false", "-unknown"});
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(s.builds, 0);
    EXPECT_TRUE(s.logPath.empty());
    EXPECT_EQ(s.ExitCode(), 0);
}

TEST(NarvStartupTest, PathAppliesOnlyToLaterBuilds) {
    KoTempDir p, q;
    std::ofstream(p / "a.mak") << "# nothing\n";
    std::ofstream(q / "a.mak") << "/x\n";
    // -path moves only the -make arguments after it. Here p's make file is built, its log is
    // beside it and the exit code is 0. In the second call the make file is taken from q, whose
    // content gives exit code 1.
    NarvStartup s = NarvRunCommandLine({"-visible=false", "-make=" + (p / "a.mak"), "-path=" + q.path()});
    EXPECT_EQ(s.logPath, p / "message.log");
    EXPECT_EQ(s.ExitCode(), 0);
    s = NarvRunCommandLine({"-visible=false", "-path=" + q.path(), "-make=" + (p / "a.mak")});
    EXPECT_EQ(s.logPath, q / "message.log");
    EXPECT_EQ(s.makePath, q / "a.mak");
    EXPECT_EQ(s.ExitCode(), 1);
}

}  // namespace
