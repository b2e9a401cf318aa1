// The sample project builds in batch mode into a 16-bit and an 8-bit download
// image; both pass the download-image type test, their dumps show the blocks
// the sources define, and the definition and variable files get their numbers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "components/kobinfile.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        std::filesystem::copy(KO_DEMO, dir.path(), std::filesystem::copy_options::recursive);
    }

    // Runs demo.mak through narv32 without a display; the exit code.
    int Build() const {
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(KO_NARV32) +
                                    "' -visible=false '-path=" + dir.path() + "/' -make=demo.mak";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs a program on the project folder with `args`; its exit code, its
    // standard output in `out`.
    int Run(const char* program, const std::string& args, std::string* out = nullptr) const {
        const std::string command =
            "cd '" + dir.path() + "' && '" + program + "' " + args + " > cli.out 2>&1";
        const int status = std::system(command.c_str());
        if (out) *out = dir.Read("cli.out");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The text of `file` from `from` up to the end of the file.
    std::string Tail(const std::string& file, const std::string& from) const {
        const std::string text = dir.Read(file);
        const size_t at = text.find(from);
        return at == std::string::npos ? std::string() : text.substr(at);
    }

    KoTempDir dir;
};

TEST_F(DemoTest, BuildsBothImagesWithoutMessages) {
    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    EXPECT_EQ(dir.Read("message.log"), "");

    const std::string image16 = dir / "out/demo.bin";
    const std::string image8 = dir / "out/demo8.bin";
    EXPECT_EQ(BinGetFileType(image16), 16);
    EXPECT_TRUE(BinIsValidFile(image16));
    EXPECT_EQ(BinGetFileType(image8), 8);
    EXPECT_TRUE(BinIsValidFile(image8));
    EXPECT_EQ(BinGetFileLen(image16), dir.Read("out/demo.bin").size());
    EXPECT_EQ(BinGetFileLen(image8), dir.Read("out/demo8.bin").size());
}

// The dumps' summaries, counted from the sources: programs are the tasks
// Start, Monitor and Count, the procedures level_percent, pump_set and clamp,
// and the linker's start-up task; screens are Main and the start-up screen
// (Service lives in the definition file only and is never written).
TEST_F(DemoTest, DumpsShowEveryResource) {
    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    EXPECT_EQ(Tail("tmp/demo.txt", "BLOCK(S)"),
              "BLOCK(S)   : 21\n"
              "  Start    : 1\n"
              "  Stop     : 1\n"
              "  Comment  : 1\n"
              "  Info     : 1\n"
              "  Screen   : 2\n"
              "  Message  : 1\n"
              "  Text     : 1\n"
              "  Charset  : 2\n"
              "  Program  : 7\n"
              "  Palette  : 1\n"
              "  Variable : 3\n"
              "\n"
              "ERROR(S)   : 0\n"
              "/* EOF */\n");
    // 8-bit: each text and each font character is a block of its own (three
    // texts; the bitmap and the ten digits), and variables sit in the
    // variable table, not in blocks; no palette.
    EXPECT_EQ(Tail("tmp/demo8.txt", "NO BLOCK(S)"),
              "NO BLOCK(S): 7\n"
              "  Command  : 4\n"
              "  Variable : 3\n"
              "\n"
              "BLOCK(S)   : 26\n"
              "  Comment  : 1\n"
              "  Info     : 1\n"
              "  Screen   : 2\n"
              "  Message  : 1\n"
              "  Text     : 3\n"
              "  Charset  : 11\n"
              "  Program  : 7\n"
              "\n"
              "ERROR(S)   : 0\n"
              "/* EOF */\n");
}

TEST_F(DemoTest, NumbersTasksAndVariables) {
    const std::string before = dir.Read("src/demo.def");
    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    EXPECT_EQ(dir.Read("tmp/demo.bak"), before);
    const std::string def = dir.Read("src/demo.def");
    for (const char* task : {"_Start=", "_Monitor=", "_Count="}) {
        const size_t at = def.find(std::string("\n") + task);
        ASSERT_NE(at, std::string::npos) << task;
        EXPECT_NE(def.compare(at + 1 + std::string(task).size(), 2, "-1"), 0) << task;
    }
    EXPECT_NE(def.find("\n[Info]\n"), std::string::npos);
    const std::string kvf = dir.Read("src/demo.kvf");
    EXPECT_EQ(kvf.find("Index=-1"), std::string::npos);
    EXPECT_NE(kvf.find("Index=1"), std::string::npos);
    EXPECT_NE(dir.Read("src/narv.kch").find("extern const __screen Main;"), std::string::npos);
}

// A user builds again in the same folder: the file steps make room for their
// copies and the second build is as clean as the first.
TEST_F(DemoTest, BuildsAgainInTheSameFolder) {
    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    const std::string first16 = Tail("tmp/demo.txt", "BLOCK(S)");
    const std::string first8 = Tail("tmp/demo8.txt", "BLOCK(S)");
    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    EXPECT_EQ(dir.Read("message.log"), "");
    EXPECT_TRUE(BinIsValidFile(dir / "out/demo.bin"));
    EXPECT_TRUE(BinIsValidFile(dir / "out/demo8.bin"));
    EXPECT_EQ(Tail("tmp/demo.txt", "BLOCK(S)"), first16);
    EXPECT_EQ(Tail("tmp/demo8.txt", "BLOCK(S)"), first8);
}

// Each editor's model, opened on the sample as the editor opens it, sees the
// sample's lists, palette and bitmaps; what it changes there reaches the
// image of the next build: a new text list, a palette colour, the bitmap of
// panel.kas, and a new task that the main screen starts.
TEST_F(DemoTest, EditorsSeeTheSampleAndTheirChangesReachTheImage) {
    std::string out;
    ASSERT_EQ(Run(KO_KOVAR_CLI, "open src/demo.kvf show texts", &out), 0) << out;
    EXPECT_NE(out.find("PumpStates #1"), std::string::npos) << out;
    ASSERT_EQ(Run(KO_KOPAL_CLI, "open src/demo.kpf load show", &out), 0) << out;
    EXPECT_NE(out.find("Plant #1 flags=0 colours=4"), std::string::npos) << out;
    ASSERT_EQ(Run(KO_KOBMP_CLI, "project src/demo.def", &out), 0) << out;
    EXPECT_EQ(out, "demo.prj\n  001: Main\n    Logo\nLogo\tlogo.bmp\n");

    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    const std::string before = dir.Read("tmp/demo.txt");
    ASSERT_EQ(
        Run(KO_KOVAR_CLI, "open src/demo.kvf copy texts PumpStates paste texts PumpStates resave", &out), 0)
        << out;
    ASSERT_EQ(Run(KO_KOPAL_CLI, "open src/demo.kpf load entry 1 1 65535 resave", &out), 0) << out;
    ASSERT_EQ(Run(KO_KOBMP_CLI, "open src/logo.bmp flip write src/logo.bmp", &out), 0) << out;
    dir.Write("src/main.kcs", dir.Read("src/main.kcs") +
                                  "\n/* Started with the main screen too. */\n"
                                  "__task void Alarm()\n{\n    ticks = 0;\n}\n");
    std::string panel = dir.Read("src/panel.kas");
    const size_t at = panel.find("\tstask _Monitor\n");
    ASSERT_NE(at, std::string::npos);
    panel.insert(at, "\tstask _Alarm\n");
    panel.insert(panel.find("EXTERN _Monitor:TASK"), "EXTERN _Alarm:TASK\n");
    dir.Write("src/panel.kas", panel);

    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    EXPECT_EQ(dir.Read("message.log"), "");
    const std::string after = dir.Read("tmp/demo.txt");
    EXPECT_NE(after.find("Data: Textlist2\n"), std::string::npos) << after;
    EXPECT_NE(after.find("  Text     : 2\n"), std::string::npos) << after;
    // Plant's colour 1 was red (ff 00 00) and is yellow now.
    EXPECT_NE(before.find("00 01 ff 00 00 00"), std::string::npos);
    EXPECT_NE(after.find("00 01 ff ff 00 00"), std::string::npos) << after;
    // The logo upside down: its last row (10 84 10 c4) comes first.
    const auto logo = [](const std::string& dump) {
        const size_t from = dump.find("Data: Logo@00\n");
        return from == std::string::npos ? std::string() : dump.substr(from, 60);
    };
    EXPECT_NE(logo(before).find("0000000000: 10 84 3f 0f"), std::string::npos) << logo(before);
    EXPECT_NE(logo(after).find("0000000000: 10 84 10 c4"), std::string::npos) << logo(after);
    EXPECT_NE(after.find("Data: _Alarm()\n"), std::string::npos) << after;
    EXPECT_NE(after.find("  Program  : 8\n"), std::string::npos) << after;
    EXPECT_NE(dir.Read("src/demo.def").find("\n_Alarm="), std::string::npos);
}

// A source with one syntax error: the log holds the compiler's lines and
// nothing from the steps after it.
TEST_F(DemoTest, OneSyntaxErrorGivesOnlyTheCompilersLines) {
    std::string source = dir.Read("src/main.kcs");
    const size_t at = source.find("ticks = ticks + 1;");
    ASSERT_NE(at, std::string::npos);
    source.erase(at + 17, 1);
    dir.Write("src/main.kcs", source);
    EXPECT_EQ(Build(), 1);
    const std::string log = dir.Read("message.log");
    ASSERT_NE(log, "");
    size_t lines = 0;
    for (size_t from = 0; (from = log.find('\n', from)) != std::string::npos; ++from)
        ++lines;
    for (size_t from = 0; from < log.size();) {
        const size_t end = log.find('\n', from);
        const std::string line = log.substr(from, end - from);
        EXPECT_EQ(line.rfind("main.kcs[", 0), 0u) << log;
        EXPECT_NE(line.find(" Error 10"), std::string::npos) << log;
        from = end == std::string::npos ? log.size() : end + 1;
    }
    EXPECT_LE(lines, 2u) << log;
    EXPECT_FALSE(dir.Exists("out/demo.bin"));
    EXPECT_FALSE(dir.Exists("out/demo8.bin"));
}

// The modification time of `path` in nanoseconds; 0 when it is missing.
int64_t ModifiedAt(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Gives `file` a modification time after every file of the project, as an
// edit in the editor does.
void Touch(const std::string& file) {
    struct timespec later[2];
    clock_gettime(CLOCK_REALTIME, &later[0]);
    later[0].tv_sec += 10;
    later[1] = later[0];
    utimensat(AT_FDCWD, file.c_str(), later, 0);
}

// A user edits the main source between two builds: the snapshot rule makes
// room for the new snapshot, and the second build is clean.
TEST_F(DemoTest, BuildsAgainAfterAnEdit) {
    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    dir.Write("src/main.kcs", dir.Read("src/main.kcs") + "\n/* edited */\n");
    Touch(dir / "src/main.kcs");
    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    EXPECT_EQ(dir.Read("message.log"), "");
    EXPECT_EQ(dir.Read("tmp/main.bak"), dir.Read("src/main.kcs"));
    EXPECT_TRUE(BinIsValidFile(dir / "out/demo.bin"));
}

// A syntax error in a source fails the build, and no image is left that is
// newer than the sources: the stale image of the last build is not taken for
// a new one, neither by this build nor by the next.
TEST_F(DemoTest, BrokenSourceLeavesNoNewImage) {
    ASSERT_EQ(Build(), 0) << dir.Read("message.log");
    dir.Write("src/main.kcs", dir.Read("src/main.kcs") + "\nint broken(\n");
    Touch(dir / "src/main.kcs");
    const int64_t edited = ModifiedAt(dir / "src/main.kcs");
    EXPECT_EQ(Build(), 1);
    EXPECT_NE(dir.Read("message.log").find("main.kcs"), std::string::npos) << dir.Read("message.log");
    for (const char* image : {"out/demo.bin", "out/demo8.bin"}) {
        const int64_t at = ModifiedAt(dir / image);
        EXPECT_TRUE(at == 0 || at < edited) << image;
    }
    EXPECT_FALSE(dir.Exists("tmp/main.kas"));
    // Built again without a repair, it fails again.
    EXPECT_EQ(Build(), 1);
    EXPECT_FALSE(dir.Exists("tmp/main.kas"));
}

}  // namespace
