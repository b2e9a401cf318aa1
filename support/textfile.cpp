/*
 * Reads text files and splits them into lines, writes files atomically through KoOutputFile, and
 * maps a name to an existing path whose letter case differs. KoReadWholeFile refuses anything but
 * a regular file, both before and after opening it. KoResolvePath walks the path one component at
 * a time and lists a directory only when the exact spelling is missing. It counts those listings
 * in a process-wide atomic counter that KoFolderListingCount reads.
 */
#include "support/textfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "support/kooutputfile.h"

std::vector<std::string> KoSplitLines(std::string_view text) {
    std::vector<std::string> lines;
    // A leading UTF-8 byte order mark is dropped. \n, \r and \r\n each end a line, so
    // "a\r\nb\rc\n" gives a, b, c. Blank lines between breaks are kept, but nothing follows the
    // final break.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        // \r\n is one break, and the \n is stepped over so it does not end an empty line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

bool KoPathFits(std::string_view name) {
    return name.size() < PATH_MAX;
}

bool KoIsRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && KoPathFits(path) && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool KoReadWholeFile(const std::string& path, std::string& content) {
    content.clear();
    // Checked before opening: opening a pipe waits for a writer.
    if (!KoIsRegularFile(path)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st {};
    // The opened file is checked again, since the path may have been replaced between stat and
    // fopen.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    // The size only reserves memory; reading continues until end of file.
    if (st.st_size > 0) content.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        content.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool KoReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    std::string content;
    if (!KoReadWholeFile(path, content)) {
        lines.clear();
        return false;
    }
    lines = KoSplitLines(content);
    return true;
}

bool KoWriteFileAtomic(const std::string& path, std::string_view content, KoDurability durability) {
    KoOutputFile out;
    if (!out.Open(path, durability)) return false;
    out.Write(content);
    if (out.Commit()) return true;
    out.Discard();
    return false;
}

std::string KoSlashes(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

namespace {

std::atomic<uint64_t> folderListings{0};

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The one entry of `dir` whose name equals `component` without regard to case.
bool FindFolded(const std::string& dir, const std::string& component, std::string& found) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    folderListings.fetch_add(1, std::memory_order_relaxed);
    int matches = 0;
    while (dirent* e = readdir(d)) {
        // Every case-blind match is counted, so two entries differing only in case make the lookup
        // fail rather than pick one.
        if (strcasecmp(e->d_name, component.c_str()) == 0) {
            found = e->d_name;
            ++matches;
        }
    }
    closedir(d);
    return matches == 1;
}

}  // namespace

uint64_t KoFolderListingCount() {
    return folderListings.load(std::memory_order_relaxed);
}

std::string KoResolvePath(std::string_view name) {
    std::string path = KoSlashes(name);
    // A name that is empty, too long or exists as written is returned without listing any
    // directory.
    if (path.empty() || !KoPathFits(path) || Exists(path)) return path;

    std::string result;
    size_t pos = 0;
    // An absolute path keeps its leading slash, and listing starts at the root.
    if (path[0] == '/') {
        result = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        const std::string component = path.substr(pos, next - pos);
        const bool last = next == path.size();
        if (!component.empty()) {
            std::string candidate = result + component;
            // "." and ".." are never searched for. Example: "Src/Main.c" with src/main.c on disk
            // lists the current directory, then "src/", and gives "src/main.c".
            if (!Exists(candidate) && component != "." && component != "..") {
                std::string found;
                // When a component has no single match, the slash-converted name comes back
                // unchanged.
                if (!FindFolded(result, component, found)) return path;
                candidate = result + found;
            }
            result = candidate;
            if (!last) result += '/';
        }
        // Empty components from doubled slashes are skipped, so "a//b" resolves as "a/b".
        pos = next + 1;
    }
    return result;
}
