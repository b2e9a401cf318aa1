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
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

// The window lives in a module that only a window run loads, so batch mode
// and every build step start without Qt.
using NarvWindowMainFn = int (*)(int*, char**, const std::vector<std::string>*);

// The folder of this program, with its final "/"; empty when unknown.
static std::string ProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Loads the window module: beside the program (the build tree), else from
// the library folder beside the program's folder (an installed kit).
static NarvWindowMainFn LoadWindowModule(std::string& error) {
    const std::string folder = ProgramFolder();
    for (const std::string& path :
         {folder + KO_NARV_WINDOW_MODULE, folder + "../" KO_NARV_LIBDIR "/" KO_NARV_WINDOW_MODULE}) {
        if (access(path.c_str(), F_OK) != 0) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            error = why ? why : path;
            return nullptr;
        }
        // Stays loaded to the end of the program: Qt's objects outlive main's frame.
        if (auto entry = reinterpret_cast<NarvWindowMainFn>(dlsym(module, "NarvWindowMain"))) return entry;
        error = path + ": no window entry";
        return nullptr;
    }
    error = std::string("no ") + KO_NARV_WINDOW_MODULE + " beside " + (folder.empty() ? "narv32" : folder);
    return nullptr;
}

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
        if (!HasDisplay()) {
            // Without a display the builds still run; only the window is left out.
            const NarvStartup s = NarvRunCommandLine(args);
            std::fprintf(stderr, "narv32: no display for the window; the builds ran as in batch mode\n");
            return s.ExitCode();
        }
        std::string error;
        if (NarvWindowMainFn window = LoadWindowModule(error)) return window(&argc, argv, &args);
        const NarvStartup s = NarvRunCommandLine(args);
        std::fprintf(stderr, "narv32: the window cannot be loaded (%s); the builds ran as in batch mode\n",
                     error.c_str());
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
