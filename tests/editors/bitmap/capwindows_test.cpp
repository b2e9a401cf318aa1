// Window captures find their rectangle in the display's window list.
#include <gtest/gtest.h>

#include <map>

#include "editors/bitmap/model/kobmpcapwindows.h"

namespace {

using namespace KoBmpEdt;
using Kovra::KoScreenRect;
using Kovra::KoTopWindow;
using Kovra::KoWindowId;

// Answers every query from its maps; WindowRect fails for a window with no rectangle and, when
// asked for the frame, widens the rectangle by frameWidth on each side.
class FakeWindows : public Kovra::KoWindowSystem {
public:
    std::vector<KoTopWindow> tops;  // topmost first
    std::map<KoWindowId, KoScreenRect> rects;
    std::map<KoWindowId, std::vector<KoWindowId>> children;
    int frameWidth = 0;  // the border a window manager adds
    std::vector<KoTopWindow> TopWindows() override { return tops; }
    // operator[] adds an empty list for a window with no children, so the leaf windows return
    // none.
    std::vector<KoWindowId> ShownChildren(KoWindowId w) override { return children[w]; }
    bool ShownWithSize(KoWindowId) override { return true; }
    bool WindowRect(KoWindowId w, bool frame, KoScreenRect& r) override {
        if (!rects.count(w)) return false;
        r = rects[w];
        if (frame)
            r = {r.x - frameWidth, r.y - frameWidth, r.width + 2 * frameWidth, r.height + 2 * frameWidth};
        return true;
    }
};

// Builds a top-level entry; owned marks a pop-up such as a menu.
KoTopWindow Top(KoWindowId id, bool owned = false, bool visible = true) {
    KoTopWindow w;
    w.id = id;
    w.visible = visible;
    w.owned = owned;
    return w;
}

struct Case {
    CaptureKind kind;
    int x, y;
    bool found;
    KoScreenRect rect;
};

TEST(CaptureWindows, KindsFindTheirRectangle) {
    FakeWindows w;
    w.frameWidth = 2;
    // 9 is the overlay (left out), 5 a pop-up, 1 and 2 application windows,
    // 3 hidden; 1 holds child 10, which holds 11.
    w.tops = {Top(9), Top(5, true), Top(3, false, false), Top(1), Top(2)};
    w.rects = {{9, {0, 0, 1280, 900}},    {5, {100, 100, 50, 80}}, {3, {0, 0, 1000, 800}},
               {1, {200, 200, 400, 300}}, {2, {0, 0, 1280, 900}},  {10, {220, 220, 100, 100}},
               {11, {230, 230, 10, 10}}};
    w.children = {{1, {10}}, {10, {11}}};
    // ActiveWindow and ActiveClient take window 1, skipping the overlay, the owned pop-up and
    // hidden window 3; frames add 2 per side: 200 - 2 = 198 and 400 + 4 = 404.
    const Case cases[] = {
        {CaptureKind::ActiveWindow, 0, 0, true, {198, 198, 404, 304}},
        {CaptureKind::ActiveClient, 0, 0, true, {200, 200, 400, 300}},
        {CaptureKind::WindowUnderCursor, 300, 300, true, {198, 198, 404, 304}},
        {CaptureKind::WindowUnderCursor, 10, 10, true, {-2, -2, 1284, 904}},
        {CaptureKind::WindowUnderCursor, 120, 120, true, {-2, -2, 1284, 904}},  // not the pop-up
        {CaptureKind::MenuUnderCursor, 120, 120, true, {100, 100, 50, 80}},
        {CaptureKind::MenuUnderCursor, 300, 300, false, {}},
        {CaptureKind::SelectedObject, 235, 235, true, {230, 230, 10, 10}},
        {CaptureKind::SelectedObject, 250, 250, true, {220, 220, 100, 100}},
        {CaptureKind::SelectedObject, 500, 450, true, {200, 200, 400, 300}},
        {CaptureKind::WindowUnderCursor, 2000, 2000, false, {}},
    };
    for (const Case& c : cases) {
        KoScreenRect r;
        std::string reason;
        // 9 names the overlay to leave out; every failure must also set a reason.
        const bool found = CaptureWindowRect(w, c.kind, c.x, c.y, 9, r, reason);
        EXPECT_EQ(found, c.found) << static_cast<int>(c.kind) << " at " << c.x << "," << c.y;
        if (!found || !c.found) {
            EXPECT_FALSE(reason.empty());
            continue;
        }
        EXPECT_EQ(std::vector<int>({r.x, r.y, r.width, r.height}),
                  std::vector<int>({c.rect.x, c.rect.y, c.rect.width, c.rect.height}))
            << static_cast<int>(c.kind) << " at " << c.x << "," << c.y;
    }
}

TEST(CaptureWindows, AChildListThatLoopsEnds) {
    FakeWindows w;
    w.tops = {Top(1)};
    w.rects = {{1, {0, 0, 100, 100}}, {2, {0, 0, 50, 50}}};
    // Window 2 lists itself as its own child, yet the search must end and return window 2's
    // 50-wide rectangle.
    w.children = {{1, {2}}, {2, {2}}};
    KoScreenRect r;
    std::string reason;
    EXPECT_TRUE(CaptureWindowRect(w, CaptureKind::SelectedObject, 10, 10, 0, r, reason));
    EXPECT_EQ(r.width, 50);
}

TEST(CaptureWindows, NoWindowsNoCapture) {
    FakeWindows w;
    KoScreenRect r;
    std::string reason;
    // An empty window list fails with kReasonNoWindow.
    EXPECT_FALSE(CaptureWindowRect(w, CaptureKind::ActiveWindow, 0, 0, 0, r, reason));
    EXPECT_EQ(reason, kReasonNoWindow);
}

}  // namespace
