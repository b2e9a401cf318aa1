#include "support/kofilelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "support/kooutputfile.h"
#include "support/textfile.h"

namespace {

// A lock this process holds: its lock file, held by one thread.
struct Holder {
    std::thread::id owner;
    int depth = 0;
    int fd = -1;
    std::string lockName;
    bool created = false;  // the lock file was made by this lock, which removes it
};

struct Table {
    std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, Holder> held;  // by the lock file's absolute name
};

// Never destroyed: writers that flush from static destructors (the profile
// cache) still lock after this file's statics are gone.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

std::atomic<unsigned long> takenCount{0};

// The pause between two tries, growing from 1 ms to 50 ms.
std::chrono::milliseconds Pause(int attempt) {
    return std::chrono::milliseconds(attempt < 6 ? 1 << attempt : 50);
}

enum class Taken { kLocked, kTimedOut, kNoLockFile };

// Takes the system's lock on `lockName` until `deadline`; `fd` gets the
// lock file, `created` whether this call made it. The lock file is checked to
// still be the one under the name once locked: a holder that ended has
// removed it, and then a fresh one is made. A file that was there already (a
// holder's, one a killed writer left, or anybody's) is locked as it is.
// Between making its file and locking it a writer can be overtaken by
// another, which locks the file as one it did not make and leaves it; the
// maker remembers the file, so that it removes it once it holds it itself.
Taken TakeSystemLock(const std::string& lockName, std::chrono::steady_clock::time_point deadline, int& fd,
                     bool& created) {
    bool made = false;
    struct stat madeFile {};
    for (int attempt = 0;; ++attempt) {
        // Neither a link nor a FIFO planted under the name is followed or waited on.
        constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        fd = open(lockName.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        const bool madeNow = fd >= 0;
        if (fd < 0 && errno == EEXIST) {
            fd = open(lockName.c_str(), kFlags);
            // Removed by its holder in between: made afresh.
            if (fd < 0 && errno == ENOENT) continue;
        }
        if (fd < 0) return Taken::kNoLockFile;
        struct stat own {};
        if (fstat(fd, &own) != 0 || !S_ISREG(own.st_mode)) {
            close(fd);
            fd = -1;
            return Taken::kNoLockFile;
        }
        if (madeNow) {
            made = true;
            madeFile = own;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat named {};
            if (stat(lockName.c_str(), &named) == 0 && named.st_dev == own.st_dev &&
                named.st_ino == own.st_ino) {
                created = made && own.st_dev == madeFile.st_dev && own.st_ino == madeFile.st_ino;
                takenCount.fetch_add(1, std::memory_order_relaxed);
                return Taken::kLocked;
            }
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            // The file system has no locks: go ahead unlocked.
            close(fd);
            fd = -1;
            return Taken::kNoLockFile;
        }
        close(fd);
        fd = -1;
        if (std::chrono::steady_clock::now() >= deadline) return Taken::kTimedOut;
        std::this_thread::sleep_for(Pause(attempt));
    }
}

}  // namespace

std::string KoFileLock::LockName(const std::string& file) {
    const std::string real = KoOutputFile::FollowLinks(KoResolvePath(file));
    const size_t name = real.rfind('/') + 1;  // 0 for a bare name
    return real.substr(0, name) + "." + real.substr(name) + ".kolock";
}

unsigned long KoFileLock::TakenCount() {
    return takenCount.load(std::memory_order_relaxed);
}

KoFileLock::KoFileLock(const std::string& file, std::chrono::milliseconds wait) {
    if (file.empty()) return;
    const std::string lockName = LockName(file);
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(lockName, ec);
    key_ = ec ? lockName : absolute.lexically_normal().string();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const std::thread::id self = std::this_thread::get_id();

    Table& table = TheTable();
    std::unique_lock guard(table.mutex);
    auto it = table.held.find(key_);
    if (it != table.held.end() && it->second.owner == self) {
        ++it->second.depth;
        held_ = true;
        return;
    }
    // Another thread of this process holds it: wait for it as for another process.
    const bool free = table.released.wait_until(guard, deadline, [&] { return table.held.count(key_) == 0; });
    if (!free) {
        good_ = false;
        key_.clear();
        return;
    }
    Holder& holder = table.held[key_];
    holder.owner = self;
    holder.depth = 1;
    holder.lockName = lockName;
    guard.unlock();

    int fd = -1;
    bool created = false;
    const Taken taken = TakeSystemLock(lockName, deadline, fd, created);

    guard.lock();
    if (taken == Taken::kLocked) {
        table.held[key_].fd = fd;
        table.held[key_].created = created;
        held_ = true;
        return;
    }
    table.held.erase(key_);
    table.released.notify_all();
    good_ = taken != Taken::kTimedOut;
    key_.clear();
}

KoFileLock::~KoFileLock() {
    if (!held_) return;
    Table& table = TheTable();
    std::lock_guard guard(table.mutex);
    auto it = table.held.find(key_);
    if (it == table.held.end() || --it->second.depth > 0) return;
    // Removed while still locked, so that a waiter finds the name gone and
    // makes a fresh lock file; a file this lock did not make stays.
    if (it->second.fd >= 0) {
        if (it->second.created) unlink(it->second.lockName.c_str());
        close(it->second.fd);
    }
    table.held.erase(it);
    table.released.notify_all();
}
