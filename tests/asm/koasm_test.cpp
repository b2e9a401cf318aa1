/*
 * Checks the assembler's name tables and its dispatch of parsed lines: the id that a token kind
 * and text map to, the keywords that InitKeywords installs, how a name selects the current
 * instruction or macro, which entry wins when names collide, and which handler each statement
 * reaches. RecordingAsm overrides the statement handlers so that they note the handler and the
 * line's text instead of assembling, which lets a test compare the order of calls. RunLines feeds
 * source text through the statement loop into such an object. While a macro is being recorded, its
 * body lines are kept rather than handled, until its END.
 */
#include "toolchain/asm/koasm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/asm/asmlinerun.h"

namespace {

// Records which statement handler received which line.
class RecordingAsm : public KoAsm {
public:
    // Installs the keywords and then one instruction, moveAD with count 2; InitKeywords has to
    // come first because it empties the tables, as FirstEntryOfANameStays shows.
    RecordingAsm() {
        InitKeywords();
        AddCmd(KoCmdItem("moveAD", 2, "wl", 0));
    }

    void InsertCmd(KoParserCmd& line) override { Note("InsertCmd", line); }
    void InsertLabel(KoParserCmd& line) override { Note("InsertLabel", line); }
    void InsertImport(KoParserCmd& line) override { Note("InsertImport", line); }
    void InsertExport(KoParserCmd& line) override { Note("InsertExport", line); }
    void InsertData(KoParserCmd& line) override { Note("InsertData", line); }
    void InsertConst(KoParserCmd& line) override { Note("InsertConst", line); }
    void InsertInclude(KoParserCmd& line) override { Note("InsertInclude", line); }
    void BeginBlock(KoParserCmd& line) override { Note("BeginBlock", line); }
    // The flag is noted so that an END that writes its block can be told from one that does not;
    // in the dispatch test both ENDD and END arrive with it set.
    void EndBlock(KoParserCmd& line, bool write) override {
        Note(write ? "EndBlock" : "EndBlock(no write)", line);
    }
    void InsertDefine(KoParserCmd& line) override { Note("InsertDefine", line); }
    void InsertPragma(KoParserCmd& line) override { Note("InsertPragma", line); }

    std::vector<std::string> calls;

private:
    // Each note is the handler's name, a space and the line's text, which is empty for statements
    // such as EXTERN or PUBLIC.
    void Note(const char* handler, const KoParserCmd& line) { calls.push_back(handler + (" " + line.text)); }
};

struct IdCase {
    KoToken::Typ kind;
    const char* text;
    uint32_t id;
};

// GetTokenTyp maps a token kind and its text to an id. Names match keywords, instructions and
// macros in any case, and a macro name gives the same id as an instruction. Any other name gives
// the label id. The end-of-line, empty and end-of-file tokens share one id, and an unknown kind
// gives 0.
TEST(KoAsmTest, GetTokenTyp) {
    RecordingAsm as;
    as.AddMacro(std::make_unique<KoMacroItem>("Mac"));
    const IdCase cases[] = {
        {KoToken::Eof, "eof", 255},    {KoToken::Name, "GLOBAL", 2},
        {KoToken::Name, "Colors", 56}, {KoToken::Name, "moveAD", 41},
        {KoToken::Name, "MOVEAD", 41}, {KoToken::Name, "mAc", 41},
        {KoToken::Name, "foo", 42},    {KoToken::Number, "5", 43},
        {KoToken::String, "s", 22},    {KoToken::Pragma, "L", 54},
        {KoToken::Symbol, " ", 55},    {KoToken::Symbol, "*", 50},
        {KoToken::Symbol, "+", 48},    {KoToken::Symbol, ",", 47},
        {KoToken::Symbol, "-", 49},    {KoToken::Symbol, "/", 51},
        {KoToken::Symbol, ":", 46},    {KoToken::Symbol, "[", 44},
        {KoToken::Symbol, "]", 45},    {KoToken::Symbol, "eol", 255},
        {KoToken::Symbol, "", 255},    {static_cast<KoToken::Typ>(9), "x", 0},
    };
    for (const IdCase& c : cases)
        EXPECT_EQ(as.GetTokenTyp(c.kind, c.text), c.id) << c.kind << " " << c.text;
}

TEST(KoAsmTest, KeywordTable) {
    const std::pair<const char*, uint32_t> keywords[] = {
        {"local", 1},   {"global", 2},  {"dblock", 3},    {"status", 4},   {"extern", 7},  {"public", 8},
        {"equ", 11},    {"proc", 12},   {"uses", 15},     {"end", 18},     {"macro", 13},  {"endd", 17},
        {"task", 19},   {"word", 20},   {"noallocp", 14}, {"include", 10}, {"screen", 29}, {"message", 30},
        {"txtlst", 31}, {"varlst", 33}, {"palette", 53},  {"mono", 37},    {"multi", 38},  {"bitmap", 40},
        {"font", 39},   {"text", 32},   {"variable", 34}, {"define", 36},  {"low", 25},    {"high", 26},
        {"dword", 21},  {"declare", 9}, {"offset", 27},   {"ptr", 28},     {"at", 5},      {"init", 6},
        {"pword", 23},  {"pdword", 24}, {"noinit", 52},   {"colors", 56},
    };
    KoAsm as;
    // Before InitKeywords the table is empty, so not even a keyword is found.
    EXPECT_EQ(as.FindCmd("local"), nullptr);
    as.InitKeywords();
    for (const auto& [name, id] : keywords) {
        const KoCmdItem* item = as.FindCmd(name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->id, id) << name;
        EXPECT_EQ(item->count, 0);
        // Each keyword is an entry with no operands, and its id is also what GetTokenTyp returns
        // for its name.
        EXPECT_EQ(as.GetTokenTyp(KoToken::Name, name), id);
    }
    // Charset and Param are never read from the source.
    EXPECT_EQ(as.FindCmd("charset"), nullptr);
    EXPECT_EQ(as.FindCmd("param"), nullptr);
}

TEST(KoAsmTest, CurrentInstructionAndMacro) {
    RecordingAsm as;
    as.AddMacro(std::make_unique<KoMacroItem>("mac"));
    EXPECT_EQ(as.CurrentCmd(), nullptr);
    as.GetTokenTyp(KoToken::Name, "MoveAd");
    ASSERT_NE(as.CurrentCmd(), nullptr);
    // Names are stored in lower case, so the entry found for "MoveAd" is named "movead".
    EXPECT_EQ(as.CurrentCmd()->name, "movead");
    EXPECT_EQ(as.CurrentMacro(), nullptr);

    // Keywords and labels leave the selection alone.
    as.GetTokenTyp(KoToken::Name, "word");
    as.GetTokenTyp(KoToken::Name, "x");
    EXPECT_NE(as.CurrentCmd(), nullptr);

    // Selecting a macro clears the current instruction, and selecting an instruction clears the
    // macro; of all names, only instructions and macros change the selection.
    as.GetTokenTyp(KoToken::Name, "MAC");
    EXPECT_EQ(as.CurrentCmd(), nullptr);
    ASSERT_NE(as.CurrentMacro(), nullptr);
    EXPECT_EQ(as.CurrentMacro()->name, "mac");

    as.GetTokenTyp(KoToken::Name, "moveAD");
    EXPECT_EQ(as.CurrentMacro(), nullptr);
    as.ForgetCurrent();
    EXPECT_EQ(as.CurrentCmd(), nullptr);
}

TEST(KoAsmTest, FirstEntryOfANameStays) {
    RecordingAsm as;
    // An instruction named like a keyword is found as the keyword.
    EXPECT_FALSE(as.AddCmd(KoCmdItem("WORD", 1, "w", 0)));
    EXPECT_EQ(as.GetTokenTyp(KoToken::Name, "word"), KoParserIds::Word);
    EXPECT_FALSE(as.AddCmd(KoCmdItem("moveAD", 1, "w", 0)));
    EXPECT_EQ(as.FindCmd("moveAD")->count, 2);

    // An instruction hides a macro of the same name.
    as.AddMacro(std::make_unique<KoMacroItem>("moveAD"));
    as.GetTokenTyp(KoToken::Name, "moveAD");
    EXPECT_NE(as.CurrentCmd(), nullptr);
    EXPECT_EQ(as.CurrentMacro(), nullptr);

    EXPECT_TRUE(as.AddMacro(std::make_unique<KoMacroItem>("m1")));
    // Macro names also collide in any case, and a null macro is refused.
    EXPECT_FALSE(as.AddMacro(std::make_unique<KoMacroItem>("M1")));
    EXPECT_FALSE(as.AddMacro(nullptr));

    // Starting over empties the macro table too.
    as.InitKeywords();
    EXPECT_EQ(as.FindMacro("m1"), nullptr);
    EXPECT_EQ(as.FindCmd("moveAD"), nullptr);
    EXPECT_NE(as.FindCmd("word"), nullptr);
}

TEST(KoAsmTest, AnalyseCmdHandsLinesToTheirHandlers) {
    RecordingAsm as;
    RunLines(as,
             "main PROC\n"
             "loop:\n"
             "\tmoveAD #5, x\n"
             "EXTERN f:PROC\n"
             "DECLARE g:PROC\n"
             "PUBLIC main\n"
             "LOCAL a:WORD\n"
             "max EQU #10\n"
             "INCLUDE \"lib.kas\"\n"
             "TEXT t EQU #1\n"
             ".L #12\n"
             "main ENDD\n"
             "main END\n");
    const std::vector<std::string> expected = {
        "BeginBlock main", "InsertLabel loop", "InsertCmd moveAD", "InsertImport ",  "InsertImport ",
        "InsertExport ",   "InsertData ",      "InsertConst max",  "InsertInclude ", "InsertDefine t",
        "InsertPragma L",  "EndBlock main",    "EndBlock main",
    };
    EXPECT_EQ(as.calls, expected);
}

TEST(KoAsmTest, MacroBodyKeptAsDeepCopies) {
    RecordingAsm as;
    auto macro = std::make_unique<KoMacroItem>("m");
    macro->AddParam("p");
    as.BeginRecording(std::move(macro));
    RunLines(as,
             "GLOBAL g:WORD INIT #1, #2 AT x\n"
             "\tmoveAD p[#2], y\n"
             "m END\n");
    // Only the END line reaches a handler while the body is recorded.
    EXPECT_EQ(as.calls, std::vector<std::string>{"EndBlock m"});

    // TakeRecordedMacro hands the macro over and leaves no recording behind; its lines include the
    // END line.
    std::unique_ptr<KoMacroItem> recorded = as.TakeRecordedMacro();
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(as.RecordedMacro(), nullptr);
    ASSERT_EQ(recorded->lines.size(), 3u);

    // INIT values and AT addresses survive the recording.
    const KoParserCmd& data = recorded->lines[0];
    ASSERT_EQ(data.params.size(), 1u);
    ASSERT_EQ(data.params[0].subParams.size(), 2u);
    EXPECT_EQ(data.params[0].subParams[1].text, "2");
    ASSERT_TRUE(data.params[0].atValue.has_value());
    EXPECT_EQ(data.params[0].atValue->text, "x");
    EXPECT_EQ(data.params[0].atValue->id, KoParserIds::Label);

    const KoParserCmd& cmd = recorded->lines[1];
    EXPECT_EQ(cmd.type, KoParser::TypCommand);
    ASSERT_EQ(cmd.params.size(), 2u);
    ASSERT_EQ(cmd.params[0].terms.size(), 1u);
    // The bracket of p[#2] is kept as a single term: a plus with the value 2.
    EXPECT_EQ(cmd.params[0].terms[0], KoCmdParam::Offset(KoParserIds::Plus, KoParserIds::Value, "2"));
    EXPECT_EQ(cmd.params[1].text, "y");
    EXPECT_EQ(recorded->lines[2].type, KoParser::TypEnd);
}

}  // namespace
