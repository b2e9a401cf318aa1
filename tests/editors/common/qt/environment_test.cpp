// The integrated environment's frame as the editors see it, with a fake
// environment server, and an editor started with "-kovra" that closes when
// the frame goes.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "editors/common/qt/koenvironment.h"
#include "tests/components/qt/qtapp.h"
#include "tests/editors/common/qt/fakeenvironment.h"
#include "tests/editors/common/qt/startprocess.h"

namespace {

using kotest::FakeEnvironment;
using kotest::QtApp;
using kotest::StartHarness;
using namespace std::chrono_literals;

// The real name stays for real runs; a test run's frame carries the run's name.
TEST(EnvironmentFrame, ATestRunHasAFrameOfItsOwn) {
    QtApp();
    const char* run = std::getenv("KOVRA_TEST_RUN");
    ASSERT_NE(run, nullptr);
    const std::string saved = run;
    const QString real = QString("KoDecoratedMdiFrame-%1").arg(geteuid());
    const struct {
        const char* run;  // null: unset
        QString name;
    } cases[] = {{nullptr, real}, {"", real}, {"kotest-42", real + "-kotest-42"}, {"a b/c", real + "-a_b_c"}};
    for (const auto& c : cases) {
        if (c.run)
            setenv("KOVRA_TEST_RUN", c.run, 1);
        else
            unsetenv("KOVRA_TEST_RUN");
        EXPECT_EQ(KoEnvironmentFrame::ServerName(), c.name) << (c.run ? c.run : "(unset)");
    }
    setenv("KOVRA_TEST_RUN", saved.c_str(), 1);
    EXPECT_NE(KoEnvironmentFrame::ServerName(), real);
}

TEST(EnvironmentFrame, ExistsWhileItsServerRuns) {
    QtApp();
    EXPECT_TRUE(
        KoEnvironmentFrame::ServerName().startsWith(QString("KoDecoratedMdiFrame-%1-").arg(geteuid())));
    EXPECT_FALSE(KoEnvironmentFrame::Exists());
    EXPECT_FALSE(KoEnvironmentFrame::Activate());
    FakeEnvironment env;
    ASSERT_TRUE(env.Start());
    EXPECT_TRUE(KoEnvironmentFrame::Exists());
    EXPECT_TRUE(KoEnvironmentFrame::Activate());
    for (int i = 0; i < 100 && env.Received().empty(); ++i)
        QThread::msleep(20);
    EXPECT_EQ(env.Received(), "activate\n");
    env.Stop();
    EXPECT_FALSE(KoEnvironmentFrame::Exists());
}

TEST(FrameWatch, ClosesTheWindowWhenTheFrameIsGone) {
    QtApp();
    QWidget window;
    window.show();
    KoFrameWatch watch(&window, 1000);
    EXPECT_FALSE(watch.IsActive());
    EXPECT_EQ(watch.Period(), 1000);
    FakeEnvironment env;
    ASSERT_TRUE(env.Start());
    EXPECT_FALSE(watch.Tick());
    env.Stop();
    bool projectMode = false;
    watch.SetCondition([&] { return projectMode; });
    EXPECT_FALSE(watch.Tick());  // not in project mode
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    projectMode = true;
    EXPECT_TRUE(watch.Tick());
    EXPECT_TRUE(window.isVisible());  // closed from the event loop, the normal way
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

// A frame that goes while a box is open: the window stays while the box
// does, and closes once the box is answered. Closed from inside the box's
// own event loop, it would go under the box, and the program would never end.
TEST(FrameWatch, TheCloseWaitsForAnOpenBox) {
    QtApp();
    QWidget window;
    window.show();
    KoFrameWatch watch(&window, 1000);
    bool heldWhileBoxOpen = false;
    kotest::AnswerNextBox([&](QMessageBox* box) {
        EXPECT_TRUE(watch.Tick());
        EXPECT_TRUE(watch.Tick());  // a second tick adds nothing
        QCoreApplication::processEvents();
        heldWhileBoxOpen = window.isVisible();
        box->button(QMessageBox::Ok)->click();
    });
    QMessageBox box(QMessageBox::Information, "KOVRA", "Unable to open file", QMessageBox::Ok, &window);
    box.exec();
    EXPECT_TRUE(heldWhileBoxOpen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 10000));
}

// The program's own lines ("kostarttest: ...") in a file of standard error.
std::vector<std::string> OwnLines(const std::string& file) {
    std::vector<std::string> own;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("kostarttest: ", 0) == 0) own.push_back(line);
    return own;
}

TEST(FrameWatch, AnEditorStartedByTheEnvironmentClosesWhenItsFrameGoes) {
    StartHarness h;
    FakeEnvironment env;
    ASSERT_TRUE(env.Start());
    const std::string def = h.Dir() / "p.def";
    const std::string errors = h.Dir() / "stderr.txt";
    const pid_t editor = h.Start({"-kovra", "-def=" + def}, {}, errors);
    ASSERT_TRUE(h.WaitLog(editor, "own -kovra|-def=" + def + "|")) << h.LogText();
    // Several watch periods (300 ms) with the frame there.
    EXPECT_FALSE(h.WaitExit(editor, 1200ms));
    env.Stop();
    const auto gone = std::chrono::steady_clock::now();
    const std::optional<int> status = h.WaitExit(editor, 10s);
    ASSERT_TRUE(status) << h.LogText();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(h.HasLog(editor, "closed"));
    EXPECT_LT(std::chrono::steady_clock::now() - gone, 3s);
    // The environment it had went away: the normal end, nothing to say.
    EXPECT_TRUE(OwnLines(errors).empty()) << h.Dir().Read("stderr.txt");
}

// Started with "-kovra" from a shell, where no environment runs: the editor
// still closes at its first watch period, but says why in one line.
TEST(FrameWatch, AnEditorStartedWithoutTheEnvironmentSaysSoAndCloses) {
    StartHarness h;
    const std::string def = h.Dir() / "p.def";
    const std::string errors = h.Dir() / "stderr.txt";
    const pid_t editor = h.Start({"-kovra", "-def=" + def}, {}, errors);
    const std::optional<int> status = h.WaitExit(editor, 20s);
    ASSERT_TRUE(status) << h.LogText();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(h.HasLog(editor, "closed"));
    const std::vector<std::string> own = OwnLines(errors);
    ASSERT_EQ(own.size(), 1u) << h.Dir().Read("stderr.txt");
    EXPECT_NE(own[0].find("started with -kovra, but no integrated environment runs"), std::string::npos)
        << own[0];
    EXPECT_NE(own[0].find(KoEnvironmentFrame::ServerName().toStdString()), std::string::npos) << own[0];
}

// The frame asked for on each tick: the line comes once, and only when the
// frame never was there.
TEST(FrameSight, TellsOnceWhenTheFrameNeverWasThere) {
    QtApp();
    struct Case {
        const char* what;
        std::vector<bool> frame;  // the answer of each tick
        std::vector<bool> gone;
        int lines;
    };
    const Case cases[] = {
        {"never there", {false, false, false}, {true, true, true}, 1},
        {"there, then gone", {true, false, false}, {false, true, true}, 0},
        {"there all along", {true, true}, {false, false}, 0},
    };
    for (const Case& c : cases) {
        KoFrameSight sight;
        size_t tick = 0;
        std::vector<bool> gone;
        testing::internal::CaptureStderr();
        for (; tick < c.frame.size(); ++tick)
            gone.push_back(sight.Gone([&] { return static_cast<bool>(c.frame[tick]); }));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gone, c.gone) << c.what;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), c.lines) << c.what << ": " << errors;
    }
}

TEST(FrameWatch, AnEditorStartedByHandStaysWithoutTheFrame) {
    StartHarness h;
    const std::string def = h.Dir() / "p.def";
    const pid_t editor = h.Start({"-def=" + def});
    ASSERT_TRUE(h.WaitLog(editor, "own -def=" + def + "|")) << h.LogText();
    EXPECT_FALSE(h.WaitExit(editor, 1200ms));
    EXPECT_FALSE(h.HasLog(editor, "closed"));
}

}  // namespace
