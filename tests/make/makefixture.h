// A temporary project folder as working directory, a captured message log and
// small file helpers for the build driver's tests.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/textfile.h"
#include "tests/kit/tempdir.h"
#include "toolchain/make/komake.h"

class MakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        oldDir = open(".", O_RDONLY | O_DIRECTORY);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        log = new std::ostringstream;
        KoMake::OpenStream(log);
    }
    void TearDown() override {
        KoMake::CloseStream();
        if (oldDir >= 0) {
            EXPECT_EQ(fchdir(oldDir), 0);
            close(oldDir);
        }
    }

    // Points all five path variables at the project folder.
    void UseProjectPaths(KoMake& make) {
        make.pathSrc = make.pathHdr = make.pathLib = make.pathTmp = make.pathDst = dir.path() + "/";
    }
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) {
        std::string content;
        if (!KoReadWholeFile(dir / name, content)) return "<missing>";
        return content;
    }
    bool Exists(const std::string& name) {
        struct stat st {};
        return stat((dir / name).c_str(), &st) == 0;
    }
    // Sets a file's modification time to a fixed number of seconds.
    void SetTime(const std::string& name, time_t seconds) {
        const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0) << name;
    }
    time_t MTime(const std::string& name) {
        struct stat st {};
        stat((dir / name).c_str(), &st);
        return st.st_mtime;
    }
    // Runs `text` as the make file "t.mak" of the project folder.
    bool RunMakeFile(KoMake& make, const std::string& text) {
        Write("t.mak", text);
        std::ifstream in(dir / "t.mak", std::ios::binary);
        return make.Make(in, (dir / "t.mak").c_str());
    }
    std::string Log() const { return log->str(); }

    KoTempDir dir;
    int oldDir = -1;
    std::ostringstream* log = nullptr;  // owned by the message log
};

// A project whose tests run single make lines.
class MakeLineTest : public MakeTest {
protected:
    // Runs one line with a fresh build driver on the project's paths; the
    // line's log and the driver stay for a look at its targets.
    bool Run(const std::string& line) {
        log->str("");
        make = std::make_unique<KoMake>(nullptr);
        UseProjectPaths(*make);
        return make->Make(line.c_str(), nullptr, true);
    }

    std::unique_ptr<KoMake> make;
};
