// Whole compilations through KoCompiler::Compile: files, markers, messages and
// the backup move of a failed output.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/textfile.h"
#include "tests/compiler/compilertest.h"
#include "tests/kit/tempdir.h"
#include "toolchain/compiler/koyystype.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& path) {
    return std::string(KO_FIXTURES) + "/compiler/" + path;
}

std::string ReadAll(const std::string& path) {
    std::string text;
    EXPECT_TRUE(KoReadWholeFile(path, text)) << path;
    return text;
}

class CompileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    std::string Out(const char* name = "out.kas") const { return temp_ / name; }

    const KoTempDir temp_;
    const std::string dir_ = temp_.path();
};

TEST_F(CompileTest, CleanSourceWritesHeaderAndFileMarkers) {
    LogCapture log;
    KoCompiler compiler;
    const std::string source = Fixture("markers/markers.kcs");
    EXPECT_TRUE(compiler.Compile(source.c_str(), Out().c_str(), "prog.kdf", "markers.tst"));
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(ReadAll(Out()), ReadAll(Fixture("markers/expected.kas")));
    EXPECT_EQ(compiler.DisplayName(), "");  // the names are cleared again
    EXPECT_EQ(compiler.CodeGen(), nullptr);
}

TEST_F(CompileTest, OutputNamedAsTheSourceIsRefused) {
    const std::string text = "int x;\n";
    const std::string source = Out("prog.kcs");
    std::ofstream(source) << text;
    fs::create_symlink("prog.kcs", Out("link.kas"));
    for (const std::string& output : {source, Out("./prog.kcs"), Out("link.kas")}) {
        LogCapture log;
        KoCompiler compiler;
        EXPECT_FALSE(compiler.Compile(source.c_str(), output.c_str(), nullptr, nullptr)) << output;
        EXPECT_EQ(log.Text(), "prog.kcs Error 1076: Unable to read the file!(" + output + ")\n");
        EXPECT_EQ(ReadAll(source), text) << output;
        EXPECT_FALSE(fs::exists(Out("prog.~cs"))) << output;
        EXPECT_TRUE(fs::is_symlink(Out("link.kas")));
    }
}

TEST_F(CompileTest, ErrorMovesOutputToBackup) {
    // Each case folder holds the source and the exact message log.
    const struct {
        const char* name;
        int errors;
    } cases[] = {{"badchar", 1}, {"syntax", 4}};
    for (const auto& c : cases) {
        LogCapture log;
        KoCompiler compiler;
        const std::string folder = c.name;
        const std::string source = Fixture(folder + "/" + folder + ".kcs");
        EXPECT_FALSE(compiler.Compile(source.c_str(), Out().c_str(), nullptr, nullptr));
        EXPECT_EQ(log.Text(), ReadAll(Fixture(folder + "/expected.log")));
        EXPECT_EQ(compiler.ErrorCount(), c.errors);
        EXPECT_FALSE(fs::exists(Out()));
        EXPECT_TRUE(fs::exists(Out("out.~as")));
        fs::remove(Out("out.~as"));
    }
}

TEST_F(CompileTest, WarningsOnlyKeepTheOutput) {
    const std::string source = dir_ + "/w.kcs";
    std::ofstream(source) << "static int unused;\nvoid f()\n{\n    int x;\n    x = 1;\n}\n";
    LogCapture log;
    KoCompiler compiler;
    EXPECT_TRUE(compiler.Compile(source.c_str(), Out().c_str(), nullptr, nullptr));
    // The local is only assigned: its data line warns as the function is written.
    EXPECT_EQ(log.Text(),
              "w.kcs[2,6] Warning 1092: Variable is not used!(x)\n"
              "w.kcs Warning 1092: Variable is not used!(unused)\n");
    EXPECT_TRUE(fs::exists(Out()));
}

TEST_F(CompileTest, FailureBeforeWritingMovesAnOldOutputAway) {
    // No stale output of an earlier run stays under the name for the assembler.
    const std::string missing = dir_ + "/missing.kcs";
    const struct {
        const char* source;
        std::string log;
    } cases[] = {
        {nullptr, " Error 1076: Unable to read the file!\n"},
        {"", " Error 1076: Unable to read the file!\n"},
        {missing.c_str(), "missing.kcs Error 1076: Unable to read the file!(" + missing + ")\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source ? c.source : "null");
        std::ofstream(Out()) << "old\n";
        LogCapture log;
        KoCompiler compiler;
        EXPECT_FALSE(compiler.Compile(c.source, Out().c_str(), nullptr, nullptr));
        EXPECT_EQ(log.Text(), c.log);
        EXPECT_FALSE(fs::exists(Out()));
        EXPECT_EQ(ReadAll(Out("out.~as")), "old\n");
    }
    // A file the user protected against writing stays.
    std::ofstream(Out()) << "kept\n";
    fs::permissions(Out(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::remove(Out("out.~as"));
    LogCapture log;
    KoCompiler compiler;
    EXPECT_FALSE(compiler.Compile("", Out().c_str(), nullptr, nullptr));
    EXPECT_EQ(ReadAll(Out()), "kept\n");
    EXPECT_FALSE(fs::exists(Out("out.~as")));
}

TEST_F(CompileTest, NullSourceReportsWithoutName) {
    LogCapture log;
    KoCompiler compiler;
    EXPECT_FALSE(compiler.Compile(nullptr, Out().c_str(), nullptr, nullptr));
    EXPECT_EQ(log.Text(), " Error 1076: Unable to read the file!\n");
    EXPECT_FALSE(fs::exists(Out()));
}

TEST_F(CompileTest, OutputThatCannotBeOpened) {
    LogCapture log;
    KoCompiler compiler;
    const std::string source = Fixture("markers/markers.kcs");
    const std::string output = dir_ + "/no/such/dir/out.kas";
    EXPECT_FALSE(compiler.Compile(source.c_str(), output.c_str(), nullptr, nullptr));
    EXPECT_EQ(log.Text(), "markers.kcs Error 1076: Unable to read the file!(" + output + ")\n");
}

TEST_F(CompileTest, WriteErrorFailsTheCompilation) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Every write to the output fails as on a full disk.
    fs::create_symlink("/dev/full", Out());
    LogCapture log;
    KoCompiler compiler;
    const std::string source = Fixture("markers/markers.kcs");
    EXPECT_FALSE(compiler.Compile(source.c_str(), Out().c_str(), nullptr, nullptr));
    EXPECT_EQ(log.Text(), "markers.kcs Error 1077: Write error on file!(" + Out() + ")\n");
    // The device was written directly; the link stays what it was.
    EXPECT_TRUE(fs::is_symlink(Out()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Out("out.~as"))));
}

TEST_F(CompileTest, ReadErrorOnTheSourceFails) {
    // The process's memory file opens as a regular file, but reading it at
    // its start fails.
    if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
    LogCapture log;
    KoCompiler compiler;
    EXPECT_FALSE(compiler.Compile("/proc/self/mem", Out().c_str(), nullptr, nullptr));
    EXPECT_NE(log.Text().find("Error 1076: Unable to read the file!\n"), std::string::npos) << log.Text();
    EXPECT_FALSE(fs::exists(Out()));
    EXPECT_TRUE(fs::exists(Out("out.~as")));
}

// Only a regular file is a source: a folder, a device that never ends or a
// pipe without a writer is refused at once as a file that cannot be opened,
// and an output left from before goes to its backup name.
TEST_F(CompileTest, SourceThatIsNoRegularFileIsRefused) {
    const std::string fifo = dir_ + "/pipe.kcs";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string longName = dir_ + "/" + std::string(5u << 20, 'a') + ".kcs";
    for (const std::string& source : {dir_, std::string("/dev/zero"), fifo, longName}) {
        std::ofstream(Out()) << "old\n";
        LogCapture log;
        KoCompiler compiler;
        EXPECT_FALSE(compiler.Compile(source.c_str(), Out().c_str(), nullptr, nullptr)) << source.size();
        const std::string display = fs::path(source).filename().string();
        EXPECT_EQ(log.Text(), display + " Error 1076: Unable to read the file!(" + source + ")\n")
            << source.size();
        EXPECT_FALSE(fs::exists(Out()));
        EXPECT_EQ(ReadAll(Out("out.~as")), "old\n");
    }
}

TEST_F(CompileTest, SecondCompilationStartsFresh) {
    LogCapture log;
    KoCompiler compiler;
    const std::string bad = Fixture("badchar/badchar.kcs");
    const std::string good = Fixture("markers/markers.kcs");
    EXPECT_FALSE(compiler.Compile(bad.c_str(), Out("a.kas").c_str(), nullptr, nullptr));
    EXPECT_TRUE(compiler.Compile(good.c_str(), Out("b.kas").c_str(), nullptr, nullptr));
    EXPECT_EQ(compiler.ErrorCount(), 0);
    EXPECT_EQ(compiler.WarningCount(), 0);
    EXPECT_EQ(ReadAll(Out("b.kas")), ReadAll(Fixture("markers/expected.kas")));
}

TEST_F(CompileTest, LineDirectiveMovesLaterMessages) {
    const std::string source = dir_ + "/prog.kcs";
    std::ofstream(source) << "a\n#line 10 a.kcs\n\n  $\n#line 3\n\t~`\n";
    LogCapture log;
    KoCompiler compiler;
    EXPECT_FALSE(compiler.Compile(source.c_str(), Out().c_str(), nullptr, nullptr));
    EXPECT_EQ(log.Text(),
              "a.kcs[11,2] Error 1101: Invalid character!($)\n"
              "a.kcs[3,9] Error 1048: Syntax error!\n"
              "a.kcs[3,9] Error 1101: Invalid character!(`)\n");
}

}  // namespace

// A long string initialiser costs a few nodes, not one per character, and
// still gives every character and the final zero as initial values, wherever
// the string is kept: a global array, a static local array or the constant
// behind a call argument. A static array too short is refused as before.
TEST_F(CompileTest, LongStringInitialisersStayOneNode) {
    // 60,000 characters: an escape, then the alphabet over and over.
    std::string body = "\\x41";
    std::string values = " INIT #65";
    for (int i = 1; i < 60000; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        body += c;
        values += ", #" + std::to_string(static_cast<unsigned char>(c));
    }
    values += ", #0";
    struct Case {
        const char* name;
        std::string source;
        std::string declared;  // the start of the variable's declaration
    };
    const Case cases[] = {
        {"global open", "char big[] = \"" + body + "\";\n", "GLOBAL big@00[#60001]:"},
        {"global sized", "char big[60004] = \"" + body + "\";\n", "GLOBAL big@00[#60004]:"},
        {"static local",
         "void show(char* t);\nvoid main()\n{\n    static char big[] = \"" + body +
             "\";\n    show(big);\n}\n",
         "big"},
        {"argument", "void show(char* t);\nvoid main()\n{\n    show(\"" + body + "\");\n}\n", "@s0"},
    };
    for (const Case& c : cases) {
        const std::string source = Out("prog.kcs");
        std::ofstream(source) << c.source;
        LogCapture log;
        KoCompiler compiler;
        const uint64_t before = KoYYSTYPE::CreatedCount();
        KoYYSTYPE::ResetPeakCount();
        const uint64_t alive = KoYYSTYPE::PeakCount();
        EXPECT_TRUE(compiler.Compile(source.c_str(), Out().c_str(), nullptr, nullptr)) << c.name;
        const uint64_t nodes = KoYYSTYPE::CreatedCount() - before;
        EXPECT_LT(KoYYSTYPE::PeakCount() - alive, 600u) << c.name;
        EXPECT_EQ(log.Text(), "") << c.name;
        const std::string out = ReadAll(Out());
        const size_t at = out.find(c.declared);
        ASSERT_NE(at, std::string::npos) << c.name;
        const size_t line = out.find('\n', at);
        const std::string declaration = out.substr(at, line - at);
        EXPECT_NE(declaration.find(values), std::string::npos) << c.name;
        EXPECT_EQ(declaration.size() - declaration.find(" INIT "), values.size()) << c.name;
        // One node per character would be 60,000; a few dozen are needed.
        EXPECT_LT(nodes, 600u) << c.name;
    }

    // A local array is assigned character by character; the assignments are
    // made one at a time as the code is written.
    {
        std::string moves = "\tmoveAD #65, big@11[#0]\n";
        for (int i = 1; i < 60000; ++i) {
            const std::string at = "big@11[#" + std::to_string(i) + "]";
            moves += "\tmoveAD #" + std::to_string('a' + i % 26) + ", " + at + "\n";
        }
        moves += "\tsubDD big@11[#60000], big@11[#60000]\n";
        const std::string source = Out("prog.kcs");
        std::ofstream(source) << "void show(char* t);\nvoid main()\n{\n    char big[] = \"" + body +
                                     "\";\n    show(big);\n}\n";
        LogCapture log;
        KoCompiler compiler;
        const uint64_t before = KoYYSTYPE::CreatedCount();
        KoYYSTYPE::ResetPeakCount();
        const uint64_t alive = KoYYSTYPE::PeakCount();
        EXPECT_TRUE(compiler.Compile(source.c_str(), Out().c_str(), nullptr, nullptr));
        const uint64_t nodes = KoYYSTYPE::CreatedCount() - before;
        EXPECT_LT(KoYYSTYPE::PeakCount() - alive, 600u);
        EXPECT_EQ(log.Text(), "");
        EXPECT_NE(ReadAll(Out()).find(moves), std::string::npos);
        // Each assignment is made and freed in turn: a few nodes per
        // character in all, and few alive at once.
        EXPECT_LT(nodes, 60001u * 10u);
    }

    const std::string source = Out("prog.kcs");
    std::ofstream(source) << "void main()\n{\n    static char s[4] = \"abcd\";\n}\n";
    LogCapture log;
    KoCompiler compiler;
    EXPECT_FALSE(compiler.Compile(source.c_str(), Out().c_str(), nullptr, nullptr));
    EXPECT_NE(log.Text().find("Error 1053: Too many initializers!"), std::string::npos) << log.Text();
}
