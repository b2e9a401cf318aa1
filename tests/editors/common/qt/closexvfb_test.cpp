// The editors started with "-kovra" where no integrated environment runs,
// on a real X server (a private Xvfb display, through scripts/with-xvfb):
// each shows a box at start, the close watch finds the frame missing while
// the box is open, and once the box is answered, however late, the program
// ends as it said it would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "components/koprocess.h"
#include "tests/editors/common/qt/spawnprogram.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace std::chrono_literals;

// The line an editor prints when it closes for want of an environment.
constexpr char kNoEnvironment[] = "started with -kovra, but no integrated environment runs";

// The children get an environment frame name of their own, which no fake
// environment of another test of the run holds.
const bool kOwnFrameName = [] {
    const char* run = std::getenv("KOVRA_TEST_RUN");
    const std::string own = std::string(run ? run : "kotest") + "-close-" + std::to_string(getpid());
    return setenv("KOVRA_TEST_RUN", own.c_str(), 1) == 0;
}();

// The shown box of process `pid`: a window it owns that another of its
// windows owns; 0 while there is none.
Kovra::KoWindowId ShownBoxOf(pid_t pid) {
    Kovra::KoWindowSystem* windows = Kovra::KoDisplayWindows();
    if (!windows) return 0;
    for (const Kovra::KoTopWindow& w : windows->TopWindows())
        if (w.pid == pid && w.visible && w.owned) return w.id;
    return 0;
}

// Asks `window` to close as a window manager does (its title bar's close
// button): WM_DELETE_WINDOW.
bool AskToClose(Kovra::KoWindowId window) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(r);
        return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t cookie = xcb_send_event_checked(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                                            reinterpret_cast<const char*>(&event));
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    const bool sent = error == nullptr;
    free(error);
    xcb_disconnect(c);
    return sent;
}

// Waits until `condition` holds, looking every 50 ms; false after `limit`.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

struct EditorCase {
    const char* name;
    const char* program;
    const char* file;    // the argument after "-kovra -def=demo.def"
    const char* folder;  // a folder made first; null for none
};

TEST(EditorsOnX, AnEditorThatSaysItClosesEndsOnceItsBoxIsAnswered) {
    ASSERT_TRUE(kOwnFrameName);
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no X display";
    // Each shows "Unable to open file" or "Unable to write the file" at start:
    // the bitmap's name as the README writes it names no file, and a project
    // file that is a folder can be neither read nor made.
    const EditorCase cases[] = {
        {"bitmap", KO_KOBMPEDT, "-file=logo", nullptr},
        {"palette", KO_KOPALEDT, "dir.kpf", "dir.kpf"},
        {"variables", KO_KOVAREDT, "dir.kvf", "dir.kvf"},
    };
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.name);
        KoTempDir dir;
        dir.Write("demo.def", "[Define]\n__TERMINAL__=750\n");
        if (c.folder) mkdir((dir / c.folder).c_str(), 0700);
        const std::vector<std::string> args{"-kovra", "-def=" + dir / "demo.def", c.file};
        const std::string errors = dir / "stderr.txt";
        kotest::EditorProgram program(c.program, args, dir.path(), "xcb", errors, -1, dir.path());
        // The box is open and the watch has found no frame: the close is due.
        Kovra::KoWindowId box = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                box = ShownBoxOf(program.Pid());
                return box && dir.Read("stderr.txt").find(kNoEnvironment) != std::string::npos;
            },
            60s))
            << dir.Read("stderr.txt");
        // The box stays past several watch periods, as when a person reads it.
        EXPECT_FALSE(program.WaitExit(1500ms));
        EXPECT_EQ(ShownBoxOf(program.Pid()), box);
        ASSERT_TRUE(AskToClose(box));
        const std::optional<int> status = program.WaitExit(60s);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << (status ? "ended badly: " + dir.Read("stderr.txt") : "still runs after its box was answered");
    }
}

}  // namespace
