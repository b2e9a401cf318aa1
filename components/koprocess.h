// The running programs: the processes (from /proc) and their application
// windows (from the display, where it lists its windows: X11; a Wayland or
// offscreen session lists none).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "components/kostringlist.h"
#include "support/koexport.h"

namespace Kovra {

// A window of the display; 0 is none.
using KoWindowId = uint64_t;

// A top-level window as the display reports it.
struct KoTopWindow {
    KoWindowId id = 0;
    std::string title;       // Windows-1252
    int pid = 0;             // the process that owns it; 0 when unknown
    bool visible = false;    // shown on the screen
    bool minimised = false;  // iconified
    bool owned = false;      // a dialog or pop-up of another window
    KoWindowId owner = 0;    // that window
};

// A rectangle of the screen in pixels.
struct KoScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The display's list of windows. Tests install a fake.
class KO_EXPORT KoWindowSystem {
public:
    virtual ~KoWindowSystem() = default;
    // The top-level windows, the topmost first.
    virtual std::vector<KoTopWindow> TopWindows() = 0;
    // The child windows of `window` that are shown with a size, the topmost first.
    virtual std::vector<KoWindowId> ShownChildren(KoWindowId window) = 0;
    // Whether `window` is shown with a non-zero width and height.
    virtual bool ShownWithSize(KoWindowId window) = 0;
    // Where `window` lies on the screen; with `frame`, with the border the
    // window manager draws around it. False when that is not known.
    virtual bool WindowRect(KoWindowId window, bool frame, KoScreenRect& rect) {
        (void)window, (void)frame, (void)rect;
        return false;
    }
};

// Installs the window list (null: the display's own) and answers the one
// installed before.
KO_EXPORT KoWindowSystem* KoSetWindowSystem(KoWindowSystem* windows);
// The window list in use: the installed one, else the display's; null for none.
KO_EXPORT KoWindowSystem* KoCurrentWindowSystem();

// Process id -> full path of its program file, for every process whose
// program can be read (other users' processes are not readable).
KO_EXPORT std::map<int, std::string> KoProcessTable();

// Clears the list and adds the title of every application window (a
// top-level window without owner, shown or minimised, with a title), the
// topmost first. False for no list.
KO_EXPORT bool ProcessGetCaptions(KoStringList* list);
// Clears the list and adds, for every application window, the program file
// of its process (windows of unknown programs are passed over). False for no list.
KO_EXPORT bool ProcessGetExeNames(KoStringList* list);
// True when the program file exists and a running process runs it.
KO_EXPORT bool ProcessExists(const std::string& programFile);
// The first application window of a process running `programFile` (compared
// as given, letter case aside); 0 when there is none.
KO_EXPORT KoWindowId ProcessGetMainWindow(const std::string& programFile);
// 0 when `window` is itself shown with a size; otherwise its first shown
// child with a size, else the topmost shown window it owns, else itself.
KO_EXPORT KoWindowId ProcessGetVisibleWindow(KoWindowId window);

// The display's own window list: X11 through $DISPLAY; null when there is
// none (no X11 support built, or a Wayland-only or offscreen session).
KO_EXPORT KoWindowSystem* KoDisplayWindows();

}  // namespace Kovra
