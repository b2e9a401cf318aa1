/*
 * Queries a file with statx after resolving its name the way the tools open it, and fills a
 * KoFileStatus with possibly clamped times, size, permission and identity; two such results
 * compare by identity, size and exact time. KoSameFileAs stats one name once and compares other
 * names with it by device and inode, falling back to normalised absolute paths when either file is
 * missing.
 */
#include "support/filestatus.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "support/koclock.h"
#include "support/textfile.h"

namespace {

std::time_t Clamp(std::time_t t) {
    // Times stay as the file system gives them unless the clock is pinned; then a time later than
    // KoNow() becomes KoNow().
    if (!KoClockPinned()) return t;
    const std::time_t now = KoNow();
    return t > now ? now : t;
}

// The absolute, normalised form of a name; links are followed as far as the
// name exists.
std::string FullPath(const std::string& name) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(name, ec);
    // weakly_canonical may fail or give nothing; a lexically normalised absolute path is used
    // instead, and the name as given when even that fails.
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
    // A name too long to fit is reported as resolved, without normalising, and stays not valid.
    if (!KoPathFits(name)) {
        st.fullPath = name;
        return st;
    }
    st.fullPath = FullPath(name);
    if (name.empty()) return st;

    struct statx sx {};
    if (statx(AT_FDCWD, name.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return st;
    // Without modification time and size the result stays not valid; access and birth times are
    // optional and fall back to the modification time.
    if (!(sx.stx_mask & STATX_MTIME) || !(sx.stx_mask & STATX_SIZE)) return st;
    st.valid = true;
    st.modifyTime = Clamp(static_cast<std::time_t>(sx.stx_mtime.tv_sec));
    st.accessTime =
        (sx.stx_mask & STATX_ATIME) ? Clamp(static_cast<std::time_t>(sx.stx_atime.tv_sec)) : st.modifyTime;
    st.createTime =
        (sx.stx_mask & STATX_BTIME) ? Clamp(static_cast<std::time_t>(sx.stx_btime.tv_sec)) : st.modifyTime;
    st.size = sx.stx_size;
    st.readOnly = !(sx.stx_mode & S_IWUSR);
    st.regular = (sx.stx_mask & STATX_TYPE) && S_ISREG(sx.stx_mode);
    // Major number in the high 32 bits and minor number in the low ones, so distinct devices give
    // distinct values.
    st.device = (static_cast<uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    st.inode = sx.stx_ino;
    // Not clamped, so SameVersion sees every real change: 5 s and 250 ns give 5000000250.
    st.modifyNanoseconds = static_cast<int64_t>(sx.stx_mtime.tv_sec) * 1000000000 + sx.stx_mtime.tv_nsec;
    return st;
}

bool KoFileStatus::SameVersion(const KoFileStatus& other) const {
    // A status that is not valid equals nothing, not even itself, so a file that could not be
    // queried never counts as the same version.
    return valid && other.valid && fullPath == other.fullPath && device == other.device &&
           inode == other.inode && size == other.size && modifyNanoseconds == other.modifyNanoseconds;
}

bool KoSameFile(std::string_view a, std::string_view b) {
    return KoSameFileAs(a).Matches(b);
}

KoSameFileAs::KoSameFileAs(std::string_view name) : name_(name) {
    // A name beyond the path limit names no file and is never looked up.
    if (name_.empty() || !KoPathFits(name_)) return;
    const std::string resolved = KoResolvePath(name_);
    struct stat st {};
    if (stat(resolved.c_str(), &st) == 0) {
        exists_ = true;
        dev_ = st.st_dev;
        ino_ = st.st_ino;
    }
    // Set even when stat fails, so a file still to be written can be compared by its path.
    fullPath_ = FullPath(resolved);
}

bool KoSameFileAs::Matches(std::string_view other) const {
    if (name_.empty() || other.empty()) return false;
    // A name beyond the path limit: only its own spelling is the same.
    if (!KoPathFits(name_) || !KoPathFits(other)) return name_ == other;
    const std::string second = KoResolvePath(other);
    struct stat st {};
    const bool otherExists = stat(second.c_str(), &st) == 0;
    // Identity decides when both exist, so two spellings or a link to the file match; otherwise
    // the normalised paths must agree, as for an output not yet written.
    if (exists_ && otherExists) return dev_ == st.st_dev && ino_ == st.st_ino;
    return fullPath_ == FullPath(second);
}
