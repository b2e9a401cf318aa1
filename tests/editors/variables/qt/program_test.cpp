// The variable editor started by the integrated environment (a fake
// environment server): the program kovaredt creating a project, the
// hand-over of a second start, the print command of a later start, and the
// close watch once the environment is gone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <fstream>
#include <iterator>
#include <sstream>

#include "editors/common/qt/koenvironment.h"
#include "editors/common/qt/toneinstance.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovarview.h"
#include "tests/editors/common/qt/fakeenvironment.h"
#include "tests/editors/variables/qt/varedtest.h"

namespace {

using namespace KoVarEdt;
using namespace std::chrono_literals;
using varedtest::BoxCapture;

bool ExitedNormally(const std::optional<int>& status) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        kotest::QtApp();
        varedtest::PrepareApplication();
        varedtest::Settings()->clear();
        // The frame's name is one per user: a run of other tests on the
        // machine may hold it for a while.
        bool started = environment.Start();
        for (int i = 0; i < 600 && !started; ++i) {
            environment.Stop();
            std::this_thread::sleep_for(100ms);
            started = environment.Start();
        }
        ASSERT_TRUE(started);
        mkdir((dir / "new").c_str(), 0700);
    }
    void TearDown() override { Kovra::ResSetMessageHandler(nullptr); }
    varedtest::Program Start(const std::vector<std::string>& args) {
        return varedtest::Program(KO_KOVAREDT, args, dir.path(), "offscreen", dir / "stderr.txt");
    }
    // The window as the program makes it, handling `args` as its own.
    std::unique_ptr<TMainForm> Window(const std::vector<std::string>& args) {
        auto window = std::make_unique<TMainForm>();
        window->show();
        const Kovra::KoStringList lines = varedtest::Args(args);
        window->ProcessCmdLine(1, &lines);
        QCoreApplication::processEvents();
        return window;
    }
    kotest::FakeEnvironment environment;
    KoTempDir dir;
};

TEST_F(EnvironmentTest, TheProgramCreatesTheProjectAndClosesWhenTheEnvironmentGoes) {
    varedtest::Program program = Start({"-kovra", dir / "new/x.kvf"});
    ASSERT_GT(program.Pid(), 0);
    for (int i = 0; i < 1200 && !std::filesystem::exists(dir / "new/x.def"); ++i)
        std::this_thread::sleep_for(25ms);
    for (const char* file : {"new/x.kvf", "new/x.ktf", "new/x.def"})
        EXPECT_TRUE(std::filesystem::exists(dir / file)) << file << "\n" << dir.Read("stderr.txt");
    // The files read back as an empty project: its node alone in each tree.
    KoVarDocument doc;
    ASSERT_TRUE(doc.OpenFile(dir / "new/x.kvf", true));
    for (const KoVarTree* tree : {&doc.Groups(), &doc.Screens(), &doc.Variables(), &doc.Texts()}) {
        ASSERT_EQ(tree->Count(), 1);
        EXPECT_EQ(tree->Root()->Text(), "x.prj");
    }
    EXPECT_EQ(doc.GetVariableTable().Count(), 0);
    // The editor stays while the environment is there, and goes after it.
    EXPECT_FALSE(program.WaitExit(1500ms));
    environment.Stop();
    EXPECT_TRUE(ExitedNormally(program.WaitExit(20s))) << dir.Read("stderr.txt");
}

// A print run of a project that is no file (a FIFO, a link to a device)
// never opens it: one line on standard error, status 1, no box to wait on.
TEST_F(EnvironmentTest, APrintRunOfAProjectThatIsNoFileSaysSoAndEndsWithOne) {
    const std::string fifo = dir / "fifo.kvf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir / "zero.kvf";
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& file : {fifo, zero}) {
        varedtest::Program program = Start({"-kovra", file, "-command=print"});
        const std::optional<int> status = program.WaitExit(60s);
        ASSERT_TRUE(status) << file << ": still running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << file << " " << *status;
        std::vector<std::string> own;
        std::istringstream errors(dir.Read("stderr.txt"));
        for (std::string line; std::getline(errors, line);)
            if (line.rfind("kovaredt: ", 0) == 0) own.push_back(line);
        ASSERT_EQ(own.size(), 1u) << dir.Read("stderr.txt");
        EXPECT_NE(own[0].find("Unable to open file"), std::string::npos) << own[0];
        EXPECT_NE(own[0].find(file), std::string::npos) << own[0];
        for (const char* companion : {"fifo.ktf", "fifo.def", "zero.ktf", "zero.def"})
            EXPECT_FALSE(std::filesystem::exists(dir / companion)) << companion;
    }
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(EnvironmentTest, ASecondStartOfTheSameProjectHandsOverAndEnds) {
    varedtest::Program first = Start({"-kovra", dir / "new/x.kvf"});
    for (int i = 0; i < 1200 && !std::filesystem::exists(dir / "new/x.def"); ++i)
        std::this_thread::sleep_for(25ms);
    ASSERT_TRUE(std::filesystem::exists(dir / "new/x.def")) << dir.Read("stderr.txt");
    varedtest::Program second(KO_KOVAREDT, {"-kovra", dir / "new/x.kvf"}, dir.path(), "offscreen");
    EXPECT_TRUE(ExitedNormally(second.WaitExit(20s)));
    EXPECT_TRUE(first.Running());
}

TEST_F(EnvironmentTest, ALaterStartWithTheSameFilePrintsAndBringsTheEnvironmentForward) {
    const std::string file = dir / "new/x.kvf";
    // This process is the running editor: its guard takes the second start's line.
    QGuiApplication::setApplicationDisplayName(
        QString::fromLatin1(KoEditorProfileOf(KoEditorKind::Variables).title));
    TOneInstance guard(KoEditorProfileOf(KoEditorKind::Variables).prefix, "def", QCoreApplication::instance(),
                       varedtest::Args({"-kovra", file}));
    ASSERT_TRUE(guard.IsFirstInstance());
    std::unique_ptr<TMainForm> window = Window({"-kovra", file});
    ASSERT_TRUE(std::filesystem::exists(dir / "new/x.def"));
    window->Dialogs().setupPrinter = [](QWidget*, QPrinter*) { return true; };
    window->Hooks().print = [] {};
    std::vector<bool> answers;
    guard.SetCmdLineHandler([&](int source, const Kovra::KoStringList& lines) {
        answers.push_back(window->ProcessCmdLine(source, &lines));
        return answers.back();
    });
    varedtest::Program second(KO_KOVAREDT, {"-kovra", file, "-command=print"}, dir.path(), "offscreen");
    std::optional<int> status;
    EXPECT_TRUE(varedtest::WaitFor([&] { return (status = second.WaitExit(0ms)).has_value(); }, 30s));
    EXPECT_TRUE(ExitedNormally(status));
    // The command runs from the event loop after the answer.
    EXPECT_TRUE(varedtest::WaitFor([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(
        varedtest::WaitFor([&] { return environment.Received().find("activate") != std::string::npos; }));
    EXPECT_EQ(window->PrintRuns(), 1);
    EXPECT_TRUE(window->isVisible());
    window->CloseWatch()->Stop();
}

TEST_F(EnvironmentTest, TheWindowClosesOnceTheEnvironmentIsGone) {
    std::unique_ptr<TMainForm> window = Window({"-kovra", dir / "new/x.kvf"});
    EXPECT_TRUE(window->CloseWatch()->IsActive());
    environment.Stop();
    EXPECT_TRUE(varedtest::WaitFor([&] { return !window->isVisible(); }));
}

TEST_F(EnvironmentTest, AfterARefusedCloseTheWatchAsksAgain) {
    std::unique_ptr<TMainForm> window = Window({"-kovra", dir / "new/x.kvf"});
    window->Document().PushUndo(window->Document().NewUndoItem(4));
    BoxCapture boxes(Kovra::kIdCancel);
    environment.Stop();
    const auto asked = [&boxes](size_t times) {
        size_t n = 0;
        for (const std::string& text : boxes.texts)
            n += text.find("was modified!") != std::string::npos;
        return n >= times;
    };
    EXPECT_TRUE(varedtest::WaitFor([&] { return asked(1); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(varedtest::WaitFor([&] { return asked(2); }));
    EXPECT_TRUE(window->isVisible());
    window->CloseWatch()->Stop();
    window->Document().ClearUndo(false);
}

}  // namespace
