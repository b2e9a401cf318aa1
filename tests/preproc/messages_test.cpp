// The numbered messages of broken directives, each with its exact line.
#include <gtest/gtest.h>

#include "tests/preproc/prctestutil.h"

namespace {

// One broken source and the exact log it must produce; `name` becomes the generated test's suffix,
// so it must be unique and hold only letters, digits and underscores, as gtest requires.
struct MessageCase {
    const char* name;
    const char* source;
    const char* log;
};

// The fixture holds no state; each entry of kMessageCases runs as its own test through the
// instantiation below.
class PrcMessages : public ::testing::TestWithParam<MessageCase> {};

// The whole log is compared as one string, so the order of lines, each "\n" and every
// "[line,column]" position must match; the run must also report failure, so a message printed
// without `ok` going false still fails the test.
TEST_P(PrcMessages, Log) {
    const MessageCase& c = GetParam();
    // RunSource writes the text as main.kcs in a fresh folder and strips the folder's path from
    // the log, which is why every expected line starts with "main.kcs[".
    const PrcResult r = RunSource(c.source);
    EXPECT_EQ(c.log, r.log);
    EXPECT_FALSE(r.ok);
}

const MessageCase kMessageCases[] = {
    {"IfdefWithoutName", "#ifdef\n#endif\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4014: Identifier expected as an "
     "expression!(#ifdef)\n"},
    {"IfndefWithoutName", "x\n#ifndef\n#endif\n",
     "main.kcs[2,0] Syntax-Fehler!\nmain.kcs[2,0] Error 4014: Identifier expected as an "
     "expression!(#ifndef)\n"},
    {"UndefWithoutName", "#undef\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4015: Identifier expected!(#undef)\n"},
    {"DefinedWithoutName", "#if defined\n#endif\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4015: Identifier expected!(defined)\n"},
    {"DefinedWithoutParenthesis", "#if defined(A\n#endif\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4011: ')' expected!(defined)\n"},
    {"EmptyParentheses", "#if (\n#endif\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4019: Constant expression expected!\n"},
    {"UnclosedParenthesis", "#if (1\n#endif\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4011: ')' expected!\n"},
    {"OrWithoutOperand", "#if 1 ||\n#endif\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4019: Constant expression expected!(OR)\n"},
    {"NotWithoutOperand", "#if !\n#endif\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4019: Constant expression expected!(NOT)\n"},
    {"ElifWithoutCondition", "#if 0\n#elif\n#endif\n",
     "main.kcs[2,0] Error 4017: Constant or identifier expected as an expression!(#elif)\n"},
    {"LineWithoutNumber", "#line\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4018: Constant or identifier expected!(#line)\n"},
    {"LineWithBadFile", "#line 5 (\n",
     "main.kcs[0,0] Syntax-Fehler!\nmain.kcs[0,0] Error 4016: File expected!(#line)\n"},
    {"LineWithUndefinedName", "#line N\n", "main.kcs[1,0] Error 4008: Identifier not defined!(N)\n"},
    {"WarnWithoutText", "#warn\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4024: Token list expected!(#warn)\n"},
    {"PragmaWithoutText", "#pragma\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4024: Token list expected!(#pragma)\n"},
    {"PragmaWithoutBlankBetween", "#pragma token OLD,warn\n",
     "main.kcs[1,0] Error 4021: Invalid parameter list!(,)\n"},
    {"MacroArgumentMissing", "#define F(a) a\nF()\n",
     "main.kcs[1,0] Error 4005: Invalid number of parameters for macro!(F)\n"},
    {"MacroCallInBodyWithoutParenthesis", "#define F(a) a\n#define G F x\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4010: '(' expected!(macro)\n"},
    {"MacroCallWithBadArgument", "#define F(a) a\nF(.)\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4021: Invalid parameter list!(macro)\n"},
    {"ParameterListBroken", "#define F(a b) a\n",
     "main.kcs[0,0] Syntax-Fehler!\nmain.kcs[0,0] Error 4011: ')' expected!(#define)\n"},
    {"LessEqualWithoutOperand", "#if 1 <=\n#endif\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4019: Constant expression expected!(<=)\n"},
    {"NameEqualWithoutOperand", "#if N ==\n#endif\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4019: Constant expression expected!(==)\n"},
    {"IncludeOfName", "#include x\n",
     "main.kcs[0,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4022: Path expected in pointed brackets or quotation "
     "marks!(#include)\n"},
    {"DefineBrokenAfterParameters", "#define F(a) \\\n",
     "main.kcs[1,0] Syntax-Fehler!\nmain.kcs[1,0] Error 4013: Statement(s) expected!(#define)\n"},
};

// The name generator turns each entry's `name` into the test name, giving for example
// Cases/PrcMessages.Log/IfdefWithoutName.
INSTANTIATE_TEST_SUITE_P(Cases, PrcMessages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Every character constant form in #if is compared with its code: plain, escaped newline, hex,
// octal and escaped quote. All five comparisons must hold for "yes" to reach the output.
TEST(PrcCharConst, Values) {
    const PrcResult r = RunSource(
        "#if 'A' == 65 && ('\\n' == 10) && ('\\x41' == 65) && ('\\101' == 65) && ('\\'' == "
        "39)\nyes\n#endif\n");
    EXPECT_TRUE(r.ok) << r.log;
    EXPECT_EQ("#line 1 main.kcs\n#line 2\nyes\n", r.out);
}
