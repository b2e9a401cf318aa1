// Two and more starts of a small editor built on the shared start-up, as
// separate processes with a private runtime folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/editors/common/qt/startprocess.h"

namespace {

using kotest::StartHarness;
using namespace std::chrono_literals;

bool EndedWell(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::string MakeDir(const StartHarness& h, const std::string& name) {
    const std::string dir = h.Dir() / name;
    mkdir(dir.c_str(), 0700);
    return dir;
}

// Starts an instance for `def` alone and waits until it handled its own
// command line; -1 when it did not.
pid_t StartFor(StartHarness& h, const std::string& def) {
    const pid_t pid = h.Start({"-def=" + def});
    return h.WaitLog(pid, "own -def=" + def + "|") ? pid : -1;
}

// Ends the instance running for `def` through a handed-over quit command.
void Quit(StartHarness& h, pid_t running, const std::string& def) {
    const pid_t quit = h.Start({"-def=" + def, "-command=quit"});
    EXPECT_TRUE(EndedWell(h.WaitExit(quit, 20s)));
    EXPECT_TRUE(EndedWell(h.WaitExit(running, 20s))) << h.LogText();
    EXPECT_TRUE(h.HasLog(running, "closed"));
}

TEST(EditorStartUp, ASecondStartHandsOverAndEnds) {
    StartHarness h;
    const std::string proj = MakeDir(h, "My Proj");
    const pid_t first = h.Start({"-def=" + proj + "/p.def", "a.kvf"}, proj);
    ASSERT_TRUE(h.WaitLog(first, "own -def=" + proj + "/p.def|a.kvf|")) << h.LogText();
    ASSERT_TRUE(h.HasLog(first, "run"));

    // Another file of the same folder: the same project.
    const pid_t second = h.Start({"-kovra", proj + "/b.kvf"});
    EXPECT_TRUE(EndedWell(h.WaitExit(second, 20s))) << h.LogText();
    EXPECT_TRUE(h.HasLog(first, "handed -kovra|" + proj + "/b.kvf|")) << h.LogText();
    EXPECT_FALSE(h.HasLog(second, "run"));
    Quit(h, first, proj + "/p.def");
}

TEST(EditorStartUp, RelativeNamesAreMadeFullInTheFolderOfTheirStart) {
    StartHarness h;
    const std::string proj = MakeDir(h, "proj");
    const std::string src = MakeDir(h, "proj/src");
    const pid_t first = h.Start({"-def=p.def"}, proj);
    ASSERT_TRUE(h.WaitLog(first, "own -def=" + proj + "/p.def|")) << h.LogText();
    // From another folder: the running instance gets the names this start meant.
    const pid_t second = h.Start({"-def=../p.def", "./x.kvf", "-kovra"}, src);
    EXPECT_TRUE(EndedWell(h.WaitExit(second, 20s))) << h.LogText();
    EXPECT_TRUE(h.WaitLog(first, "handed -def=" + proj + "/p.def|" + src + "/x.kvf|-kovra|")) << h.LogText();
    Quit(h, first, proj + "/p.def");
}

TEST(EditorStartUp, StartsThatRunOnTheirOwn) {
    struct Case {
        const char* what;
        std::vector<std::string> args;  // "@" stands for the project folder
        const char* handed;             // what the first instance was handed, if anything
        bool ownProject;                // the start listens for a project of its own
    };
    const Case cases[] = {
        {"another project", {"@/../b/x.kvf"}, nullptr, true},
        {"another editor of the same prefix", {"-def=@/p.def", "-title=KOVRA Other Editor"}, nullptr, false},
    };
    for (const Case& c : cases) {
        StartHarness h;
        const std::string a = MakeDir(h, "a"), b = MakeDir(h, "b");
        auto expand = [&a](std::string text) {
            for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@'))
                text.replace(at, 1, a);
            return text;
        };
        std::vector<std::string> args;
        for (const std::string& arg : c.args)
            args.push_back(expand(arg));
        const pid_t first = StartFor(h, a + "/p.def");
        ASSERT_GT(first, 0) << c.what << "\n" << h.LogText();
        const pid_t second = h.Start(args);
        ASSERT_TRUE(h.WaitLog(second, "run")) << c.what << "\n" << h.LogText();
        if (c.handed)
            EXPECT_TRUE(h.HasLog(first, expand(c.handed))) << c.what << "\n" << h.LogText();
        else
            EXPECT_EQ(h.LogText().find("handed"), std::string::npos) << c.what;
        if (c.ownProject)
            Quit(h, second, b + "/p.def");
        else
            h.Kill(second);
        Quit(h, first, a + "/p.def");
    }
}

TEST(EditorStartUp, AStartWithoutArgumentsRunsBesideTheSameKey) {
    StartHarness h;
    const pid_t first = h.Start({});
    ASSERT_TRUE(h.WaitLog(first, "own ")) << h.LogText();
    const pid_t second = h.Start({});
    ASSERT_TRUE(h.WaitLog(second, "run")) << h.LogText();
    EXPECT_EQ(h.LogText().find("handed"), std::string::npos);
    h.Kill(second);
    h.Kill(first);
}

TEST(EditorStartUp, AHandOverIsAnsweredBeforeItsCommandRuns) {
    StartHarness h;
    const std::string a = MakeDir(h, "a");
    const pid_t first = StartFor(h, a + "/p.def");
    ASSERT_GT(first, 0) << h.LogText();
    // The handler hangs on this command line, and refuses it: the second
    // start was answered before and ends all the same.
    const pid_t second = h.Start({"-def=" + a + "/p.def", "-sleep", "-refuse"});
    EXPECT_TRUE(EndedWell(h.WaitExit(second, 20s))) << h.LogText();
    ASSERT_TRUE(h.WaitLog(first, "handed -def=" + a + "/p.def|-sleep|-refuse|")) << h.LogText();
    EXPECT_FALSE(h.HasLog(second, "run"));
    h.Kill(first);
}

TEST(EditorStartUp, AStartMeetingABusyInstanceEndsAndOneMeetingADeadOneRuns) {
    StartHarness h;
    const std::string a = MakeDir(h, "a");
    const pid_t first = StartFor(h, a + "/p.def");
    ASSERT_GT(first, 0) << h.LogText();
    const pid_t sleeper = h.Start({"-def=" + a + "/p.def", "-sleep"});
    EXPECT_TRUE(EndedWell(h.WaitExit(sleeper, 20s))) << h.LogText();
    ASSERT_TRUE(h.WaitLog(first, "handed -def=" + a + "/p.def|-sleep|")) << h.LogText();
    // The first instance hangs in its handler: a start that is not answered
    // in time does not open the project a second time.
    const pid_t waiting = h.Start({"-def=" + a + "/p.def", "w.kvf"});
    const std::optional<int> status = h.WaitExit(waiting, 60s);
    ASSERT_TRUE(status && WIFEXITED(*status)) << h.LogText();
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_FALSE(h.HasLog(waiting, "run"));
    // Once the instance dies, a start that waits for it runs at once, well
    // before its wait would time out, and takes the project's later starts.
    const pid_t second = h.Start({"-def=" + a + "/p.def"});
    ASSERT_TRUE(h.WaitLog(first, "handed -def=" + a + "/p.def|-sleep|")) << h.LogText();
    const auto killed = std::chrono::steady_clock::now();
    h.Kill(first);
    ASSERT_TRUE(h.WaitLog(second, "run", 10s)) << h.LogText();
    EXPECT_LT(std::chrono::steady_clock::now() - killed, 10s);
    Quit(h, second, a + "/p.def");
}

}  // namespace
