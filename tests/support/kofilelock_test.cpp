// The lock of a shared project file: taken beside the file under the kit's
// own name, again by the same thread without a second system lock, refused
// while another process holds it, never waiting on a FIFO planted under its
// name, and never removing a file it did not make.
#include "support/kofilelock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "support/kooutputfile.h"
#include "tests/kit/tempdir.h"

namespace {

using namespace std::chrono_literals;

TEST(KoFileLock, LiesBesideTheFileALinkLeadsToAndGoesWithTheLock) {
    KoTempDir dir;
    const std::string def = dir.Write("p.def", "[Task]\n");
    ASSERT_EQ(symlink(def.c_str(), (dir / "link.def").c_str()), 0);
    EXPECT_EQ(KoFileLock::LockName(dir / "link.def"), dir / ".p.def.kolock");
    {
        const KoFileLock lock(def);
        EXPECT_TRUE(lock.Good());
        EXPECT_TRUE(lock.Held());
        EXPECT_TRUE(dir.Exists(".p.def.kolock"));
    }
    EXPECT_FALSE(dir.Exists(".p.def.kolock"));
}

TEST(KoFileLock, TheSameThreadTakesItAgainWithoutWaiting) {
    KoTempDir dir;
    const std::string def = dir.Write("p.def", "");
    const unsigned long before = KoFileLock::TakenCount();
    {
        const KoFileLock outer(def);
        // Another spelling of the same file, and through a link.
        ASSERT_EQ(symlink(def.c_str(), (dir / "link.def").c_str()), 0);
        const KoFileLock inner(dir.path() + "/./p.def", 0ms);
        const KoFileLock linked(dir / "link.def", 0ms);
        EXPECT_TRUE(inner.Good() && inner.Held());
        EXPECT_TRUE(linked.Good() && linked.Held());
        EXPECT_TRUE(dir.Exists(".p.def.kolock"));
    }
    EXPECT_EQ(KoFileLock::TakenCount(), before + 1);
    EXPECT_FALSE(dir.Exists(".p.def.kolock"));
}

TEST(KoFileLock, AnotherThreadWaitsForTheHolder) {
    KoTempDir dir;
    const std::string def = dir.Write("p.def", "");
    auto holder = std::make_unique<KoFileLock>(def);
    bool refused = false;
    std::thread([&] {
        const KoFileLock lock(def, 0ms);
        refused = !lock.Good() && !lock.Held();
    }).join();
    EXPECT_TRUE(refused);
    std::atomic<bool> released{false};
    bool tookItAfterTheRelease = false;
    std::thread waiter([&] {
        const KoFileLock lock(def);
        tookItAfterTheRelease = released.load() && lock.Good() && lock.Held();
    });
    released = true;
    holder.reset();
    waiter.join();
    EXPECT_TRUE(tookItAfterTheRelease);
}

// With a fresh lock file and with one a killed writer left behind alike.
TEST(KoFileLock, AnotherProcessHoldingItMakesTheWriterGiveUp) {
    for (const bool leftBehind : {false, true}) {
        KoTempDir dir;
        const std::string def = dir.Write("p.def", "");
        if (leftBehind) dir.Write(".p.def.kolock", "");
        int ready[2];
        int done[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(done), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const KoFileLock lock(def);
            char c = lock.Held() ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1) _exit(2);
            // Holds it until the parent has tried.
            if (read(done[0], &c, 1) != 1) _exit(2);
            _exit(0);
        }
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        ASSERT_EQ(c, 'y');
        {
            const KoFileLock lock(def, 0ms);
            EXPECT_FALSE(lock.Good()) << leftBehind;
            EXPECT_FALSE(lock.Held()) << leftBehind;
        }
        c = 'x';
        ASSERT_EQ(write(done[1], &c, 1), 1);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The holder is gone, and with it its lock.
        const KoFileLock lock(def, 0ms);
        EXPECT_TRUE(lock.Good() && lock.Held()) << leftBehind;
        for (int fd : {ready[0], ready[1], done[0], done[1]})
            close(fd);
    }
}

// A lock file a killed writer left is locked as it is; the lock did not
// make it and leaves it. A file of the user's under a name like the lock's
// is never touched.
TEST(KoFileLock, RemovesOnlyTheLockFileItMade) {
    KoTempDir dir;
    const std::string def = dir.Write("p.def", "");
    dir.Write(".p.def.kolock", "left");
    for (const char* name : {"p.def.lock", "p.lock", ".p.def.lock", "p.def.kolock"})
        dir.Write(name, "mine");
    {
        const KoFileLock lock(def, 0ms);
        EXPECT_TRUE(lock.Good() && lock.Held());
    }
    EXPECT_EQ(dir.Read(".p.def.kolock"), "left");
    for (const char* name : {"p.def.lock", "p.lock", ".p.def.lock", "p.def.kolock"})
        EXPECT_EQ(dir.Read(name), "mine") << name;
}

TEST(KoFileLock, WhatCannotHoldALockLetsTheWriterGoOnUnlocked) {
    KoTempDir dir;
    const std::string fifo = KoFileLock::LockName(dir / "p.def");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(KoFileLock::LockName(dir / "q.def").c_str(), 0700), 0);
    for (const char* name : {"p.def", "q.def"}) {
        const KoFileLock lock(dir / name, 0ms);
        EXPECT_TRUE(lock.Good()) << name;
        EXPECT_FALSE(lock.Held()) << name;
    }
    const KoFileLock none("");
    EXPECT_TRUE(none.Good());
    EXPECT_FALSE(none.Held());
}

}  // namespace
