#include "shell/narvlisting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <vector>

#include "shell/narvtemplates.h"
#include "support/filenames.h"
#include "support/koreporter.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/make/komake.h"

std::string NarvListingLine(NarvListingKind kind, const std::string& input) {
    return std::string(kind == NarvListingKind::kObject ? "$(INTERPRET) /o " : "$(INTERPRET) /b ") +
           NarvMakeWord(input);
}

std::string NarvListingPath(const std::string& input) {
    return KoResolvePath(SetExt(input.c_str(), ".txt"));
}

namespace {

// The tool names the object and image dumps write into their report headers.
constexpr std::string_view kObjectDumpTool = "NARV OBJ-Reader";
constexpr std::string_view kImageDumpTool = "NARV BIN-Reader";
// The header's first five lines fit in this many bytes, whatever the path.
constexpr size_t kHeaderBytes = 8192;

std::string_view NameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The first lines of a regular file, read from its first bytes only; none
// for any other kind of file.
std::vector<std::string> HeadLines(const std::string& path, size_t count) {
    // Checked before opening: opening a pipe waits for a writer.
    if (!KoIsRegularFile(path)) return {};
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string head(kHeaderBytes, '\0');
    size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = read(fd, head.data() + got, head.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    head.resize(got);
    std::vector<std::string> lines = KoSplitLines(head);
    if (lines.size() > count) lines.resize(count);
    return lines;
}

}  // namespace

bool NarvListingMayReplace(NarvListingKind kind, const std::string& input) {
    const std::string listing = NarvListingPath(input);
    struct stat st {};
    if (lstat(listing.c_str(), &st) != 0) return errno == ENOENT;
    // The header: rule, notice, empty line, tool, described file.
    const std::vector<std::string> lines = HeadLines(listing, 5);
    if (lines.size() < 5 || lines[0] != std::string(96, '-')) return false;
    const std::string tool = std::string("TOOL      : ")
                                 .append(kind == NarvListingKind::kObject ? kObjectDumpTool : kImageDumpTool)
                                 .append(" V");
    constexpr std::string_view kSource = "SOURCEFILE: ";
    return lines[3].starts_with(tool) && lines[4].starts_with(kSource) &&
           SameName(NameOf(std::string_view(lines[4]).substr(kSource.size())), NameOf(input));
}

std::string NarvMakeListing(NarvListingKind kind, const std::string& input) {
    KoReporter reporter;
    KoGuard(reporter, {kMsgMakeNoMemory, 0}, [&] {
        KoMake make("kocmpasm.ini");
        make.Make(NarvListingLine(kind, input).c_str(), nullptr, false);
    });
    return NarvListingPath(input);
}
