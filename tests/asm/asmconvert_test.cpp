// The resource converters: variable, text-list and palette files turned into
// assembler source, checked against hand-written text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/koerror.h"
#include "tests/kit/fixture.h"
#include "tests/kit/logcapture.h"
#include "tests/kit/tempdir.h"
#include "toolchain/asm/asmconvert.h"
#include "toolchain/asm/koasm.h"

namespace {

// A small instruction list of our own, so that the operand letters and the
// 8-bit parameter widths of these tests are fixed here.
const char kList[] = R"([NARV]

[Variable]
var000=BINA word word byte byte dword dword word word
var001=BCD1 word word byte word word
var002=DATE word word byte
var003=TIME word word byte
var004=S5FLOAT word word byte byte byte
var005=PPARAMS word word byte byte word
var006=MSGLIST word word byte cstr cstr cstr
var007=SCAN1 word word word
var008=NWEIGHT1 word word word
var009=ASCII word word byte
var010=TEXT16 word word ofs

[bina]
CMD={bina},{\x04}
PARAM1={Data word},{%2a},0,65535
PARAM2={Type},{%2a},0,65535
PARAM3={Format},{%1a},0,255
PARAM4={Decimals},{%1a},-128,255
PARAM5={Low},{%4a},-2147483648,4294967295
PARAM6={High},{%2a},-32768,65535
PARAM7={Step},{%2a},0,65535
PARAM8={Flags},{%1a},0,255

[ascii]
CMD={ascii},{\x0A}
PARAM1={Data word},{%2a},0,65535
PARAM2={Type},{%2a},0,65535
PARAM3={Length},{%1a},0,255

[date]
CMD={date},{\x14}
PARAM1={Data word},{%2a},0,65535
PARAM2={Type},{%2a},0,65535
PARAM3={Flags},{%1a},0,255
)";

// Each header frame line is 78 asterisks between ";/" and "/".
const std::string kRule(78, '*');

// The block every converter writes first: two rule lines around a line naming the subsystem word,
// then one blank line.
std::string Header(const char* word) {
    return ";/" + kRule + "\n;* Copyright (c) KOVRA Velmor GmbH. All rights reserved. / SUBSYSTEM: " + word + "\n;" +
           kRule + "/\n\n";
}

// The colour list of a variable without range and colour keys.
const std::string kPlain = " COLORS #57054, #0, #57054, #0, #57054, #0, #57054, #0, #57054";

// The closing line of a variable table and the end-of-file marker, as a run with at least one
// variable key writes them.
const char kVarEnd[] = "@VarTable\tEND\n\n;/* EOF */\n";
const char kVarBegin[] = "@VarTable\tVARLST\t#1\n";

class ConvertTest : public ::testing::Test {
protected:
    enum Kind { kVariable, kText, kPalette };

    // Converts `input` (written as in.EXT) into out.kas; keeps the log lines
    // with the folder written "@DIR@".
    bool Run(Kind kind, const std::string& input, bool wide = true, bool kitList = false) {
        // Indexed by Kind, so the order of this array must follow the enum.
        static const char* const ext[] = {"in.kvf", "in.ktf", "in.kpf"};
        source = dir / ext[kind];
        // Removing earlier results lets Output and Backup show only what this run wrote; a test
        // that sets fresh to false keeps them on purpose.
        if (fresh) {
            unlink((dir / "out.kas").c_str());
            unlink((dir / "out.~as").c_str());
        }
        dir.Write(ext[kind], input);
        // With kitList the list file is not written and KoAsm gets a null path, which the tests
        // below use for the kit's own instruction lists.
        if (!kitList) dir.Write("list.ini", kList);
        // The capture starts before KoAsm is built, so messages from construction and from the
        // conversion are both kept.
        KoLogCapture capture;
        const std::string list = dir / "list.ini";
        KoAsm as(kitList ? nullptr : list.c_str());
        const std::string out = dir / "out.kas";
        bool ok = false;
        switch (kind) {
            case kVariable:
                ok = as.Variable(source.c_str(), out.c_str(), wide);
                break;
            case kText:
                ok = as.Text(source.c_str(), out.c_str(), wide);
                break;
            case kPalette:
                ok = as.Palette(source.c_str(), out.c_str(), wide);
                break;
        }
        log.clear();
        // Every occurrence of the temporary folder is replaced, so expected messages do not depend
        // on where the folder was made.
        for (std::string line : capture.Lines()) {
            for (size_t pos; (pos = line.find(dir.path())) != std::string::npos;)
                line.replace(pos, dir.path().size(), "@DIR@");
            log.push_back(line);
        }
        return ok;
    }
    std::string Output() const { return dir.Exists("out.kas") ? dir.Read("out.kas") : "<none>"; }
    std::string Backup() const { return dir.Exists("out.~as") ? dir.Read("out.~as") : "<none>"; }

    // One variable section [Variable1] named `name`, of `body`.
    static std::string OneVariable(const std::string& name, const std::string& body) {
        // Example: OneVariable("V", "Type=10\n") gives
        // "[Variable]\nVariable1=V\n[Variable1]\nType=10\n".
        return "[Variable]\nVariable1=" + name + "\n[Variable1]\n" + body;
    }

    KoTempDir dir;
    bool fresh = true;  // each run starts without an output and a backup
    // Full path of the input written by the last Run.
    std::string source;
    // Log lines of the last Run, with the folder shown as "@DIR@".
    std::vector<std::string> log;
};

// ---- numbers and texts ----

TEST(ConvertNumbers, LeadingNumbersAreTruncatedAndHeld) {
    // Numbers are truncated toward zero and clamped to -2147483648 through 4294967295. An exponent
    // counts only with digits after it. Hex, nan, inf and a lone sign or point give 0, and reading
    // stops at the first character that cannot continue the number.
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"", 0},
        {"12abc", 12},
        {"  -7.9", -7},
        {"+3", 3},
        {"0.999", 0},
        {"-0.5", 0},
        {"1e3", 1000},
        {"2.5E+2x", 250},
        {"1e-2", 0},
        {"7e", 7},  // an exponent without digits is no exponent
        {".5e1", 5},
        {"1e30", 4294967295LL},
        {"-1e30", -2147483648LL},
        {"4294967296", 4294967295LL},
        {"-2147483649", -2147483648LL},
        {"99999999999999999999999", 4294967295LL},
        {"1e99999999999", 4294967295LL},
        {"nan", 0},
        {"NaN", 0},
        {"inf", 0},
        {"-", 0},
        {".", 0},
        {"0x1F", 0},
        {"1,5", 1},  // no locale's decimal comma
    };
    for (const auto& c : cases)
        EXPECT_EQ(KoAsmLeadingNumber(c.text), c.value) << c.text;
}

TEST(ConvertNumbers, LeadingIntegers) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"12", 12}, {" -3x", -3}, {"A", 0}, {"", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(KoAsmLeadingInt(c.text), c.value) << c.text;
}

TEST(ConvertTexts, QuotedTextKeepsKnownEscapesAndDoublesOtherBackslashes) {
    const struct {
        const char* text;
        const char* quoted;
    } cases[] = {
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"ends with \\", "ends with \\\\"},
        {"\\\"", "\\\\\\\""},       // a backslash before a quote
        {"a\\nb", "a\\nb"},         // a known pair stays: the terminal gets a line feed
        {"a\\\\n", "a\\\\n"},       // a backslash pair stays a pair
        {"C:\\dir", "C:\\\\dir"},   // an unknown pair: the backslash is doubled
        {"x\\'\\?", "x\\'\\?"},
        {"\a\b\t\n\v\f\r", "\\a\\b\\t\\n\\v\\f\\r"},
        {"\\\t", "\\\\\\t"},
        {"", ""},
    };
    // A quote gets a backslash, a known escape pair is kept, any other backslash is doubled, and
    // control characters become their escape pairs.
    for (const auto& c : cases)
        EXPECT_EQ(KoAsmQuotedText(c.text), c.quoted) << c.text;
}

TEST(ConvertTypes, NamesAndParameterCounts) {
    const struct {
        long code;
        const char* name;
        int count;
    } cases[] = {
        {0, "BCD1", 3},          {4, "BINA", 6},       {8, "TEXT1", 4},       {11, "S5FLOAT", 3},
        {12, "S7FLOAT", 3},      {0x10008, "BITMAP1", 4}, {0x10009, "BITMAP16", 1}, {0x101F, "NWEIGHT1", 0},
        {0x201F, "SCAN1", 2},    {0x221F, "SCANADR1", 1}, {0x401F, "DATE", 5}, {0x811F, "MSGLIST", 5},
        {0x901F, "PLUGID", 0},   {0xFF1F, "SETUP", 1}, {0x1901F, "PPARAMS", 4}, {13, "???", -1},
        {-1, "???", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetVarTypeName(c.code), c.name) << c.code;
        EXPECT_EQ(GetVarParamCount(c.code), c.count) << c.code;
    }
}

// ---- variable source ----

TEST_F(ConvertTest, VariableCases) {
    const struct {
        const char* what;
        std::string input;
        std::string body;  // between the header and the end; null-like "" for none
        bool wide;
    } cases[] = {
        {"no section", "[Other]\nx=1\n", "", true},
        {"empty section", "[Variable]\n", "", true},
        {"no variable keys", "[Variable]\nVersion=2\nVar1=x\n[Version]\nType=4\n", "", true},
        {"identifier forms",
         "[Variable]\nVariable1=Level 2\nVariable2=\nvariable3=2nd\n"
         "[Variable1]\nType=10\n[Variable2]\nType=0x\n[variable3]\nType=10\nIO=7\nDataword=8\n",
         "\tVARIABLE Level_2@00 EQU ASCII, #0, #0, #0" + kPlain + "\n" +  //
             "\tVARIABLE @00 EQU BCD1, #0, #0, #0, #0, #0" + kPlain + "\n" +
             "\tVARIABLE _nd@00 EQU ASCII, #7, #8, #0" + kPlain + "\n",
         true},
        {"record on 16 bit", OneVariable("R", "Type=10\nIO=32\nRecord=1\n"),
         "\tVARIABLE R@00 EQU ASCII, #32800, #0, #0" + kPlain + "\n", true},
        {"record on 8 bit", OneVariable("R", "Type=10\nIO=32\nRecord=1\n"), "\tVARIABLE R@00 EQU ASCII, #32, #0, #0\n",
         false},
        {"placed automatically", OneVariable("A", "Type=10\nIO=-1\nDataword=-1\n"),
         "\tVARIABLE A@00 EQU ASCII, #65535, #65535, #0" + kPlain + "\n", true},
        {"colour kept from the band before",
         OneVariable("C", "Type=10\nTxtColor1=3\nRange2=7\nBkgndColor4=-222\n"),
         "\tVARIABLE C@00 EQU ASCII, #0, #0, #0 COLORS #57054, #0, #57822, #7, #57822, #7, #57822, #7, #57600\n", true},
        {"date", OneVariable("D", "Type=16415\nParam0=1\nParam1=2\nParam2=0\nParam3=1\nParam4=1\n"),
         "\tVARIABLE D@00 EQU DATE, #0, #0, #44" + kPlain + "\n", true},
        {"date, all flags", OneVariable("D", "Type=16415\nParam0=0\nParam1=7\nParam2=1\nParam3=1\nParam4=1\n"),
         "\tVARIABLE D@00 EQU DATE, #0, #0, #63" + kPlain + "\n", true},
        {"time", OneVariable("T", "Type=16671\nParam0=0\nParam1=1\nParam2=1\n"),
         "\tVARIABLE T@00 EQU TIME, #0, #0, #19" + kPlain + "\n", true},
        {"s5float", OneVariable("F", "Type=11\nParam0=8\nParam1=2\nParam2=1\n"),
         "\tVARIABLE F@00 EQU S5FLOAT, #0, #0, #1, #8, #2" + kPlain + "\n", true},
        {"pparams", OneVariable("P", "Type=102431\nParam0=1\nParam1=2\nParam2=10\nParam3=3\n"),
         "\tVARIABLE P@00 EQU PPARAMS, #0, #0, #1, #2, #2563" + kPlain + "\n", true},
        {"pparams masks its bytes", OneVariable("P", "Type=102431\nParam2=257\nParam3=-1\n"),
         "\tVARIABLE P@00 EQU PPARAMS, #0, #0, #0, #0, #511" + kPlain + "\n", true},
        {"scan", OneVariable("S", "Type=8223\nParam0=12\nParam1=1\n"),
         "\tVARIABLE S@00 EQU SCAN1, #0, #0, #140" + kPlain + "\n", true},
        {"nweight", OneVariable("N", "Type=4127\nParam0=99\n"),
         "\tVARIABLE N@00 EQU NWEIGHT1, #0, #0, #0" + kPlain + "\n", true},
        {"msglist", OneVariable("M", "Type=33055\nParam0=5\nParam1=f\nParam2=s\nParam3=%d \\x\nParam4=0\n"),
         "\tVARIABLE M@00 EQU MSGLIST, #0, #0, #0, \"%d \\\\x\", \"f\", \"s\"" + kPlain + "\n", true},
        {"numbers of text", OneVariable("B", "Type=0\nParam0=12abc\nParam1=\nParam2=  -1\n"),
         "\tVARIABLE B@00 EQU BCD1, #0, #0, #12, #0, #65535" + kPlain + "\n", true},
        {"nan and 1e30",
         OneVariable("B", "Type=4\nParam0=nan\nParam1=1e30\nParam2=1e30\nParam3=-1e30\nParam4=1e30\nParam5=-1\n"
                          "Range1=1e30\nRange2=nan\nRange3=-1e30\n"),
         "\tVARIABLE B@00 EQU BINA, #0, #0, #0, #255, #4294967295, #2147483648, #65535, #65535 COLORS #57054, "
         "#4294967295, #57054, #0, #57054, #2147483648, #57054, #2147483648, #57054\n",
         true},
        {"keys of the section in any case", "[VARIABLE]\nVARIABLE9=Up\n[VARIABLE9]\ntype=10\nio=3\n",
         "\tVARIABLE Up@00 EQU ASCII, #3, #0, #0" + kPlain + "\n", true},
    };
    // Each case runs into the same folder; fresh removes the previous output first.
    for (const auto& c : cases) {
        EXPECT_TRUE(Run(kVariable, c.input, c.wide)) << c.what;
        // An empty body means only the header and end marker, except in "no variable keys": a
        // [Variable] section with keys but no VariableN still writes the empty table frame.
        const std::string expected = Header("Variablen") +
                                     (c.body.empty() && std::string(c.what) != "no variable keys"
                                          ? std::string("\n;/* EOF */\n")
                                          : kVarBegin + c.body + kVarEnd);
        EXPECT_EQ(Output(), expected) << c.what;
        // Every case here is expected to convert without a single message.
        EXPECT_TRUE(log.empty()) << c.what << ": " << (log.empty() ? "" : log[0]);
    }
}

TEST_F(ConvertTest, FailedVariablesLeaveAnEmptyLineAndTheOthersAreWritten) {
    const struct {
        const char* what;
        const char* section;      // of Variable2, named "Bad 2"
        const char* line;         // what Variable2 leaves, line end included
        std::string message;      // after the source name
    } cases[] = {
        {"missing type", "IO=1\n", "\n", " Error 3061: Invalid variable type!(Variable2) / Variable2"},
        {"empty type", "Type=\n", "\n", " Error 3061: Invalid variable type!(Variable2) / Variable2"},
        {"type -1", "Type=-1\n", "\n", " Error 3061: Invalid variable type!(Variable2) / Variable2"},
        {"unknown type", "Type=13\n", "\n", " Error 3061: Invalid variable type!(?\?\?) / Bad_2@00"},
        {"type not in the list", "Type=5\n", "\n", " Error 3061: Invalid variable type!(BINB) / Bad_2@00"},
        {"operand letter", "Type=9\nIO=4\nDataword=5\n", "\tVARIABLE Bad_2@00 EQU TEXT16, #4, #5\n",
         " Error 3061: Invalid variable type!(Variable2) / TEXT16 / Bad_2@00"},
    };
    for (const auto& c : cases) {
        // Variable2 sits between two good variables, so the expected backup shows that the later
        // variable is still converted.
        const std::string input = std::string("[Variable]\nVariable1=One\nVariable2=Bad 2\nVariable3=Three\n") +
                                  "[Variable1]\nType=10\n[Variable2]\n" + c.section + "[Variable3]\nType=10\n";
        // A failed run leaves no output; what was written is kept as the backup.
        EXPECT_FALSE(Run(kVariable, input)) << c.what;
        EXPECT_EQ(Output(), "<none>") << c.what;
        // Until the type is known the message names the key, Variable2; afterwards it names the
        // type and the identifier Bad_2@00. The TEXT16 case writes its line yet still fails on its
        // ofs operand.
        EXPECT_EQ(Backup(), Header("Variablen") + kVarBegin + "\tVARIABLE One@00 EQU ASCII, #0, #0, #0" + kPlain + "\n" +
                                c.line + "\tVARIABLE Three@00 EQU ASCII, #0, #0, #0" + kPlain + "\n" + kVarEnd)
            << c.what;
        EXPECT_EQ(log, std::vector<std::string>{"@DIR@/in.kvf" + c.message}) << c.what;
    }
}

// In 8-bit mode each parameter is masked to the width of its PARAM entry in kList. -1 as a
// one-byte Decimals gives 255, -100 as the four-byte Low gives 4294967196, -2 as the two-byte High
// gives 65534, and 7.9 gives 7. Neither the record flag nor a COLORS list appears.
TEST_F(ConvertTest, EightBitParametersAreMaskedToTheirWidths) {
    EXPECT_TRUE(Run(kVariable,
                    OneVariable("Level 2", "Type=4\nIO=64\nDataword=10\nRecord=1\nParam0=5\nParam1=-1\n"
                                           "Param2=-100\nParam3=-2\nParam4=7.9\nParam5=255\nRange1=9\nTxtColor1=1\n"),
                    false));
    EXPECT_EQ(Output(), Header("Variablen") + kVarBegin +
                            "\tVARIABLE Level_2@00 EQU BINA, #64, #10, #5, #255, #4294967196, #65534, #7, #255\n" +
                            kVarEnd);
    EXPECT_TRUE(log.empty());
}

TEST_F(ConvertTest, EightBitEncoderErrorsNameTypeAndVariable) {
    const struct {
        const char* what;
        const char* section;
        const char* line;
        const char* message;
    } cases[] = {
        {"value outside its range", "Type=4\nParam0=1\nParam5=300\n",
         "\tVARIABLE V@00 EQU BINA, #0, #0, #1, #0, #0, #0, #0\n",
         " Error 402: Value outside valid range! (0-255), Parameter: Flags / BINA / V@00"},
        {"parameter not in the list", "Type=0\n", "\tVARIABLE V@00 EQU BCD1, #0, #0\n",
         " Error 401: Unknown parameter or syntax error!, Command: bcd1, Parameter: PARAM3 / BCD1 / V@00"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Run(kVariable, OneVariable("V", c.section), false)) << c.what;
        // The line keeps the parameters encoded before the failing one.
        EXPECT_EQ(Backup(), Header("Variablen") + kVarBegin + c.line + kVarEnd) << c.what;
        EXPECT_EQ(log, std::vector<std::string>{std::string("@DIR@/in.kvf") + c.message}) << c.what;
    }
}

TEST_F(ConvertTest, ThousandVariablesAreAllWritten) {
    std::string input = "[Variable]\n", sections, expected;
    // A thousand long names check that the converter holds no small fixed limit on variables or
    // line length.
    for (int i = 0; i < 1000; ++i) {
        const std::string key = "Variable" + std::to_string(i);
        input += key + "=Long variable name number " + std::to_string(i) + "\n";
        sections += "[" + key + "]\nType=10\nDataword=" + std::to_string(i) + "\n";
        expected += "\tVARIABLE Long_variable_name_number_" + std::to_string(i) + "@00 EQU ASCII, #0, #" +
                    std::to_string(i) + ", #0" + kPlain + "\n";
    }
    EXPECT_TRUE(Run(kVariable, input + sections));
    EXPECT_EQ(Output(), Header("Variablen") + kVarBegin + expected + kVarEnd);
}

TEST_F(ConvertTest, AnOutputThatCannotBeMadeIs3047) {
    const std::string input = OneVariable("V", "Type=10\n");
    const struct {
        const char* what;
        std::string destination;
        std::string shown;
    } cases[] = {
        {"a folder", dir / "folder.kas", "@DIR@/folder.kas"},
        {"a missing folder", dir / "none/out.kas", "@DIR@/none/out.kas"},
        {"the source itself", dir / "in.kvf", "@DIR@/in.kvf"},
    };
    ASSERT_EQ(mkdir((dir / "folder.kas").c_str(), 0755), 0);
    for (const auto& c : cases) {
        dir.Write("in.kvf", input);
        KoLogCapture capture;
        // The comma expression writes the list first, then passes its path to KoAsm.
        KoAsm as((dir.Write("list.ini", kList), (dir / "list.ini").c_str()));
        EXPECT_FALSE(as.Variable((dir / "in.kvf").c_str(), c.destination.c_str(), true)) << c.what;
        std::string line = capture.Text();
        for (size_t pos; (pos = line.find(dir.path())) != std::string::npos;)
            line.replace(pos, dir.path().size(), "@DIR@");
        EXPECT_EQ(line, "@DIR@/in.kvf Error 3047: Unable to open the file!(" + c.shown + ")\n") << c.what;
        // Even when the destination is the source, the source is left as it was.
        EXPECT_EQ(dir.Read("in.kvf"), input) << c.what;
    }
    // No backup appears beside the folder and no missing folder is created.
    EXPECT_FALSE(dir.Exists("folder.~as"));
    EXPECT_FALSE(dir.Exists("none"));
}

TEST_F(ConvertTest, AMissingSourceIs3047AndWritesNothing) {
    dir.Write("list.ini", kList);
    dir.Write("out.kas", "old");
    KoLogCapture capture;
    KoAsm as((dir / "list.ini").c_str());
    EXPECT_FALSE(as.Text((dir / "gone.ktf").c_str(), (dir / "out.kas").c_str(), true));
    // A missing source fails before anything is written, so the old output stays.
    EXPECT_EQ(capture.Text(), dir / "gone.ktf Error 3047: Unable to open the file!(" + dir / "gone.ktf)\n");
    EXPECT_EQ(dir.Read("out.kas"), "old");
    EXPECT_FALSE(dir.Exists("out.~as"));
}

TEST_F(ConvertTest, AListOrEncoderThatCannotBeMadeLeavesAsAnExceptionBeforeAnythingIsWritten) {
    dir.Write("in.kvf", OneVariable("V", "Type=10\n"));
    dir.Write("out.kas", "old");
    try {
        KoAsm missing((dir / "none.ini").c_str());
        ADD_FAILURE() << "no exception";
    } catch (const KoError& e) {
        // A list that cannot be read throws 3051 from the constructor.
        EXPECT_EQ(std::string(e.what()), " Error 3051: Unable to read INI file!(" + dir / "none.ini)");
    }
    // The list went away after it was read: the encoder cannot be made.
    const struct {
        Kind kind;
        const char* detail;
    } cases[] = {{kVariable, "Compile"}, {kText, "Compile"}, {kPalette, "Palette"}};
    for (const auto& c : cases) {
        dir.Write("list.ini", kList);
        KoAsm as((dir / "list.ini").c_str());
        // The list is deleted after KoAsm read its path, so the converter call itself throws 3049,
        // with detail "Compile" for variables and texts and "Palette" for palettes.
        unlink((dir / "list.ini").c_str());
        const std::string in = dir / "in.kvf", out = dir / "out.kas";
        try {
            if (c.kind == kVariable) as.Variable(in.c_str(), out.c_str(), true);
            if (c.kind == kText) as.Text(in.c_str(), out.c_str(), true);
            if (c.kind == kPalette) as.Palette(in.c_str(), out.c_str(), true);
            ADD_FAILURE() << "no exception: " << c.detail;
        } catch (const KoError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(" Error 3049: Could not allocate memory!(") + c.detail + ")");
        }
        // The exception leaves both the old output and the missing backup as they were.
        EXPECT_EQ(dir.Read("out.kas"), "old");
        EXPECT_FALSE(dir.Exists("out.~as"));
    }
}

// ---- text-list source ----

TEST_F(ConvertTest, TextListCases) {
    const struct {
        const char* what;
        const char* input;
        std::string body;
    } cases[] = {
        {"no section", "[Other]\n", ""},
        {"lists without texts", "[Textlist]\nTextlist1=A\nTextlist2=B\n[Textlist2]\n", ""},
        {"group and auto only", "[Textlist]\nTextlist3=A\n[Textlist3]\nGroup=Default\nauto=1\n",
         "Textlist3\tTXTLST\t#3\nTextlist3\tEND\n\n"},
        {"lower-case key and no number",
         "[Textlist]\ntextlist7=A\nTextlistA=B\nTexts=C\n[textlist7]\n1=a\n[TextlistA]\nGroup=G\n0=b\n",
         "textlist7\tTXTLST\t#7\n\tTEXT Text1 EQU #1, \"a\"\ntextlist7\tEND\n\n"
         "TextlistA\tTXTLST\t#0\n\tTEXT Text0 EQU #0, \"b\"\nTextlistA\tEND\n\n"},
        {"key with a group-like name", "[Textlist]\nTextlist1=A\n[Textlist1]\nGroups=x\n",
         "Textlist1\tTXTLST\t#1\n\tTEXT TextGroups EQU #Groups, \"x\"\nTextlist1\tEND\n\n"},
        {"quotes and backslashes",
         "[Textlist]\nTextlist5=A\n[Textlist5]\n5=say \"hi\"\n6=C:\\dir\\\n7=a\\nb\n8=\\\"\n",
         "Textlist5\tTXTLST\t#5\n\tTEXT Text5 EQU #5, \"say \\\"hi\\\"\"\n\tTEXT Text6 EQU #6, \"C:\\\\dir\\\\\"\n"
         "\tTEXT Text7 EQU #7, \"a\\nb\"\n\tTEXT Text8 EQU #8, \"\\\\\\\"\"\nTextlist5\tEND\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Run(kText, c.input)) << c.what;
        EXPECT_EQ(Output(), Header("Textlisten") + c.body + "\n;/* EOF */\n") << c.what;
        EXPECT_TRUE(log.empty()) << c.what;
    }
}

TEST_F(ConvertTest, TextListIsTheSameForBothTargets) {
    const char* input = "[Textlist]\nTextlist1=A\n[Textlist1]\n1=One\n";
    // The text-list output does not depend on the wide flag.
    ASSERT_TRUE(Run(kText, input, true));
    const std::string wide = Output();
    ASSERT_TRUE(Run(kText, input, false));
    EXPECT_EQ(Output(), wide);
}

// ---- palette source ----

TEST_F(ConvertTest, PaletteCases) {
    // The two fixed mouse colours, which follow every palette whose Flags are not zero.
    const std::string mouse =
        "\tDEFINE MouseBlack EQU #254, #000, #000, #000, #000\n\tDEFINE MouseWhite EQU #255, #255, #255, #255, #000\n";
    const struct {
        const char* what;
        const char* input;
        std::string body;
    } cases[] = {
        {"no palettes", "[Palette]\nVersion=1\n", ""},
        {"system palette",
         "[Palette]\nPalette1=System Palette\n[Palette1]\nSize=2\nFlags=1\nEntry0=255\nEntry1=16711680\n",
         "System_Palette\tPALETTE #1\n\tDEFINE SysColor1 EQU #222, #255, #000, #000, #000\n"
         "\tDEFINE SysColor2 EQU #223, #000, #000, #255, #000\n" +
             mouse + "System_Palette\tEND\n\n"},
        {"other palette",
         "[Palette]\nPalette1=System Palette\n[Palette1]\nSize=2\nFlags=0\nEntry0=255\nEntry1=16711680\n",
         "System_Palette\tPALETTE #1\n\tDEFINE BmpColor1 EQU #000, #255, #000, #000, #000\n"
         "\tDEFINE BmpColor2 EQU #001, #000, #000, #255, #000\nSystem_Palette\tEND\n\n"},
        {"flags 255 and entry flags", "[Palette]\nPalette2=X\n[Palette2]\nSize=1\nFlags=255\nEntry0=-16777216\n",
         "X\tPALETTE #2\n\tDEFINE SysColor1 EQU #222, #000, #000, #000, #255\n" + mouse + "X\tEND\n\n"},
        {"entry written unsigned", "[Palette]\nPalette2=X\n[Palette2]\nSize=1\nEntry0=4278190335\n",
         "X\tPALETTE #2\n\tDEFINE BmpColor1 EQU #000, #255, #000, #000, #255\nX\tEND\n\n"},
        {"size 0", "[Palette]\nPalette4=Empty\n[Palette4]\nSize=0\nFlags=1\n",
         "Empty\tPALETTE #4\n" + mouse + "Empty\tEND\n\n"},
        {"no size", "[Palette]\nPalette4=Empty\n[Palette4]\n", "Empty\tPALETTE #4\nEmpty\tEND\n\n"},
        {"negative size", "[Palette]\nPalette4=Neg\n[Palette4]\nSize=-1\nEntry0=5\n", "Neg\tPALETTE #4\nNeg\tEND\n\n"},
        {"empty name and no number", "[Palette]\npaletteX=\n[paletteX]\nSize=1\n",
         "\tPALETTE #0\n\tDEFINE BmpColor1 EQU #000, #000, #000, #000, #000\n\tEND\n\n"},
        {"missing entry", "[Palette]\nPalette1=M\n[Palette1]\nSize=3\nEntry0=1\nEntry2=65280\n",
         "M\tPALETTE #1\n\tDEFINE BmpColor1 EQU #000, #001, #000, #000, #000\n"
         "\tDEFINE BmpColor2 EQU #001, #000, #000, #000, #000\n"
         "\tDEFINE BmpColor3 EQU #002, #000, #255, #000, #000\nM\tEND\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Run(kPalette, c.input)) << c.what;
        EXPECT_EQ(Output(), Header("Paletten") + c.body + ";/* EOF */\n") << c.what;
        EXPECT_TRUE(log.empty()) << c.what;
    }
}

TEST_F(ConvertTest, PaletteAbove256EntriesIsSkipped) {
    // A palette above 256 entries is skipped with 3056 while the next one is still converted.
    EXPECT_FALSE(Run(kPalette, "[Palette]\nPalette1=Big\nPalette2=Small\n[Palette1]\nSize=300\nFlags=1\n"
                               "[Palette2]\nSize=1\nEntry0=7\n"));
    EXPECT_EQ(Backup(), Header("Paletten") +
                            "Small\tPALETTE #2\n\tDEFINE BmpColor1 EQU #000, #007, #000, #000, #000\nSmall\tEND\n\n"
                            ";/* EOF */\n");
    EXPECT_EQ(Output(), "<none>");
    // The log names the key of the skipped palette and its size.
    EXPECT_EQ(log, std::vector<std::string>{"@DIR@/in.kpf Error 3056: Illegal parameter!(Size=300) / Palette1"});
}

TEST_F(ConvertTest, AFailedRunReplacesAnOlderBackupAndLeavesNoOldOutput) {
    // Old output and old backup are both kept before the run, to see what a failure does to them.
    fresh = false;
    dir.Write("out.kas", "old output");
    dir.Write("out.~as", "old backup");
    EXPECT_FALSE(Run(kVariable, OneVariable("V", "IO=1\n")));
    EXPECT_EQ(Output(), "<none>");
    // The old backup is replaced and the old output removed; a variable without a type leaves an
    // empty line.
    EXPECT_EQ(Backup(), Header("Variablen") + kVarBegin + "\n" + kVarEnd);
}

// ---- the kit's own instruction lists ----

TEST_F(ConvertTest, PlantProjectMatchesItsGoldenFiles) {
    // Each source of the plant fixture is converted with the kit's own lists and compared with its
    // golden output.
    const KoFixture fixture = KoFixture::Case("convert", "plant");
    const struct {
        Kind kind;
        const char* input;
        const char* expected;
    } cases[] = {
        {kVariable, "plant.kvf", "plantvar.kas"},
        {kText, "plant.ktf", "planttxt.kas"},
        {kPalette, "plant.kpf", "plantpal.kas"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Run(c.kind, fixture.Read(c.input), true, true)) << c.input;
        EXPECT_EQ(Output(), fixture.ExpectedOutput(c.expected)) << c.input;
        EXPECT_TRUE(log.empty()) << c.input << ": " << (log.empty() ? "" : log[0]);
    }
}

TEST_F(ConvertTest, EightBitThroughTheKitListMasksToThePARAMWidths) {
    // Through the kit list, BINA's widths differ from kList: -2 becomes 4294967294 here, not
    // 65534. The MSGLIST line carries four numbers and no quoted texts.
    const std::string input =
        "[Variable]\nVariable1=Level\nVariable2=Alarms\nVariable3=Clock\n"
        "[Variable1]\nType=4\nIO=32\nRecord=1\nDataword=-1\nParam0=-1\nParam1=200\nParam2=-100\nParam3=-2\n"
        "Param4=-3\nParam5=7.9\nTxtColor1=4\n"
        "[Variable2]\nType=33055\nIO=128\nDataword=300\nParam0=1\nParam1=2\nParam2=\nParam3=  %d\nParam4=1\n"
        "[Variable3]\nType=16671\nIO=64\nDataword=5\nParam0=0\nParam1=1\nParam2=1\n";
    EXPECT_TRUE(Run(kVariable, input, false, true));
    EXPECT_EQ(Output(), Header("Variablen") + kVarBegin +
                            "\tVARIABLE Level@00 EQU BINA, #32, #65535, #255, #200, #4294967196, #4294967294, #65533, #7\n"
                            "\tVARIABLE Alarms@00 EQU MSGLIST, #128, #300, #1, #2, #0, #0\n"
                            "\tVARIABLE Clock@00 EQU TIME, #64, #5, #19\n" +
                            kVarEnd);
    EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log[0]);

    // A value beyond the parameter's range.
    EXPECT_FALSE(Run(kVariable, OneVariable("Level", "Type=4\nParam0=300\n"), false, true));
    EXPECT_EQ(log, std::vector<std::string>{"@DIR@/in.kvf Error 402: Value outside valid range! (-128-255), "
                                            "Parameter: Integer places / BINA / Level@00"});
}

}  // namespace
