#include "support/kooutputfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <streambuf>
#include <vector>

#include "support/filenames.h"

namespace {

constexpr size_t kBufferSize = 1 << 16;
// A temporary name keeps at most this much of the target's name, so that it
// stays within the file system's name length.
constexpr size_t kTempNameKeep = 200;
constexpr int kMaxLinks = 40;

// The folder part of `path` ("." for a bare name) and the name part.
void SplitFolder(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

std::atomic<uint64_t> syncCount{0};

int Sync(int fd) {
    syncCount.fetch_add(1, std::memory_order_relaxed);
    return fsync(fd);
}

// Makes a rename in `folder` last: flushes the folder's entries to disk.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Sync(fd);
    close(fd);
}

// The start of every temporary name of the target `name` (cut as Open cuts it).
std::string TempPrefix(std::string name) {
    if (name.size() > kTempNameKeep) name.resize(kTempNameKeep);
    return "." + name + ".";
}

// Removes the temporary files of `name` in `folder` whose writing process is
// gone: ".NAME.PID.XXXXXX" with a PID that no process has.
void RemoveOrphans(const std::string& folder, const std::string& name) {
    const std::string prefix = TempPrefix(name);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = getpid();
    std::vector<std::string> orphans;
    while (const dirent* e = readdir(dir)) {
        const char* entry = e->d_name;
        if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) continue;
        const char* p = entry + prefix.size();
        long pid = 0;
        const char* digits = p;
        while (*p >= '0' && *p <= '9' && p - digits < 10)
            pid = pid * 10 + (*p++ - '0');
        if (p == digits || *p != '.' || std::strlen(p + 1) != 6 || pid <= 0 || pid == self) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        orphans.push_back((folder == "/" ? std::string() : folder) + "/" + entry);
    }
    closedir(dir);
    for (const std::string& orphan : orphans) {
        struct stat st {};
        if (lstat(orphan.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(orphan.c_str());
    }
}

// Opens a character device (the null device, a terminal) for writing: it is
// written directly, as there is no file to replace. Anything else that is no
// regular file (a pipe, a socket) is refused, since it could keep the run
// waiting for a reader for ever; it is opened without waiting, so that a pipe
// put under the name after the check is refused too. -1 with errno set.
int OpenDevice(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        close(fd);
        errno = ENXIO;
        return -1;
    }
    // Written as a file is: every write waits until it is done.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The old file of a target while a set of files is put in place.
struct KoOldFile {
    bool existed = false;  // a file stood under the target's name
    std::string kept;      // its second name; empty when none was made
};

// Six characters for a unique name, as mkstemp makes them.
std::string UniqueSuffix() {
    static std::atomic<uint64_t> next{std::random_device{}()};
    uint64_t n = next.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'a');
    for (char& c : suffix) {
        c = kDigits[n % 36];
        n /= 36;
    }
    return suffix;
}

// Copies the open file `in` into the new file `out` with the permissions
// and dates of `st`, flushed to disk; false when any of it failed.
bool CopyWithDates(int in, int out, const struct stat& st) {
    std::vector<char> buffer(kBufferSize);
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        if (!KoWriteAll(out, buffer.data(), static_cast<size_t>(n))) return false;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    return fchmod(out, st.st_mode & 07777) == 0 && futimens(out, times) == 0 && Sync(out) == 0;
}

// Gives the file under `target` a second name beside it, named as the
// temporary files are, so that a run killed meanwhile leaves an orphan that a
// later commit removes: a hard link, or, where the file system has none, a
// copy with the same permissions and dates. True with no second name when no
// file stands there; false when it cannot be kept.
bool KeepOldFile(const std::string& target, KoOldFile& old) {
    struct stat st {};
    if (lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    old.existed = true;
    // Only a file is replaced by a rename; anything else refuses it anyway.
    if (!S_ISREG(st.st_mode)) return true;
    std::string folder, name;
    SplitFolder(target, folder, name);
    const std::string stem = (folder == "/" ? std::string() : folder) + "/" + TempPrefix(name) +
                             std::to_string(static_cast<long>(getpid())) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = stem + UniqueSuffix();
        if (link(target.c_str(), candidate.c_str()) == 0) {
            old.kept = candidate;
            return true;
        }
        if (errno != EEXIST) break;
    }
    const int in = open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string copy = stem + "XXXXXX";
    const int out = mkostemp(copy.data(), O_CLOEXEC);
    bool ok = out >= 0 && CopyWithDates(in, out, st);
    close(in);
    if (out >= 0 && close(out) != 0) ok = false;
    if (!ok) {
        if (out >= 0) unlink(copy.c_str());
        return false;
    }
    old.kept = copy;
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// The stream buffer: collects bytes and writes them to the file in pieces.
class KoOutputFile::Buffer : public std::streambuf {
public:
    explicit Buffer(KoOutputFile& owner) : owner_(owner), data_(kBufferSize) { Reset(); }

    // Writes what is collected; false when the file refused it.
    bool Drain() {
        const size_t n = static_cast<size_t>(pptr() - pbase());
        Reset();
        return Put(data_.data(), n);
    }

protected:
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const size_t size = static_cast<size_t>(n);
        if (size <= static_cast<size_t>(epptr() - pptr())) {
            std::copy(s, s + size, pptr());
            pbump(static_cast<int>(size));
            return n;
        }
        // A piece larger than the room left goes out directly, after what is collected.
        if (!Drain() || !Put(s, size)) return 0;
        return n;
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    void Reset() { setp(data_.data(), data_.data() + data_.size()); }

    bool Put(const char* s, size_t n) {
        if (owner_.failed_) return false;
        if (n == 0) return true;
        if (owner_.fd_ < 0 || !KoWriteAll(owner_.fd_, s, n)) {
            owner_.failed_ = true;
            owner_.noSpace_ = owner_.fd_ >= 0 && (errno == ENOSPC || errno == EFBIG || errno == EDQUOT);
            return false;
        }
        return true;
    }

    KoOutputFile& owner_;
    std::vector<char> data_;
};

bool KoWriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

KoOutputFile::KoOutputFile() {}

KoOutputFile::KoOutputFile(const std::string& target, KoDurability durability) {
    Open(target, durability);
}

uint64_t KoOutputFile::SyncCount() {
    return syncCount.load(std::memory_order_relaxed);
}

KoOutputFile::~KoOutputFile() {
    if (IsOpen()) Fail();
}

std::string KoOutputFile::FollowLinks(const std::string& name) {
    std::string path = name;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t n = readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) return path;
        const std::string next(link.data(), static_cast<size_t>(n));
        if (next[0] == '/') {
            path = next;
        } else {
            const size_t slash = path.rfind('/');
            path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + next;
        }
    }
    return path;
}

bool KoOutputFile::Open(const std::string& target, KoDurability durability) {
    if (IsOpen()) Fail();
    failed_ = false;
    noSpace_ = false;
    durability_ = durability;
    if (target.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::string real = FollowLinks(target);
    mode_t mode = NewFileMode();
    struct stat st {};
    if (stat(real.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        // A file the user protected against writing stays as it is, also for
        // the superuser, whom the system lets write it.
        if (access(real.c_str(), W_OK) != 0) return false;
        if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
            errno = EACCES;
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            const int fd = OpenDevice(real);
            if (fd < 0) return false;
            target_ = real;
            temp_.clear();
            fd_ = fd;
            buffer_ = std::make_unique<Buffer>(*this);
            stream_ = std::make_unique<std::ostream>(buffer_.get());
            return true;
        }
        mode = st.st_mode & 07777;
    }
    std::string folder, name;
    SplitFolder(real, folder, name);
    // The process id in the name tells a later run whether the file is orphaned.
    std::string temp = (folder == "/" ? std::string() : folder) + "/" + TempPrefix(name) +
                       std::to_string(static_cast<long>(getpid())) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The permissions the file will have, set now so that a file left by a
    // killed run has them too; a file system without them keeps its own.
    fchmod(fd, mode);
    target_ = real;
    temp_ = temp;
    fd_ = fd;
    buffer_ = std::make_unique<Buffer>(*this);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
    return true;
}

bool KoOutputFile::IsOpen() const {
    return fd_ >= 0 || !temp_.empty();
}

void KoOutputFile::Write(const char* data, size_t size) {
    if (!stream_ || size == 0) return;
    if (buffer_->sputn(data, static_cast<std::streamsize>(size)) != static_cast<std::streamsize>(size))
        failed_ = true;
}

std::ostream& KoOutputFile::Stream() {
    if (!stream_) {
        // Writes to an output that is not open are refused.
        failed_ = true;
        buffer_ = std::make_unique<Buffer>(*this);
        stream_ = std::make_unique<std::ostream>(buffer_.get());
    }
    return *stream_;
}

bool KoOutputFile::Good() const {
    return !failed_ && (!stream_ || !stream_->bad());
}

bool KoOutputFile::Flush() {
    if (buffer_ && !buffer_->Drain()) failed_ = true;
    return Good();
}

void KoOutputFile::Close() {
    if (fd_ >= 0) {
        if (close(fd_) != 0) failed_ = true;
        fd_ = -1;
    }
}

bool KoOutputFile::Commit() {
    if (!Finish() || !Place()) return false;
    Settle();
    return true;
}

bool KoOutputFile::Finish() {
    if (!IsOpen()) return false;
    const bool ok = Flush();
    // A device is written directly: Place closes it.
    if (temp_.empty()) return ok;
    if (ok && durability_ == KoDurability::kSynced && fd_ >= 0 && Sync(fd_) != 0) failed_ = true;
    Close();
    return !failed_;
}

bool KoOutputFile::Place() {
    if (!IsOpen() || failed_) return false;
    if (temp_.empty()) {
        Close();
    } else if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        failed_ = true;
    } else {
        temp_.clear();
        placed_ = true;
    }
    if (failed_) return false;
    stream_.reset();
    buffer_.reset();
    return true;
}

void KoOutputFile::Settle() {
    if (!placed_) return;
    placed_ = false;
    std::string folder, name;
    SplitFolder(target_, folder, name);
    if (durability_ == KoDurability::kSynced) SyncFolder(folder);
    RemoveOrphans(folder, name);
}

std::string KoOutputFile::BackupName() const {
    if (target_.empty()) return std::string();
    const std::string backup = SicName(target_);
    return backup == target_ ? std::string() : backup;
}

std::string KoOutputFile::Fail(FailRule rule, WrittenRule written) {
    if (!IsOpen()) return std::string();
    Flush();
    Close();
    std::string kept;
    if (!temp_.empty()) {
        const std::string backup = BackupName();
        if (written == kDropWritten)
            unlink(temp_.c_str());
        else if (!backup.empty() && std::rename(temp_.c_str(), backup.c_str()) == 0)
            kept = backup;
        else
            unlink(temp_.c_str());
        temp_.clear();
        // The old output goes too: Open found it a file this output may replace.
        struct stat st {};
        if (rule == kRemoveTarget && lstat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(target_.c_str());
    }
    stream_.reset();
    buffer_.reset();
    return kept;
}

void KoOutputFile::Discard() {
    if (!IsOpen()) return;
    Close();
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
    stream_.reset();
    buffer_.reset();
}

KoOutputSet::KoOutputSet() = default;

KoOutputSet::~KoOutputSet() {
    Discard();
}

bool KoOutputSet::Add(const std::string& target, std::string_view content, KoDurability durability) {
    auto file = std::make_unique<KoOutputFile>();
    if (!file->Open(target, durability)) return false;
    file->Write(content);
    if (!file->Finish()) {
        file->Discard();
        return false;
    }
    files_.push_back(std::move(file));
    return true;
}

bool KoOutputSet::Commit() {
    // The old files stay at hand until the last rename has worked.
    std::vector<KoOldFile> old(files_.size());
    bool ok = true;
    for (size_t i = 0; i < files_.size() && ok; ++i)
        ok = files_[i]->temp_.empty() || KeepOldFile(files_[i]->target_, old[i]);
    // Every file is complete on disk: the renames follow one another.
    size_t placed = 0;
    for (; ok && placed < files_.size(); ++placed)
        ok = files_[placed]->Place();
    if (!ok) {
        // A refused rename: the targets replaced before it get their old
        // files back, and those that were no file are removed again.
        for (size_t i = placed; i-- > 0;) {
            const KoOutputFile& file = *files_[i];
            if (!file.placed_) continue;
            if (!old[i].kept.empty()) {
                if (std::rename(old[i].kept.c_str(), file.target_.c_str()) == 0) old[i].kept.clear();
            } else if (!old[i].existed) {
                unlink(file.target_.c_str());
            }
        }
    }
    for (const std::unique_ptr<KoOutputFile>& file : files_)
        file->Settle();
    for (const KoOldFile& file : old)
        if (!file.kept.empty()) unlink(file.kept.c_str());
    Discard();
    return ok;
}

void KoOutputSet::Discard() {
    for (const std::unique_ptr<KoOutputFile>& file : files_)
        file->Discard();
    files_.clear();
}

KoCommittedStream::KoCommittedStream(const std::string& target, bool* committed)
    : std::ostream(nullptr), committed_(committed) {
    if (committed_) *committed_ = false;
    if (file_.Open(target))
        rdbuf(file_.Stream().rdbuf());
    else
        setstate(std::ios::badbit);
}

KoCommittedStream::~KoCommittedStream() {
    if (!file_.IsOpen()) return;
    flush();
    rdbuf(nullptr);
    const bool committed = file_.Commit();
    if (!committed) file_.Fail();
    if (committed_) *committed_ = committed;
}
