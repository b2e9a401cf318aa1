// The editor commands that the sample's README gives, tried as a new user
// tries them: each on a fresh copy of the sample, started in that folder on
// a real X server (scripts/with-xvfb) without the integrated environment,
// shows a window and stays up, with nothing of its own on standard error.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "components/koprocess.h"
#include "tests/editors/common/qt/spawnprogram.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace std::chrono_literals;

// The commands in backquotes that start one of the kit's editors with
// arguments, as the README writes them, each once.
std::vector<std::string> EditorCommands(const std::string& readme) {
    std::ifstream in(readme);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const std::regex quoted("`((kovaredt|kopaledt|kosrcedt|kobmpedt) [^`]+)`");
    std::vector<std::string> commands;
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(all.begin(), all.end(), quoted); it != std::sregex_iterator(); ++it)
        if (seen.insert((*it)[1]).second) commands.push_back((*it)[1]);
    return commands;
}

std::vector<std::string> Words(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Whether a window of the process is shown on the display.
bool HasShownWindow(pid_t pid) {
    Kovra::KoWindowSystem* windows = Kovra::KoDisplayWindows();
    if (!windows) return false;
    for (const Kovra::KoTopWindow& w : windows->TopWindows())
        if (w.pid == pid && w.visible) return true;
    return false;
}

// One command on its own copy of the sample.
struct CommandRun {
    std::string command;
    std::string program;
    KoTempDir home;
    KoTempDir copy;
    std::unique_ptr<kotest::EditorProgram> process;
    std::string Errors() const { return home.Read("stderr.txt"); }
    // The lines the program itself wrote ("kobmpedt: ...").
    std::vector<std::string> OwnLines() const {
        std::vector<std::string> own;
        std::istringstream in(Errors());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(program + ": ", 0) == 0) own.push_back(line);
        return own;
    }
};

TEST(SampleReadme, EveryEditorCommandShowsAWindowAndStaysUp) {
    ASSERT_NE(Kovra::KoDisplayWindows(), nullptr) << "no X display";
    const std::vector<std::string> commands = EditorCommands(std::string(KO_DEMO) + "/README.md");
    // The table gives one for each editor at least.
    ASSERT_GE(commands.size(), 4u);
    std::vector<std::unique_ptr<CommandRun>> runs;
    for (const std::string& command : commands) {
        auto run = std::make_unique<CommandRun>();
        run->command = command;
        std::vector<std::string> args = Words(command);
        run->program = args.front();
        args.erase(args.begin());
        std::filesystem::copy(KO_DEMO, run->copy.path(), std::filesystem::copy_options::recursive);
        run->process = std::make_unique<kotest::EditorProgram>(
            std::string(KO_BIN_DIR) + "/" + run->program, args, run->home.path(), "xcb",
            run->home / "stderr.txt", -1, run->copy.path());
        ASSERT_GT(run->process->Pid(), 0) << command;
        runs.push_back(std::move(run));
    }
    // Each shows its window (the programs start side by side).
    for (const auto& run : runs) {
        const auto end = std::chrono::steady_clock::now() + 120s;
        while (!HasShownWindow(run->process->Pid()) && run->process->Running() &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(HasShownWindow(run->process->Pid())) << run->command << "\n" << run->Errors();
    }
    // Still up well past the editors' environment watch (2 seconds at most).
    std::this_thread::sleep_for(6s);
    for (const auto& run : runs) {
        EXPECT_TRUE(run->process->Running()) << run->command << " ended\n" << run->Errors();
        EXPECT_TRUE(run->OwnLines().empty()) << run->command << "\n" << run->Errors();
    }
}

}  // namespace
