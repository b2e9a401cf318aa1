/*
 * Tests the scope guards: KoWaitCursor, KoListUpdate and KoTreeNodesUpdate. The Guards fixture
 * installs FakeScreen through KoSetScreenCursor and puts back the previous screen in TearDown. The
 * guards' cursor changes are then recorded, as are the Clear/BeginUpdate/EndUpdate calls they make
 * on a FakeList. The last test removes the screen to check the fallback KoScreen() gives.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "components/kostringlist.h"
#include "components/koupdatefuncs.h"
#include "components/kowaitcursor.h"

namespace {

using namespace Kovra;

// A screen that records every cursor shown.
class FakeScreen : public KoScreenCursor {
public:
    int Cursor() const override { return cursor; }
    // Each call is logged, even a repeat of the current cursor, so the test can count them.
    void SetCursor(int id) override {
        cursor = id;
        shown.push_back(id);
    }
    int cursor = kCrArrow;
    std::vector<int> shown;
};

// A collection that records its calls.
class FakeList : public KoUpdateTarget {
public:
    // The letters C, B and E spell out the call order for the tests to compare.
    void Clear() override { calls += "C"; }
    void BeginUpdate() override { calls += "B"; }
    void EndUpdate() override { calls += "E"; }
    std::string calls;
};

class Guards : public ::testing::Test {
protected:
    void SetUp() override { old_ = KoSetScreenCursor(&screen_); }
    void TearDown() override { KoSetScreenCursor(old_); }
    FakeScreen screen_;
    KoScreenCursor* old_ = nullptr;
};

TEST_F(Guards, WaitCursorsNest) {
    {
        KoWaitCursor outer;
        EXPECT_EQ(screen_.cursor, kCrHourGlass);
        {
            KoWaitCursor inner;
            EXPECT_EQ(screen_.cursor, kCrHourGlass);
        }
        EXPECT_EQ(screen_.cursor, kCrHourGlass);
    }
    EXPECT_EQ(screen_.cursor, kCrArrow);
    // Each guard sets the hourglass, the inner one restores the hourglass it found, and the outer
    // one restores the arrow: four calls in all.
    EXPECT_EQ(screen_.shown, (std::vector<int>{kCrHourGlass, kCrHourGlass, kCrHourGlass, kCrArrow}));
}

TEST_F(Guards, ListUpdateBracketsAndClears) {
    FakeList list;
    {
        KoListUpdate update(&list, true);
        EXPECT_EQ(screen_.cursor, kCrHourGlass);
        update.Update();
    }
    // With the clearing flag and one Update, the list sees one Clear and two Begin/End pairs,
    // ending closed.
    EXPECT_EQ(list.calls, "CBEBE");
    EXPECT_EQ(screen_.cursor, kCrArrow);

    FakeList kept;
    { KoTreeNodesUpdate update(&kept); }
    EXPECT_EQ(kept.calls, "BE");
}

TEST_F(Guards, BracketEndsWhenAnExceptionPasses) {
    FakeList list;
    try {
        // The guard's destructor runs during unwinding, so the bracket still closes and the cursor
        // comes back.
        KoListUpdate update(&list);
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(list.calls, "BE");
    EXPECT_EQ(screen_.cursor, kCrArrow);
}

TEST_F(Guards, NullListOnlyShowsTheBusyCursor) {
    {
        // A null or default-built guard still shows the busy cursor, and calling Update on it is
        // allowed.
        KoListUpdate update(nullptr, true);
        update.Update();
        KoListUpdate none;
        KoTreeNodesUpdate nodes;
        nodes.Update();
        EXPECT_EQ(screen_.cursor, kCrHourGlass);
    }
    EXPECT_EQ(screen_.cursor, kCrArrow);
}

TEST_F(Guards, StringListCountsItsBrackets) {
    KoStringList list{"a", "b"};
    {
        KoListUpdate outer(&list, true);
        KoListUpdate inner(&list);
        // KoStringList counts nested brackets; the clearing outer guard has emptied it.
        EXPECT_EQ(list.UpdateCount(), 2);
        EXPECT_TRUE(list.Empty());
    }
    EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(WaitCursorWithoutWindows, RemembersTheCursor) {
    // With no screen installed, KoScreen() still keeps the cursor set; afterwards it reads
    // kCrDefault, not kCrArrow.
    KoScreenCursor* old = KoSetScreenCursor(nullptr);
    {
        KoWaitCursor wait;
        EXPECT_EQ(KoScreen().Cursor(), kCrHourGlass);
    }
    EXPECT_EQ(KoScreen().Cursor(), kCrDefault);
    KoSetScreenCursor(old);
}

}  // namespace
