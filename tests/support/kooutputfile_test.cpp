// The output file: the target changes only by a whole rename, a failure keeps
// what was written under the backup name and leaves nothing under the target's
// name; intermediate outputs skip the flush to disk; a killed run's temporary
// files go at the next commit of their target. A set of outputs is written
// and flushed whole before the first takes its name.
#include "support/kooutputfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/textfile.h"
#include "tests/kit/filesizelimit.h"
#include "tests/kit/tempdir.h"

namespace {

namespace fs = std::filesystem;
using kotest::KoFileSizeLimit;

// The names in the folder, so that a test sees every file left behind.
std::set<std::string> Names(const KoTempDir& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.insert(e.path().filename().string());
    return names;
}

mode_t Mode(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(KoOutputFileTest, TargetChangesOnlyAtCommit) {
    KoTempDir dir;
    dir.Write("out.tmp", "old");
    KoOutputFile out;
    ASSERT_TRUE(out.Open(dir / "out.tmp"));
    out.Write("new ");
    out.Stream() << "text " << 42;
    out.Write("\n");
    // The old file is whole while the new one is written, beside it.
    EXPECT_EQ(dir.Read("out.tmp"), "old");
    EXPECT_EQ(Names(dir).size(), 2u);
    ASSERT_TRUE(out.Commit());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(dir.Read("out.tmp"), "new text 42\n");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"out.tmp"}));
}

TEST(KoOutputFileTest, LargeWritesKeepTheirOrder) {
    KoTempDir dir;
    KoOutputFile out(dir / "big.bin");
    ASSERT_TRUE(out.IsOpen());
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        const std::string piece(static_cast<size_t>(i) * 7919, static_cast<char>('a' + i % 26));
        if (i % 2) {
            out.Write(piece);
        } else {
            out.Stream() << piece;
        }
        expected += piece;
    }
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(dir.Read("big.bin"), expected);
}

TEST(KoOutputFileTest, PermissionsOfTheOldFileStay) {
    KoTempDir dir;
    dir.Write("x.lst", "old");
    chmod((dir / "x.lst").c_str(), 0640);
    ASSERT_TRUE(KoWriteFileAtomic(dir / "x.lst", "new"));
    EXPECT_EQ(Mode(dir / "x.lst"), 0640u);
    const mode_t mask = umask(022);
    ASSERT_TRUE(KoWriteFileAtomic(dir / "fresh.lst", "new"));
    umask(mask);
    EXPECT_EQ(Mode(dir / "fresh.lst"), 0644u);
}

TEST(KoOutputFileTest, SymbolicLinkLeadsToItsFile) {
    KoTempDir dir;
    fs::create_directory(dir / "real");
    dir.Write("real/list.txt", "old");
    fs::create_symlink("real/list.txt", dir / "link.txt");
    // A link to a file that does not exist yet makes that file.
    fs::create_symlink(dir / "real/new.txt", dir / "dangling.txt");
    ASSERT_TRUE(KoWriteFileAtomic(dir / "link.txt", "through the link"));
    ASSERT_TRUE(KoWriteFileAtomic(dir / "dangling.txt", "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
    EXPECT_EQ(dir.Read("real/list.txt"), "through the link");
    EXPECT_EQ(dir.Read("real/new.txt"), "made");
    EXPECT_EQ(KoOutputFile::FollowLinks(dir / "link.txt"), dir / "real/list.txt");
}

TEST(KoOutputFileTest, FailKeepsWhatWasWrittenUnderTheBackupName) {
    KoTempDir dir;
    dir.Write("main.tmp", "good old output");
    dir.Write("main.~mp", "older backup");
    {
        KoOutputFile out(dir / "main.tmp");
        out.Write("half");
        EXPECT_EQ(out.BackupName(), dir / "main.~mp");
        EXPECT_EQ(out.Fail(), dir / "main.~mp");
        EXPECT_FALSE(out.IsOpen());
    }
    // No stale output stays under the name for a later step to take.
    EXPECT_EQ(dir.Read("main.~mp"), "half");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"main.~mp"}));
    // An output given up without a word is failed the same way.
    dir.Write("main.tmp", "good old output");
    {
        KoOutputFile out(dir / "main.tmp");
        out.Write("again");
    }
    EXPECT_EQ(dir.Read("main.~mp"), "again");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"main.~mp"}));
    // An output that is no build step keeps the old file.
    dir.Write("main.tmp", "good old output");
    {
        KoOutputFile out(dir / "main.tmp");
        out.Write("third");
        EXPECT_EQ(out.Fail(KoOutputFile::kKeepTarget), dir / "main.~mp");
    }
    EXPECT_EQ(dir.Read("main.tmp"), "good old output");
    EXPECT_EQ(dir.Read("main.~mp"), "third");
}

TEST(KoOutputFileTest, OnlySyncedOutputsWaitForTheDisk) {
    KoTempDir dir;
    struct Case {
        KoDurability durability;
        uint64_t syncs;  // the file and its folder
    };
    for (const Case& c : {Case{KoDurability::kIntermediate, 0}, Case{KoDurability::kSynced, 2}}) {
        const uint64_t before = KoOutputFile::SyncCount();
        KoOutputFile out(dir / "out.obj", c.durability);
        out.Write("bytes");
        ASSERT_TRUE(out.Commit());
        EXPECT_EQ(KoOutputFile::SyncCount() - before, c.syncs);
        // The rename is atomic either way: the whole file under its name.
        EXPECT_EQ(dir.Read("out.obj"), "bytes");
        EXPECT_EQ(Names(dir), (std::set<std::string>{"out.obj"}));
    }
    // A failed output is never flushed.
    const uint64_t before = KoOutputFile::SyncCount();
    KoOutputFile out(dir / "out.obj");
    out.Write("x");
    out.Fail();
    EXPECT_EQ(KoOutputFile::SyncCount(), before);
}

TEST(KoOutputFileTest, CommitRemovesTheTemporaryFilesOfKilledRuns) {
    KoTempDir dir;
    // A process that has ended: its id names no process now.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    const std::string self = std::to_string(getpid());
    dir.Write(".out.obj." + gone + ".a1B2c3", "killed run");
    dir.Write(".out.obj." + self + ".zzzzzz", "a run still going");
    dir.Write(".out.obj.1.qwerty", "another run still going");
    dir.Write(".other.obj." + gone + ".a1B2c3", "another target");
    dir.Write(".out.obj." + gone + ".toolong", "not a temporary name");
    {
        KoOutputFile out(dir / "out.obj");
        // The temporary file is named after the target and this process.
        std::set<std::string> names = Names(dir);
        size_t mine = 0;
        for (const std::string& name : names)
            if (name.rfind(".out.obj." + self + ".", 0) == 0 && name.size() == 10 + self.size() + 6) ++mine;
        EXPECT_EQ(mine, 2u);
        out.Write("new");
        ASSERT_TRUE(out.Commit());
    }
    EXPECT_EQ(Names(dir),
              (std::set<std::string>{"out.obj", ".out.obj." + self + ".zzzzzz", ".out.obj.1.qwerty",
                                     ".other.obj." + gone + ".a1B2c3", ".out.obj." + gone + ".toolong"}));
}

TEST(KoOutputFileTest, DiscardLeavesNothing) {
    KoTempDir dir;
    dir.Write("main.tmp", "old");
    KoOutputFile out(dir / "main.tmp");
    out.Write("new");
    out.Discard();
    EXPECT_EQ(dir.Read("main.tmp"), "old");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"main.tmp"}));
    // A name without an extension has no backup name: a failed file goes.
    KoOutputFile plain(dir / "plain");
    plain.Write("x");
    EXPECT_EQ(plain.BackupName(), "");
    EXPECT_EQ(plain.Fail(), "");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"main.tmp"}));
}

TEST(KoOutputFileTest, RefusedTargetsCreateNothing) {
    KoTempDir dir;
    fs::create_directory(dir / "out.tmp");
    KoOutputFile out;
    EXPECT_FALSE(out.Open(dir / "out.tmp"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(out.Open(dir / "missing/out.tmp"));
    EXPECT_FALSE(out.Open(""));
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(out.Fail(), "");
    EXPECT_TRUE(fs::is_directory(dir / "out.tmp"));
    EXPECT_TRUE(fs::is_empty(dir / "out.tmp"));
    EXPECT_EQ(Names(dir), (std::set<std::string>{"out.tmp"}));
}

TEST(KoOutputFileTest, WriteProtectedFileStays) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may write every file";
    KoTempDir dir;
    dir.Write("ro.tmp", "protected");
    chmod((dir / "ro.tmp").c_str(), 0444);
    KoOutputFile out;
    EXPECT_FALSE(out.Open(dir / "ro.tmp"));
    EXPECT_EQ(dir.Read("ro.tmp"), "protected");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"ro.tmp"}));
}

TEST(KoOutputFileTest, FailedWriteNeverReachesTheTarget) {
    KoTempDir dir;
    dir.Write("out.obj", "old");
    KoOutputFile out(dir / "out.obj");
    ASSERT_TRUE(out.IsOpen());
    {
        KoFileSizeLimit limit(10);
        out.Write(std::string(200000, 'x'));
        EXPECT_FALSE(out.Good());
        EXPECT_FALSE(out.Commit());
    }
    EXPECT_TRUE(out.IsOpen());
    EXPECT_EQ(dir.Read("out.obj"), "old");
    out.Fail();
    EXPECT_FALSE(dir.Exists("out.obj"));
    EXPECT_EQ(dir.Read("out.~bj").size(), 10u);
    // The whole-file writer leaves nothing behind and keeps the old file.
    dir.Write("out.obj", "old");
    {
        KoFileSizeLimit limit(10);
        EXPECT_FALSE(KoWriteFileAtomic(dir / "out.obj", std::string(100, 'y')));
    }
    EXPECT_EQ(dir.Read("out.obj"), "old");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"out.obj", "out.~bj"}));
}

// An output without room for it knows why it failed; failed with
// kDropWritten it leaves neither its part nor the old file.
TEST(KoOutputFileTest, NoSpaceAndDroppedPart) {
    KoTempDir dir;
    dir.Write("out.tmp", "old");
    dir.Write("out.~mp", "older");
    KoOutputFile out(dir / "out.tmp");
    ASSERT_TRUE(out.IsOpen());
    EXPECT_FALSE(out.NoSpace());
    {
        KoFileSizeLimit limit(10);
        out.Write(std::string(200000, 'x'));
        EXPECT_FALSE(out.Commit());
    }
    EXPECT_TRUE(out.NoSpace());
    EXPECT_EQ(out.Fail(KoOutputFile::kRemoveTarget, KoOutputFile::kDropWritten), "");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"out.~mp"}));
    EXPECT_EQ(dir.Read("out.~mp"), "older");
    // A failure of another kind is no lack of space.
    KoOutputFile closed;
    closed.Stream() << "x";
    EXPECT_FALSE(closed.Good());
    EXPECT_FALSE(closed.NoSpace());
}

TEST(KoOutputFileTest, DeviceIsWrittenDirectly) {
    KoOutputFile out;
    ASSERT_TRUE(out.Open("/dev/null"));
    out.Write("gone");
    EXPECT_TRUE(out.Commit());
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(KoOutputFileTest, CommittedStreamReplacesItsFileWhenItEnds) {
    KoTempDir dir;
    dir.Write("message.log", "last build");
    {
        KoCommittedStream log(dir / "message.log");
        ASSERT_TRUE(log.IsOpen());
        log << "line one\n";
        log.flush();
        EXPECT_EQ(dir.Read("message.log"), "last build");
        log << "line two\n";
    }
    EXPECT_EQ(dir.Read("message.log"), "line one\nline two\n");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"message.log"}));
    KoCommittedStream none(dir / "missing/message.log");
    EXPECT_FALSE(none.IsOpen());
    none << "nowhere";
    EXPECT_TRUE(none.bad());
}

// A log that cannot be written whole (the file size limit stops it) says so,
// keeps its part under the backup name, and leaves no earlier log that could
// be taken for this run's.
TEST(KoOutputFileTest, CommittedStreamThatCannotBeWrittenLeavesNoOldFile) {
    KoTempDir dir;
    dir.Write("message.log", "last build");
    bool committed = true;
    {
        KoCommittedStream log(dir / "message.log", &committed);
        ASSERT_TRUE(log.IsOpen());
        KoFileSizeLimit limit(10);
        log << std::string(100, 'x') << "\n";
        log.flush();
    }
    EXPECT_FALSE(committed);
    EXPECT_FALSE(dir.Exists("message.log"));
    EXPECT_EQ(dir.Read("message.~og"), std::string(10, 'x'));
    EXPECT_EQ(Names(dir), (std::set<std::string>{"message.~og"}));
    {
        KoCommittedStream log(dir / "message.log", &committed);
        log << "fine\n";
    }
    EXPECT_TRUE(committed);
    EXPECT_EQ(dir.Read("message.log"), "fine\n");
}

// Runs `step` in a child process: true when it answered true. A watchdog of
// a minute only turns a hang into a failure.
bool EndsAndAnswersTrue(const std::function<bool()>& step) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        alarm(60);
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// No output waits for a reader: a FIFO, read or not, and a socket under the
// target's name are refused at once, and nothing is created.
TEST(KoOutputFileTest, NoOutputWaitsForAReader) {
    KoTempDir dir;
    const std::string fifo = dir / "out.tmp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string socketName = dir / "out.sock";
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketName.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketName.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_TRUE(EndsAndAnswersTrue([&] {
        KoOutputFile out;
        const KoCommittedStream log(fifo);
        return !out.Open(fifo) && !out.IsOpen() && !log.IsOpen();
    }));
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    for (const std::string& name : {fifo, socketName}) {
        KoOutputFile out;
        EXPECT_FALSE(out.Open(name)) << name;
        EXPECT_FALSE(out.IsOpen()) << name;
    }
    close(reader);
    close(sock);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"out.tmp", "out.sock"}));
}

// A set renames nothing until every file is written and flushed; then all
// take their names at once, and nothing else stays in the folder.
TEST(KoOutputSetTest, FilesTakeTheirNamesOnlyAtCommit) {
    KoTempDir dir;
    dir.Write("a.kvf", "old a");
    dir.Write("b.ktf", "old b");
    const uint64_t syncs = KoOutputFile::SyncCount();
    KoOutputSet files;
    ASSERT_TRUE(files.Add(dir / "a.kvf", "new a"));
    ASSERT_TRUE(files.Add(dir / "b.ktf", "new b"));
    ASSERT_TRUE(files.Add(dir / "c.def", "made c"));
    // Each file is on disk already, under a temporary name.
    EXPECT_EQ(KoOutputFile::SyncCount() - syncs, 3u);
    EXPECT_EQ(dir.Read("a.kvf"), "old a");
    EXPECT_EQ(dir.Read("b.ktf"), "old b");
    EXPECT_FALSE(dir.Exists("c.def"));
    EXPECT_EQ(Names(dir).size(), 5u);
    ASSERT_TRUE(files.Commit());
    EXPECT_EQ(dir.Read("a.kvf"), "new a");
    EXPECT_EQ(dir.Read("b.ktf"), "new b");
    EXPECT_EQ(dir.Read("c.def"), "made c");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"a.kvf", "b.ktf", "c.def"}));
}

// A file that cannot be written fails its Add and leaves nothing; a set given
// up, or destroyed before its commit, changes no target.
TEST(KoOutputSetTest, ASetNotCommittedChangesNothing) {
    KoTempDir dir;
    dir.Write("a.kvf", "old a");
    fs::create_directory(dir / "taken.ktf");
    {
        KoOutputSet files;
        ASSERT_TRUE(files.Add(dir / "a.kvf", "new a"));
        EXPECT_FALSE(files.Add(dir / "taken.ktf", "new b"));
        files.Discard();
        EXPECT_TRUE(files.Commit());  // nothing left to put in place
    }
    {
        KoOutputSet files;
        ASSERT_TRUE(files.Add(dir / "a.kvf", "new a"));
    }
    EXPECT_EQ(dir.Read("a.kvf"), "old a");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"a.kvf", "taken.ktf"}));
}

// A rename refused at the commit (a folder came under the name) ends it and
// changes nothing: a file replaced before it is the old file again, with its
// bytes, its identity and its date; a file the commit made is gone again.
TEST(KoOutputSetTest, ARefusedRenameLeavesEveryTargetAsItWas) {
    KoTempDir dir;
    dir.Write("a.kvf", "old a");
    // A date well in the past, which no rewrite could keep by chance.
    const struct timespec past[2] = {{1000000000, 123456789}, {1000000000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "a.kvf").c_str(), past, 0), 0);
    struct stat before {};
    ASSERT_EQ(stat((dir / "a.kvf").c_str(), &before), 0);

    KoOutputSet files;
    ASSERT_TRUE(files.Add(dir / "a.kvf", "new a"));
    ASSERT_TRUE(files.Add(dir / "n.ktf", "made n"));
    ASSERT_TRUE(files.Add(dir / "b.ktf", "new b"));
    ASSERT_TRUE(files.Add(dir / "c.def", "new c"));
    fs::create_directory(dir / "b.ktf");
    dir.Write("b.ktf/keep", "x");
    EXPECT_FALSE(files.Commit());

    struct stat after {};
    ASSERT_EQ(stat((dir / "a.kvf").c_str(), &after), 0);
    EXPECT_EQ(dir.Read("a.kvf"), "old a");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(dir.Read("b.ktf/keep"), "x");
    EXPECT_EQ(Names(dir), (std::set<std::string>{"a.kvf", "b.ktf"}));
}

}  // namespace
