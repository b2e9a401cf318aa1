#include "shell/narvstartup.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/kooutputfile.h"
#include "support/koreporter.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "support/xlog.h"
#include "toolchain/make/komake.h"

namespace {

// The build driver's messages serve for what escapes a build.
constexpr KoToolMessages kShellMessages{kMsgMakeNoMemory, 0};

bool IsSep(char c) {
    return c == '/' || c == '\\';
}

bool StartsWith(const std::string& s, const char* prefix, std::string& value) {
    const size_t n = std::char_traits<char>::length(prefix);
    if (s.compare(0, n, prefix) != 0) return false;
    value = s.substr(n);
    return true;
}

// Opens a fresh message log and hands it to the build driver; false when it
// cannot be created (the build's messages then go to standard error). The log
// is written beside its place and takes the name "message.log" when the build
// ends, so a killed build leaves the last complete log.
bool OpenLog(const std::string& path) {
    auto stream = std::make_unique<KoCommittedStream>(path);
    if (!stream->IsOpen()) {
        std::fprintf(stderr, "narv32: cannot create the message log %s\n", path.c_str());
        std::fflush(stderr);
        KoMake::CloseStream();
        return false;
    }
    KoMake::OpenStream(stream.release());
    return true;
}

// Closes the message log whatever way a build ends.
struct LogCloser {
    ~LogCloser() { KoMake::CloseStream(); }
};

// One make-file build; true when no target failed.
bool RunMakeFile(const std::string& makePath, bool logOk) {
    LogCloser closer;
    KoMake make(nullptr);
    const std::string resolved = KoResolvePath(makePath);
    std::ifstream in;
    struct stat st {};
    if (stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        in.open(resolved, std::ios::in | std::ios::binary);
    else
        in.setstate(std::ios::failbit);  // a stream never opened reads as good
    bool result = false;
    KoReporter reporter;
    reporter.SetDisplayName(resolved);
    if (!KoGuard(reporter, kShellMessages, [&] { result = make.Make(in, resolved.c_str()); })) result = false;
    return result && logOk;
}

// One make line; true when no target failed.
bool RunCommand(const std::string& line, const std::string& logPath, bool logOk) {
    LogCloser closer;
    KoMake make(nullptr);
    bool result = false;
    KoReporter reporter;
    if (!KoGuard(reporter, kShellMessages, [&] { result = make.Make(line.c_str(), logPath.c_str(), false); }))
        result = false;
    return result && logOk;
}

}  // namespace

std::string NarvPlace(const std::string& a, const std::string& b) {
    const KoFileNameParts pa = KoFileNameParts::Split(a);
    bool isDir;
    struct stat st {};
    if (!a.empty() && stat(KoResolvePath(a).c_str(), &st) == 0)
        isDir = S_ISDIR(st.st_mode);
    else
        isDir = (!a.empty() && IsSep(a.back())) || pa.ext.empty();
    std::string dir = pa.drive + pa.dir;
    if (isDir) {
        if (!dir.empty() && !IsSep(dir.back()) && !(pa.name + pa.ext).empty()) dir += '/';
        dir += pa.name + pa.ext;
    }
    const KoFileNameParts pb = KoFileNameParts::Split(b);
    std::string out = dir;
    if (!out.empty() && !IsSep(out.back())) out += '/';
    out += pb.name + pb.ext;
    return KoSlashes(out);
}

bool NarvBatchMode(const std::vector<std::string>& args) {
    std::string value;
    for (const std::string& arg : args)
        if (StartsWith(arg, "-visible=", value) && value.compare(0, 5, "false") == 0) return true;
    return false;
}

NarvStartup NarvRunCommandLine(const std::vector<std::string>& args) {
    NarvStartup s;
    std::string pathBuffer;
    std::string value;
    for (const std::string& arg : args) {
        if (StartsWith(arg, "-visible=", value)) {
            if (value.compare(0, 5, "false") == 0) s.visible = false;
        } else if (StartsWith(arg, "-path=", value)) {
            pathBuffer = value;
        } else if (StartsWith(arg, "-make=", value)) {
            if (pathBuffer.empty()) pathBuffer = NarvPlace(value, value);
            s.logPath = NarvPlace(pathBuffer, "message.log");
            s.makePath = NarvPlace(pathBuffer, value);
            if (KoSameFile(KoResolvePath(s.makePath), s.logPath)) {
                // The fresh log would replace the make file: the build is refused
                // and both stay; the message goes where messages go without a log.
                KoMake::CloseStream();
                XLog().WriteMsg(XLog::BuildError(s.makePath.c_str(), -1, -1, kMsgMakeUnreadable,
                                                 "the make file is the message log"));
                s.lastResult = false;
                s.allSucceeded = false;
                ++s.builds;
                continue;
            }
            const bool logOk = OpenLog(s.logPath);
            s.lastResult = RunMakeFile(s.makePath, logOk);
            s.allSucceeded = s.allSucceeded && s.lastResult;
            ++s.builds;
        } else if (StartsWith(arg, "-command=", value)) {
            s.logPath = NarvPlace(pathBuffer, "message.log");
            const bool logOk = OpenLog(s.logPath);
            size_t begin = 0, end = value.size();
            while (begin < end && value[begin] == '"')
                ++begin;
            while (end > begin && value[end - 1] == '"')
                --end;
            s.makePath = value.substr(begin, end - begin);
            s.lastResult = RunCommand(s.makePath, s.logPath, logOk);
            s.allSucceeded = s.allSucceeded && s.lastResult;
            ++s.builds;
        }
    }
    return s;
}
