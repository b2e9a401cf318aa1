// Windows made on the X server that xvfb-run starts, as the component
// package lists them.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "components/koprocess.h"
#include "tests/components/selfexe.h"

namespace {

using namespace Kovra;

using kotest::SelfExe;

// Talks to the X server itself through its own connection, apart from the code under test.
class X11 : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // Skipped rather than failed when no display is set.
        if (!display || !*display) GTEST_SKIP() << "no X display";
        c_ = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c_));
        // Only the first screen is used; every window is created on its root or below it.
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    }
    void TearDown() override {
        if (c_) xcb_disconnect(c_);
    }

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t atom = r->atom;
        free(r);
        return atom;
    }

    // A window with a title (UTF-8 in _NET_WM_NAME), this process's id and,
    // when `owner` is set, a transient-for hint.
    xcb_window_t Make(xcb_window_t parent, const char* title, bool map, uint16_t size = 50,
                      xcb_window_t owner = 0) {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, parent, 0, 0, size, size, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        if (title) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                                static_cast<uint32_t>(strlen(title)), title);
        }
        const uint32_t pid = static_cast<uint32_t>(getpid());
        // The process id lets the listing functions count these windows as this test process's
        // windows.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &pid);
        if (owner) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                                1, &owner);
        }
        // An unmapped window stays hidden, which the visibility tests below depend on.
        if (map) xcb_map_window(c_, w);
        return w;
    }
    // The reply only comes once the server has handled every earlier request, so all windows exist
    // before the code under test looks at the server.
    void Sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

TEST_F(X11, ListsApplicationWindows) {
    const xcb_window_t main = Make(screen_->root, "KOVRA Palette Editor \xc3\xa4", true);
    Make(screen_->root, "Hidden", false);
    Make(screen_->root, "Dialog", true, 50, main);
    Make(screen_->root, nullptr, true);
    Sync();

    KoStringList captions;
    ASSERT_TRUE(ProcessGetCaptions(&captions));
    // Only the mapped, titled window without an owner is listed. The hidden window, the transient
    // dialog and the untitled window are all left out.
    EXPECT_EQ(captions.Text("|"), "KOVRA Palette Editor \xe4|");
    KoStringList exes;
    ASSERT_TRUE(ProcessGetExeNames(&exes));
    // Every window carries this process id, so exactly one program file is listed.
    EXPECT_EQ(exes.Text("|"), SelfExe() + "|");
    EXPECT_EQ(ProcessGetMainWindow(SelfExe()), main);
}

TEST_F(X11, VisibleWindow) {
    const xcb_window_t shown = Make(screen_->root, "Shown", true);
    const xcb_window_t frame = Make(screen_->root, "Frame", false);
    Make(frame, nullptr, true);  // not viewable while its parent is unmapped
    const xcb_window_t lonely = Make(screen_->root, "Lonely", false);
    const xcb_window_t owner = Make(screen_->root, "Owner", false);
    const xcb_window_t popup = Make(screen_->root, "Pop-up", true, 50, owner);
    Sync();
    // A window that is already mapped answers 0.
    EXPECT_EQ(ProcessGetVisibleWindow(shown), 0u);
    // An unmapped owner answers the mapped pop-up that names it as transient-for.
    EXPECT_EQ(ProcessGetVisibleWindow(owner), popup);  // the pop-up it owns
    // An unmapped window with nothing mapped for it answers itself.
    EXPECT_EQ(ProcessGetVisibleWindow(lonely), lonely);
    // An unmapped parent also answers itself, since its mapped child cannot be viewed.
    EXPECT_EQ(ProcessGetVisibleWindow(frame), frame);
}

}  // namespace
