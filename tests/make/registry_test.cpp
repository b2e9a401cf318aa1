// The tool registry: registered commands run, missing ones give 7008 and
// record their output.
#include <gtest/gtest.h>

#include <cctype>
#include <new>
#include <stdexcept>
#include <string>

#include "tests/make/makefixture.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/maketools.h"

namespace {

// Holds the text the fake tool last received, or "<null>" when it got none.
std::string gSeen;
// Counts calls to the fake tool; a test that checks the count resets it first.
int gCalls = 0;

// Parses the text with ReadCommand, allowing switches "a" and "b" and passing 2. A first name of
// "fail" records the second name as a failed destination without a message. When parsing throws,
// as "/z" does, the second name is recorded and the exception is passed on, so the driver logs it.
// CmdEnd runs on both paths.
void FakeTool(KoMake& make, const char* text) {
    ++gCalls;
    gSeen = text ? text : "<null>";
    KoMakeCommand cmd;
    try {
        make.ReadCommand(text, "ab", 2, cmd);
        if (cmd.Arg(0) && std::string(cmd.Arg(0)) == "fail") make.AddErrorDst(cmd.Arg(1));
        make.CmdEnd();
    } catch (...) {
        make.AddErrorDst(cmd.Arg(1));
        make.CmdEnd();
        throw;
    }
}

// The tests borrow "$(HDR)" for a fake tool and give back what was there.
class MakeRegistryTest : public MakeTest {
protected:
    // Saves the real $(HDR) step and unregisters it, so each test starts with $(HDR) unbuilt.
    // TearDown puts the saved step back for later tests.
    void SetUp() override {
        MakeTest::SetUp();
        saved = KoMakeFindTool("$(HDR)");
        KoMakeRegisterTool("$(HDR)", nullptr);
    }
    void TearDown() override {
        KoMakeRegisterTool("$(HDR)", saved);
        MakeTest::TearDown();
    }
    KoMakeTool saved = nullptr;
};

// An unknown word or a null word cannot be registered. Lookup ignores case, as "$(file)" and
// "$(hdr)" show. KoMakeCommandIndex gives the place in the command table, 0 for $(PRC) and 11 for
// $(Firmware), and -1 for an unknown word.
TEST_F(MakeRegistryTest, RegisterAndFind) {
    EXPECT_FALSE(KoMakeRegisterTool("$(FOO)", FakeTool));
    EXPECT_FALSE(KoMakeRegisterTool(nullptr, FakeTool));
    EXPECT_EQ(KoMakeFindTool("$(HDR)"), nullptr);
    EXPECT_NE(KoMakeFindTool("$(file)"), nullptr);
    EXPECT_TRUE(KoMakeRegisterTool("$(hdr)", FakeTool));
    EXPECT_EQ(KoMakeFindTool("$(HDR)"), FakeTool);
    EXPECT_EQ(KoMakeCommandIndex("$(PRC)"), 0);
    EXPECT_EQ(KoMakeCommandIndex("$(Firmware)"), 11);
    EXPECT_EQ(KoMakeCommandIndex("$(XYZ)"), -1);
}

TEST_F(MakeRegistryTest, RegisteredToolGetsTheRestOfTheLine) {
    KoMakeRegisterTool("$(HDR)", FakeTool);
    KoMake make(nullptr);
    gCalls = 0;
    // The tool gets the rest of the line after the word, with the double space kept; a bare word
    // hands it null.
    EXPECT_TRUE(make.Make("$(HDR) /a x.def  y.kch", nullptr, true));
    EXPECT_EQ(gSeen, "/a x.def  y.kch");
    EXPECT_TRUE(make.Make("$(HDR)", nullptr, true));
    EXPECT_EQ(gSeen, "<null>");
    // The thrown 7003 fails the line, yet the call still counts, which makes three in all.
    EXPECT_FALSE(make.Make("$(HDR) /z x.def out.kch", nullptr, true));
    EXPECT_EQ(Log(), " Error 7003: Invalid parameter!(z)\n");
    EXPECT_EQ(gCalls, 3);
}

// Recording out.kch moves the existing file to out.~ch, and the older backup there is replaced.
TEST_F(MakeRegistryTest, ToolFailureRecordsItsOutput) {
    KoMakeRegisterTool("$(HDR)", FakeTool);
    Write("out.kch", "old");
    Write("out.~ch", "older");
    KoMake make(nullptr);
    EXPECT_FALSE(make.Make("$(HDR) fail out.kch", nullptr, true));
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(make.IsInvalidDst("out.kch"));
    // The step did not write out.kch: the old file goes to the backup name,
    // replacing the older backup, so that no later step takes it.
    EXPECT_FALSE(Exists("out.kch"));
    EXPECT_EQ(Read("out.~ch"), "old");
}

TEST_F(MakeRegistryTest, WhatEscapesAToolIsLoggedAndFailsTheBuild) {
    const struct {
        KoMakeTool tool;
        const char* line;
    } cases[] = {
        {[](KoMake&, const char*) { throw std::bad_alloc(); },
         "t.mak Error 7006: Could not allocate memory!\n"},
        {[](KoMake&, const char*) { throw std::logic_error("lost"); }, "t.mak Internal error!(lost)\n"},
        {[](KoMake&, const char*) { throw 1; }, "t.mak Internal error!\n"},
    };
    for (const auto& c : cases) {
        KoMakeRegisterTool("$(HDR)", c.tool);
        log->str("");
        KoMake make(nullptr);
        // Running through a make file makes the file's path the prefix of the log line, and the
        // log must hold nothing else.
        EXPECT_FALSE(RunMakeFile(make, "$(HDR) a.def\n$(FILE) /d gone.kas\n"));
        EXPECT_EQ(Log(), dir / c.line) << c.line;
    }
}

TEST_F(MakeRegistryTest, UnbuiltToolsGive7008AndRecordTheirOutput) {
    const struct {
        const char* line;
        const char* failed;  // recorded name, null for none
        const char* moved;   // old output of the project that goes to its backup name
    } cases[] = {
        {"$(ASM) /l main.kas", "@/main.obj", "main.obj"},
        {"$(asm) main.kas other", "@/other.obj", nullptr},
        {"$(PRC) main.kcs", "@/main.tmp", nullptr},
        {"$(CMP) main.kcs", "@/main.kas", nullptr},
        {"$(VTC) vars.kvf", "@/vars.kas", nullptr},
        {"$(HDR) proj.def", "@/narv.KCH", nullptr},
        {"$(LINK) image a.obj+b.obj", "image", nullptr},
        {"$(LINK)", nullptr, nullptr},
        {"$(LIB) proj.lib +a", "proj.lib", nullptr},
        {"$(LIB)", "", nullptr},
        {"$(INTERPRET) /o a.obj list.txt", "list.txt", nullptr},
        {"$(INTERPRET) a.bin", nullptr, nullptr},
        {"$(FIRMWARE) fw out", "out", nullptr},
    };
    for (const auto& c : cases) {
        // The word is everything before the first space, upper-cased to match the logged text, so
        // "$(asm)" becomes "$(ASM)".
        std::string word = std::string(c.line).substr(0, std::string(c.line).find(' '));
        for (char& ch : word)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // Tools that are built by now plug in and run for real.
        if (KoMakeFindTool(word.c_str())) continue;
        // A fresh main.obj and no stale backup make the moved-file check see only this case's
        // rename.
        Write("main.obj", "old");
        unlink((dir / "main.~bj").c_str());
        log->str("");
        KoMake make(nullptr);
        // With the project paths set, the derived names carry the folder, which is why "@/"
        // entries are expanded.
        UseProjectPaths(make);
        EXPECT_FALSE(make.Make(c.line, nullptr, true)) << c.line;
        EXPECT_EQ(Log(), " Error 7008: Invalid instruction!(" + word + ")\n") << c.line;
        if (c.failed) {
            std::string name = c.failed;
            // Only a leading "@/" is expanded: "@/main.obj" becomes the folder path followed by
            // "/main.obj".
            if (name.rfind("@/", 0) == 0) name = dir.path() + name.substr(1);
            EXPECT_TRUE(make.IsInvalidDst(name.c_str())) << c.line << " " << name;
            EXPECT_EQ(make.failedTargets.size(), 1u) << c.line;
        } else {
            EXPECT_TRUE(make.failedTargets.empty()) << c.line;
        }
        // The failed step's old output does not stay under its name.
        if (c.moved) {
            EXPECT_FALSE(Exists(c.moved)) << c.line;
            EXPECT_EQ(Read("main.~bj"), "old") << c.line;
        } else {
            EXPECT_FALSE(Exists("main.~bj")) << c.line;
        }
    }
}

}  // namespace
