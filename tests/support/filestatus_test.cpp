// The file-status query every report uses and the one "same file" test every
// tool asks before it writes an output.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/filestatus.h"
#include "support/textfile.h"
#include "tests/kit/tempdir.h"

namespace {

void Touch(const std::string& path, const std::string& content = "x") {
    std::ofstream(path, std::ios::binary) << content;
}

void SetTimes(const std::string& path, time_t access, time_t modify) {
    const struct timespec times[2] = {{access, 0}, {modify, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(SameFileTest, NamesAndTheFilesTheyMean) {
    KoTempDir tmp;
    Touch(tmp / "a.kas");
    Touch(tmp / "b.kas");
    ASSERT_EQ(mkdir((tmp / "sub").c_str(), 0755), 0);
    ASSERT_EQ(link((tmp / "a.kas").c_str(), (tmp / "hard.kas").c_str()), 0);
    ASSERT_EQ(symlink((tmp / "a.kas").c_str(), (tmp / "soft.kas").c_str()), 0);
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {tmp / "a.kas", tmp / "a.kas", true},
        {tmp / "a.kas", tmp / "sub/../a.kas", true},
        {tmp / "a.kas", tmp / "A.KAS", true},  // the kit's case-insensitive lookup
        {tmp / "a.kas", tmp / "sub\\..\\a.kas", true},
        {tmp / "a.kas", tmp / "hard.kas", true},
        {tmp / "soft.kas", tmp / "a.kas", true},
        {tmp / "a.kas", tmp / "b.kas", false},
        {tmp / "new.obj", tmp / "sub/../new.obj", true},  // neither exists yet
        {tmp / "new.obj", tmp / "a.kas", false},
        {tmp / "new.obj", tmp / "other.obj", false},
        {"", "", false},
        {tmp / "a.kas", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KoSameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
        // One name looked up once and compared with another gives the same answer, either way round.
        EXPECT_EQ(KoSameFileAs(c.a).Matches(c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(KoSameFileAs(c.b).Matches(c.a), c.same) << c.b << " / " << c.a;
    }
}

// An output not written yet, compared with many inputs beside it, costs one
// listing of its folder, not one per input.
TEST(SameFileTest, OneNameIsLookedUpOnceForManyComparisons) {
    KoTempDir tmp;
    std::vector<std::string> inputs;
    for (int i = 0; i < 50; ++i) {
        inputs.push_back(tmp / ("m" + std::to_string(i) + ".obj"));
        Touch(inputs.back());
    }
    const uint64_t before = KoFolderListingCount();
    const KoSameFileAs output(tmp / "out.bin");
    for (const std::string& input : inputs)
        EXPECT_FALSE(output.Matches(input)) << input;
    EXPECT_TRUE(output.Matches(tmp / "out.bin"));
    EXPECT_EQ(KoFolderListingCount() - before, 2u);  // out.bin: once looked up, once compared
}

TEST(FileStatusTest, TimesSizeAndWritePermission) {
    KoTempDir tmp;
    const std::string path = tmp / "a.kas";
    Touch(path, "12345");
    SetTimes(path, 1614834368, 1614834367);
    KoFileStatus st = KoFileStatus::Query(path.c_str());
    EXPECT_TRUE(st.valid);
    EXPECT_EQ(st.fullPath, path);
    EXPECT_EQ(st.size, 5u);
    EXPECT_EQ(st.modifyTime, 1614834367);
    EXPECT_EQ(st.accessTime, 1614834368);
    EXPECT_FALSE(st.readOnly);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_TRUE(KoFileStatus::Query(path.c_str()).readOnly);

    st = KoFileStatus::Query((tmp / "sub/../missing.kas").c_str());
    EXPECT_FALSE(st.valid);
    EXPECT_EQ(st.fullPath, tmp / "missing.kas");
    EXPECT_FALSE(KoFileStatus::Query(nullptr).valid);
}

TEST(FileStatusTest, PinnedClockClampsLaterTimes) {
    KoTempDir tmp;
    const std::string path = tmp / "a.kas";
    Touch(path);
    SetTimes(path, 1800000000, 1600000000);
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    const KoFileStatus st = KoFileStatus::Query(path.c_str());
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(st.modifyTime, 1600000000);
    EXPECT_EQ(st.accessTime, 1700000000);
    EXPECT_LE(st.createTime, 1700000000);
    EXPECT_EQ(KoFileStatus::Query(path.c_str()).accessTime, 1800000000);
}

TEST(FileStatusTest, SameVersionSeesEveryRewrite) {
    KoTempDir tmp;
    const std::string path = tmp / "a.ini";
    Touch(path, "[A]\nx=1\n");
    const struct timespec at[2] = {{1600000000, 5}, {1600000000, 5}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), at, 0), 0);
    const KoFileStatus first = KoFileStatus::Query(path.c_str());
    ASSERT_TRUE(first.valid);
    EXPECT_TRUE(first.regular);
    EXPECT_TRUE(first.SameVersion(KoFileStatus::Query(path.c_str())));

    // The same size and second, only the nanoseconds differ.
    const struct timespec later[2] = {{1600000000, 6}, {1600000000, 6}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    EXPECT_FALSE(first.SameVersion(KoFileStatus::Query(path.c_str())));

    // Saved through a temporary file and a rename: same size and time, another file.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), at, 0), 0);
    Touch(tmp / "a.tmp", "[A]\nx=2\n");
    ASSERT_EQ(utimensat(AT_FDCWD, (tmp / "a.tmp").c_str(), at, 0), 0);
    ASSERT_EQ(rename((tmp / "a.tmp").c_str(), path.c_str()), 0);
    const KoFileStatus saved = KoFileStatus::Query(path.c_str());
    EXPECT_EQ(saved.size, first.size);
    EXPECT_EQ(saved.modifyNanoseconds, first.modifyNanoseconds);
    EXPECT_FALSE(first.SameVersion(saved));

    // A folder is no plain file; a missing file is no version of anything.
    ASSERT_EQ(mkdir((tmp / "sub").c_str(), 0755), 0);
    const KoFileStatus folder = KoFileStatus::Query((tmp / "sub").c_str());
    EXPECT_TRUE(folder.valid);
    EXPECT_FALSE(folder.regular);
    const KoFileStatus missing = KoFileStatus::Query((tmp / "none.ini").c_str());
    EXPECT_FALSE(missing.SameVersion(missing));
}

}  // namespace
