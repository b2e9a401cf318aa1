/*
 * Tests the process helpers against a fake window system whose fixed windows mostly belong to this
 * process's own pid. The fixture installs the fake in SetUp and puts the previous system back in
 * TearDown. The helpers therefore read only the listed windows. The last test runs without the
 * fixture: it removes both the window system and DISPLAY, then checks that window lookups find
 * nothing while the process table still works.
 */
#include "components/koprocess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/components/selfexe.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace Kovra;

using kotest::SelfExe;

// A display with a fixed set of windows.
class FakeWindows : public KoWindowSystem {
public:
    std::vector<KoTopWindow> TopWindows() override { return windows; }
    // Only window 30 has shown children, 31 and 32, so it is the one case where the visible-window
    // lookup has to descend.
    std::vector<KoWindowId> ShownChildren(KoWindowId w) override {
        return w == 30 ? std::vector<KoWindowId>{31, 32} : std::vector<KoWindowId>{};
    }
    // Windows 10, 31, 32 and 41 count as shown with a size, while 12, 30 and 40 do not. This split
    // decides each answer in the VisibleWindow test.
    bool ShownWithSize(KoWindowId w) override { return w == 10 || w == 31 || w == 32 || w == 41; }

    std::vector<KoTopWindow> windows;
};

class Process : public ::testing::Test {
protected:
    void SetUp() override {
        const int self = static_cast<int>(getpid());
        // The entries give id, title, owning pid, shown, minimised, owned and owner id. Window
        // 15's pid of 0 stands for a program that cannot be found.
        fake_.windows = {
            {10, "KOVRA Variable Editor", self, true, false, false, 0},
            {11, "", self, true, false, false, 0},         // no title
            {12, "Hidden", self, false, false, false, 0},  // neither shown nor minimised
            {13, "Dialog", self, true, false, true, 10},   // owned
            {14, "Minimised", self, false, true, false, 0},
            {15, "Unknown program", 0, true, false, false, 0},
            {30, "Hidden frame", self, false, false, false, 0},
            {40, "Frame without children", self, false, false, false, 0},
            {41, "Pop-up", self, true, false, true, 40},
        };
        // The previous system is kept so that TearDown can restore it. Otherwise later tests would
        // keep using the fake after fake_ is destroyed with the fixture.
        old_ = KoSetWindowSystem(&fake_);
    }
    void TearDown() override { KoSetWindowSystem(old_); }
    FakeWindows fake_;
    KoWindowSystem* old_ = nullptr;
};

TEST_F(Process, ProcessTableHoldsThisProgram) {
    const std::map<int, std::string> table = KoProcessTable();
    auto it = table.find(static_cast<int>(getpid()));
    ASSERT_NE(it, table.end());
    EXPECT_EQ(it->second, SelfExe());
}

TEST_F(Process, Exists) {
    EXPECT_TRUE(ProcessExists(SelfExe()));
    KoTempDir tmp;
    // A missing file, a directory and the empty path each count as not running.
    EXPECT_FALSE(ProcessExists(tmp / "none"));
    EXPECT_FALSE(ProcessExists(tmp.path()));
    EXPECT_FALSE(ProcessExists(""));
}

TEST_F(Process, ApplicationWindows) {
    KoStringList captions{"old"};
    ASSERT_TRUE(ProcessGetCaptions(&captions));
    // Only windows 10, 14 and 15 are listed: 11 has no title, 12, 30 and 40 are neither shown nor
    // minimised, and 13 and 41 are owned. The old entry is replaced, and Text ends every entry
    // with the separator.
    EXPECT_EQ(captions.Text("|"), "KOVRA Variable Editor|Minimised|Unknown program|");
    KoStringList exes;
    ASSERT_TRUE(ProcessGetExeNames(&exes));
    // There are two entries, both this program: the pid-0 window adds no name.
    EXPECT_EQ(exes.Text("|"), SelfExe() + "|" + SelfExe() + "|");
    // A null output list is refused with false rather than filled.
    EXPECT_FALSE(ProcessGetCaptions(nullptr));
    EXPECT_FALSE(ProcessGetExeNames(nullptr));
}

TEST_F(Process, MainWindow) {
    EXPECT_EQ(ProcessGetMainWindow(SelfExe()), 10u);
    EXPECT_EQ(ProcessGetMainWindow("/no/such/program"), 0u);
    EXPECT_EQ(ProcessGetMainWindow(""), 0u);
}

TEST_F(Process, VisibleWindow) {
    EXPECT_EQ(ProcessGetVisibleWindow(10), 0u);   // shown itself
    EXPECT_EQ(ProcessGetVisibleWindow(30), 31u);  // its first shown child
    EXPECT_EQ(ProcessGetVisibleWindow(40), 41u);  // the window it owns
    EXPECT_EQ(ProcessGetVisibleWindow(12), 12u);  // nothing else: itself
    EXPECT_EQ(ProcessGetVisibleWindow(0), 0u);
}

// No fixture runs here, so this test swaps out the window system and DISPLAY itself and puts both
// back at the end.
TEST(ProcessWithoutDisplay, ListsNothing) {
    KoWindowSystem* old = KoSetWindowSystem(nullptr);
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    KoStringList captions{"old"};
    // With no display, reading captions still succeeds but leaves the list empty. Finding a
    // process does not depend on windows.
    EXPECT_TRUE(ProcessGetCaptions(&captions));
    EXPECT_TRUE(captions.Empty());
    EXPECT_EQ(ProcessGetMainWindow(SelfExe()), 0u);
    EXPECT_TRUE(ProcessExists(SelfExe()));
    // DISPLAY is put back only if it was set before, so the environment of later tests is left as
    // it was.
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    KoSetWindowSystem(old);
}

}  // namespace
