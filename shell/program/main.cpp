// narv32: runs builds from its command line; in batch mode ("-visible=false")
// it ends with exit code 0 when no build failed and 1 otherwise, and never
// opens a window.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "shell/narvstartup.h"

#ifdef KO_NARV_WINDOW
int NarvRunWindow(int& argc, char** argv, const std::vector<std::string>& args);

// Whether a window can be shown: a display, or a platform chosen explicitly.
static bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // Batch mode is decided before any window-system object exists.
        if (NarvBatchMode(args)) return NarvRunCommandLine(args).ExitCode();
#ifdef KO_NARV_WINDOW
        if (HasDisplay()) return NarvRunWindow(argc, argv, args);
        // Without a display the builds still run; only the window is left out.
        const NarvStartup s = NarvRunCommandLine(args);
        std::fprintf(stderr, "narv32: no display for the window; the builds ran as in batch mode\n");
        return s.ExitCode();
#else
        const NarvStartup s = NarvRunCommandLine(args);
        std::printf("narv32: built without its window");
        if (!s.logPath.empty()) std::printf("; message log: %s", s.logPath.c_str());
        std::printf("\n");
        return s.ExitCode();
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "narv32: Exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "narv32: Exception\n");
    }
    return 255;
}
