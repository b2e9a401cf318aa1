// Definitions and macros: the lookup chain and its cycle, bodies with "#"
// and "##", redefinitions, system macros, "#pragma" messages, and macros
// that expand themselves.
#include <stdlib.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/preproc/prctestutil.h"
#include "toolchain/preproc/koreplace.h"
#include "toolchain/preproc/prclexer.h"

namespace {

struct MacroCase {
    const char* name;
    const char* source;
    const char* output;
    const char* log;
};

class PrcMacro : public ::testing::TestWithParam<MacroCase> {};

TEST_P(PrcMacro, Expansion) {
    const MacroCase& c = GetParam();
    const PrcResult r = RunSource(c.source);
    EXPECT_EQ(c.output, r.out);
    EXPECT_EQ(c.log, r.log);
}

const MacroCase kMacroCases[] = {
    {"Chain", "#define A B\n#define B 5\nA\n#undef B\nA\n", "#line 1 main.kcs\n#line 3\n5\n#line 5\nB\n", ""},
    {"Cycle", "#define A B\n#define B A\nA\n", "#line 1 main.kcs\n#line 3\nA\n", ""},
    {"ChainStopsAtText", "#define A B + 1\n#define B 2\nA\n", "#line 1 main.kcs\n#line 3\nB + 1\n", ""},
    {"Stringize", "#define S(x) #x\nS(abc)\n", "#line 1 main.kcs\n\"abc\"\n", ""},
    {"Paste", "#define P(a,b) a ## b\nP(1,2)\n", "#line 1 main.kcs\n12\n", ""},
    {"PasteOnlyBeforeParameter", "#define P(a) a ## x\nP(1)\n", "#line 1 main.kcs\n1 ## x\n", ""},
    {"CommaInNestedArgument", "#define F(a,b) b-a\nF((1,2),3)\n", "#line 1 main.kcs\n2),3)\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4021: Invalid parameter list!(macro)\n"},
    {"ParenthesesInArgument", "#define F(a) [a]\nF((x)y)\n", "#line 1 main.kcs\n[(x)y]\n", ""},
    {"NoParameters", "#define E() empty\nE() E()\n", "#line 1 main.kcs\nempty empty\n", ""},
    {"ExpansionIsScannedAgain", "#define V 7\n#define F(x) x V\nF(1)\n", "#line 1 main.kcs\n1 7\n", ""},
    {"CallInsideBody", "#define F(x) x+1\n#define G F(2) end\nG\n", "#line 1 main.kcs\n#line 3\n2+1 end\n",
     ""},
    {"SameRedefinitionAccepted", "#define A 1\n#define A 1\nA\n", "#line 1 main.kcs\n#line 3\n1\n", ""},
    {"OtherRedefinitionIs4003", "#define A 1\n#define A 2\nA\n", "#line 1 main.kcs\n#line 3\n1\n",
     "main.kcs[2,0] Error 4003: Duplicate name defined!(A)\n"},
    {"MacroRedefinedIs4003", "#define F(a) a\n#define F(a) a a\n", "#line 1 main.kcs\n",
     "main.kcs[2,0] Error 4003: Duplicate name defined!(F)\n"},
    {"DuplicateParameterIs4004", "#define F(a,a) a\n", "#line 1 main.kcs\n",
     "main.kcs[1,0] Error 4004: Duplicate parameter defined for macro!(a)\n"},
    // The call is on line 2; the message takes the scanner's line minus one.
    {"ArgumentCountIs4005", "#define F(a,b) a b\nF(1)\nx\n", "#line 1 main.kcs\n\n#line 3\nx\n",
     "main.kcs[1,0] Error 4005: Invalid number of parameters for macro!(F)\n"},
    {"CallWithoutParenthesisIs4010", "#define F(a) a\nF;\n", "#line 1 main.kcs\n\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4010: '(' expected!(macro)\n"},
    {"ArgumentWithDotIs4011", "#define F(a) a\nF(a.b)\n", "#line 1 main.kcs\nb)\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4011: ')' expected!(macro)\n"},
    {"DefineWithoutName", "#define\n", "#line 1 main.kcs\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4015: Identifier expected!(#define)\n"},
    {"DefineWithoutParameter", "#define F(\n", "#line 1 main.kcs\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4020: Parameter expected!(#define)\n"},
    {"DefineGluedBody", "#define A+1\nA\n", "#line 1 main.kcs\n1\n#line 2\nA\n",
     "main.kcs[2,0] Syntax-Fehler!\nmain.kcs[2,0] Error 4024: Token list expected!(#define)\n"},
    {"IncludeWithoutPath", "#include\n", "#line 1 main.kcs\n",
     "main.kcs[1,0] Syntax-Fehler!\n"
     "main.kcs[1,0] Error 4022: Path expected in pointed brackets or quotation marks!(#include)\n"},
    {"IncludeAngleWithSlash", "#include <sub/x.kch>\n", "#line 1 main.kcs\n",
     "main.kcs[0,0] Syntax-Fehler!\n"
     "main.kcs[1,0] Error 4022: Path expected in pointed brackets or quotation marks!(#include)\n"},
    {"UnknownDirective", "#foo\n#define A 1\nA\n", "#line 1 main.kcs\noo\n#line 3\nA\n",
     "main.kcs[0,0] Syntax-Fehler!\n"},
    {"PragmaWarning", "#pragma token OLD warn \"Use NEW\"\nOLD\n", "#line 1 main.kcs\n#line 2\nOLD\n",
     "main.kcs[2,0] Use NEW (OLD)\n"},
    {"PragmaError", "#pragma token OLD error \"Gone\"\nx OLD\n", "#line 1 main.kcs\n#line 2\nx OLD\n",
     "main.kcs[2,0] Gone (OLD)\n"},
    {"OtherPragmaIgnored", "#pragma once\n", "#line 1 main.kcs\n", ""},
    {"BadPragmaKind", "#pragma token OLD info \"x\"\n", "#line 1 main.kcs\n",
     "main.kcs[1,0] Error 4021: Invalid parameter list!(info)\n"},
    {"ErrorDirective", "#error stop here\n", "#line 1 main.kcs\n", "main.kcs[1,0] stop here\n"},
    {"Version", "__VERSION__\n", "#line 1 main.kcs\n#line 1\n\"2.70\"\n", ""},
    {"LineAndFile", "\n\n__LINE__ __FILE__\n", "#line 1 main.kcs\n#line 3\n3 \"main.kcs\"\n", ""},
    {"SystemMacroNeedsUndef", "#define __LINE__ 5\n", "#line 1 main.kcs\n",
     "main.kcs[1,0] Error 4003: Duplicate name defined!(__LINE__)\n"},
    // The expansion is read before the rest of the line, as one input: a name
    // or a string group may go on past its end.
    {"ExpansionJoinsNameAfterIt", "#define M(x) x\n#define abc 9\nM(a)bc\n", "#line 1 main.kcs\n9\n", ""},
    {"ExpansionJoinsStringAfterIt", "#define S(x) #x\nS(a) \"b\"\n", "#line 1 main.kcs\n\"ab\"\n", ""},
    // A newline of an argument's string is counted once.
    {"NewlineInArgumentCountsOnce", "#define M(x) x\nM(\"a\nb\")\n__LINE__\n",
     "#line 1 main.kcs\n\"a\nb\"\n#line 4\n4\n", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrcMacro, ::testing::ValuesIn(kMacroCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The lookup chain, asked of the tables a run leaves behind.
TEST(PrcIsDefined, ChainAndCycle) {
    PrcFolder f;
    f.Write("main.kcs",
            "#define A B\n#define B 5\n#define C D\n#define D C\n#define E\n#define M(x) x\n"
            "#define T 1 + 2\n");
    KoPreprocessor prc;
    const PrcResult r = f.Run(false, nullptr, false, false, &prc);
    ASSERT_TRUE(r.ok) << r.log;
    struct {
        const char* name;
        KoPreprocessor::DEFTYP typ;
        const char* text;
        size_t visited;
    } cases[] = {
        {"A", KoPreprocessor::dDefined, "5", 2},  {"B", KoPreprocessor::dDefined, "5", 1},
        {"C", KoPreprocessor::dUndefined, "", 2}, {"E", KoPreprocessor::dDefined, "", 1},
        {"M", KoPreprocessor::dMacro, "", 1},     {"T", KoPreprocessor::dDefined, "1 + 2", 1},
        {"Z", KoPreprocessor::dUndefined, "", 0},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(c.typ, prc.IsDefined(c.name, &text)) << c.name;
        EXPECT_EQ(c.text, text) << c.name;
        EXPECT_EQ(c.visited, prc.test.size()) << c.name;
    }
}

TEST(PrcSystemMacros, DateAndTimeFollowTheClock) {
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);  // 14 Nov 2023 22:13:20 UTC
    const PrcResult r = RunSource("__DATE__ __TIME__\n");
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ("#line 1 main.kcs\n#line 1\n\"11/14/2023\" \"22:13:20\"\n", r.out);
}

TEST(PrcSystemMacros, FileInInclude) {
    PrcFolder f;
    f.Write("main.kcs", "#include \"inc.kch\"\n");
    f.Write("inc.kch", "__FILE__\n");
    EXPECT_EQ("#line 1 main.kcs\n#line 1 inc.kch\n#line 1\n\"inc.kch\"\n#line 2 main.kcs\n", f.Run().out);
}

TEST(PrcMacroBound, SelfExpandingMacroEndsWithError) {
    const char* sources[] = {
        "#define M(x) M(x)\nM(1)\nafter\n",
        "#define M(x) M(x x) M(x)\nM(a)\nafter\n",
        "#define A() B()\n#define B() A()\nA()\nafter\n",
        "#define M(x) M(x)\n#define D M(1)\nafter\n",
    };
    for (const char* source : sources) {
        const PrcResult r = RunSource(source);
        EXPECT_FALSE(r.ok) << source;
        EXPECT_NE(std::string::npos, r.log.find("Error 4000: Could not allocate memory!(Macro: ")) << r.log;
        EXPECT_EQ(1u, std::count(r.log.begin(), r.log.end(), '\n')) << r.log;
        EXPECT_NE(std::string::npos, r.out.find("after")) << source;
    }
}

// An endless macro in a file that includes itself: after the first line
// that met the bound, the later ones are cut off early, so the run's work
// stays near one line's bound instead of one per line and level.
TEST(PrcMacroBound, LaterLinesAfterARefusalCostLittle) {
    PrcFolder f;
    f.Write("main.kcs", "#define M(x) M(x)\nM(1)\nM(2)\n#include \"main.kcs\"\n");
    KoPreprocessor prc;
    const PrcResult r = f.Run(false, nullptr, false, false, &prc);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(std::string::npos,
              r.log.find("main.kcs[2,0] Error 4000: Could not allocate memory!(Macro: M)"));
    EXPECT_NE(std::string::npos,
              r.log.find("main.kcs[3,0] Error 4000: Could not allocate memory!(Macro: M)"));
    // Each level of the include repeats both lines.
    const size_t lines = 2 * (KoPreprocessor::kMaxIncludeDepth + 1);
    EXPECT_LE(prc.expansionCalls,
              KoPrcLexer::kMaxExpansionsPerLine + lines * KoPrcLexer::kMaxExpansionsAfterRefusal);
    EXPECT_GT(prc.expansionCalls, KoPrcLexer::kMaxExpansionsPerLine);
}

// Sources that multiply their work through a self-include: the work of the
// whole run is counted (the text expansions put back, the arguments of the
// calls, the words of token lists), so each ends within one run's bound and,
// once a line was refused, within one more line's.
TEST(PrcMacroBound, RunWorkIsBounded) {
    std::string doubling;
    for (int n = 1; n <= 30; ++n)
        doubling += "#define A" + std::to_string(n) + " A" + std::to_string(n - 1) + " A" +
                    std::to_string(n - 1) + "\n";
    std::string halfMegabyte;  // 18 doublings: half a megabyte of text per name
    for (int n = 1; n <= 18; ++n)
        halfMegabyte += "#define A" + std::to_string(n) + " A" + std::to_string(n - 1) + " A" +
                        std::to_string(n - 1) + "\n";
    const struct {
        const char* name;
        std::string source;
    } cases[] = {
        // A macro that calls itself with its argument doubled.
        {"SelfCallDoubling", "#define M(x) M(x x)\nM(1)\nM(1)\nM(1)\nM(1)\nM(1)\n#include \"main.kcs\"\n"},
        // Definitions that double, each level of the include defining them again.
        {"DoublingDefinitions", "#define A0 x\n" + doubling + "#include \"main.kcs\"\n"},
        // A macro that expands to nothing, called with long arguments on
        // every line: no line reaches its bound, the arguments are read.
        {"EmptyBodyLongArguments", "#define E(x)\n#define A0 x\n" + halfMegabyte +
                                       "E(A18)\nE(A18)\nE(A18)\nE(A18)\n#include \"main.kcs\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrcFolder f;
        f.Write("main.kcs", c.source);
        KoPreprocessor prc;
        const PrcResult r = f.Run(false, nullptr, false, false, &prc);
        EXPECT_FALSE(r.ok);
        EXPECT_LE(prc.expansionWork, KoPrcLexer::kMaxRunExpansionWork);
        // The run stops soon after its first refusal, long before the
        // thousand errors that end a run.
        EXPECT_LE(std::count(r.log.begin(), r.log.end(), '\n'), 100) << r.log.substr(0, 2000);
    }
}

// A long expansion at the start of a file, where less text has been read
// than the expansion holds, still joins the rest of its line.
TEST(PrcMacroInput, LongExpansionAtStartOfFile) {
    PrcFolder f;
    f.Write("main.kcs",
            "#define W(x) <x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x-x\n#define az 0\n#include \"inc.kch\"\n");
    f.Write("inc.kch", "W(a)z /* c */ q\nnext\n");
    const PrcResult r = f.Run();
    EXPECT_TRUE(r.ok) << r.log;
    EXPECT_EQ(
        "#line 1 main.kcs\n#line 1 inc.kch\n#line 1\n<a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-0\n#line 1\n  "
        "q\nnext\n"
        "#line 4 main.kcs\n",
        r.out);
}
