// The parsed project file kept while the file on disk stays the same.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kocachedinifile.h"
#include "tests/kit/tempdir.h"

namespace {

using KoVarEdt::KoCachedIniFile;

void SetTime(const std::string& path) {
    const struct timespec at[2] = {{1600000000, 7}, {1600000000, 7}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), at, 0), 0);
}

TEST(CachedIniFileTest, ParsesOnceAndAgainAfterEverySave) {
    KoTempDir tmp;
    const std::string path = tmp.Write("p.ini", "[A]\nx=1\n");
    SetTime(path);
    KoCachedIniFile cache;
    const KoMemIniFile* first = cache.Get(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ReadString("A", "x", ""), "1");
    EXPECT_EQ(cache.Get(path), first);  // unchanged: not parsed again

    // A save through a temporary file and a rename, same size and time.
    SetTime(tmp.Write("p.tmp", "[A]\nx=2\n"));
    ASSERT_EQ(std::rename(tmp.File("p.tmp").c_str(), path.c_str()), 0);
    const KoMemIniFile* saved = cache.Get(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->ReadString("A", "x", ""), "2");

    // A missing file or a folder reads as none.
    EXPECT_EQ(cache.Get(tmp.File("none.ini")), nullptr);
    EXPECT_EQ(cache.Get(tmp.path()), nullptr);
    EXPECT_EQ(cache.Get(""), nullptr);
}

}  // namespace
