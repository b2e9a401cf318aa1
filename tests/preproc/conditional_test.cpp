// Conditional compilation: the block states, the expressions, and conditions
// in regions whose value cannot matter.
#include <gtest/gtest.h>

#include "tests/preproc/prctestutil.h"

namespace {

// The text lines of an output, markers left out, joined by blanks.
std::string TextLines(const std::string& out) {
    std::string joined;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#line", 0) == 0) continue;
        if (!joined.empty()) joined += ' ';
        joined += line;
    }
    return joined;
}

struct CondCase {
    const char* name;
    const char* source;
    const char* text;  // the lines written
    const char* log;   // the messages, folder taken out
};

class PrcConditional : public ::testing::TestWithParam<CondCase> {};

// Each case runs alone, and its table name becomes the test name through INSTANTIATE_TEST_SUITE_P
// below.
TEST_P(PrcConditional, Regions) {
    const CondCase& c = GetParam();
    const PrcResult r = RunSource(c.source);
    EXPECT_EQ(c.text, TextLines(r.out));
    EXPECT_EQ(c.log, r.log);
    // The run is expected to succeed exactly when the expected log has neither "Error" nor
    // "Syntax" in it.
    EXPECT_EQ(std::string(c.log).find("Error") == std::string::npos &&
                  std::string(c.log).find("Syntax") == std::string::npos,
              r.ok);
}

// In this table an undefined name in a comparison counts as false without a message, while the
// same name alone raises 4008; a function-like macro does not count for #ifdef; text that is not a
// number raises 4007.
const CondCase kCondCases[] = {
    {"ElifTaken", "#if 0\na\n#elif 1\nb\n#else\nc\n#endif\n", "b", ""},
    {"FirstOfTwoTrueBranches", "#if 1\na\n#elif 1\nb\n#else\nc\n#endif\n", "a", ""},
    {"ElseTaken", "#if 0\na\n#elif 0\nb\n#else\nc\n#endif\n", "c", ""},
    {"ThirdElif", "#if 0\n#elif 0\n#elif 1\nc\n#else\nd\n#endif\n", "c", ""},
    {"NestedInInactiveStaysInactive", "#if 0\n#if 1\na\n#else\nb\n#endif\n#endif\nc\n", "c", ""},
    {"NestedActive", "#if 1\n#if 0\na\n#else\nb\n#endif\nc\n#endif\n", "b c", ""},
    {"IfdefOfMacroIsFalse", "#define F(x) x\n#ifdef F\na\n#endif\n#ifndef F\nb\n#endif\n", "b", ""},
    {"IfdefOfEmptyDefinition", "#define E\n#ifdef E\na\n#endif\n", "a", ""},
    {"UndefinedComparedIsFalse", "#if U == 3\na\n#else\nb\n#endif\n", "b", ""},
    {"UndefinedAloneIs4008", "#if U\na\n#endif\nb\n", "b",
     "main.kcs[1,0] Error 4008: Identifier not defined!(U)\n"},
    {"TextDefinitionIs4007", "#define T abc\n#if T\na\n#endif\n", "",
     "main.kcs[2,0] Error 4007: Invalid number!(abc)\n"},
    {"ComparisonsInParentheses", "#if (1 == 1) && (2 == 2)\na\n#endif\n", "a", ""},
    {"ComparisonRightOfAndIs4019", "#if 1 == 1 && 2 == 2\na\n#endif\nb\n", "a b",
     "main.kcs[0,0] Syntax-Fehler!\nmain.kcs[0,0] Error 4019: Constant expression expected!(AND)\n"},
    {"BrokenConditionKeepsItsEndif", "#if T ||\na\n#endif\nb\n", "b",
     "main.kcs[0,0] Syntax-Fehler!\nmain.kcs[0,0] Error 4017: Constant or identifier expected as an "
     "expression!(#if)\n"},
    {"HexAndOctal", "#if 0x10 > 15\na\n#endif\n#if 010 == 8\nb\n#endif\n", "a b", ""},
    {"NamesCompared", "#define X 5\n#define Y 0x5\n#if X == Y\na\n#endif\n#if X >= 6 || 1\nb\n#endif\n",
     "a b", ""},
    {"DefinedForms", "#define A\n#if defined(A) || !defined B\nx\n#endif\n", "x", ""},
    {"NotAndOr", "#if !0 && !(0 || 0)\nx\n#endif\n", "x", ""},
    // The grammar refuses it before any state step; later directives take no effect.
    {"ElseWithoutIf", "#else\nx\n#define A 1\nA\n", "x A",
     "main.kcs[1,0] Error 4006: Internal error!(CheckConst)\nmain.kcs[0,0] Syntax-Fehler!\n"},
    {"ElifWithoutIf", "x\n#elif 1\ny\n", "x y",
     "main.kcs[2,0] Error 4006: Internal error!(CheckConst)\nmain.kcs[1,0] Syntax-Fehler!\n"},
    {"SecondEndif", "#if 0\n#endif\n#endif\nz\n", "z",
     "main.kcs[3,0] Error 4006: Internal error!(CheckConst)\nmain.kcs[2,0] Syntax-Fehler!\n"},
    // A block left open at the end is named by its own directive.
    {"UnclosedBlock", "#if 1\nx\n", "x", "main.kcs[1,0] Error 4009: #ENDIF expected!\n"},
    {"UnclosedInactiveBlock", "a\n#if 0\nx\n#else\n", "a", "main.kcs[2,0] Error 4009: #ENDIF expected!\n"},
    {"BrokenIfOpensFalse", "#if\nx\n#endif\ny\n", "y",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4017: Constant or identifier expected as an "
     "expression!(#if)\n"},
    // Conditions whose value cannot change the output raise no message.
    {"InactiveConditionsAreQuiet", "#if 0\n#if U\n#endif\n#if T ||\n#endif\n#ifdef\n#endif\n#endif\nok\n",
     "ok", ""},
    {"ElifAfterTakenBranchIsQuiet", "#if 1\na\n#elif U\nb\n#elif (\nc\n#endif\n", "a", ""},
    {"ElifStillOpenIsEvaluated", "#if 0\na\n#elif U\nb\n#endif\n", "",
     "main.kcs[3,0] Error 4008: Identifier not defined!(U)\n"},
};

// The lambda turns each case's name into its test name, so the names must be unique and made of
// identifier characters.
INSTANTIATE_TEST_SUITE_P(Cases, PrcConditional, ::testing::ValuesIn(kCondCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The forms accepted are decimal, 0x hex and leading-zero octal, and L and uL suffixes are
// ignored. "-3" wraps to 0xFFFFFFFD, an overflowing decimal gives 0x7FFFFFFF, and "09" fails
// because 9 is not an octal digit.
TEST(PrcStrToInt, Forms) {
    struct {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"310", true, 310}, {"0x1F", true, 31}, {"010", true, 8},
        {"12L", true, 12},  {"7uL", true, 7},   {"-3", true, 0xFFFFFFFDu},
        {"12a", false, 0},  {"abc", false, 0},  {"99999999999", true, 0x7FFFFFFFu},
        {"09", false, 0},
    };
    for (const auto& c : cases) {
        // v starts at 1, so the zero expected for the failing forms shows that StrToInt writes v
        // even when it fails.
        uint32_t v = 1;
        EXPECT_EQ(c.ok, KoPreprocessor::StrToInt(c.text, v)) << c.text;
        EXPECT_EQ(c.value, v) << c.text;
    }
}
