// Text handling: markers, comments, blanks, literals, directives' spelling.
#include <gtest/gtest.h>

#include "tests/preproc/prctestutil.h"

namespace {

// One source text and the exact output file it must produce; `name` names the generated test.
struct TextCase {
    const char* name;
    const char* source;
    const char* output;
};

class PrcText : public ::testing::TestWithParam<TextCase> {};

// Only the output is compared; the log is streamed into the failure message, so a source that is
// rejected shows why.
TEST_P(PrcText, Output) {
    const TextCase& c = GetParam();
    const PrcResult r = RunSource(c.source);
    EXPECT_TRUE(r.ok) << r.log;
    EXPECT_EQ(c.output, r.out);
}

const TextCase kTextCases[] = {
    {"FirstLineText", "a\n", "#line 1 main.kcs\n#line 1\na\n"},
    {"DirectiveSpellings", "#  DEFINE A 1\n# Ifdef A\nA\n#endif\n", "#line 1 main.kcs\n#line 3\n1\n"},
    {"NameGluedToKeyword", "#define X\n#ifdefX\nyes\n#endif\n#ifndefX\nno\n#endif\n",
     "#line 1 main.kcs\n#line 3\nyes\n"},
    {"CommentBetweenWords", "a /* c */ b\n", "#line 1 main.kcs\n#line 1\na\n#line 1\n  b\n"},
    {"BlankLineAndEmptyLine", "a\n   \nb\n\nc\n", "#line 1 main.kcs\n#line 1\na\n\nb\n#line 5\nc\n"},
    {"TrailingBlanksDropped", "a b   \nc\n", "#line 1 main.kcs\n#line 1\na b\nc\n"},
    {"LineCommentLine", "a\n// note\nb\n", "#line 1 main.kcs\n#line 1\na\n#line 3\nb\n"},
    {"StringsJoined", "x = \"ab\" \"cd\";\n\"q\\\"r\"\n",
     "#line 1 main.kcs\n#line 1\nx = \"abcd\";\n#line 2\n\"q\\\"r\"\n"},
    {"StringHoldsNoReplacement", "#define A 1\n\"A\" A\n", "#line 1 main.kcs\n#line 2\n\"A\" 1\n"},
    {"LineContinuation", "ab\\\ncd\n", "#line 1 main.kcs\n#line 1\nabcd\n"},
    {"MacroCallAtLineStartGetsNoMarker", "#define ID(x) [x]\nID(a + b)\n", "#line 1 main.kcs\n[a+b]\n"},
    {"InactiveRegionWritesNothing", "a\n#if 0\nb\n#endif\nc\n", "#line 1 main.kcs\n#line 1\na\n#line 5\nc\n"},
    {"LineDirective", "#line 100\n__LINE__\n", "#line 1 main.kcs\n#line 100\n100\n"},
    // Line numbers stay in a range that counting the lines cannot overflow.
    {"LineDirectiveBounded", "#line 2147483647\nx\ny\n__LINE__\n",
     "#line 1 main.kcs\n#line 536870912\nx\ny\n536870914\n"},
    {"LineDirectiveWithFile", "#line 100 \"x.kcs\"\na\n",
     "#line 1 main.kcs\n#line 100 x.kcs\n#line 100\na\n"},
    {"NumberNotReplaced", "#define A 1\n12A A\n", "#line 1 main.kcs\n#line 2\n12A 1\n"},
    {"EmptySource", "", "#line 1 main.kcs\n"},
};

// Each generated test is named after its case's `name`, as in the messages test.
INSTANTIATE_TEST_SUITE_P(Cases, PrcText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(PrcListing, PrefixOnEveryLineStartingWithAToken) {
    const PrcResult r = RunSource("a\n#define X 2\n  X y\n", true);
    EXPECT_TRUE(r.ok) << r.log;
    EXPECT_EQ("main.kcs     00001: a\nmain.kcs     00003:   2 y\n", r.out);
}

// The file-name field holds twelve characters, so "averylongname.kch" is cut to "averylongnam".
// Only the included file's line appears, because main.kcs's single line is a directive and writes
// none.
TEST(PrcListing, LongFileNameIsCut) {
    PrcFolder f;
    f.Write("main.kcs", "#include \"averylongname.kch\"\n");
    f.Write("averylongname.kch", "x\n");
    const PrcResult r = f.Run(true);
    EXPECT_EQ("averylongnam 00001: x\n", r.out);
}
