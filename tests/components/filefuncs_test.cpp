/*
 * Tests two file helpers against a temporary tree holding "My Proj/Main.KVF". ExtractLongFileName
 * is expected to find a file whatever the letter case of its name and return its stored spelling.
 * It also resolves ".", "..", backslashes and relative names against the current directory.
 * ReadFileAge is expected to give a file's modification time as a date, in two-second steps, only
 * inside the DOS date range. The FileAge fixture pins TZ to UTC so those dates are fixed.
 */
#include "components/kofilefuncs.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "tests/kit/tempdir.h"

namespace {

namespace fs = std::filesystem;
using Kovra::ExtractLongFileName;
using Kovra::KoDateTime;
using Kovra::ReadFileAge;

class FileFuncs : public ::testing::Test {
protected:
    void SetUp() override {
        // The blank and the mixed case give the lookups a spelling they must recover from a
        // lower-case query.
        fs::create_directories(tmp_ / "My Proj");
        // The temporary stream writes "x" and closes at the end of the statement.
        std::ofstream(tmp_ / "My Proj/Main.KVF") << "x";
    }
    KoTempDir tmp_;
};

TEST_F(FileFuncs, LongNameTakesTheStoredSpelling) {
    EXPECT_EQ(ExtractLongFileName(tmp_ / "my proj/main.kvf", false), tmp_ / "My Proj/Main.KVF");
    EXPECT_EQ(ExtractLongFileName(tmp_.path() + "\\My Proj\\.\\x\\..\\Main.KVF", true),
              tmp_ / "My Proj/Main.KVF");
}

TEST_F(FileFuncs, LongNameOfAMissingFile) {
    EXPECT_EQ(ExtractLongFileName(tmp_ / "My Proj/../none.kvf", false), tmp_ / "none.kvf");
    // With the second argument true, a missing file gives an empty name; with false (above), the
    // normalised path comes back.
    EXPECT_EQ(ExtractLongFileName(tmp_ / "none.kvf", true), "");
    EXPECT_EQ(ExtractLongFileName(tmp_ / "My Proj", true), "");  // a directory is no file
    EXPECT_EQ(ExtractLongFileName("", false), "");
}

TEST_F(FileFuncs, LongNameOfARelativeName) {
    const fs::path old = fs::current_path();
    fs::current_path(tmp_.path());
    const std::string name = ExtractLongFileName("my proj/MAIN.kvf", true);
    // The working directory is restored before the check, so later tests run where they started.
    fs::current_path(old);
    EXPECT_EQ(name, tmp_ / "My Proj/Main.KVF");
}

class FileAge : public FileFuncs {
protected:
    void SetUp() override {
        FileFuncs::SetUp();
        const char* tz = std::getenv("TZ");
        oldTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        // TZ is set to UTC and tzset applied, so the expected dates below do not depend on the
        // machine's time zone.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        // Restores TZ, or removes it if it was unset, then reapplies it with tzset.
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void Touch(const std::string& path, time_t t) {
        // Access and modification times are both set to `t`, with no microseconds.
        const timeval times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
    }
    std::string oldTz_;
    bool hadTz_ = false;
};

TEST_F(FileAge, TwoSecondSteps) {
    const std::string file = tmp_ / "My Proj/Main.KVF";
    Touch(file, 1614834367);  // 2021-03-04 05:06:07 UTC
    KoDateTime age;
    ASSERT_TRUE(ReadFileAge(file, age));
    // The file time ends in 07 seconds, but the date ends in 06: odd seconds round down to the
    // two-second step.
    EXPECT_EQ(age, (KoDateTime{2021, 3, 4, 5, 6, 6}));
    ASSERT_TRUE(ReadFileAge(tmp_ / "my proj/main.kvf", age));  // the stored spelling is found
}

TEST_F(FileAge, NoDate) {
    KoDateTime age;
    EXPECT_FALSE(ReadFileAge("", age));
    EXPECT_FALSE(ReadFileAge(tmp_ / "none", age));
    EXPECT_FALSE(ReadFileAge(tmp_ / "My Proj", age));
    const std::string file = tmp_ / "My Proj/Main.KVF";
    Touch(file, 86400 * 365);  // 1971: before the first DOS date
    EXPECT_FALSE(ReadFileAge(file, age));
    Touch(file, 4354819200);  // 2108: after the last one
    EXPECT_FALSE(ReadFileAge(file, age));
    Touch(file, 315532800);  // 1980-01-01 00:00:00, the first one
    ASSERT_TRUE(ReadFileAge(file, age));
    EXPECT_EQ(age, (KoDateTime{1980, 1, 1, 0, 0, 0}));
}

}  // namespace
