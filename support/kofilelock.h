// The lock that serialises the writers of one of the kit's shared project
// files (definition, companion, variable, text-list and palette files): each
// writer reads the whole file, changes it and renames a new file over it, so
// two writers at once would lose one's change. A writer holds the lock from
// before its read until after its rename:
//
//     KoFileLock lock(path);
//     if (!lock.Good()) { report that `path` cannot be written; fail }
//     read, change, KoWriteFileAtomic(path, ...);
//
// The lock is an flock on the lock file ".<name>.kolock" beside the file
// (the file a symbolic link leads to), since the file itself is replaced by
// each write. The name is the kit's own, so that no file of the user's is
// taken for a lock file. A lock that made its lock file removes it when the
// lock ends; a file that was there already (left by a killed writer) is
// locked as it is and stays: no lock removes a file it did not make. Within
// a process the lock is held per thread: a thread that holds it may take it
// again (a save that writes through a helper that locks too); other threads
// wait as other processes do.
#pragma once

#include <chrono>
#include <string>

#include "support/koexport.h"

class KO_EXPORT KoFileLock {
public:
    // How long a writer waits for another one by default.
    static constexpr std::chrono::milliseconds kDefaultWait{30000};

    // Takes the lock of `file`, waiting at most `wait` for another holder.
    explicit KoFileLock(const std::string& file, std::chrono::milliseconds wait = kDefaultWait);
    // Ends the lock (the lock file is removed when this lock made it).
    ~KoFileLock();
    KoFileLock(const KoFileLock&) = delete;
    KoFileLock& operator=(const KoFileLock&) = delete;

    // False only when another writer kept the lock longer than the wait: the
    // write must not go ahead. Where no lock file can be made (a folder the
    // user may not write, where the write itself will fail) the writer goes
    // ahead unlocked.
    bool Good() const { return good_; }
    // Whether this object holds the lock (taken here or by the same thread before).
    bool Held() const { return held_; }

    // The lock file of `file`.
    static std::string LockName(const std::string& file);
    // How many locks this process has taken from the system so far (tests
    // count the work with it).
    static unsigned long TakenCount();

private:
    std::string key_;
    bool good_ = true;
    bool held_ = false;
};
