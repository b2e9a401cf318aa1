// A failed build step leaves nothing stale under its output's name: the old
// output (or what the step wrote) goes to the backup name, so that no later
// step takes it for a good one. A file the step may not replace stays as it
// was and counts as failed, under any spelling.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/kooutputfile.h"
#include "tests/link/linktestmodules.h"
#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"

namespace {

constexpr const char* kBrokenC = "int main(void) { return ; ; }\nint broken(\n";
constexpr const char* kGoodAsm = "MODULE x\nEND\n";

class FailedStepTest : public MakeTest {
protected:
    // Runs `text` as a make file with a fresh build driver on the project's paths.
    bool Build(const std::string& text) {
        log->str("");
        make = std::make_unique<KoMake>(nullptr);
        UseProjectPaths(*make);
        return RunMakeFile(*make, text);
    }
    std::unique_ptr<KoMake> make;
};

// Each step fails with an old output of an earlier build in place: the output's
// name is empty afterwards and the old file or what the step wrote is under the
// backup name.
TEST_F(FailedStepTest, StaleOutputGoesToTheBackupName) {
    enum Backup { kOld, kWritten, kEither };
    struct Case {
        const char* line;
        const char* output;
        const char* backup;
        Backup holds;  // kOld: the step wrote nothing, so the old output is the backup
    };
    const std::vector<Case> cases = {
        {"$(PRC) missing.kcs out.tmp", "out.tmp", "out.~mp", kEither},
        {"$(CMP) missing.kcs out.kas", "out.kas", "out.~as", kOld},
        {"$(CMP) broken.kcs out.kas", "out.kas", "out.~as", kWritten},
        {"$(ASM) missing.kas out.obj", "out.obj", "out.~bj", kEither},
        {"$(VTC) missing.kvf out.kas", "out.kas", "out.~as", kEither},
        {"$(LINK) out missing.obj", "out.bin", "out.~in", kOld},
        {"$(LINK) /b out missing.bin", "out.bin", "out.~in", kOld},
        {"$(HDR) missing.def out.kch", "out.kch", "out.~ch", kOld},
        {"$(FIRMWARE) missing out.bin", "out.bin", "out.~in", kEither},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Write("broken.kcs", kBrokenC);
        Write(c.output, "old output");
        Write(c.backup, "older backup");
        EXPECT_FALSE(Build(std::string(c.line) + "\n"));
        EXPECT_FALSE(Exists(c.output));
        EXPECT_NE(Read(c.backup), "older backup");
        if (c.holds == kOld) EXPECT_EQ(Read(c.backup), "old output");
        if (c.holds == kWritten) EXPECT_NE(Read(c.backup), "old output");
        EXPECT_NE(Log(), "");
        std::remove((dir / c.backup).c_str());
    }
}

// The chain after a failed compilation: the assembler finds no stale
// assembler text, so it fails too instead of making a fresh object of old
// code; the next build runs the failed step again.
TEST_F(FailedStepTest, LaterStepsFindNoStaleInput) {
    Write("main.kcs", kBrokenC);
    Write("main.kas", kGoodAsm);
    Write("main.obj", "old object");
    SetTime("main.kcs", 2000);
    SetTime("main.kas", 1000);
    SetTime("main.obj", 1000);
    const std::string mak =
        "main.kas: main.kcs\n"
        "$(CMP) main.kcs\n"
        "main.obj: main.kas\n"
        "$(ASM) main.kas\n";
    EXPECT_FALSE(Build(mak));
    EXPECT_FALSE(Exists("main.kas"));
    EXPECT_FALSE(Exists("main.obj"));
    EXPECT_EQ(Read("main.~bj"), "old object");
    // The next build misses the target and runs the compiler again.
    EXPECT_FALSE(Build(mak));
    EXPECT_NE(Log().find("main.kcs"), std::string::npos) << Log();
}

// After a failed step, the steps that read its output are skipped as failed
// without a word: the log holds the failed step's lines and nothing after
// them, and every output of the chain is failed with nothing stale left.
TEST_F(FailedStepTest, StepsAfterAFailedStepAddNoMessages) {
    Write("broken.kcs", kBrokenC);
    ASSERT_FALSE(Build("$(CMP) broken.kcs main.kas\n"));
    const std::string compilerOnly = Log();
    ASSERT_NE(compilerOnly, "");
    Write("main.obj", "old object");
    Write("out.bin", "old image");
    EXPECT_FALSE(
        Build("$(CMP) broken.kcs main.kas\n"
              "$(ASM) main.kas\n"
              "$(VTC) main.kas conv.kas\n"
              "$(LINK) out main.obj\n"
              "$(INTERPRET) out.bin\n"
              "$(LIB) p.lib +main.obj\n"
              "$(FILE) /c main.kas copy.kas\n"));
    EXPECT_EQ(Log(), compilerOnly);
    for (const char* name : {"main.kas", "main.obj", "conv.kas", "out.bin", "out.txt", "p.lib", "copy.kas"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Exists(name));
    }
    EXPECT_EQ(Read("main.~bj"), "old object");
    EXPECT_EQ(Read("out.~in"), "old image");
    for (const char* name : {"MAIN.OBJ", "out.bin", "./conv.kas", "copy.kas", "p.lib"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(make->IsInvalidDst(name));
    }
}

// A rule that names a failed step's output, in any spelling, fails its target
// silently, whatever its kind, and skips its command.
TEST_F(FailedStepTest, RulesNamingAFailedOutputFailTheirTarget) {
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755), 0);
    ASSERT_FALSE(Build("$(PRC) missing.kcs bad.tmp\n"));
    const std::string prcOnly = Log();
    Write("a.kas", kGoodAsm);
    for (const char* kind : {":", "?:", "!:"})
        for (const char* dep : {"bad.tmp", "BAD.TMP", "sub/../bad.tmp"}) {
            const std::string rule = std::string("z.obj") + kind + " " + dep;
            SCOPED_TRACE(rule);
            Write("z.obj", "old object");
            SetTime("z.obj", 1000);
            EXPECT_FALSE(Build("$(PRC) missing.kcs bad.tmp\n" + rule + "\n$(FILE) /c a.kas ran.kas\n"));
            EXPECT_EQ(Log(), prcOnly);
            EXPECT_FALSE(Exists("ran.kas"));
            EXPECT_FALSE(Exists("z.obj"));
            EXPECT_EQ(Read("z.~bj"), "old object");
            EXPECT_TRUE(make->IsInvalidDst("z.obj"));
        }
}

// Files a failed step may not replace stay where they are and are failed by
// identity: a later rule or command naming them under another spelling is
// refused.
TEST_F(FailedStepTest, KeptFilesCountAsFailedUnderAnySpelling) {
    struct Case {
        const char* setup;  // what makes the file one the step may not replace
        const char* step;
        const char* kept;
    };
    const std::vector<Case> cases = {
        {"read-only", "$(ASM) missing.kas kept.obj", "kept.obj"},
        {"", "$(FILE) /c a.kas kept.obj", "kept.obj"},
        {"", "$(ASM) kept.obj kept.obj", "kept.obj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_EQ(mkdir((dir / "sub").c_str(), 0755) == 0 || Exists("sub"), true);
        Write("a.kas", kGoodAsm);
        chmod((dir / c.kept).c_str(), 0644);
        Write(c.kept, "user's file");
        if (std::string(c.setup) == "read-only") chmod((dir / c.kept).c_str(), 0444);
        SetTime(c.kept, 1000);
        Write("out.bin", "old image");
        SetTime("out.bin", 2000);
        // The rule names the kept file as another spelling: through a folder
        // and back, in other letters.
        EXPECT_FALSE(Build(std::string(c.step) +
                           "\n"
                           "out.bin?: sub/../KEPT.OBJ\n"
                           "$(FILE) /c a.kas never.kas\n"
                           "$(LINK) again ./sub/../" +
                           c.kept + "\n"));
        EXPECT_EQ(Read(c.kept), "user's file");
        EXPECT_FALSE(Exists("never.kas"));
        EXPECT_FALSE(Exists("out.bin")) << "the rule's target failed";
        EXPECT_TRUE(make->IsInvalidDst("sub/../kept.obj"));
        EXPECT_NE(
            Log().find("Error 7002: Unable to read the source file!(./sub/../" + std::string(c.kept) + ")"),
            std::string::npos)
            << Log();
        EXPECT_FALSE(Exists("again.bin"));
        chmod((dir / c.kept).c_str(), 0644);
        std::remove((dir / "out.~in").c_str());
    }
}

// Inputs, write-protected files and folders are never moved; a protected file
// under the backup name is not replaced either.
TEST_F(FailedStepTest, NothingTheUserWroteIsLost) {
    Write("s.tmp", "#define X\n");
    // An output named as the step's input.
    EXPECT_FALSE(Build("$(PRC) s.tmp s.tmp\n"));
    EXPECT_EQ(Read("s.tmp"), "#define X\n");
    // A folder under the output's name.
    ASSERT_EQ(mkdir((dir / "d.obj").c_str(), 0755), 0);
    EXPECT_FALSE(Build("$(ASM) missing.kas d.obj\n"));
    struct stat st {};
    EXPECT_TRUE(stat((dir / "d.obj").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    // A write-protected backup: the old output stays, counted as failed.
    Write("p.obj", "old object");
    Write("p.~bj", "protected backup");
    chmod((dir / "p.~bj").c_str(), 0444);
    EXPECT_FALSE(Build("$(ASM) missing.kas p.obj\n"));
    EXPECT_EQ(Read("p.~bj"), "protected backup");
    EXPECT_EQ(Read("p.obj"), "old object");
    EXPECT_TRUE(make->IsFailedFile(dir / "p.obj"));
    chmod((dir / "p.~bj").c_str(), 0644);
    // The library of a failed librarian run is changed in place: it stays.
    Write("p.lib", "not a library");
    EXPECT_FALSE(Build("$(LIB) p.lib +missing.obj\n"));
    EXPECT_EQ(Read("p.lib"), "not a library");
}

// A module extracted into the file of its name never lands on a file that is
// not an object file, such as the module's own source.
TEST_F(FailedStepTest, ExtractionRefusesAnotherKindOfFile) {
    kotest::WriteObject(dir / "main.obj", "main.kas", [](KoObjData& o) { kotest::Task(o, 1, "_t()"); });
    ASSERT_TRUE(Build("$(LIB) p.lib +main.obj\n")) << Log();
    Write("main.kas", kGoodAsm);
    EXPECT_FALSE(Build("$(LIB) p.lib *main.kas\n"));
    EXPECT_EQ(Read("main.kas"), kGoodAsm);
    EXPECT_NE(Log().find("Error 7004: Invalid number of parameters!(main.kas)"), std::string::npos) << Log();
    // Over an object file the extraction goes on.
    EXPECT_TRUE(Build("$(LIB) p.lib *main.obj\n")) << Log();
}

// Dumps of bad files keep their listing where it was asked for, with the
// error, and leave a line in the message log; the step still fails.
TEST_F(FailedStepTest, DumpsOfBadFilesKeepTheirListing) {
    struct Case {
        const char* line;
        const char* listing;
        const char* inListing;  // a piece of the listing, "" for no listing
        const char* inLog;
    };
    const std::vector<Case> cases = {
        // An object file given to the image dump.
        {"$(INTERPRET) good.obj list.txt", "list.txt", "Error 6003", "Error 6003"},
        // A cut object file: listed up to the bad frame.
        {"$(INTERPRET) /o cut.obj cut.txt", "cut.txt", "RefNo:", "Error 800"},
        // A listing that cannot be written: 8001 names the text file.
        {"$(INTERPRET) /o good.obj folder.txt", "", "", "folder.txt"},
        {"$(INTERPRET) /o missing.obj gone.txt", "gone.txt", "OBJ-Reader", "missing.obj"},
    };
    kotest::WriteObject(dir / "good.obj", "good.kas", [](KoObjData& o) { kotest::Task(o, 1, "_t()"); });
    const std::string good = Read("good.obj");
    Write("cut.obj", good.substr(0, good.size() - 5));
    ASSERT_EQ(mkdir((dir / "folder.txt").c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Build(std::string(c.line) + "\n"));
        EXPECT_NE(Log().find(c.inLog), std::string::npos) << Log();
        if (*c.listing) {
            EXPECT_NE(Read(c.listing).find(c.inListing), std::string::npos) << Read(c.listing);
            EXPECT_TRUE(make->IsInvalidDst(c.listing));
        }
    }
}

// Intermediate outputs are renamed into place without waiting for the disk.
TEST_F(FailedStepTest, IntermediateOutputsAreNotFlushedToDisk) {
    Write("main.kcs", "int main(void) { return 0; }\n");
    const uint64_t before = KoOutputFile::SyncCount();
    ASSERT_TRUE(
        Build("$(PRC) main.kcs\n"
              "$(CMP) main.tmp\n"
              "$(ASM) /l /m main.kas\n"
              "$(INTERPRET) /o main.obj\n"))
        << Log();
    EXPECT_TRUE(Exists("main.obj"));
    EXPECT_TRUE(Exists("main.lst"));
    EXPECT_TRUE(Exists("main.txt"));
    // The message log of this test is no file; nothing was flushed.
    EXPECT_EQ(KoOutputFile::SyncCount(), before);
}

}  // namespace
