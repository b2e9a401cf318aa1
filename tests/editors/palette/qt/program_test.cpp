// The program kopaledt started by the integrated environment (a fake
// environment server), offscreen: the commands ADAPT and CLOSE, and the
// close timer once the environment is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/editors/common/qt/fakeenvironment.h"
#include "tests/editors/palette/qt/paledtest.h"

namespace {

using namespace std::chrono_literals;

// Reads a fixture whole and in binary, so stored line ends are compared exactly. A fixture that
// cannot be opened yields an empty string, and the comparison then fails instead of the test
// crashing.
std::string Golden(const std::string& name) {
    std::ifstream in(paltest::Fixture(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The status counts only if it was collected and shows a normal exit with code 0. An empty
// optional (still running at the deadline) or a death by signal gives false.
bool ExitedNormally(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// Ended by itself with status 1 (no signal, no abort).
bool ExitedWithOne(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 1;
}

// Splits on '\n' with getline, keeping any '\r'. A last line without a newline still counts, and a
// trailing newline adds no empty line, so "a\nb\n" gives two lines.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of standard error the program wrote itself.
std::vector<std::string> OwnLines(const std::string& text) {
    // rfind with position 0 matches only at the start of the line. Lines written by Qt or the
    // platform are dropped, so counts see only the program's own messages.
    std::vector<std::string> own;
    for (const std::string& line : LinesOf(text))
        if (line.rfind("kopaledt: ", 0) == 0) own.push_back(line);
    return own;
}

// Each test gets a running fake environment server and a fresh temporary folder that serves as the
// program's working directory. The ASSERT in SetUp keeps the test body from running when the
// server cannot start.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(environment.Start()); }
    paledtest::Program Start(const std::vector<std::string>& args) {
        // Passes "offscreen" as the fourth argument. The tests that expect a display error build
        // Program themselves with nullptr there.
        return paledtest::Program(KO_KOPALEDT, args, dir.path(), "offscreen");
    }
    kotest::FakeEnvironment environment;
    KoTempDir dir;
};

TEST_F(ProgramTest, AdaptTakesThePaletteFromTheBitmapSavesAndExits) {
    std::ifstream demo(paltest::Fixture("project/demo.kpf"), std::ios::binary);
    // The program is given dir / "x.kpf", so the copy must be written under that same name in the
    // temporary folder.
    dir.Write("x.kpf", std::string(std::istreambuf_iterator<char>(demo), {}));
    // 256 colours, of which a palette of the environment keeps 222.
    dir.Write("logo.bmp", paltest::MakeBmp(8, paltest::Ramp(256), 0));
    paledtest::Program program =
        Start({"-kovra", dir / "x.kpf", "-palette=Palette3", "-bitmap=logo.bmp", "-command=ADAPT"});
    ASSERT_GT(program.Pid(), 0);
    // WaitExit answers an empty optional if the program is still running when the time is up.
    // ExitedNormally then fails instead of reading a missing status.
    EXPECT_TRUE(ExitedNormally(program.WaitExit(60s)));
    EXPECT_EQ(dir.Read("x.kpf"), Golden("adapt/expected.kpf"));
}

// The file does not exist beforehand. CLOSE must create it with exactly the golden new-project
// bytes and exit with 0.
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
    // Must come back empty: 1.5 s after the file appeared, the editor is still running while the
    // environment exists.
    EXPECT_FALSE(program.WaitExit(1500ms));
    // Stopping the server is the only change between the two waits, so the exit that follows is
    // caused by the environment going away.
    environment.Stop();
    EXPECT_TRUE(ExitedNormally(program.WaitExit(20s)));
}

TEST_F(ProgramTest, WithoutADisplayOneLineAndStatusOne) {
    // Three command lines: a plain file, -kovra with a file, and a full ADAPT. Each is started
    // with nullptr as platform and must fail the same way.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {dir / "x.kpf"},
             {"-kovra", dir / "x.kpf"},
             {"-kovra", dir / "x.kpf", "-palette=Palette1", "-bitmap=logo.bmp", "-command=ADAPT"},
         }) {
        paledtest::Program program(KO_KOPALEDT, args, dir.path(), nullptr, dir / "stderr.txt");
        // Streams args.size() (1, 2 or 5) so a failure shows which of the three command lines it
        // was.
        EXPECT_TRUE(ExitedWithOne(program.WaitExit(60s))) << args.size();
        const std::vector<std::string> lines = LinesOf(dir.Read("stderr.txt"));
        ASSERT_EQ(lines.size(), 1u) << dir.Read("stderr.txt");
        EXPECT_EQ(lines[0].rfind("kopaledt: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("display"), std::string::npos) << lines[0];
        // An empty read means x.kpf was never created, although a -kovra start on an unknown file
        // creates it (see AnUnknownFileWithKovraIsCreated).
        EXPECT_TRUE(dir.Read("x.kpf").empty());  // nothing was started
    }
}

TEST_F(ProgramTest, CloseNeedsNoDisplay) {
    // The same nullptr platform as above, yet CLOSE exits with 0 and writes the file. CLOSE is
    // handled without a display, unlike the three cases above.
    paledtest::Program program(KO_KOPALEDT, {"-kovra", dir / "new.kpf", "-command=CLOSE"}, dir.path(),
                               nullptr, dir / "stderr.txt");
    EXPECT_TRUE(ExitedNormally(program.WaitExit(60s))) << dir.Read("stderr.txt");
    EXPECT_EQ(dir.Read("new.kpf"), Golden("new_project.kpf"));
}

TEST_F(ProgramTest, CloseWhoseSaveFailsSaysSoAndEndsWithOne) {
    std::ifstream demo(paltest::Fixture("project/demo.kpf"), std::ios::binary);
    const std::string project(std::istreambuf_iterator<char>(demo), {});
    dir.Write("plain.txt", "a file, not a folder");
    struct Case {
        const char* what;
        std::string file;
        long fileSizeLimit;  // -1: none
    };
    // The first case passes the result of dir.Write, the full path of the written copy, as the
    // file the program saves.
    const Case cases[] = {
        // A disk that takes no more than 1000 bytes of a file (the project
        // has 1163; the messages fit): the save fails part way.
        {"full disk", dir.Write("full.kpf", project), 1000},
        {"new file in a missing folder", dir / "missing/new.kpf", -1},
        {"new file below a plain file", dir / "plain.txt/new.kpf", -1},
    };
    for (const Case& c : cases) {
        paledtest::Program program(KO_KOPALEDT, {"-kovra", c.file, "-command=CLOSE"}, dir.path(), "offscreen",
                                   dir / "stderr.txt", c.fileSizeLimit);
        const std::optional<int> status = program.WaitExit(60s);
        // ASSERT here so that *status on the next line is never read from an empty optional.
        ASSERT_TRUE(status) << c.what << ": still running";
        EXPECT_TRUE(ExitedWithOne(status)) << c.what << " " << *status;
        // Said once, however many steps met the failure.
        const std::vector<std::string> own = OwnLines(dir.Read("stderr.txt"));
        ASSERT_EQ(own.size(), 1u) << c.what << "\n" << dir.Read("stderr.txt");
        // The message quotes the file exactly as it was passed on the command line, folder part
        // included.
        EXPECT_EQ(own[0], "kopaledt: Unable to write the file '" + c.file + "'!") << c.what;
    }
    // After all cases, the missing folder's file still reads empty: the failed CLOSE created
    // neither the file nor a readable file at that path.
    EXPECT_TRUE(dir.Read("missing/new.kpf").empty());
}

// ADAPT that cannot take the palette says why in one line, ends with
// status 1 and writes nothing: no new palette file, no change, no backup.
TEST_F(ProgramTest, AdaptThatCannotBeDoneSaysSoAndWritesNothing) {
    std::ifstream demo(paltest::Fixture("project/demo.kpf"), std::ios::binary);
    const std::string project(std::istreambuf_iterator<char>(demo), {});
    dir.Write("x.kpf", project);
    dir.Write("logo.bmp", paltest::MakeBmp(8, paltest::Ramp(256), 0));
    // Opening a FIFO for reading blocks until a writer appears, so this case also needs the
    // program to give up within the 60 s wait.
    ASSERT_EQ(mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string file, palette, bitmap, says;
    };
    // The first case is a project that does not exist yet, q.kpf with palette "P". The others use
    // the fixture copy x.kpf.
    const Case cases[] = {
        {"new project, missing bitmap", dir / "q.kpf", "P", "none.bmp",
         "Unable to open file '" + dir / "none.bmp" + "'!"},
        {"missing bitmap", dir / "x.kpf", "Palette3", "none.bmp",
         "Unable to open file '" + dir / "none.bmp" + "'!"},
        {"FIFO as bitmap", dir / "x.kpf", "Palette3", "fifo.bmp",
         "Unable to open file '" + dir / "fifo.bmp" + "'!"},
        {"palette the project does not have", dir / "x.kpf", "Palette99", "logo.bmp",
         "Unable to open file 'Palette99'!"},
    };
    for (const Case& c : cases) {
        paledtest::Program program(
            KO_KOPALEDT, {"-kovra", c.file, "-palette=" + c.palette, "-bitmap=" + c.bitmap, "-command=ADAPT"},
            dir.path(), "offscreen", dir / "stderr.txt");
        const std::optional<int> status = program.WaitExit(60s);
        ASSERT_TRUE(status) << c.what << ": still running";
        EXPECT_TRUE(ExitedWithOne(status)) << c.what << " " << *status;
        const std::vector<std::string> own = OwnLines(dir.Read("stderr.txt"));
        ASSERT_EQ(own.size(), 1u) << c.what << "\n" << dir.Read("stderr.txt");
        EXPECT_EQ(own[0], "kopaledt: " + c.says) << c.what;
        // Checked for every case, so even the new-project case must not create q.kpf when the
        // bitmap is missing.
        EXPECT_FALSE(dir.Exists("q.kpf")) << c.what;
        // Byte-for-byte equal to the fixture copy written before the loop.
        EXPECT_EQ(dir.Read("x.kpf"), project) << c.what;
        // x.~pf is the name checked for a backup of x.kpf.
        EXPECT_FALSE(dir.Exists("x.~pf")) << c.what;
    }
}

TEST_F(ProgramTest, CloseInAReadOnlyFolderSaysSoAndEndsWithOne) {
    // Root bypasses folder write permission, so every save would succeed and the expected failure
    // could not occur.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    const std::string folder = dir / "locked";
    mkdir(folder.c_str(), 0700);
    // First a new file in the read-only folder, then an existing file there.
    for (const char* name : {"new.kpf", "x.kpf"}) {
        if (std::string(name) == "x.kpf") {
            // The folder is made writable for a moment so x.kpf can be placed, then set read-only
            // again just below.
            chmod(folder.c_str(), 0700);
            dir.Write("locked/x.kpf", Golden("new_project.kpf"));
        }
        // 0500 gives the owner read and search rights but no write right, so no file in the folder
        // can be created, replaced or removed.
        chmod(folder.c_str(), 0500);
        const std::string file = folder + "/" + name;
        paledtest::Program program(KO_KOPALEDT, {"-kovra", file, "-command=CLOSE"}, dir.path(), "offscreen",
                                   dir / "stderr.txt");
        EXPECT_TRUE(ExitedWithOne(program.WaitExit(60s))) << name;
        // Searches the whole of stderr instead of counting lines, so only the message itself is
        // required here.
        EXPECT_NE(dir.Read("stderr.txt").find("Unable to write the file '" + file + "'!"), std::string::npos)
            << dir.Read("stderr.txt");
    }
    // Entries of a folder without write permission cannot be unlinked, so write access is given
    // back before the temporary folder is cleared.
    chmod(folder.c_str(), 0700);
}

}  // namespace
