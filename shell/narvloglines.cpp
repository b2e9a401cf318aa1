#include "shell/narvloglines.h"

#include "shell/narvtemplates.h"
#include "support/filenames.h"
#include "support/textfile.h"
#include "toolchain/make/komake.h"

namespace {

// The lines of a text, each split into pieces of at most kMaxLine characters.
std::vector<std::string> SplitEntries(std::string_view text) {
    std::vector<std::string> out;
    for (std::string& line : KoSplitLines(text)) {
        if (line.size() <= KoLogLines::kMaxLine) {
            out.push_back(std::move(line));
            continue;
        }
        for (size_t at = 0; at < line.size(); at += KoLogLines::kMaxLine)
            out.push_back(line.substr(at, KoLogLines::kMaxLine));
    }
    return out;
}

}  // namespace

void KoLogLines::Load(std::string_view text) {
    lines_ = SplitEntries(text);
    dirty_ = false;
}

const std::string& KoLogLines::Entry(size_t index) const {
    static const std::string marker(kMarker);
    return index < lines_.size() ? lines_[index] : marker;
}

std::optional<std::string> KoLogLines::Copy(int selected) const {
    if (!IsLine(selected)) return std::nullopt;
    return lines_[static_cast<size_t>(selected)];
}

int KoLogLines::InsertLines(size_t at, std::string_view text) {
    std::vector<std::string> add = SplitEntries(text);
    if (add.empty()) add.emplace_back();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), add.begin(), add.end());
    dirty_ = true;
    return static_cast<int>(at + add.size());
}

int KoLogLines::Paste(int selected, std::string_view text) {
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
    for (const std::string& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

std::optional<NarvJump> NarvJumpTarget(const std::string& logPath, const std::string& entry) {
    const KoMake::Log log(entry.substr(0, KoLogLines::kMaxLine).c_str());
    const KoFileNameParts file = KoFileNameParts::Split(log.file);
    if (file.name.empty() && file.ext.empty()) return std::nullopt;
    NarvJump jump;
    jump.path = KoResolvePath(NarvBesidePath(logPath, file.name + file.ext));
    jump.line = log.line < 1 ? 1 : log.line;
    jump.column = log.column < 0 ? 0 : log.column;
    return jump;
}
