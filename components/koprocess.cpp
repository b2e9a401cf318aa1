/*
 * Lists running processes through the exe link of each numeric /proc entry. Lists application
 * windows through a window-list interface: the one installed with KoSetWindowSystem, else
 * KoDisplayWindows. Application windows are unowned top-level windows that are visible or
 * minimised and have a title. Captions, program names and the main-window lookup all pass through
 * that filter. Program files are matched either as canonical paths or with KoIniNameEqual.
 */
#include "components/koprocess.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "support/inilexer.h"
#include "support/textfile.h"

namespace Kovra {

namespace {

KoWindowSystem* gWindows = nullptr;

KoWindowSystem* Windows() {
    return gWindows ? gWindows : KoDisplayWindows();
}

std::string ExeOf(int pid) {
    char buf[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    // readlink adds no terminating null. A result that fills the whole buffer may be cut off, so
    // it is treated as unreadable, like a failed read.
    const ssize_t n = readlink(link.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return {};
    return std::string(buf, static_cast<size_t>(n));
}

bool IsApplicationWindow(const KoTopWindow& w) {
    return !w.owned && (w.visible || w.minimised) && !w.title.empty();
}

std::vector<KoTopWindow> ApplicationWindows() {
    std::vector<KoTopWindow> result;
    if (KoWindowSystem* windows = Windows()) {
        // TopWindows returns a fresh vector, so matching windows can be moved out of it.
        for (KoTopWindow& w : windows->TopWindows())
            if (IsApplicationWindow(w)) result.push_back(std::move(w));
    }
    return result;
}

}  // namespace

KoWindowSystem* KoSetWindowSystem(KoWindowSystem* windows) {
    KoWindowSystem* old = gWindows;
    gWindows = windows;
    return old;
}

KoWindowSystem* KoCurrentWindowSystem() {
    return Windows();
}

std::map<int, std::string> KoProcessTable() {
    std::map<int, std::string> table;
    DIR* proc = opendir("/proc");
    if (!proc) return table;
    while (dirent* e = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(e->d_name, &end, 10);
        // The end-pointer check keeps only names that parse wholly as a number, passing over
        // entries such as self; ids of 0 or less and ids beyond int are dropped.
        if (*end != 0 || pid <= 0 || pid > INT_MAX) continue;
        std::string exe = ExeOf(static_cast<int>(pid));
        if (!exe.empty()) table.emplace(static_cast<int>(pid), std::move(exe));
    }
    closedir(proc);
    return table;
}

bool ProcessGetCaptions(KoStringList* list) {
    if (!list) return false;
    list->Clear();
    for (const KoTopWindow& w : ApplicationWindows())
        list->Add(w.title);
    return true;
}

bool ProcessGetExeNames(KoStringList* list) {
    if (!list) return false;
    list->Clear();
    for (const KoTopWindow& w : ApplicationWindows()) {
        const std::string exe = w.pid > 0 ? ExeOf(w.pid) : std::string();
        if (!exe.empty()) list->Add(exe);
    }
    return true;
}

bool ProcessExists(const std::string& programFile) {
    if (programFile.empty()) return false;
    const std::string path = KoResolvePath(programFile);
    struct stat st {};
    // Missing files and directories fail before realpath. The canonical path is then compared
    // exactly with each process's exe link target.
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return false;
    const std::string canonical = real;
    std::free(real);
    for (const auto& [pid, exe] : KoProcessTable())
        if (exe == canonical) return true;
    return false;
}

KoWindowId ProcessGetMainWindow(const std::string& programFile) {
    if (programFile.empty()) return 0;
    for (const KoTopWindow& w : ApplicationWindows()) {
        // Unlike ProcessExists, the name is compared as passed, unresolved, against the process's
        // program path.
        if (w.pid > 0 && KoIniNameEqual(ExeOf(w.pid), programFile)) return w.id;
    }
    return 0;
}

KoWindowId ProcessGetVisibleWindow(KoWindowId window) {
    KoWindowSystem* windows = Windows();
    // A window already shown with a size needs no substitute, so the answer is 0. Otherwise a
    // shown child is preferred over an owned top-level window.
    if (!windows || window == 0 || windows->ShownWithSize(window)) return 0;
    const std::vector<KoWindowId> children = windows->ShownChildren(window);
    if (!children.empty()) return children.front();
    for (const KoTopWindow& w : windows->TopWindows())
        if (w.owned && w.owner == window && w.visible) return w.id;
    return window;
}

}  // namespace Kovra
