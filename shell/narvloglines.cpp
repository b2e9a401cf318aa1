/*
 * Splits message-log text into list entries of at most kMaxLine characters and edits them as
 * KoLogLines, with an end marker after the lines that Text never writes. It also reads make files
 * for their path variables: PathAssignment picks the path out of one assignment line, and
 * AddFolders turns those paths into normalized folders that end in a slash, each listed once.
 * NarvJumpTarget joins the two. It takes the file name from a parsed log line and looks for it in
 * the source and header folders of the make files beside the log, then falls back to the log's own
 * folder.
 */
#include "shell/narvloglines.h"

#include <algorithm>
#include <filesystem>

#include "shell/narvtemplates.h"
#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/textfile.h"
#include "toolchain/make/komake.h"

namespace {

// The lines of a text, each split into pieces of at most kMaxLine characters.
std::vector<std::string> SplitEntries(std::string_view text) {
    std::vector<std::string> out;
    for (std::string& line : KoSplitLines(text)) {
        // Example: a line of 1200 characters becomes entries of 499, 499 and 202; an empty line
        // stays one empty entry.
        if (line.size() <= KoLogLines::kMaxLine) {
            out.push_back(std::move(line));
            continue;
        }
        for (size_t at = 0; at < line.size(); at += KoLogLines::kMaxLine)
            out.push_back(line.substr(at, KoLogLines::kMaxLine));
    }
    return out;
}

// A make file read for its path variables is at most this long; a longer
// one is not read.
constexpr uintmax_t kMaxMakeFileBytes = 4u << 20;
// Only the first 64 make files in name order are searched; the rest are dropped after sorting.
constexpr size_t kMaxMakeFiles = 64;

bool IsMakeFileName(const std::string& name) {
    for (const char* filter : {"*.MAK", "*.MK1", "*.MK2"})
        if (NarvFilterMatches(filter, name)) return true;
    return false;
}

// The make files in the folder of `path`, in name order.
std::vector<std::string> MakeFilesBeside(const std::string& path) {
    std::vector<std::string> found;
    const KoFileNameParts parts = KoFileNameParts::Split(path);
    const std::string folder = parts.drive + parts.dir;
    std::error_code ec;
    // An empty folder means the current directory; a listing error ends the loop quietly, giving
    // fewer or no make files.
    std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsMakeFileName(name)) continue;
        const std::string file = NarvBesidePath(path, name);
        // Only regular files count, so a directory with a make-file name is skipped.
        if (KoIsRegularFile(file)) found.push_back(file);
    }
    std::sort(found.begin(), found.end());
    if (found.size() > kMaxMakeFiles) found.resize(kMaxMakeFiles);
    return found;
}

// Jump targets read only the source and header folders; project folders read all five.
constexpr const char* kSourceVariables[] = {"@path_src", "@path_hdr"};
constexpr const char* kAllVariables[] = {"@path_src", "@path_hdr", "@path_lib", "@path_tmp", "@path_dst"};

// The value of a path-variable line, when it is one of `names`.
template <size_t N>
std::optional<std::string> PathAssignment(std::string_view line, const char* const (&names)[N]) {
    size_t at = line.find_first_not_of(' ');
    if (at == std::string_view::npos) return std::nullopt;
    const size_t end = line.find_first_of(" =", at);
    // The name must be followed directly by '='. "@PATH_SRC=src more" matches ignoring case and
    // gives src, while "@path_src = src" stops at the blank and gives none.
    if (end == std::string_view::npos || line[end] != '=') return std::nullopt;
    const std::string_view name = line.substr(at, end - at);
    bool known = false;
    for (const char* n : names)
        known = known || NarvSameIgnoringCase(name, n);
    if (!known) return std::nullopt;
    // Only the first word counts, as the build driver reads it.
    at = line.find_first_not_of(' ', end + 1);
    // A missing value, or one starting with '#', gives none.
    if (at == std::string_view::npos || line[at] == '#') return std::nullopt;
    std::string_view word;
    if (line[at] == '"') {
        // A quoted value runs to its closing quote, or to the line's end without one, and keeps
        // its inner blanks.
        const size_t close = line.find('"', at + 1);
        word = line.substr(at + 1, (close == std::string_view::npos ? line.size() : close) - at - 1);
    } else {
        const size_t stop = line.find_first_of(" =", at);
        // A first word followed by '=' is another assignment, not a value.
        if (stop != std::string_view::npos && line[stop] == '=') return std::nullopt;
        word = line.substr(at, (stop == std::string_view::npos ? line.size() : stop) - at);
        // A switch is no folder.
        if (word.size() > 1 && word[0] == '/' && word.find('/', 1) == std::string_view::npos)
            return std::nullopt;
    }
    // An empty pair of quotes gives none.
    if (word.empty()) return std::nullopt;
    return std::string(word);
}

template <size_t N>
void AddFolders(std::vector<std::string>& folders, const std::string& makePath, std::string_view text,
                const char* const (&names)[N]) {
    for (const std::string& line : KoSplitLines(text)) {
        std::optional<std::string> value = PathAssignment(line, names);
        if (!value) continue;
        std::string folder = KoSlashes(*value);
        // A folder not starting with '/' after KoSlashes counts from the make file's folder.
        if (folder.front() != '/') folder = NarvBesidePath(makePath, folder);
        // Normalizing and the trailing slash make /p/src/../inc and /p/inc/ both become /p/inc/,
        // so duplicates match and a file name can be appended directly.
        folder = std::filesystem::path(folder).lexically_normal().string();
        if (folder.back() != '/') folder += '/';
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
}

}  // namespace

std::vector<std::string> NarvMakeSourceFolders(const std::string& makePath, std::string_view text) {
    std::vector<std::string> folders;
    AddFolders(folders, makePath, text, kSourceVariables);
    return folders;
}

std::vector<std::string> NarvMakeProjectFolders(const std::string& makePath, std::string_view text) {
    std::vector<std::string> folders{NarvBesidePath(makePath, std::string())};
    // When NarvBesidePath gives an empty folder, "./" stands for it.
    if (folders.front().empty()) folders.front() = "./";
    AddFolders(folders, makePath, text, kAllVariables);
    return folders;
}

void KoLogLines::Load(std::string_view text) {
    lines_ = SplitEntries(text);
    dirty_ = false;
}

const std::string& KoLogLines::Entry(size_t index) const {
    // A static string, so the returned reference stays valid for any index at or past the end.
    static const std::string marker(kMarker);
    return index < lines_.size() ? lines_[index] : marker;
}

std::optional<std::string> KoLogLines::Copy(int selected) const {
    if (!IsLine(selected)) return std::nullopt;
    return lines_[static_cast<size_t>(selected)];
}

int KoLogLines::InsertLines(size_t at, std::string_view text) {
    std::vector<std::string> add = SplitEntries(text);
    // Empty text still inserts one empty line, so a paste always adds an entry.
    if (add.empty()) add.emplace_back();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), add.begin(), add.end());
    dirty_ = true;
    return static_cast<int>(at + add.size());
}

int KoLogLines::Paste(int selected, std::string_view text) {
    // A negative selection inserts at the top; a selection at the marker or beyond inserts before
    // the marker, keeping at within the size that insert needs.
    const size_t at = selected < 0 ? 0 : std::min(static_cast<size_t>(selected), lines_.size());
    return InsertLines(at, text);
}

bool KoLogLines::Delete(int selected) {
    if (!IsLine(selected)) return false;
    lines_.erase(lines_.begin() + selected);
    dirty_ = true;
    return true;
}

bool KoLogLines::ClearAll() {
    if (lines_.empty()) return false;
    lines_.clear();
    dirty_ = true;
    return true;
}

int KoLogLines::Insert(int selected, std::string_view text) {
    return Paste(selected, text);
}

std::string KoLogLines::Text() const {
    std::string out;
    // The marker is not in lines_, so it never reaches the text; no lines give an empty string.
    for (const std::string& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

std::optional<NarvJump> NarvJumpTarget(const std::string& logPath, const std::string& entry) {
    // The entry is cut to kMaxLine before KoMake::Log reads it.
    const KoMake::Log log(entry.substr(0, KoLogLines::kMaxLine).c_str());
    // The assembler writes a blank before "[": trailing blanks are no part
    // of a file's name.
    const std::string named = log.file.substr(0, log.file.find_last_not_of(' ') + 1);
    const KoFileNameParts file = KoFileNameParts::Split(named);
    // Any directory in the line is dropped; only name and extension are searched for.
    if (file.name.empty() && file.ext.empty()) return std::nullopt;
    const std::string name = file.name + file.ext;
    NarvJump jump;
    for (const std::string& make : MakeFilesBeside(logPath)) {
        const KoFileStatus status = KoFileStatus::Query(make.c_str());
        std::string text;
        // Make files that cannot be queried or read, or that exceed 4 MiB, are skipped.
        if (!status.valid || status.size > kMaxMakeFileBytes || !KoReadWholeFile(make, text)) continue;
        for (const std::string& folder : NarvMakeSourceFolders(make, text)) {
            const std::string candidate = KoResolvePath(folder + name);
            // The first folder holding a regular file of that name wins, and the outer loop then
            // stops too.
            if (KoIsRegularFile(candidate)) {
                jump.path = candidate;
                break;
            }
        }
        if (!jump.path.empty()) break;
    }
    // When the name is found nowhere, the target lies in the log's folder, whether or not such a
    // file exists there.
    if (jump.path.empty()) jump.path = KoResolvePath(NarvBesidePath(logPath, name));
    // A log line below 1 becomes 1 and a negative column becomes 0.
    jump.line = log.line < 1 ? 1 : log.line;
    jump.column = log.column < 0 ? 0 : log.column;
    return jump;
}
