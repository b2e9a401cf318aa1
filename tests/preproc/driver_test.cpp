// Whole runs of the driver: when the checksum list is written, the driver's
// file and definition errors.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "support/koreporter.h"
#include "support/textfile.h"
#include "tests/kit/fixture.h"
#include "tests/preproc/prctestutil.h"

namespace {

// Copies the sources of the include case and gives them fixed times.
void Prepare(const PrcFolder& f) {
    const KoFixture fixture = KoFixture::Case("preproc", "include");
    for (const char* name : {"main.kcs", "inc.kch"}) {
        f.Write(name, fixture.Read(name));
        const struct timespec times[2] = {{1614834368, 0}, {1614834367, 0}};  // access, modification
        ASSERT_EQ(0, utimensat(AT_FDCWD, f.Path(name).c_str(), times, 0));
    }
}

class PrcGolden : public ::testing::Test {
protected:
    void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }
    void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
};

}  // namespace

// The include case's outputs are checked by the fixture runner
// (tests/fixtures/preproc/include).

TEST_F(PrcGolden, NoChecksumListWithoutSwitchOrAfterErrors) {
    PrcFolder f;
    Prepare(f);
    f.Run();
    EXPECT_EQ("", f.Read("main.csm"));
    f.Write("main.kcs", "#error stop\n");
    const PrcResult r = f.Run(false, nullptr, false, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("", f.Read("main.csm"));
}

TEST(PrcDriver, SameHeaderTwiceIsListedOnce) {
    PrcFolder f;
    f.Write("main.kcs", "#include \"h.kch\"\n#include \"h.kch\"\n");
    f.Write("h.kch", "x\n");
    ASSERT_TRUE(f.Run(false, nullptr, false, true).ok);
    const std::string csm = f.Read("main.csm");
    size_t count = 0;
    for (size_t pos = 0; (pos = csm.find("h.kch=", pos)) != std::string::npos; ++pos)
        ++count;
    EXPECT_EQ(1u, count) << csm;
}

TEST(PrcDriver, ErrorMovesOutputToBackupName) {
    PrcFolder f;
    f.Write("main.kcs", "text\n#error broken\n");
    const PrcResult r = f.Run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("", f.Read("main.tmp"));
    EXPECT_EQ("#line 1 main.kcs\n#line 1\ntext\n", f.Read("main.~mp"));
    EXPECT_EQ("main.kcs[2,0] broken\n", f.Plain(r.log));
}

// An output or checksum list that names a file the run reads is refused:
// the run answers false without a message of its own (the caller reports the
// refused name), and nothing is written, moved or left behind.
TEST(PrcDriver, OutputNamedAsAnInputIsRefused) {
    const struct {
        const char* include;  // "@" stands for the folder
        const char* refused;  // the output that names an input
        bool csm;
    } cases[] = {
        {"main.tmp", "main.tmp", false},
        {"@/sub/../main.csm", "main.csm", true},  // another spelling of the list
        {"main.csm", nullptr, false},             // without /p the list is no output
    };
    for (const auto& c : cases) {
        PrcFolder f;
        std::string include = c.include;
        if (include[0] == '@') include = f.dir.path() + include.substr(1);
        const std::string main = "x\n#include \"" + include + "\"\n";
        f.Write("main.kcs", main);
        f.Write("main.tmp", "old output");
        f.Write("main.csm", "old list");
        mkdir(f.Path("sub").c_str(), 0755);
        const PrcResult r = f.Run(false, nullptr, false, c.csm);
        EXPECT_EQ(r.ok, c.refused == nullptr) << main;
        if (c.refused) {
            EXPECT_EQ("", r.log) << main;
            EXPECT_EQ("old output", f.Read("main.tmp")) << main;
            EXPECT_EQ("old list", f.Read("main.csm")) << main;
            EXPECT_FALSE(f.dir.Exists("main.~mp")) << main;
            size_t files = 0;
            for (const auto& e : std::filesystem::directory_iterator(f.dir.path()))
                files += e.is_regular_file() ? 1 : 0;
            EXPECT_EQ(3u, files) << main;
        }
    }
    // The same names given to the object directly.
    PrcFolder f;
    f.Write("main.kcs", "x\n");
    KoPreprocessor prc;
    const std::string src = f.Path("main.kcs");
    EXPECT_FALSE(prc.Compile(src.c_str(), src.c_str(), nullptr, nullptr, false, false, false));
    EXPECT_EQ(src, prc.refusedOutput);
    EXPECT_EQ("x\n", f.Read("main.kcs"));
}

TEST(PrcDriver, WarningsAloneSucceed) {
    const PrcResult r = RunSource("#warn careful\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ("main.kcs[1,0] careful\n", r.log);
}

TEST(PrcDriver, UnreadableSourceGivesTwoMessages) {
    PrcFolder f;
    const PrcResult r = f.Run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(
        "main.kcs[0,0] Error 4001: Unable to open the file!(main.kcs)\n"
        "main.kcs Error 4001: Unable to open the file!(main.kcs)\n",
        f.Plain(r.log));
    EXPECT_EQ("", r.out);
}

TEST(PrcDriver, MissingIncludeReportsAndGoesOn) {
    PrcFolder f;
    f.Write("main.kcs", "a\n#include \"gone.kch\"\nb\n");
    const PrcResult r = f.Run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("gone.kch[0,0] Error 4001: Unable to open the file!(gone.kch)\n", f.Plain(r.log));
    EXPECT_EQ("#line 1 main.kcs\n#line 1\na\n#line 3 main.kcs\n#line 3\nb\n", r.out);
    // The next line starts as the first line of a file does: with a marker,
    // even before a macro call.
    f.Write("main.kcs", "#define M(x) x\n#include \"gone.kch\"\nM(y)\n");
    EXPECT_EQ("#line 1 main.kcs\n#line 3 main.kcs\n#line 3\ny\n", f.Run().out);
}

TEST(PrcDriver, AngleBracketsUseIncludeDirectory) {
    PrcFolder f;
    f.Write("main.kcs", "#include <sys.kch>\n");
    f.Write("sys.kch", "sys\n");
    const PrcResult r = f.Run();
    EXPECT_TRUE(r.ok) << r.log;
    EXPECT_EQ("#line 1 main.kcs\n#line 1 sys.kch\n#line 1\nsys\n#line 2 main.kcs\n", r.out);
}

TEST(PrcDriver, ReadDefines) {
    PrcFolder f;
    f.Write("proj.def", "[Define]\nModel=310\nEmpty=\nLong=" + std::string(3000, 'x') + "\n");
    f.Write("main.kcs", "Model Empty;\nLong\n");
    const std::string def = f.Path("proj.def");
    const PrcResult r = f.Run(false, def.c_str(), true);
    EXPECT_TRUE(r.ok) << r.log;
    // Values are not cut: all 3000 characters are defined.
    EXPECT_EQ("#line 1 main.kcs\n#line 1\n310 ;\n" + std::string(3000, 'x') + "\n", r.out);
}

TEST(PrcDriver, MissingDefinitionFileIs4002) {
    PrcFolder f;
    f.Write("main.kcs", "x\n");
    const std::string def = f.Path("none.def");
    PrcResult r = f.Run(false, def.c_str(), true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("main.kcs Error 4002: Unable to access the file!(none.def)\n", f.Plain(r.log));
    EXPECT_EQ("#line 1 main.kcs\n#line 1\nx\n", r.out);
    // Without a name no other profile is read in its place.
    r = f.Run(false, "", true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("main.kcs Error 4002: Unable to access the file!\n", f.Plain(r.log));
}

TEST(PrcDriver, FileWithoutFinalLineFeed) {
    PrcFolder f;
    f.Write("main.kcs", "#if 1\nyes\n#include \"a.kch\"\n#endif");
    f.Write("a.kch", "last");
    const PrcResult r = f.Run();
    EXPECT_TRUE(r.ok) << r.log;
    EXPECT_EQ("#line 1 main.kcs\n#line 2\nyes\n#line 1 a.kch\n#line 1\nlast\n#line 4 main.kcs\n", r.out);
}

TEST(PrcDriver, CarriageReturnLineEnds) {
    const PrcResult r = RunSource("a\r\n#define X 1\r\nX\rb\r\n");
    EXPECT_TRUE(r.ok) << r.log;
    EXPECT_EQ("#line 1 main.kcs\n#line 1\na\n#line 3\n1\nb\n", r.out);
}

// A NUL byte is no text: the first one of a file is a syntax error at its
// line, and all are left out. A long string full of them, and a macro that
// puts them back again and again, once took the scanner hours.
TEST(PrcDriver, NulBytesAreReportedAndLeftOut) {
    const std::string nuls(200000, '\0');
    PrcResult r = RunSource("a\n\"" + nuls + "\"\nb\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("main.kcs[2,0] Syntax-Fehler!\n", r.log);
    EXPECT_EQ("#line 1 main.kcs\n#line 1\na\n\"\"\nb\n", r.out);

    r = RunSource("#define M() M()\"" + std::string(120, '\0') + "\n\"\nM()\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(0u, r.log.find("main.kcs[1,0] Syntax-Fehler!\n")) << r.log;
    EXPECT_EQ(std::string::npos, r.out.find('\0'));

    // In an include, the include is named.
    PrcFolder f;
    f.Write("main.kcs", "#include \"a.kch\"\nc\n");
    f.Write("a.kch", std::string("x\ny") + '\0' + "z\n");
    r = f.Run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("a.kch[2,0] Syntax-Fehler!\n", f.Plain(r.log));
    EXPECT_NE(std::string::npos, r.out.find("yz\n")) << r.out;
}

TEST(PrcDriver, SelfIncludeEndsWithError) {
    PrcFolder f;
    f.Write("main.kcs", "#include \"main.kcs\"\n#include \"main.kcs\"\n");
    const PrcResult r = f.Run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ("main.kcs[1,0] Error 4000: Could not allocate memory!(Include: main.kcs)\n", f.Plain(r.log));
}

// Only regular files are read: a device that never ends, a pipe without a
// writer, a folder and a name beyond the path limit are refused at once.
TEST(PrcDriver, DeviceIsNotRead) {
    PrcFolder f;
    const std::string fifo = f.Path("pipe.kch");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string longName = f.Path(std::string(5u << 20, 'n') + ".kch");
    for (const std::string& name : {std::string("/dev/zero"), fifo, f.dir.path(), longName}) {
        f.Write("main.kcs", "#include \"" + name + "\"\n");
        const PrcResult r = f.Run();
        EXPECT_FALSE(r.ok) << name.size();
        EXPECT_EQ(name + "[0,0] Error 4001: Unable to open the file!(" + name + ")\n", r.log) << name.size();
    }
}

// A flood of errors stops the run after the limit with one line saying so;
// the rest of the source is not read.
TEST(PrcDriver, ErrorFloodStopsTheRun) {
    std::string source;
    for (int i = 0; i < 3 * KoReporter::kErrorLimit; ++i)
        source += "#error stop\n";
    const PrcResult r = RunSource(source);
    EXPECT_FALSE(r.ok);
    std::istringstream in(r.log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), size_t(KoReporter::kErrorLimit) + 1);
    EXPECT_EQ(lines[0], "main.kcs[1,0] stop");
    EXPECT_EQ(lines[KoReporter::kErrorLimit - 1], "main.kcs[1000,0] stop");
    EXPECT_EQ(lines.back(), "main.kcs Error 10: Too many errors, the run stops!");
}

TEST(PrcDriver, DefinitionFileThatIsNoRegularFileIs4002) {
    PrcFolder f;
    f.Write("main.kcs", "x\n");
    const std::string fifo = f.Path("pipe.def");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string longName = f.Path(std::string(5u << 20, 'd') + ".def");
    for (const std::string& def : {std::string("/dev/zero"), fifo, longName}) {
        const PrcResult r = f.Run(false, def.c_str(), true);
        EXPECT_FALSE(r.ok) << def.size();
        EXPECT_EQ(f.Plain(r.log), "main.kcs Error 4002: Unable to access the file!(" + f.Plain(def) + ")\n")
            << def.size();
    }
}

TEST(PrcDriver, ParserStackOverflowIsAnErrorInInactiveRegions) {
    std::string source = "#if 0\n";
    for (int i = 0; i < 6000; ++i)
        source += "#if 1\n";
    for (int i = 0; i < 6001; ++i)
        source += "#endif\n";
    const PrcResult r = RunSource(source + "after\n");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(std::string::npos, r.log.find("] Stack\xFC"
                                            "berlauf Parser!\n"))
        << r.log;
}
