#include "components/kofilefuncs.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "support/koclock.h"
#include "support/textfile.h"

namespace Kovra {

namespace {

// The name as a full, normalised path with "/" separators.
std::string Expand(const std::string& name) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(KoSlashes(name), ec);
    if (ec) path = KoSlashes(name);
    return path.lexically_normal().string();
}

}  // namespace

std::string ExtractLongFileName(const std::string& name, bool emptyWhenMissing) {
    if (name.empty()) return {};
    const std::string expanded = Expand(name);
    // The stored spelling: the name itself, or its one case-insensitive match.
    const std::string stored = KoResolvePath(expanded);
    struct stat st {};
    if (stat(stored.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return stored;
    return emptyWhenMissing ? std::string() : expanded;
}

bool ReadFileAge(const std::string& name, KoDateTime& age) {
    if (name.empty()) return false;
    struct stat st {};
    if (stat(KoResolvePath(name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    const std::tm local = KoLocalTime(st.st_mtime);
    const int year = local.tm_year + 1900;
    // A packed DOS date holds the years 1980 to 2107 only.
    if (year < 1980 || year > 2107) return false;
    age = KoDateTime{year,          local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min,     std::min(local.tm_sec, 59) / 2 * 2};
    return true;
}

}  // namespace Kovra
