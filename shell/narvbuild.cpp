#include "shell/narvbuild.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>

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

// Opens a fresh message log and hands it to the build driver; false when it
// cannot be created (the build's messages then go where messages go without
// a log). The log is written beside its place and takes the name when the
// build ends, so a killed build leaves the last complete log. `written` gets
// whether the log took its name.
bool OpenLog(const std::string& path, bool& written) {
    auto stream = std::make_unique<KoCommittedStream>(path, &written);
    if (!stream->IsOpen()) {
        std::fprintf(stderr, "narv32: cannot create the message log %s\n", path.c_str());
        std::fflush(stderr);
        KoMake::CloseStream();
        return false;
    }
    KoMake::OpenStream(stream.release());
    return true;
}

// Closes the message log whatever way a build ends; Close tells whether the
// log could be written (a full disk may refuse it at the end).
class LogCloser {
public:
    LogCloser(const std::string& path, bool opened, bool& written)
        : path_(path), opened_(opened), written_(written) {}
    ~LogCloser() { KoMake::CloseStream(); }
    bool Close() {
        KoMake::CloseStream();
        if (!opened_ || written_) return opened_;
        std::fprintf(stderr, "narv32: cannot write the message log %s\n", path_.c_str());
        std::fflush(stderr);
        return false;
    }

private:
    const std::string& path_;
    bool opened_;
    bool& written_;
};

}  // namespace

bool NarvBuildMakeFile(const std::string& makePath, const std::string& logPath) {
    const std::string resolved = KoResolvePath(makePath);
    if (KoSameFile(resolved, logPath)) {
        // The fresh log would replace the make file: the build is refused.
        KoMake::CloseStream();
        XLog().WriteMsg(XLog::BuildError(makePath.c_str(), -1, -1, kMsgMakeUnreadable,
                                         "the make file is the message log"));
        return false;
    }
    bool written = false;
    LogCloser closer(logPath, OpenLog(logPath, written), written);
    KoMake make(nullptr);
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
    return closer.Close() && result;
}

bool NarvBuildLine(const std::string& line, const std::string& path, const std::string& logPath) {
    bool written = false;
    LogCloser closer(logPath, OpenLog(logPath, written), written);
    KoMake make(nullptr);
    bool result = false;
    KoReporter reporter;
    if (!KoGuard(reporter, kShellMessages, [&] { result = make.Make(line.c_str(), path.c_str(), false); }))
        result = false;
    return closer.Close() && result;
}
