// "$(FILE)": copies, deletes, renames, backs up or touches files.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/filenames.h"
#include "support/kooutputfile.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

namespace {

enum class CopyResult { kDone, kNotStarted, kPartial };

// Copies a plain file to a destination that must not exist yet, keeping the
// source's permissions and modification time.
CopyResult CopyNew(const std::string& from, const std::string& to) {
    // Opened without waiting: a pipe would wait for a writer. Only a
    // regular file is copied.
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return CopyResult::kNotStarted;
    struct stat st {};
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return CopyResult::kNotStarted;
    }
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        close(in);
        return CopyResult::kNotStarted;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        const ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!KoWriteAll(out, buf, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (ok && futimens(out, times) != 0) ok = false;
    if (close(out) != 0) ok = false;
    close(in);
    return ok ? CopyResult::kDone : CopyResult::kPartial;
}

// Renames without ever replacing an existing destination.
bool RenameNew(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without that flag: a hard link refuses an existing name too.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    if (unlink(from.c_str()) == 0) return true;
    unlink(to.c_str());
    return false;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A name completed with its own extension and the path variables, then
// looked up as the kit looks up files.
std::string Completed(KoMake& make, const char* name) {
    std::string out;
    make.AddPathToExt(out, name, name);
    return KoResolvePath(out);
}

// The action of one $(FILE) line, its switches and names read.
void RunFileCommand(KoMake& make, const KoMakeCommand& cmd) {
    const char* src = cmd.Arg(0);
    const char* dst = cmd.Arg(1);
    char mode = cmd.Last("cdrtu");
    if (!mode) mode = 'c';
    switch (mode) {
        case 'c': {
            const char* usage = "$(FILE) /c src dst";
            if (!src || !dst) make.Error(kMsgMakeParamCount, usage);
            const std::string from = Completed(make, src);
            const std::string to = Completed(make, dst);
            make.CheckNotInput({to}, {from}, usage);
            // An existing destination is no file of this step: it stays.
            make.KeepOnFailure(to);
            const CopyResult result = CopyNew(from, to);
            // Only a destination this copy wrote itself goes to its backup name.
            if (result == CopyResult::kPartial) MoveFileSic(to.c_str());
            if (result != CopyResult::kDone) make.Error(kMsgMakeWriteError, usage);
            break;
        }
        case 'd': {
            if (!src || dst) make.Error(kMsgMakeParamCount, "$(FILE) /d src");
            const std::string path = Completed(make, src);
            if (IsRegularFile(path)) unlink(path.c_str());
            break;
        }
        case 'r': {
            const char* usage = "$(FILE) /r src dst";
            if (!src || !dst) make.Error(kMsgMakeParamCount, usage);
            const std::string from = Completed(make, src);
            const std::string to = Completed(make, dst);
            make.CheckNotInput({to}, {from}, usage);
            make.KeepOnFailure(to);
            if (!RenameNew(from, to)) make.Error(kMsgMakeWriteError, usage);
            break;
        }
        case 't': {
            if (!src || dst) make.Error(kMsgMakeParamCount, "$(FILE) /t src");
            const std::string path = KoResolvePath(src);
            if (!IsRegularFile(path) || !MoveFileSic(path.c_str()))
                make.Error(kMsgMakeWriteError, "$(FILE) /t src");
            break;
        }
        case 'u': {
            if (!src) make.Error(kMsgMakeParamCount, "$(FILE) /u src");
            const std::string path = Completed(make, src);
            struct stat st {};
            if (stat(path.c_str(), &st) != 0) break;
            // Linux keeps no settable creation time; access and modification times are set.
            if (utimensat(AT_FDCWD, path.c_str(), nullptr, 0) != 0) {
                std::error_code ec;
                const std::string full = std::filesystem::absolute(path, ec).string();
                make.Error(kMsgMakeWriteError, full.c_str());
            }
            break;
        }
    }
}

}  // namespace

void KoMakeFileCommand(KoMake& make, const char* text) {
    KoMakeCommand cmd;
    KoMakeRunStep(
        make, text, "cdrtu", 2, cmd, [&] { RunFileCommand(make, cmd); },
        // The destination is recorded as failed; an existing file of that name
        // stays where it is and counts as failed.
        [&] {
            // $(FILE) writes no file of its own there: a copy cut short is
            // already under its backup name.
            std::string to;
            if (cmd.Arg(1)) to = Completed(make, cmd.Arg(1));
            make.KeepOnFailure(to);
            make.AddErrorDst(cmd.Arg(1), to.c_str());
        });
}
