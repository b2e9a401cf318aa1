// The integrated environment's frame as the editors see it, with a fake
// environment server, and an editor started with "-kovra" that closes when
// the frame goes.
#include <gtest/gtest.h>

#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <string>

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

TEST(FrameWatch, AnEditorStartedByTheEnvironmentClosesWhenItsFrameGoes) {
    StartHarness h;
    FakeEnvironment env;
    ASSERT_TRUE(env.Start());
    const std::string def = h.Dir() / "p.def";
    const pid_t editor = h.Start({"-kovra", "-def=" + def});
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
