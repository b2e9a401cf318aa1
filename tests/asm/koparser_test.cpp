/*
 * Checks how the assembler parser turns source text into parsed lines and log messages. Most cases
 * feed text through RunLines with a TestAsm and compare each resulting line's type, id, area and
 * text, plus its parameters flattened into one string by FormatParam and FormatParams. Other tests
 * drive KoParser directly with token ids, texts and columns to check its result codes, its state
 * after a completed line and its return to state 0 after an error. The message cases check that a
 * bad line leaves exactly one log entry with file, line and column, and that parsing picks up
 * again on the next line.
 */
#include "toolchain/asm/koparser.h"

#include <gtest/gtest.h>

#include <string>

#include "support/koerror.h"
#include "support/textfile.h"
#include "tests/asm/asmlinerun.h"

namespace {

// An assembler with the keywords, two instructions and one macro, whose
// statement handlers take every line without acting on it: these tests look
// at the parsed lines alone.
class TestAsm : public KoAsm {
public:
    TestAsm() {
        InitKeywords();
        // Lookup ignores case while the parsed text keeps the source spelling: "MOVEAD x, y"
        // matches this entry and yields text "MOVEAD".
        AddCmd(KoCmdItem("moveAD", 2, "wl", 0));
        AddCmd(KoCmdItem("nop", 0, "", 0));
        // The macro is added as "mac", yet the MacroCall case "MAC a" is parsed as a call with
        // text "MAC".
        AddMacro(std::make_unique<KoMacroItem>("mac"));
    }
    void InsertCmd(KoParserCmd&) override {}
    void InsertLabel(KoParserCmd&) override {}
    void InsertImport(KoParserCmd&) override {}
    void InsertExport(KoParserCmd&) override {}
    void InsertData(KoParserCmd&) override {}
    void InsertConst(KoParserCmd&) override {}
    void InsertInclude(KoParserCmd&) override {}
    void BeginBlock(KoParserCmd&) override {}
    void EndBlock(KoParserCmd&, bool) override {}
    void InsertDefine(KoParserCmd&) override {}
    void InsertPragma(KoParserCmd&) override {}
};

// Flattens a parameter in the order type/id/area:text, offset terms, sub-parameters, at-value. For
// example, the InitAt case gives "8/20/0:g[48,42,n][50,43,2]{8/43/0:1}@42:x": name g, two terms n
// and #2, one INIT value 1, and AT x.
std::string FormatParam(const KoCmdParam& p) {
    std::string out =
        std::to_string(p.type) + "/" + std::to_string(p.id) + "/" + std::to_string(p.area) + ":" + p.text;
    for (const KoCmdParam::Offset& term : p.terms) {
        out += "[" + std::to_string(term.op) + "," + std::to_string(term.id) + "," + term.text + "]";
    }
    // Sub-parameters recurse through this function and are joined by single blanks inside braces,
    // so nested INIT lists stay readable.
    if (!p.subParams.empty()) {
        out += "{";
        for (size_t i = 0; i < p.subParams.size(); ++i)
            out += (i ? " " : "") + FormatParam(p.subParams[i]);
        out += "}";
    }
    // The at-value is only printed when present, so forms without AT end right after their terms
    // or braces.
    if (p.atValue) out += "@" + std::to_string(p.atValue->id) + ":" + p.atValue->text;
    return out;
}

std::string FormatParams(const KoParserCmd& line) {
    std::string out;
    for (const KoCmdParam& p : line.params)
        out += (out.empty() ? "" : " ") + FormatParam(p);
    return out;
}

// One parser case: the source line and the line type, id, area, text and flattened parameters it
// must produce.
struct FormCase {
    const char* name;
    const char* source;
    uint32_t type;
    uint32_t id;
    uint32_t area;
    const char* text;
    const char* params;  // type/id/area:text, [op,id,text] terms, {sub-parameters}, @id:text at-value
};

class LineForms : public testing::TestWithParam<FormCase> {};

TEST_P(LineForms, ParsedLine) {
    const FormCase& c = GetParam();
    TestAsm as;
    // The case text gets a line end, so each case is a complete source line.
    const KoLineRun run = RunLines(as, std::string(c.source) + "\n");
    // googletest evaluates the streamed message only when the assertion fails, so front() is
    // called only on a non-empty log.
    ASSERT_TRUE(run.log.empty()) << run.log.front();
    ASSERT_EQ(run.lines.size(), 1u);
    const KoParserCmd& line = run.lines.front();
    EXPECT_EQ(line.type, c.type);
    EXPECT_EQ(line.id, c.id);
    EXPECT_EQ(line.area, c.area);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(FormatParams(line), c.params);
    // Offset terms and AT values attach to parameters, never to the line itself, for every form
    // listed below.
    EXPECT_TRUE(line.terms.empty());
    EXPECT_FALSE(line.atValue.has_value());
}

// The lambda names each instance after its case. The expected data also shows that the area of
// PROC and TASK lines is 14 only when NOALLOCP is given (compare ProcUses with ProcUsesOnly), and
// that the ScreenColors area 56 equals the id of its COLORS parameter.
INSTANTIATE_TEST_SUITE_P(
    Parser, LineForms,
    testing::Values(
        FormCase{"Label", "loop:", 3, 42, 0, "loop", ""},
        FormCase{"Equ", "max EQU #10", 9, 42, 0, "max", "4/43/0:10"},
        FormCase{"Proc", "main PROC", 11, 12, 0, "main", ""},
        FormCase{"ProcUses", "main PROC NOALLOCP USES a:WORD, b:DWORD", 11, 12, 14, "main",
                 "4/20/0:a 4/21/0:b"},
        FormCase{"ProcUsesOnly", "main proc uses a:PWORD", 11, 12, 0, "main", "4/23/0:a"},
        FormCase{"Task", "t TASK", 11, 19, 0, "t", ""},
        FormCase{"TaskUses", "t TASK NOALLOCP USES p:PDWORD", 11, 19, 14, "t", "4/24/0:p"},
        FormCase{"EndD", "main ENDD", 12, 17, 0, "main", ""},
        FormCase{"End", "main END", 12, 18, 0, "main", ""}, FormCase{"Macro", "m MACRO", 11, 13, 0, "m", ""},
        FormCase{"MacroUses", "m MACRO USES a, #2, \"s\"", 11, 13, 0, "m", "4/42/0:a 4/43/0:2 4/22/0:s"},
        FormCase{"Screen", "scr SCREEN", 11, 29, 0, "scr", ""},
        FormCase{"ScreenColors", "scr SCREEN MONO a, b COLORS c, #4", 11, 29, 56, "scr",
                 "3/42/0:a 3/42/0:b 1/56/0:COLORS 3/42/0:c 3/43/0:4"},
        FormCase{"FontMulti", "fnt FONT MONO MULTI", 11, 39, 38, "fnt", ""},
        FormCase{"Bitmap", "bmp BITMAP \"logo.bmp\"", 11, 40, 0, "bmp", "3/22/0:logo.bmp"},
        FormCase{"Message", "msg MESSAGE", 11, 30, 0, "msg", ""},
        FormCase{"TxtLst", "tl TXTLST", 11, 31, 0, "tl", ""},
        FormCase{"VarLst", "vl VARLST", 11, 33, 0, "vl", ""},
        FormCase{"Palette", "pal PALETTE", 11, 53, 0, "pal", ""},
        FormCase{"Text", "TEXT t EQU #1, \"hello\"", 13, 32, 0, "t", "3/43/0:1 3/22/0:hello"},
        FormCase{"Variable", "VARIABLE v EQU x", 13, 34, 0, "v", "3/42/0:x"},
        FormCase{"DefineColors", "DEFINE d EQU a COLORS b", 13, 36, 56, "d",
                 "3/42/0:a 1/56/0:COLORS 3/42/0:b"},
        FormCase{"GlobalInit", "GLOBAL a:WORD, b[#4]:DWORD INIT #1, #2", 8, 2, 0, "",
                 "8/20/0:a 8/21/0:b[48,43,4]{8/43/0:1 8/43/0:2}"},
        FormCase{"LocalAt", "LOCAL c:WORD AT #16", 8, 1, 0, "", "8/20/0:c@43:16"},
        FormCase{"InitAt", "GLOBAL g[n*#2]:WORD INIT #1 AT x", 8, 2, 0, "",
                 "8/20/0:g[48,42,n][50,43,2]{8/43/0:1}@42:x"},
        FormCase{"UsesArea", "DBLOCK v:WORD USES STATUS", 8, 3, 4, "", "8/20/0:v"},
        FormCase{"NoInit", "STATUS s:WORD NOINIT", 8, 4, 52, "", "8/20/0:s"},
        FormCase{"ExternProcUses", "EXTERN f:PROC USES p:WORD", 5, 7, 0, "", "4/12/0:f 4/20/0:p"},
        FormCase{"ExternKinds", "EXTERN v:VARIABLE, t:TASK, s:SCREEN", 5, 7, 0, "",
                 "4/34/0:v 4/19/0:t 4/29/0:s"},
        FormCase{"Declare", "DECLARE g:PROC NOALLOCP", 7, 9, 0, "", "4/12/0:g"},
        FormCase{"Public", "PUBLIC main", 6, 8, 0, "", "6/12/0:main"},
        FormCase{"Include", "INCLUDE \"lib.kas\"", 10, 10, 0, "", "10/22/0:lib.kas"},
        FormCase{"Command", "\tmoveAD #5, x", 2, 41, 0, "moveAD", "4/43/0:5 4/42/0:x"},
        FormCase{"CommandCaps", "MOVEAD x, y", 2, 41, 0, "MOVEAD", "4/42/0:x 4/42/0:y"},
        FormCase{"NoOperands", "nop", 2, 41, 0, "nop", ""},
        FormCase{"BracketTerms", "moveAD x[#2], y", 2, 41, 0, "moveAD", "4/42/0:x[48,43,2] 4/42/0:y"},
        FormCase{"BareTerms", "moveAD x+a*#2", 2, 41, 0, "moveAD", "4/42/0:x[48,42,a][50,43,2]"},
        FormCase{"Modifier", "moveAD LOW x", 2, 41, 0, "moveAD", "4/25/0:LOW 4/42/0:x"},
        FormCase{"Modifiers", "moveAD DWORD PTR x, \"s\"", 2, 41, 0, "moveAD",
                 "4/21/0:DWORD 4/28/0:PTR 4/42/0:x 4/22/0:s"},
        FormCase{"HighOffset", "moveAD HIGH y, OFFSET z", 2, 41, 0, "moveAD",
                 "4/26/0:HIGH 4/42/0:y 4/27/0:OFFSET 4/42/0:z"},
        FormCase{"MacroCall", "MAC a", 2, 41, 0, "MAC", "4/42/0:a"},
        FormCase{"PragmaLine", ".L #12", 14, 54, 0, "L", "4/43/0:12"},
        FormCase{"PragmaFile", ".F \"main.c\"", 14, 54, 0, "F", "4/22/0:main.c"},
        FormCase{"PragmaName", ".X a", 14, 54, 0, "X", "4/42/0:a"},
        FormCase{"PragmaAlone", ".X ", 14, 54, 0, "X", ""}),
    [](const testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// Empty lines, blank-only lines and comment lines neither produce a parsed line nor log anything;
// only the PROC line comes through.
TEST(KoParserTest, EmptyAndBlankLinesGiveNothing) {
    TestAsm as;
    const KoLineRun run = RunLines(as, "\n   \n\t\n; note\nmain PROC\n");
    EXPECT_TRUE(run.log.empty());
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].text, "main");
}

TEST(KoParserTest, ColumnsAreWherePreviousTokenEnded) {
    TestAsm as;
    const KoLineRun run = RunLines(as, "main PROC\n\tmoveAD #5, x\n");
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0].column, 5);  // the PROC keyword after "main "
    EXPECT_EQ(run.lines[1].column, 0);
    ASSERT_EQ(run.lines[1].params.size(), 2u);
    // Parameter columns match the lexer columns after the token before them: 8 after "moveAD " for
    // #5, and 12 after ", " for x.
    EXPECT_EQ(run.lines[1].params[0].column, 8);
    EXPECT_EQ(run.lines[1].params[1].column, 12);
}

// The end of input completes the last line just as a line end would, so "main END" is still
// delivered without a trailing newline.
TEST(KoParserTest, LastLineWithoutLineEnd) {
    TestAsm as;
    const KoLineRun run = RunLines(as, "main PROC\nmain END");
    EXPECT_TRUE(run.log.empty());
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0].type, 11u);
    EXPECT_EQ(run.lines[1].type, 12u);
    EXPECT_EQ(run.lines[1].id, 18u);
}

TEST(KoParserTest, ParseResults) {
    KoParser parser;
    // Parse takes a token id, its text and its column, and returns kMore while the line is still
    // incomplete.
    EXPECT_EQ(parser.Parse(KoParserIds::Label, "main", 0), KoParser::kMore);
    EXPECT_EQ(parser.Parse(KoParserIds::Proc, "PROC", 5), KoParser::kMore);
    // The line end completes the line. The parser is then back in state 0, and Line() still holds
    // the finished line.
    EXPECT_EQ(parser.Parse(KoParserIds::Eol, "eol", 9), KoParser::kComplete);
    EXPECT_EQ(parser.State(), 0);
    EXPECT_EQ(parser.Line().text, "main");
    // An empty line stays in state 0 and completes nothing.
    EXPECT_EQ(parser.Parse(KoParserIds::Eol, "eol", 0), KoParser::kMore);
    EXPECT_EQ(parser.Line().type, 0u);
}

TEST(KoParserTest, ErrorResetsToStateZero) {
    KoParser parser;
    parser.Parse(KoParserIds::Global, "GLOBAL", 0);
    // A comma directly after GLOBAL is rejected with a thrown KoError, and the parser is back in
    // state 0.
    EXPECT_THROW(parser.Parse(KoParserIds::Comma, "", 7), KoError);
    EXPECT_EQ(parser.State(), 0);
    try {
        // In state 0 a comma cannot start a line, so error 2001 is expected; the message has no
        // file position in front of it.
        parser.Parse(KoParserIds::Comma, "", 0);
        // Reaching this line means nothing was thrown.
        FAIL() << "no error";
    } catch (const KoError& e) {
        // Without token text there is no extra text.
        EXPECT_STREQ(e.what(), " Error 2001: Command, label or keyword expected!");
    }
    // After two errors a fresh "x:" label line is taken and completed, so no leftover state blocks
    // the next line.
    EXPECT_EQ(parser.Parse(KoParserIds::Label, "x", 0), KoParser::kMore);
    EXPECT_EQ(parser.Parse(KoParserIds::Colon, ":", 1), KoParser::kMore);
    EXPECT_EQ(parser.Parse(KoParserIds::Eol, "eol", 2), KoParser::kComplete);
}

// One bad line and the single log entry it must leave.
struct MessageCase {
    const char* source;  // the line, read as line 12 of prog.kas
    const char* log;
};

class ParserMessages : public testing::TestWithParam<MessageCase> {};

// Each message is logged with its position, the rest of its line is skipped,
// and the next line is read again.
TEST_P(ParserMessages, LogLine) {
    TestAsm as;
    // Eleven line ends make the case line the twelfth, matching the 12 in each expected position;
    // the "next:" line after it must be the only parsed line.
    const std::string source = std::string(11, '\n') + GetParam().source + "\nnext:\n";
    const KoLineRun run = RunLines(as, source);
    ASSERT_EQ(run.log.size(), 1u);
    EXPECT_EQ(run.log[0], GetParam().log);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].text, "next");
}

// The column in brackets is where the previous token ended: in "GLOBAL #5" the number starts at 7,
// after "GLOBAL ". A missing token at the line end shows as "eol". The last case is reported by
// the lexer with "(Sign: $)" instead of a token.
INSTANTIATE_TEST_SUITE_P(
    Parser, ParserMessages,
    testing::Values(
        MessageCase{", x", "prog.kas[12,0] Error 2001: Command, label or keyword expected!(Token: ,)"},
        MessageCase{"GLOBAL #5", "prog.kas[12,7] Error 2003: Label expected!(Token: 5)"},
        MessageCase{"GLOBAL a WORD", "prog.kas[12,9] Error 2004: Offset or data type expected!(Token: WORD)"},
        MessageCase{"GLOBAL a", "prog.kas[12,8] Error 2004: Offset or data type expected!(Token: eol)"},
        MessageCase{"GLOBAL a[#1 :WORD", "prog.kas[12,12] Error 2005: Square bracket expected!(Token: :)"},
        MessageCase{"GLOBAL a[#1] WORD",
                    "prog.kas[12,13] Error 2006: Colon (and data type) expected!(Token: WORD)"},
        MessageCase{"GLOBAL a:x", "prog.kas[12,9] Error 2007: Data type expected!(Token: x)"},
        MessageCase{"n EQU #5 x", "prog.kas[12,9] Error 2008: Line break or switch expected!(Token: x)"},
        MessageCase{"nop #1 #2", "prog.kas[12,7] Error 2009: Line break or comma expected!(Token: 2)"},
        MessageCase{"m MACRO USES a x", "prog.kas[12,15] Error 2010: Comma expected!(Token: x)"},
        MessageCase{"x WORD",
                    "prog.kas[12,2] Error 2011: Label type is not defined or instruction or keyword is "
                    "unknown!(Token: WORD)"},
        MessageCase{"n EQU x", "prog.kas[12,6] Error 2012: Number expected (#xxxx)!(Token: x)"},
        MessageCase{"p PROC x",
                    "prog.kas[12,7] Error 2013: Parameter expected (USES p1, p2, ...)!(Token: x)"},
        MessageCase{"nop ,", "prog.kas[12,4] Error 2014: Label or number expected!(Token: ,)"},
        MessageCase{"nop a b", "prog.kas[12,6] Error 2015: Offset or next parameter expected!(Token: b)"},
        MessageCase{"GLOBAL a[:", "prog.kas[12,9] Error 2016: Offset expected!(Token: :)"},
        MessageCase{"L: nop",
                    "prog.kas[12,3] Error 2017: Label must be entered in a separate line!(Token: nop)"},
        MessageCase{"INCLUDE x", "prog.kas[12,8] Error 2018: String with file and path expected!(Token: x)"},
        MessageCase{"TEXT t x", "prog.kas[12,7] Error 2020: EQU expected!(Token: x)"},
        MessageCase{"TEXT t EQU ,",
                    "prog.kas[12,11] Error 2021: Label, number or string expected!(Token: ,)"},
        MessageCase{
            "GLOBAL a:WORD x",
            "prog.kas[12,14] Error 2022: Line break, comma, USES, INIT or NOINIT expected!(Token: x)"},
        MessageCase{"GLOBAL a:WORD USES GLOBAL x",
                    "prog.kas[12,26] Error 2023: Line break expected!(Token: x)"},
        MessageCase{"GLOBAL a:WORD USES LOCAL",
                    "prog.kas[12,19] Error 2024: Memory area expected!(Token: LOCAL)"},
        MessageCase{"x$ $", "prog.kas[12,4] Error 101: Invalid character!(Sign: $)"}));

TEST(KoParserTest, EndOfInputInsideLine) {
    TestAsm as;
    const KoLineRun run = RunLines(as, "GLOBAL a");
    ASSERT_EQ(run.log.size(), 1u);
    EXPECT_EQ(run.log[0], "prog.kas[1,8] Error 2004: Offset or data type expected!(Token: eof)");
}

// Bad lines are logged one message each and skipped; the good lines around
// them are still read.
TEST(KoParserTest, SyntaxErrorsFixture) {
    std::string source;
    std::string expected;
    // KO_FIXTURES gives the fixture directory; both the source and the expected log are read
    // whole.
    ASSERT_TRUE(KoReadWholeFile(KO_FIXTURES "/asm/syntax/prog.kas", source));
    ASSERT_TRUE(KoReadWholeFile(KO_FIXTURES "/asm/syntax/expected.log", expected));
    TestAsm as;
    const KoLineRun run = RunLines(as, source);
    // Every log entry, the last one included, gets a line end so the text can be compared with the
    // file as stored.
    std::string log;
    for (const std::string& line : run.log)
        log += line + "\n";
    EXPECT_EQ(log, expected);
    // Only the three good lines around the bad ones survive, in source order.
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0].type, KoParser::TypProc);
    EXPECT_EQ(run.lines[1].type, KoParser::TypCommand);
    EXPECT_EQ(run.lines[2].type, KoParser::TypEnd);
}

}  // namespace
