// INCLUDE, macro replay with its bindings and nesting limits, and the .F and
// .L pragmas that name the position of messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/asm/asmtestkit.h"

namespace {

// The frames of one type in an object file, as payloads.
std::vector<std::string> Payloads(const std::string& path, uint32_t type) {
    std::vector<std::string> found;
    KoObjData obj(path.c_str());
    if (!obj.OpenRead()) return found;
    for (;;) {
        std::unique_ptr<KoObjData::KoFrame> frame = obj.ReadFrame();
        if (frame->type == KoObjData::EndOfInput) break;
        if (frame->type == type)
            found.emplace_back(reinterpret_cast<const char*>(frame->payload.get()), frame->length);
    }
    return found;
}

// Runs with the bench's folder as the working folder, where INCLUDE looks.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) {
        if (getcwd(old_, sizeof old_) && chdir(path.c_str()) == 0) changed_ = true;
    }
    ~WorkingFolder() {
        if (changed_ && chdir(old_) != 0) ADD_FAILURE() << "cannot return to " << old_;
    }
    bool Changed() const { return changed_; }

private:
    char old_[4096] = {};
    bool changed_ = false;
};

TEST(AsmMacroTest, ReplayWithDataAndBoundOperands) {
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("prog.kas",
                                         "m MACRO USES x\n"
                                         "  GLOBAL tab[#2]:WORD INIT #1, #2\n"
                                         "  moveAD #5, x\n"
                                         "m END\n"
                                         "main PROC\n"
                                         "  m tab\n"
                                         "main END\n");
    ASSERT_TRUE(result.ok) << (result.log.empty() ? "" : result.log[0]);
    const std::string obj = bench.dir / "prog.obj";
    EXPECT_EQ(Payloads(obj, KoObjData::Data), std::vector<std::string>{std::string("\x00\x01\x00\x02", 4)});
    // allocp 0, moveAD #5, tab (relocated), ret.
    EXPECT_EQ(Payloads(obj, KoObjData::Code),
              std::vector<std::string>{std::string("\x00\x56\x00\x00\x00\x01\x00\x05\x00\x00\x00\x54", 12)});
}

TEST(AsmMacroTest, ANestedCallKeepsTheOuterBindings) {
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("prog.kas",
                                         "GLOBAL g:WORD\n"
                                         "b MACRO USES q\n moveAD q, g\nb END\n"
                                         "a MACRO USES p\n b #1\n moveAD #2, p\na END\n"
                                         "main PROC\n a g\nmain END\n");
    ASSERT_TRUE(result.ok) << (result.log.empty() ? "" : result.log[0]);
    EXPECT_EQ(Payloads(bench.dir / "prog.obj", KoObjData::Code),
              std::vector<std::string>{std::string("\x00\x56\x00\x00"
                                                   "\x00\x01\x00\x01\x00\x00"
                                                   "\x00\x01\x00\x02\x00\x00"
                                                   "\x00\x54",
                                                   18)});
}

TEST(AsmMacroTest, ErrorsOfCalls) {
    struct Case {
        const char* source;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        // The inner macro binds the name the outer one has bound.
        {"b MACRO USES p\n ret\nb END\na MACRO USES p\n b #1\na END\nmain PROC\n a #2\nmain END\n",
         {"@DIR@/prog.kas [8,0] Error 3029: Multiple declaration for a parameter!(p)"}},
        // One operand too many: nothing is replayed.
        {"m MACRO USES p\n ret\nm END\nmain PROC\n m #1, #2\nmain END\n",
         {"@DIR@/prog.kas [5,0] Error 3019: Invalid number of parameters!(m)"}},
    };
    for (const Case& c : cases) {
        KoAsmBench bench;
        const KoAsmResult result = bench.Run("prog.kas", c.source);
        EXPECT_FALSE(result.ok) << c.source;
        EXPECT_EQ(result.log, c.log) << c.source;
    }
}

TEST(AsmMacroTest, TwelveNestedCallsReachTheLimitAndTheNextCallStartsAfresh) {
    std::string source = "m12 MACRO\n ret\nm12 END\n";
    for (int i = 11; i >= 1; --i)
        source += "m" + std::to_string(i) + " MACRO\n m" + std::to_string(i + 1) + "\nm" + std::to_string(i) + " END\n";
    source += "main PROC\n m1\n m2\nmain END\n";
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("prog.kas", source.c_str());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.log, std::vector<std::string>{"@DIR@/prog.kas [38,0] Error 3054: Maximum nesting depth reached!(m12)"});
    // m2 nests eleven expansions and replays the ret of m12.
    EXPECT_EQ(Payloads(bench.dir / "prog.~bj", KoObjData::Code),
              std::vector<std::string>{std::string("\x00\x56\x00\x00\x00\x54\x00\x54", 8)});
}

TEST(AsmMacroTest, DoublingMacrosHitALimit) {
    // Each level calls the one below ten times: 10^10 lines if nothing stopped it.
    std::string source = "m0 MACRO\n ret\nm0 END\n";
    for (int i = 1; i <= 10; ++i) {
        source += "m" + std::to_string(i) + " MACRO\n";
        for (int k = 0; k < 10; ++k)
            source += " m" + std::to_string(i - 1) + "\n";
        source += "m" + std::to_string(i) + " END\n";
    }
    source += "main PROC\n m10\nmain END\n";
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("prog.kas", source.c_str());
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.log.size(), 1u);
    EXPECT_NE(result.log[0].find("Error 3054"), std::string::npos) << result.log[0];
}

// CPU time of one assembler run of `source`, and its messages.
double CpuSecondsOf(const std::string& source, std::vector<std::string>& log) {
    KoAsmBench bench;
    const std::clock_t start = std::clock();
    log = bench.Run("prog.kas", source.c_str()).log;
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// A macro of `lines` lines called `calls` times.
std::string CalledMacro(int lines, int calls) {
    std::string source = "m MACRO\n";
    for (int i = 0; i < lines; ++i)
        source += " ret\n";
    source += "m END\nmain PROC\n";
    for (int i = 0; i < calls; ++i)
        source += " m\n";
    return source + "main END\n";
}

// Once the replay bound is reached, each further call is refused at once,
// whatever the length of the macro: 4,000 calls of a 20,000-line macro cost
// no more than ten times the same calls of a 24-line one, which replay about
// as many lines in all.
TEST(AsmMacroTest, RefusedCallsCostNothingInProportionToTheBody) {
    std::vector<std::string> shortLog, longLog;
    const double shortBody = CpuSecondsOf(CalledMacro(24, 4000), shortLog);
    const double longBody = CpuSecondsOf(CalledMacro(20000, 4000), longLog);
    // 96,000 lines of the short macro are replayed; of the long one 100,000
    // in 5 calls, and each call after them is refused with its message, until
    // the run's error limit closes the log with one line.
    EXPECT_TRUE(shortLog.empty()) << shortLog[0];
    ASSERT_EQ(longLog.size(), 1001u);
    EXPECT_NE(longLog[0].find("Error 3054: Maximum nesting depth reached!(m)"), std::string::npos) << longLog[0];
    EXPECT_NE(longLog[999].find("Error 3054"), std::string::npos) << longLog[999];
    EXPECT_NE(longLog[1000].find("Error 10: Too many errors"), std::string::npos) << longLog[1000];
    EXPECT_LT(longBody, 10 * shortBody + 0.5) << shortBody;
}

TEST(AsmMacroTest, MacrosOfAnEarlierRunAreDropped) {
    KoAsmBench bench;
    bench.dir.Write("first.kas", "m MACRO\n ret\nm END\n");
    bench.dir.Write("second.kas", "main PROC\n m\nmain END\n");
    KoAsm as;
    KoLogCapture capture;
    EXPECT_TRUE(as.Compile((bench.dir / "first.kas").c_str(), (bench.dir / "first.obj").c_str(), nullptr, true,
                           true, false, false));
    EXPECT_FALSE(as.Compile((bench.dir / "second.kas").c_str(), (bench.dir / "second.obj").c_str(), nullptr, true,
                            true, false, false));
    ASSERT_EQ(capture.Lines().size(), 1u);
    // m is no name the second run knows: a line of a label alone.
    EXPECT_NE(capture.Lines()[0].find("Error 2011"), std::string::npos) << capture.Lines()[0];
}

TEST(AsmIncludeTest, TwentyNestedIncludesAndTheNextGives3054) {
    KoAsmBench bench;
    WorkingFolder here(bench.dir.path());
    ASSERT_TRUE(here.Changed());
    for (int i = 1; i <= 21; ++i) {
        std::string text = "c" + std::to_string(i) + " EQU #" + std::to_string(i) + "\n";
        if (i < 21) text += "INCLUDE \"inc" + std::to_string(i + 1) + ".kas\"\n";
        bench.dir.Write(("inc" + std::to_string(i) + ".kas").c_str(), text);
    }
    // Twenty levels: the constant of the twentieth file is known. (Lines that
    // a block inserts, such as its allocp, would be a 21st source there.)
    bench.dir.Write("inc20.kas", "c20 EQU #20\n");
    KoAsmResult result =
        bench.Run("prog.kas", "INCLUDE \"inc1.kas\"\nGLOBAL g:WORD\nmain PROC\n moveAD c20, g\nmain END\n");
    EXPECT_TRUE(result.ok) << (result.log.empty() ? "" : result.log[0]);
    EXPECT_EQ(Payloads(bench.dir / "prog.obj", KoObjData::Code),
              std::vector<std::string>{std::string("\x00\x56\x00\x00\x00\x01\x00\x14\x00\x00\x00\x54", 12)});
    bench.dir.Write("inc20.kas", "c20 EQU #20\nINCLUDE \"inc21.kas\"\nc20b EQU #1\n");
    result = bench.Run("prog.kas", "INCLUDE \"inc1.kas\"\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.log, std::vector<std::string>{"inc20.kas [2,0] Error 3054: Maximum nesting depth reached!(inc20.kas)"});
}

// A file that opens but fails while it is read is not taken as a shorter
// file: 3052 names it and the run fails; reading goes on after the INCLUDE.
TEST(AsmIncludeTest, ReadErrorOfAnIncludedFileIs3052) {
    // Reading the first page of the process's own memory fails.
    const char* failing = "/proc/self/mem";
    std::ifstream probe(failing, std::ios::binary);
    if (!probe.is_open() || probe.get() != std::char_traits<char>::eof() || !probe.bad())
        GTEST_SKIP() << failing << " does not fail when read here";
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("prog.kas", "INCLUDE \"/proc/self/mem\"\nx EQU #1\nx EQU #2\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.log, (std::vector<std::string>{
                              "/proc/self/mem [0,0] Error 3052: Unable to access the file!(/proc/self/mem (KAS-File))",
                              "@DIR@/prog.kas [3,0] Error 3023: Redefinition of constant is not identical!(x)"}));
}

TEST(AsmIncludeTest, NamesAsWrittenWithEitherSeparatorAndAnyCase) {
    KoAsmBench bench;
    WorkingFolder here(bench.dir.path());
    ASSERT_TRUE(here.Changed());
    ASSERT_TRUE(std::filesystem::create_directory(bench.dir / "sub"));
    bench.dir.Write("sub/defs.kas", "limit EQU #7\n");
    const KoAsmResult result =
        bench.Run("prog.kas", "INCLUDE \"SUB\\\\Defs.KAS\"\nGLOBAL g:WORD\nmain PROC\n moveAD limit, g\nmain END\n");
    EXPECT_TRUE(result.ok) << (result.log.empty() ? "" : result.log[0]);
    EXPECT_EQ(Payloads(bench.dir / "prog.obj", KoObjData::Code),
              std::vector<std::string>{std::string("\x00\x56\x00\x00\x00\x01\x00\x07\x00\x00\x00\x54", 12)});
}

TEST(AsmIncludeTest, SelfIncludesAreIgnoredAndMissingFilesReported) {
    KoAsmBench bench;
    WorkingFolder here(bench.dir.path());
    ASSERT_TRUE(here.Changed());
    // a includes b, b includes a again and itself: both ignored.
    bench.dir.Write("a.kas", "ca EQU #1\nINCLUDE \"b.kas\"\n");
    bench.dir.Write("b.kas", "INCLUDE \"a.kas\"\nINCLUDE \"./b.kas\"\ncb EQU #2\n");
    KoAsmResult result = bench.Run("a.kas", nullptr);
    EXPECT_TRUE(result.ok) << (result.log.empty() ? "" : result.log[0]);
    // A file that is not there: 3047, and reading goes on.
    result = bench.Run("prog.kas", "INCLUDE \"none.kas\"\nx EQU #1\nx EQU #2\n");
    EXPECT_EQ(result.log, (std::vector<std::string>{
                              "@DIR@/prog.kas [1,8] Error 3047: Unable to open the file!(none.kas)",
                              "@DIR@/prog.kas [3,0] Error 3023: Redefinition of constant is not identical!(x)"}));
}

TEST(AsmPragmaTest, MessagesNameThePragmaPosition) {
    KoAsmBench bench;
    const KoAsmResult result = bench.Run("prog.kas",
                                         ".F \"main.c\"\n"
                                         ".L #40\n"
                                         "main PROC\n"
                                         "moveAD x, y\n"
                                         "main END\n"
                                         "twelve EQU #12\n"
                                         ".L twelve\n"
                                         ".Quiet #70000\n"
                                         "z EQU #1\nz EQU #2\n");
    EXPECT_EQ(result.log, (std::vector<std::string>{
                              "main.c[40,0] [4,7] Error 3028: No constant or constant is not defined!(x)",
                              "main.c[12,0] [10,0] Error 3023: Redefinition of constant is not identical!(z)"}));
}

TEST(AsmPragmaTest, Errors) {
    const std::pair<const char*, const char*> cases[] = {
        {".L #70000\n", "@DIR@/prog.kas [1,3] Error 3020: Incorrect number format or number is out of range (0..65535)!(70000)"},
        {".F #1\n", "@DIR@/prog.kas [1,3] Error 3056: Illegal parameter!(1)"},
        {".F \n", "@DIR@/prog.kas [1,0] Error 3019: Invalid number of parameters!(F)"},
        {".L undefined\n", "@DIR@/prog.kas [1,3] Error 3028: No constant or constant is not defined!(undefined)"},
    };
    for (const auto& [source, line] : cases) {
        KoAsmBench bench;
        EXPECT_EQ(bench.Run("prog.kas", source).log, std::vector<std::string>{line}) << source;
    }
}

}  // namespace

namespace {

// A line that begins with a known macro's name is a call, so a source cannot
// write a second header of one name; the check at the END line still holds
// for lines handed over directly.
TEST(AsmMacroTest, ASecondDefinitionOfANameIs3053) {
    KoAsm as;
    as.InitKeywords();
    KoParserCmd header;
    header.type = KoParser::TypProc;
    header.id = KoParserIds::Macro;
    header.text = "m";
    KoParserCmd end;
    end.type = KoParser::TypEnd;
    end.id = KoParserIds::End;
    end.text = "m";
    for (int pass = 0; pass < 2; ++pass) {
        KoParserCmd h = header, e = end;
        as.AnalyseCmd(h);
        if (pass == 0) {
            as.AnalyseCmd(e);
            EXPECT_NE(as.FindMacro("M"), nullptr);
        } else {
            try {
                as.AnalyseCmd(e);
                ADD_FAILURE() << "no error";
            } catch (const KoError& error) {
                EXPECT_NE(std::string(error.what()).find("Error 3053: Multiple declaration for a macro!(m)"),
                          std::string::npos)
                    << error.what();
            }
            EXPECT_FALSE(as.InBlock());
        }
    }
}

}  // namespace
