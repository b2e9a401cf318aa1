#include "support/filestatus.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "support/koclock.h"
#include "support/textfile.h"

namespace {

std::time_t Clamp(std::time_t t) {
    if (!KoClockPinned()) return t;
    const std::time_t now = KoNow();
    return t > now ? now : t;
}

// The absolute, normalised form of a name; links are followed as far as the
// name exists.
std::string FullPath(const std::string& name) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(name, ec);
    if (ec || full.empty()) {
        ec.clear();
        full = std::filesystem::absolute(name, ec).lexically_normal();
    }
    return ec ? name : full.string();
}

}  // namespace

KoFileStatus KoFileStatus::Query(const char* path) {
    KoFileStatus st;
    // The file the name means, as the tools open it ("\" separators, case).
    const std::string name = path && *path ? KoResolvePath(path) : std::string();
    if (!KoPathFits(name)) {
        st.fullPath = name;
        return st;
    }
    st.fullPath = FullPath(name);
    if (name.empty()) return st;

    struct statx sx {};
    if (statx(AT_FDCWD, name.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return st;
    if (!(sx.stx_mask & STATX_MTIME) || !(sx.stx_mask & STATX_SIZE)) return st;
    st.valid = true;
    st.modifyTime = Clamp(static_cast<std::time_t>(sx.stx_mtime.tv_sec));
    st.accessTime =
        (sx.stx_mask & STATX_ATIME) ? Clamp(static_cast<std::time_t>(sx.stx_atime.tv_sec)) : st.modifyTime;
    st.createTime =
        (sx.stx_mask & STATX_BTIME) ? Clamp(static_cast<std::time_t>(sx.stx_btime.tv_sec)) : st.modifyTime;
    st.size = sx.stx_size;
    st.readOnly = !(sx.stx_mode & S_IWUSR);
    return st;
}

bool KoSameFile(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    // A name beyond the path limit names no file: only its own spelling is
    // the same, and nothing longer than the limit is looked up.
    if (!KoPathFits(a) || !KoPathFits(b)) return a == b;
    const std::string first = KoResolvePath(a);
    const std::string second = KoResolvePath(b);
    struct stat sa {
    }, sb{};
    if (stat(first.c_str(), &sa) == 0 && stat(second.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return FullPath(first) == FullPath(second);
}
