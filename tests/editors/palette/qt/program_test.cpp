// The program kopaledt started by the integrated environment (a fake
// environment server), offscreen: the commands ADAPT and CLOSE, and the
// close timer once the environment is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/editors/common/qt/fakeenvironment.h"
#include "tests/editors/palette/qt/paledtest.h"

namespace {

using namespace std::chrono_literals;

std::string Golden(const std::string& name) {
    std::ifstream in(paltest::Fixture(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ExitedNormally(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(environment.Start()); }
    paledtest::Program Start(const std::vector<std::string>& args) {
        return paledtest::Program(KO_KOPALEDT, args, dir.path(), "offscreen");
    }
    kotest::FakeEnvironment environment;
    KoTempDir dir;
};

TEST_F(ProgramTest, AdaptTakesThePaletteFromTheBitmapSavesAndExits) {
    std::ifstream demo(paltest::Fixture("project/demo.kpf"), std::ios::binary);
    dir.Write("x.kpf", std::string(std::istreambuf_iterator<char>(demo), {}));
    // 256 colours, of which a palette of the environment keeps 222.
    dir.Write("logo.bmp", paltest::MakeBmp(8, paltest::Ramp(256), 0));
    paledtest::Program program =
        Start({"-kovra", dir / "x.kpf", "-palette=Palette3", "-bitmap=logo.bmp", "-command=ADAPT"});
    ASSERT_GT(program.Pid(), 0);
    EXPECT_TRUE(ExitedNormally(program.WaitExit(60s)));
    EXPECT_EQ(dir.Read("x.kpf"), Golden("adapt/expected.kpf"));
}

TEST_F(ProgramTest, CloseCreatesTheNewProjectFileAndExits) {
    paledtest::Program program = Start({"-kovra", dir / "new.kpf", "-command=CLOSE"});
    EXPECT_TRUE(ExitedNormally(program.WaitExit(60s)));
    EXPECT_EQ(dir.Read("new.kpf"), Golden("new_project.kpf"));
}

TEST_F(ProgramTest, ClosesOnceTheEnvironmentIsGone) {
    paledtest::Program program = Start({"-kovra", dir / "y.kpf"});
    // Created at once; the editor stays while the environment is there.
    for (int i = 0; i < 600 && dir.Read("y.kpf").empty(); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(dir.Read("y.kpf"), Golden("new_project.kpf"));
    EXPECT_FALSE(program.WaitExit(1500ms));
    environment.Stop();
    EXPECT_TRUE(ExitedNormally(program.WaitExit(20s)));
}

}  // namespace
