// Every error of the assembler core that a source can reach: its exact log
// line, a failed run, and the object file it wrote left under its backup name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/asm/asmtestkit.h"

namespace {

// One case: the name of its test, a source, and the exact messages that source must log, in order.
struct ErrorCase {
    // Becomes the test's name, with every character other than a letter or digit replaced by '_',
    // so "3019 macro call" gives 3019_macro_call; the results must differ between cases, because
    // googletest rejects duplicate parameter names.
    const char* name;
    // The whole text of prog.kas; the positions in the log count its lines from 1.
    const char* source;
    std::vector<std::string> log;
};

// Lines of the main source are counted from 1; a column is where the token
// before the offending one ended (for a block's first or last line, where its
// name ended). Messages name the source as the run was given it.
const ErrorCase kCases[] = {
    {"3018 text line in a screen", "s SCREEN #1\nTEXT a EQU #1, \"x\"\ns END\n",
     {"prog.kas [2,5] Error 3018: Invalid instruction!(TEXT)"}},
    {"3019 macro call", "m MACRO\nm END\nmain PROC\nm #1\nmain END\n",
     {"prog.kas [4,0] Error 3019: Invalid number of parameters!(m)"}},
    {"3019 resource block", "s SCREEN #1, #2\ns END\n", {"prog.kas [1,2] Error 3019: Invalid number of parameters!(s)"}},
    {"3019 variable too few", "v VARLST #1\nVARIABLE x EQU BINA, #32, #1\nv END\n",
     {"prog.kas [2,9] Error 3019: Invalid number of parameters!(x)"}},
    {"3019 palette entry", "p PALETTE #1\nDEFINE a EQU #1, #2\np END\n",
     {"prog.kas [2,7] Error 3019: Invalid number of parameters!(a)"}},
    {"3019 pragma", ".F \n", {"prog.kas [1,0] Error 3019: Invalid number of parameters!(F)"}},
    {"3020 block identifier", "s SCREEN #65536\ns END\n",
     {"prog.kas [1,9] Error 3020: Incorrect number format or number is out of range (0..65535)!(65536)"}},
    {"3020 line pragma", ".L #70000\n",
     {"prog.kas [1,3] Error 3020: Incorrect number format or number is out of range (0..65535)!(70000)"}},
    {"3035 text outside a block", "TEXT a EQU #1, \"x\"\n",
     {"prog.kas [1,5] Error 3035: Instructions only allowed within a block!(TEXT)"}},
    {"3047 include", "INCLUDE \"none.kas\"\n", {"prog.kas [1,8] Error 3047: Unable to open the file!(none.kas)"}},
    {"3047 font", "f FONT #1, #8, #8, #0, #0, #16, #0, #32, \"none.bmp\"\nf END\n",
     {"prog.kas [1,41] Error 3047: Unable to open the file!(none.bmp)"}},
    {"3047 bitmap", "b BITMAP #1, \"none.bmp\"\n", {"prog.kas [1,2] Error 3047: Unable to open the file!(b)"}},
    {"3055 message without kind", "s MESSAGE #1, #2\ns END\n", {"prog.kas [1,2] Error 3055: Illegal flag set!(MESSAGE)"}},
    {"3055 screen with a kind", "s SCREEN MONO #1\ns END\n", {"prog.kas [1,2] Error 3055: Illegal flag set!(s)"}},
    {"3056 font range", "f FONT #1, #8, #8, #0, #0, #16, #0, #32, \"none.bmp\"\nDEFINE a EQU #65, #64\nf END\n",
     {"prog.kas [1,41] Error 3047: Unable to open the file!(none.bmp)",
      "prog.kas [2,18] Error 3056: Illegal parameter!(64)"}},
    {"3056 file pragma", ".F #1\n", {"prog.kas [1,3] Error 3056: Illegal parameter!(1)"}},
    {"3057 text id", "t TXTLST #1\nTEXT a EQU #1, \"x\"\nTEXT b EQU #1, \"y\"\nt END\n",
     {"prog.kas [3,11] Error 3057: Multiple declaration for an ID!(1)"}},
    {"3057 block name", "s SCREEN #1\ns END\ns SCREEN #2\ns END\n",
     {"prog.kas [3,2] Error 3057: Multiple declaration for an ID!(s)"}},
    {"3041 data block of a block", "s SCREEN #1\nDBLOCK a[#500]:WORD, b[#13]:WORD\ns END\n",
     {"prog.kas [2,21] Error 3041: Data block overflow!(b)"}},
    {"3042 status of a block", "s SCREEN #1\nSTATUS a[#200]:WORD, b[#57]:WORD\ns END\n",
     {"prog.kas [2,21] Error 3042: Status area overflow!(b)"}},
    {"3019 tenth colour", "v VARLST #1\nVARIABLE x EQU DATE, #64, #1, #2 COLORS #1, #2, #3, #4, #5, #6, #7, #8, #9, #10\nv END\n",
     {"prog.kas [2,76] Error 3019: Invalid number of parameters!(10)"}},
    {"3061 variable type", "v VARLST #1\nVARIABLE x EQU NOPE, #32, #1\nv END\n",
     {"prog.kas [2,15] Error 3061: Invalid variable type!(NOPE)"}},
    {"3019 too few", "main PROC\nmoveAD #1\nmain END\n",
     {"prog.kas [2,0] Error 3019: Invalid number of parameters!(moveAD)"}},
    {"3019 too many", "GLOBAL x:WORD\nmain PROC\nmoveAD #1, x, #2\nmain END\n",
     {"prog.kas [3,0] Error 3019: Invalid number of parameters!(moveAD)"}},
    {"3020", "x EQU #12a\n",
     {"prog.kas [1,6] Error 3020: Incorrect number format or number is out of range (0..65535)!(12a)"}},
    {"3021", "PUBLIC f\n",
     {"prog.kas [1,7] Error 3021: Function can only be defined as PUBLIC within the declaration!(f)"}},
    {"3022", "main PROC\nl:\nl:\nmain END\n",
     {"prog.kas [3,0] Error 3022: Label can only be defined once within a block!(l)"}},
    {"3023", "x EQU #1\nx EQU #2\n", {"prog.kas [2,0] Error 3023: Redefinition of constant is not identical!(x)"}},
    {"3024 block in block", "a PROC\nb PROC\na END\n",
     {"prog.kas [2,2] Error 3024: Previous block terminated incorrectly!(a)"}},
    {"3024 end of source", "a PROC\n", {"prog.kas[1,0] Error 3024: Previous block terminated incorrectly!(a)"}},
    {"3025", "main PROC\nMAIN END\n", {"prog.kas [2,5] Error 3025: End must have same label as start!(MAIN)"}},
    {"3027", "GLOBAL a:WORD\nGLOBAL a:WORD\n", {"prog.kas [2,7] Error 3027: Multiple declaration for a variable!(a)"}},
    {"3028", "main PROC\nmoveAD x, y\nmain END\n",
     {"prog.kas [2,7] Error 3028: No constant or constant is not defined!(x)"}},
    {"3029", "f PROC USES a:WORD, a:WORD\nf END\n",
     {"prog.kas [1,20] Error 3029: Multiple declaration for a parameter!(a)"}},
    {"3030", "f PROC\nf END\nf PROC\nf END\n", {"prog.kas [3,2] Error 3030: Multiple declaration for a block!(f)"}},
    {"3031", "main PROC\nmoveDD #1, x\nmain END\n",
     {"prog.kas [2,7] Error 3031: No address or address is not defined!(1)"}},
    {"3032", "main PROC\njmpr nowhere\nmain END\n",
     {"prog.kas [3,5] Error 3032: No label or label is not defined!(nowhere)"}},
    {"3033", "main PROC\ngosub f\nmain END\n",
     {"prog.kas [2,6] Error 3033: No function or function is not defined!(f)"}},
    {"3034", "GLOBAL a[#2]:WORD\nmain PROC\nmoveDD a[#2], a\nmain END\n",
     {"prog.kas [3,7] Error 3034: Invalid offset!(a)"}},
    {"3035", "moveAD #1, x\n", {"prog.kas [1,0] Error 3035: Instructions only allowed within a block!(moveAD)"}},
    {"3036", "main PROC\nmain ENDD\nLOCAL x:WORD\nmain END\n",
     {"prog.kas [3,6] Error 3036: Local data must be defined before ENDD!(x)"}},
    {"3037", "main PROC\nLOCAL x:WORD\nmain END\n",
     {"prog.kas [3,5] Error 3037: Definition of local data must be terminated with ENDD!(main)"}},
    {"3038", "GLOBAL big[#65537]:WORD\n", {"prog.kas [1,7] Error 3038: Memory area overflow!(big)"}},
    {"3039", "f PROC USES a[#257]:WORD\nf END\n",
     {"prog.kas [1,2] Error 3039: Invalid number of function parameters!(f)"}},
    {"3040", "main PROC\nLOCAL a[#200]:WORD, b[#57]:WORD\nmain ENDD\nmain END\n",
     {"prog.kas [2,20] Error 3040: Local data overflow!(b)"}},
    {"3041", "DBLOCK d[#513]:WORD\n", {"prog.kas [1,7] Error 3041: Data block overflow!(d)"}},
    {"3042", "STATUS s[#257]:WORD\n", {"prog.kas [1,7] Error 3042: Status area overflow!(s)"}},
    {"3043", "LOCAL x:WORD\n", {"prog.kas [1,6] Error 3043: Local data can only be defined within a block!(x)"}},
    {"3045", "f PROC USES a:WORD\nf END\ng PROC NOALLOCP\ngosub f\ng END\n",
     {"prog.kas [5,2] Error 3045: Function or task calls a function with parameters. Remove the <NOALLOCP> "
      "switch!(g)"}},
    {"3048", "main PROC\nLOCAL x:WORD\nmoveAD #1, x\nmain ENDD\nmain END\n",
     {"prog.kas [3,11] Error 3048: Access to local data is only allowed after ENDD!(x)"}},
    {"3057", "EXTERN s:SCREEN, s:SCREEN\n", {"prog.kas [1,17] Error 3057: Multiple declaration for an ID!(s)"}},
    {"3060", "main PROC\nmoveAD \"s\", x\nmain END\n",
     {"prog.kas [2,7] Error 3060: Number or constant expected!(s)"}},
    {"3061", "GLOBAL t:DWORD\nmain PROC\nmoveDD t, t\nmain END\n",
     {"prog.kas [3,7] Error 3061: Invalid variable type!(t)"}},
    {"3062", "GLOBAL w:WORD\nmain PROC\nmoveDD LOW w, w\nmain END\n",
     {"prog.kas [3,11] Error 3062: Illegal modifier!(w)"}},
    {"3063", "main PROC\nmoveAD LOW HIGH #1, x\nmain END\n",
     {"prog.kas [2,11] Error 3063: Only one modifier allowed!(HIGH)"}},
    {"3064", "DECLARE f:PROC\n", {"prog.kas[1,0] Error 3064: Forward declaration has no definition!(f)"}},
    {"3065", "DECLARE x:WORD\n", {"prog.kas [1,8] Error 3065: Forward declaration only allowed for PROC and TASK!(x)"}},
    {"3066", "EXTERN x:WORD AT #5\n", {"prog.kas [1,7] Error 3066: Absolute addressing (AT) not allowed!(x)"}},
    {"3067", "DECLARE f:PROC USES a:WORD\nf PROC USES a:DWORD\nf END\n",
     {"prog.kas [2,2] Error 3067: Parameter or identifier mismatch in definition and declaration!(f)",
      // The declaration stays without a definition.
      "prog.kas[3,0] Error 3064: Forward declaration has no definition!(f)"}},
    {"3068", "main PROC\nmoveAD DWORD #1, x\nmain END\n",
     {"prog.kas [2,7] Error 3068: DWORD modifier not allowed!(DWORD)"}},
    {"3069", "main PROC\nLOCAL x:WORD INIT #1\nmain ENDD\nmain END\n",
     {"prog.kas [2,6] Error 3069: INIT only allowed for global variables!(x)"}},
    {"3070", "GLOBAL x[#2]:DWORD INIT #1, #2, #3\n", {"prog.kas [1,7] Error 3070: Too many initializers!(x)"}},
    // Messages of the lexer, the line parser and the encoder fail the run as well.
    {"lexer", "x EQU $1\n", {"prog.kas[1,7] Error 101: Invalid character!(Sign: $)"}},
    {"parser", "main PROC\nmoveAD #5 x\nmain END\n", {"prog.kas[2,10] Error 2009: Line break or comma expected!(Token: x)"}},
    {"encoder", "GLOBAL x:WORD\nmain PROC\nmoveAD #70000, x\nmain END\n",
     {"prog.kas [3,7] Error 402: Value outside valid range! (-32768-65535), Command: moveAD, Parameter: Value"}},
};

// Runs LoggedFailedAndBackedUp once for each entry of kCases; the fixture holds no state of its
// own.
class AsmErrors : public testing::TestWithParam<ErrorCase> {};

// Each case assembles in isolation and checks four things: no exception, a failed result, exactly
// the expected log, and the object left only under its backup name prog.~bj.
TEST_P(AsmErrors, LoggedFailedAndBackedUp) {
    // Refers into kCases, which lives for the whole program.
    const ErrorCase& c = GetParam();
    // A fresh bench for each case keeps files from other cases out of the directory.
    KoAsmBench bench;
    // Plants an older object under the final name, so the checks below can show that the failed
    // run did not leave it in place.
    bench.dir.Write("prog.obj", "old");
    const KoAsmResult result = bench.Run("prog.kas", c.source);
    // An error must reach the log and end the run, not escape as an exception; if one does escape,
    // its text goes into the failure message.
    EXPECT_FALSE(result.threw) << result.exception;
    // Every entry of kCases is a failing source, including the lexer, parser and encoder messages.
    EXPECT_FALSE(result.ok);
    // Collects the expected lines with the prefix the log gives them.
    std::vector<std::string> log;
    // The log shows the source's directory as @DIR@, so "prog.kas [1,0] ..." is expected as
    // "@DIR@/prog.kas [1,0] ...".
    for (const std::string& line : c.log)
        log.push_back("@DIR@/" + line);
    // The whole vector is compared, so the count and order of the messages matter: "3067" needs
    // its mismatch line before the 3064 line, and "3056 font range" needs the missing bitmap
    // before the bad range.
    EXPECT_EQ(result.log, log);
    // What the run wrote is under the backup name; no stale object stays.
    EXPECT_FALSE(bench.dir.Exists("prog.obj"));
    // A failed run still leaves what it wrote, under the name prog.~bj.
    EXPECT_TRUE(bench.dir.Exists("prog.~bj"));
    // The backup holds this run's output, not the planted bytes.
    EXPECT_NE(bench.dir.Read("prog.~bj"), "old");
}

// ValuesIn takes each kCases entry as one parameter, and the lambda builds each test's name from
// info.param.name.
INSTANTIATE_TEST_SUITE_P(Asm, AsmErrors, testing::ValuesIn(kCases), [](const auto& info) {
    // Starts from the case's own name, so "3024 block in block" becomes 3024_block_in_block.
    std::string name = info.param.name;
    // The cast to unsigned char keeps std::isalnum defined for bytes above 127, which a signed
    // char would pass as negative values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // Any dot, dash or blank turns into '_', so two case names that differ only in such characters
    // would clash.
    return name;
});

}  // namespace
