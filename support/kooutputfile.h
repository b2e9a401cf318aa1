// One output file, written so that the file it replaces is never half
// written: the bytes go to a unique temporary file beside the real target,
// and only a complete file takes the target's name.
//
// Every tool output and the message log are written through it:
//
//     KoOutputFile out;
//     if (!out.Open(name)) { report that `name` cannot be created; fail }
//     out.Stream() << text;          // or out.Write(bytes, count)
//     ...
//     if (ok && out.Commit()) done;  // flushed to disk, then renamed over the target
//     else out.Fail();               // the failed step's file goes to the backup name
//
// - Open creates the temporary file in the target's folder, named
//   ".NAME.PID.XXXXXX" after the target and the writing process. A symbolic link
//   named as the target is followed: the file it leads to is replaced and the
//   link stays a link. A character device (the null device) is written
//   directly. Open refuses (errno says why) a folder, a pipe, a socket or any
//   other file that is neither regular nor a character device (it could keep
//   the run waiting for a reader), a file the user may not write, and a
//   folder where nothing can be created; nothing is created or changed then.
// - Commit writes the rest of the buffer, flushes the file to disk (fsync,
//   unless the output is an intermediate file of a build) and renames it
//   over the target in one step; the target keeps its permissions, a new
//   file gets the usual ones. False when any write, the flush or the rename
//   failed; the written file is then still pending. A commit also removes
//   the temporary files of the same target that a killed run left behind
//   (those whose process is gone).
// - Finish does the writing and flushing of Commit alone, so that several
//   files can all be complete before the first is renamed (KoOutputSet).
// - Fail applies the failing-step rule to what was written: it goes to the
//   target's backup name (the first letter of the extension becomes "~"),
//   replacing an older backup, and the old target is removed, so that no
//   later step takes a stale file for the output of this one. An output
//   that must leave its old file alone fails with kKeepTarget; one whose
//   part written must not take room (a write failed for lack of space:
//   NoSpace) fails with kDropWritten, and what was written is removed.
// - Discard removes what was written and changes nothing else.
// - An output that is destroyed while still pending is failed (Fail).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/koexport.h"

// Whether a committed output waits for the disk.
enum class KoDurability {
    kSynced,        // flushed to disk with its folder entry: what a user keeps
    kIntermediate,  // renamed into place without waiting: a build's intermediate files
};

class KO_EXPORT KoOutputFile {
public:
    // What Fail does with the old file of the target.
    enum FailRule { kRemoveTarget, kKeepTarget };
    // What Fail does with what was written.
    enum WrittenRule { kKeepWritten, kDropWritten };

    KoOutputFile();
    // Opens at once; IsOpen tells whether it worked.
    explicit KoOutputFile(const std::string& target, KoDurability durability = KoDurability::kSynced);
    ~KoOutputFile();
    KoOutputFile(const KoOutputFile&) = delete;
    KoOutputFile& operator=(const KoOutputFile&) = delete;

    // Starts the output of `target` (a pending output of this object is
    // failed first). False, with errno set and nothing created, when no
    // output can be made there.
    bool Open(const std::string& target, KoDurability durability = KoDurability::kSynced);
    // True from a successful Open until Commit, Fail or Discard.
    bool IsOpen() const;

    // Appends bytes; a failed write is remembered (Good).
    void Write(const char* data, size_t size);
    void Write(std::string_view text) { Write(text.data(), text.size()); }
    // A stream onto the same file (writes in order with Write).
    std::ostream& Stream();
    // No write has failed so far.
    bool Good() const;

    // Flush, fsync (for a synced output), rename over the target. True when
    // the target now holds exactly what was written.
    bool Commit();
    // Writes the rest, flushes the file to disk (for a synced output) and
    // closes it: the file is complete and waits for Commit, which then only
    // renames it. False when a write or the flush failed.
    bool Finish();
    // The failing-step rule (see above). Answers the backup name when the
    // written file went there, else the empty string.
    std::string Fail(FailRule rule = kRemoveTarget, WrittenRule written = kKeepWritten);
    // A write failed for lack of space: a full file system, a quota or the
    // file size limit.
    bool NoSpace() const { return noSpace_; }
    // Removes what was written.
    void Discard();

    // The file the output replaces: the target as given, or the file a
    // symbolic link there leads to.
    const std::string& Target() const { return target_; }
    // The backup name of the target; empty when it has none (no extension).
    std::string BackupName() const;

    // The file `name` leads to: `name` itself, or, for a symbolic link, the
    // end of the chain of links (also when that file does not exist yet).
    static std::string FollowLinks(const std::string& name);

    // How many fsync calls the outputs of this process have made.
    static uint64_t SyncCount();

private:
    friend class KoOutputSet;
    class Buffer;
    bool Flush();
    void Close();
    // Renames the finished file over the target (a device is closed).
    bool Place();
    // After Place: the folder entry to disk, the target's orphans removed.
    void Settle();

    std::string target_;
    std::string temp_;
    int fd_ = -1;  // the file being written; -1 once closed
    bool failed_ = false;
    bool noSpace_ = false;  // a write failed for lack of space
    bool placed_ = false;   // renamed by Place, not yet settled
    KoDurability durability_ = KoDurability::kSynced;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

// Writes all `size` bytes to the descriptor `fd`, going on after an
// interrupted write; false when the system refuses them.
KO_EXPORT bool KoWriteAll(int fd, const char* data, size_t size);

// Files that are put in place together: each one is written in full and
// flushed to disk first, and only then are all renamed over their targets,
// one right after the other. A run cut off before that leaves every target
// as it was; only a cut within the renames themselves can leave some
// targets new and the others old. A commit that fails changes no target:
// the files it put in place before a refused rename give way to the old
// ones again, the very files with their dates.
//
//     KoOutputSet files;
//     if (files.Add(a, textA) && files.Add(b, textB) && files.Commit()) done;
//
// The caller holds the targets' locks (KoFileLock) when they are shared
// project files. A set destroyed before Commit removes what it wrote.
class KO_EXPORT KoOutputSet {
public:
    KoOutputSet();
    ~KoOutputSet();
    KoOutputSet(const KoOutputSet&) = delete;
    KoOutputSet& operator=(const KoOutputSet&) = delete;

    // Writes `content` as the next file, for `target` (opened as
    // KoOutputFile::Open does). False, with nothing left of it, when it
    // cannot be written or flushed.
    bool Add(const std::string& target, std::string_view content,
             KoDurability durability = KoDurability::kSynced);
    // Puts the files in place in the order they were added. True when every
    // one took its target's name. A rename that fails ends the commit: the
    // targets already replaced get their old files back (a target that was
    // no file is removed again), and every written file is removed. The old
    // files are kept under a second name (a hard link, or a copy with the
    // same dates where the file system has no links) until the last rename;
    // when that cannot be made, the commit fails before the first rename.
    bool Commit();
    // Removes the files not put in place.
    void Discard();

private:
    std::vector<std::unique_ptr<KoOutputFile>> files_;
};

// An output stream onto a KoOutputFile that is committed when the stream is
// destroyed: for a file that is whole at every regular end of its writer,
// such as the message log, which a build hands to XLog and XLog deletes when
// it closes. A run that is killed leaves the old file as it was. A file that
// cannot be committed fails as a build step's output does: what was written
// goes to the backup name and the old file is removed, so that no earlier
// run's file stands as this run's. `committed`, when given, gets whether the
// commit worked; it must outlive the stream.
class KO_EXPORT KoCommittedStream : public std::ostream {
public:
    explicit KoCommittedStream(const std::string& target, bool* committed = nullptr);
    ~KoCommittedStream() override;

    bool IsOpen() const { return file_.IsOpen(); }

private:
    KoOutputFile file_;
    bool* committed_ = nullptr;
};
