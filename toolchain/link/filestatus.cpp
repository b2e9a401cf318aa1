#include "toolchain/link/filestatus.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "support/koclock.h"
#include "support/textfile.h"

namespace {

std::time_t Clamp(std::time_t t) {
    // Only a pinned clock clamps: a modification time after KoNow() becomes KoNow().
    if (!KoClockPinned()) return t;
    const std::time_t now = KoNow();
    return t > now ? now : t;
}

}  // namespace

KoFileStatus KoFileStatus::Query(const char* path) {
    KoFileStatus st;
    // The file the name means, as the tools open it ("\" separators, case).
    const std::string name = path && *path ? KoResolvePath(path) : "";
    std::error_code ec;
    // weakly_canonical resolves the existing part of the path; when that fails or yields nothing
    // the path is only made absolute and normalised.
    std::filesystem::path full = std::filesystem::weakly_canonical(name, ec);
    if (ec || full.empty()) {
        ec.clear();
        full = std::filesystem::absolute(name, ec).lexically_normal();
    }
    // When both fail the resolved name itself is kept, so fullPath is never left unset.
    st.fullPath = ec ? name : full.string();
    // An empty name gives a status that is not valid.
    if (name.empty()) return st;

    struct statx sx {};
    if (statx(AT_FDCWD, name.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return st;
    // valid is set only when statx reported both the modification time and the size.
    if (!(sx.stx_mask & STATX_MTIME) || !(sx.stx_mask & STATX_SIZE)) return st;
    st.valid = true;
    st.modifyTime = Clamp(static_cast<std::time_t>(sx.stx_mtime.tv_sec));
    // Without a birth time the creation time equals the modification time.
    st.createTime =
        (sx.stx_mask & STATX_BTIME) ? Clamp(static_cast<std::time_t>(sx.stx_btime.tv_sec)) : st.modifyTime;
    st.size = sx.stx_size;
    return st;
}
