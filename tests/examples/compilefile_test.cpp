// Every source of the sample project builds with the make file that the
// source editor's Compile File writes beside it, for either code width, run
// by the real narv32 in batch mode as the editor runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "editors/source/model/kosrcbuild.h"
#include "tests/kit/tempdir.h"

namespace {

namespace fs = std::filesystem;

// A single-quoted shell word.
std::string ShellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

TEST(SampleCompileFile, EverySourceBuildsWithTheEditorsMakeFile) {
    const struct {
        const char* source;
        int codeWidth;
    } cases[] = {
        {"main.kcs", 16}, {"main.kcs", 8},   {"pump.kcs", 16},
        {"pump.kcs", 8},  {"panel.kas", 16}, {"panel.kas", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + std::to_string(c.codeWidth));
        KoTempDir dir;
        ASSERT_FALSE(dir.path().empty());
        // The program's folder with the kit's headers in lib/, and a fresh
        // copy of the sample.
        const std::string programDir = dir / "prog/";
        fs::create_directories(programDir + "lib");
        fs::copy_file(KO_PROGRAM_LIB "/narvall.kch", programDir + "lib/narvall.kch");
        const std::string demo = dir / "demo/";
        fs::copy(KO_DEMO, demo, fs::copy_options::recursive);

        KoSrcEdt::KoExpandContext context;
        context.sourcePath = demo + "src/" + c.source;
        context.defFile = demo + "src/demo.def";
        context.programDir = programDir;
        context.fileExists = [](const std::string& path) { return fs::is_regular_file(path); };
        const KoSrcEdt::KoMakePlan plan = KoSrcEdt::PlanMakeFile(context, c.codeWidth);
        ASSERT_TRUE(plan.ok);
        ASSERT_TRUE(KoSrcEdt::WriteMakeFile(plan));

        // The shell in the program's folder, with the editor's arguments.
        std::string command =
            "cd " + ShellWord(programDir) + " && env -u DISPLAY -u WAYLAND_DISPLAY " + ShellWord(KO_NARV32);
        for (const std::string& argument : plan.arguments)
            command += " " + ShellWord(argument);
        command += " > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        std::string log;
        KoReadWholeFile(plan.logFile, log);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.find(" Error "), std::string::npos) << line;
    }
}

}  // namespace
