// The program kosrcedt offscreen, started by the integrated environment (a
// fake environment) for a command: a source or a definition file that
// cannot be used ends the run at once with one line on standard error and
// status 1, without a box to wait on and without creating anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/editors/common/qt/fakeenvironment.h"
#include "tests/editors/common/qt/spawnprogram.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace std::chrono_literals;

// The names in a folder and below it.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(entry.path().string());
    return names;
}

// The lines of standard error the program wrote itself.
std::vector<std::string> OwnLines(const std::string& text) {
    std::vector<std::string> own;
    std::istringstream errors(text);
    for (std::string line; std::getline(errors, line);)
        if (line.rfind("kosrcedt: ", 0) == 0) own.push_back(line);
    return own;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(environment.Start());
        project = dir / "p";
        std::filesystem::create_directory(project);
        dir.Write("p/p.def", "[Define]\n__TERMINAL__=300\n");
        dir.Write("p/p.kop", "");
        ASSERT_EQ(mkfifo((project + "/fifo.kcs").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo((project + "/fifo.def").c_str(), 0600), 0);
        ASSERT_EQ(symlink("/dev/zero", (project + "/zero.kcs").c_str()), 0);
        ASSERT_EQ(symlink("/dev/zero", (project + "/zero.def").c_str()), 0);
        std::filesystem::create_directory(project + "/folder.kcs");
        std::filesystem::create_directory(project + "/folder.def");
    }
    kotest::FakeEnvironment environment;
    KoTempDir dir;
    std::string project;
};

TEST_F(ProgramTest, ACommandOnASourceOrDefinitionThatCannotBeUsedSaysSoAndEndsWithOne) {
    struct Case {
        std::string def;
        std::string source;
        const char* says;  // the start of the message
    };
    const Case cases[] = {
        {"p.def", "fifo.kcs", "Unable to open file"},     {"p.def", "zero.kcs", "Unable to open file"},
        {"p.def", "folder.kcs", "Unable to open file"},   {"p.def", "missing/new.kcs", "Unable to "},
        {"fifo.def", "new.kcs", "Unable to open file"},   {"zero.def", "new.kcs", "Unable to open file"},
        {"folder.def", "new.kcs", "Unable to open file"}, {"missing/p.def", "new.kcs", "Unable to open file"},
    };
    const char* const commands[] = {"ASSIGN", "ASSIST", "KEY"};
    const std::set<std::string> before = NamesIn(project);
    int i = 0;
    for (const Case& c : cases) {
        const std::string command = commands[i++ % 3];
        const std::string what = command + " " + c.def + " " + c.source;
        kotest::EditorProgram program(
            KO_KOSRCEDT,
            {"-kovra", "-def=" + project + "/" + c.def, project + "/" + c.source, "-command=" + command},
            dir.path(), "offscreen", dir / "stderr.txt", -1, project);
        // A box would wait for ever: a run still going after a minute is one.
        const std::optional<int> status = program.WaitExit(60s);
        ASSERT_TRUE(status) << what << ": still running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << what << " " << *status;
        const std::vector<std::string> own = OwnLines(dir.Read("stderr.txt"));
        ASSERT_EQ(own.size(), 1u) << what << "\n" << dir.Read("stderr.txt");
        EXPECT_NE(own[0].find(c.says), std::string::npos) << what << ": " << own[0];
        EXPECT_EQ(NamesIn(project), before) << what;
    }
    struct stat st {};
    ASSERT_EQ(lstat((project + "/fifo.kcs").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
