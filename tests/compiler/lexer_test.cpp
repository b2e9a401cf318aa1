// The NARV-C lexer: positions, numbers, constants, strings, #line, the
// assembler conditions and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/compiler/compilertest.h"
#include "tests/kit/tempdir.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// Flat copy of one token's fields, taken before the node is released so the results outlive the
// compilation that made them.
struct Tok {
    int code;
    int kind;
    int line;
    int column;
    uint32_t value;
    uint32_t type;
    std::string name;
};

// Everything one Scan produced: the tokens in order, the captured message lines, and the display
// name the compiler held at the end, which a #line directive can change.
struct LexResult {
    std::vector<Tok> tokens;
    std::vector<std::string> messages;
    std::string displayName;
};

// Scans `text` with a fresh lexer bound to a fresh compilation.
LexResult Scan(const std::string& text, const char* file = "t.kcs") {
    // The capture is declared first so it collects messages from binding and scanning, and it is
    // destroyed last.
    LogCapture log;
    CompilerContext ctx;
    KoCLexer* lexer = AttachNewLexer(ctx);
    // create binds the lexer to the compiler and needs the context's symbol table;
    // NoBindingWithoutSymbolTable shows it fails without one.
    EXPECT_TRUE(lexer->create(&ctx.compiler));
    // This name opens every expected message ("t.kcs[...]") unless a #line directive replaces it.
    ctx.compiler.File(file);
    lexer->OpenText(text);
    LexResult result;
    KoNodePtr value;
    int code;
    // Lex returns 0 at the end of input, and each nonzero code must come with a node.
    while ((code = lexer->Lex(value)) != 0) {
        EXPECT_NE(value, nullptr);
        // Leave the loop rather than read a null node after the failed expectation.
        if (!value) break;
        result.tokens.push_back(
            {code, value->kind, value->line, value->column, value->value, value->typeWord, value->GetName()});
        // Release the node before the next call, so the end-of-input call can be checked to leave
        // the pointer empty.
        value.reset();
    }
    EXPECT_EQ(value, nullptr);
    // AtEnd shows the loop stopped at the end of the text and not at an earlier zero.
    EXPECT_TRUE(lexer->AtEnd());
    result.messages = log.Lines();
    result.displayName = ctx.compiler.DisplayName();
    return result;
}

// Returns null for an empty scan, so callers can assert on it before reading a position.
const Tok* Last(const LexResult& r) {
    return r.tokens.empty() ? nullptr : &r.tokens.back();
}

// Lines and columns count from 1. A token's column is that of its last character, so "count" ends
// at 5 and "#define" at 7.
struct PositionCase {
    const char* text;
    int line;    // of the last token
    int column;  // of the last token
};

class LexerPositions : public ::testing::TestWithParam<PositionCase> {};

// Each position case must scan without messages; on failure the first message is printed.
TEST_P(LexerPositions, LastTokenPosition) {
    const PositionCase& c = GetParam();
    LexResult r = Scan(c.text);
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    ASSERT_NE(Last(r), nullptr);
    EXPECT_EQ(Last(r)->line, c.line);
    EXPECT_EQ(Last(r)->column, c.column);
}

// Case texts hold tabs, quotes and line ends, which are not usable in test names, so cases are
// named by index.
std::string CaseName(const ::testing::TestParamInfo<PositionCase>& info) {
    return "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Columns, LexerPositions,
                         ::testing::Values(PositionCase{"a\tb", 1, 9},    // TAB to the next multiple of 8
                                           PositionCase{"abc\tx", 1, 9},  // TAB after three characters: 8
                                           PositionCase{"abcdefgh\tx", 1, 17},  // from 8 to 16
                                           PositionCase{"count", 1, 5},  // column of the last character
                                           PositionCase{"a // note\n  x", 2, 3},  // after a line comment
                                           PositionCase{"/* a\n b */ x", 2, 7},   // comments are counted
                                           PositionCase{"a\r\nb", 2, 1},          // CR LF is one line end
                                           PositionCase{"a\rb", 2, 1},            // so is a lone CR
                                           PositionCase{"\xEF\xBB\xBFx", 1, 1},   // byte-order mark skipped
                                           PositionCase{"#line 10 a.kcs\nx", 10, 1},  // later lines from 10
                                           PositionCase{"x\n#line 7\n\n y", 8, 2},    // number only
                                           PositionCase{"#line 3 my-prog.kcs\n  z", 3, 3}),
                         CaseName);

TEST(Lexer, LineDirectiveSetsDisplayName) {
    struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"#line 10 a.kcs\nx", "a.kcs"},
        {"#line 10 my-prog.kcs\nx", "my-prog.kcs"},
        {"#line 10 prog+v2.kcs\nx", "prog+v2.kcs"},
        {"#line 10 \"my file.kcs\"\nx", "my file.kcs"},
        {"#line 10 \"ab\\\"c.kcs\"\nx", "ab\"c.kcs"},
        {"#line 10 \"open.kcs\nx", "\"open.kcs"},
        {"#line 10 \"\"\nx", "t.kcs"},
        {"#line 10\nx", "t.kcs"},
        {"#line 10\ta.kcs\nx", "t.kcs"},  // only a blank separates the name
    };
    for (const auto& c : cases) {
        LexResult r = Scan(c.text);
        EXPECT_EQ(r.displayName, c.name) << c.text;
        EXPECT_TRUE(r.messages.empty()) << c.text;
        ASSERT_EQ(r.tokens.size(), 1u) << c.text;
        EXPECT_EQ(r.tokens[0].line, 10) << c.text;
    }
}

// Both the name and the line come from the directive. The "$" sits at column 3 but is reported at
// 2, as with every dropped character below.
TEST(Lexer, MessagesCarryTheLineDirectiveName) {
    LexResult r = Scan("#line 20 my-prog.kcs\n  $");
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "my-prog.kcs[20,2] Error 1101: Invalid character!($)");
}

// Expected value and type word of one numeric literal.
struct NumberCase {
    const char* text;
    uint32_t value;
    uint32_t type;
};

// Equal expected type words show which inputs share a type: 5L and 65536 share one, 5U and 40000
// another, and 40000L, 0x10ul and 0xFFFFFFFF a third. "017" is octal, giving 15, and "99999999999"
// saturates at 0xFFFFFFFF.
TEST(Lexer, NumberTyping) {
    const NumberCase cases[] = {
        {"0x7FFF", 0x7FFF, 0x2A},
        {"0x8000", 0x8000, 0x32},
        {"65536", 65536, 0x2C},
        {"0xFFFFFFFF", 0xFFFFFFFF, 0x34},
        {"5L", 5, 0x2C},
        {"40000", 40000, 0x32},
        {"40000L", 40000, 0x34},
        {"5U", 5, 0x32},
        {"017", 15, 0x2A},
        {"0", 0, 0x2A},
        {"99999999999", 0xFFFFFFFF, 0x34},
        {"0x10ul", 16, 0x34},
    };
    for (const NumberCase& c : cases) {
        LexResult r = Scan(c.text);
        ASSERT_EQ(r.tokens.size(), 1u) << c.text;
        EXPECT_EQ(r.tokens[0].code, kTokConstant) << c.text;
        EXPECT_EQ(r.tokens[0].value, c.value) << c.text;
        EXPECT_EQ(r.tokens[0].type, c.type) << c.text;
        EXPECT_TRUE(r.messages.empty()) << c.text;
    }
}

// Unlike "5L", a lone zero ends at the 0, and the L is scanned as a separate identifier.
TEST(Lexer, LoneZeroTakesNoSuffix) {
    LexResult r = Scan("0L");
    ASSERT_EQ(r.tokens.size(), 2u);
    EXPECT_EQ(r.tokens[0].code, kTokConstant);
    EXPECT_EQ(r.tokens[1].code, kTokIdentifier);
    EXPECT_EQ(r.tokens[1].name, "L");
}

// Expected value and the single expected message, if any, of one character or numeric constant.
struct ConstantCase {
    const char* text;
    uint32_t value;
    const char* message;  // expected single message, or null
};

// A faulty constant still yields a constant token. "0779" keeps the octal digits before the 9
// (077), "'\q'" yields 'q' (113), and "'ABCDE'" keeps its last four bytes. Several bytes pack with
// the first byte highest, so 'AB' becomes 0x4142.
TEST(Lexer, ConstantsAndTheirErrors) {
    const ConstantCase cases[] = {
        {"099", 0, "t.kcs[1,3] Error 1120: Invalid octal constant!(099)"},
        {"0779", 077, "t.kcs[1,4] Error 1120: Invalid octal constant!(0779)"},
        {"'ABCDE'", 0x42434445,
         "t.kcs[1,7] Error 1122: Character constant must be no more than four bytes long!('ABCDE')"},
        {"'AB'", 0x4142, nullptr},
        {"'\\q'", 113, "t.kcs[1,3] Error 1121: Invalid escape sequence in character constant!('\\q')"},
        {"'\\x'", 0, "t.kcs[1,4] Error 1121: Invalid escape sequence in character constant!('\\x')"},
        {"'\\x41'", 0x41, nullptr},
        {"'\\101\\n'", 0x410A, nullptr},
        {"'\\''", 39, nullptr},
        {"'\x80'", 0xFFFFFF80, nullptr},  // a lone byte keeps its sign
        {"'\xFF'", 0xFFFFFFFF, nullptr},
        {"'\xFF"
         "A'",
         0xFF41, nullptr},  // several bytes are packed unsigned
        {"'A\xFF"
         "B'",
         0x41FF42, nullptr},
        {"'\xFF\xFE\xFD\xFC'", 0xFFFEFDFC, nullptr},
    };
    for (const ConstantCase& c : cases) {
        LexResult r = Scan(c.text);
        ASSERT_EQ(r.tokens.size(), 1u) << c.text;
        EXPECT_EQ(r.tokens[0].code, kTokConstant) << c.text;
        EXPECT_EQ(r.tokens[0].value, c.value) << c.text;
        if (c.message) {
            ASSERT_EQ(r.messages.size(), 1u) << c.text;
            EXPECT_EQ(r.messages[0], c.message);
        } else {
            EXPECT_TRUE(r.messages.empty()) << c.text;
        }
    }
}

// A character constant keeps the bare kTypeInt word instead of a word chosen from its value, as
// numbers get.
TEST(Lexer, CharacterConstantsAreTypedIntAlone) {
    LexResult r = Scan("'A'");
    ASSERT_EQ(r.tokens.size(), 1u);
    EXPECT_EQ(r.tokens[0].type, kTypeInt);
}

// The stored name keeps the surrounding quotes and holds the decoded bytes. In "\x\q" each unknown
// escape keeps its backslash and loses its character, and unlike in character constants no message
// is written.
TEST(Lexer, StringEscapes) {
    const struct {
        const char* text;
        std::string stored;
    } cases[] = {
        {"\"ab\"", "\"ab\""},
        {"\"\\x41\\102\\0\"", std::string("\"AB") + '\0' + "\""},  // as in character constants
        {"\"\\x\\q\"", "\"\\\\\""},  // unknown escapes: backslash kept, character dropped
        {"\"a\\tb\"", "\"a\tb\""},
        {"\"\\\"\"", "\"\"\""},
        {"\"\"", "\"\""},
    };
    for (const auto& c : cases) {
        LexResult r = Scan(c.text);
        ASSERT_EQ(r.tokens.size(), 1u) << c.text;
        EXPECT_EQ(r.tokens[0].code, kTokString);
        EXPECT_EQ(r.tokens[0].name, c.stored);
        EXPECT_TRUE(r.messages.empty());
    }
}

// The longest operator wins: ">>=" is one token and ">>" another. "x@y" scans as a single token.
// "VOID" and "volatile" get the same code as the plain names x@y and _a1.
TEST(Lexer, KeywordsOperatorsAndIdentifiers) {
    LexResult r = Scan("volotile volatile VOID sizeof >>= >> > __task x@y _a1 ++ |= ||");
    std::vector<int> codes;
    for (const Tok& t : r.tokens)
        codes.push_back(t.code);
    const std::vector<int> expected = {286, 257, 257, 260, 277, 264, '>', 292, 257, 257, 261, 280, 270};
    EXPECT_EQ(codes, expected);
    EXPECT_TRUE(r.messages.empty());
}

// "#" and "`" are dropped with a message each and scanning goes on. Each message shows the column
// before the dropped byte, 0 for a line start.
TEST(Lexer, InvalidCharacters) {
    LexResult r = Scan("#define a\n`");
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0], "t.kcs[1,0] Error 1101: Invalid character!(#)");
    EXPECT_EQ(r.messages[1], "t.kcs[2,0] Error 1101: Invalid character!(`)");
    ASSERT_EQ(r.tokens.size(), 2u);
    EXPECT_EQ(r.tokens[0].name, "define");
    EXPECT_EQ(r.tokens[0].column, 7);  // the dropped "#" still counts
}

TEST(Lexer, DroppedCharactersKeepLaterColumnsTrue) {
    LexResult r = Scan("a$b\n\x7f\tc");
    ASSERT_EQ(r.messages.size(), 2u);
    EXPECT_EQ(r.messages[0], "t.kcs[1,1] Error 1101: Invalid character!($)");
    EXPECT_EQ(r.messages[1], "t.kcs[2,0] Error 1101: Invalid character!(\x7f)");
    ASSERT_EQ(r.tokens.size(), 3u);
    EXPECT_EQ(r.tokens[1].name, "b");
    EXPECT_EQ(r.tokens[1].column, 3);
    EXPECT_EQ(r.tokens[2].line, 2);
    EXPECT_EQ(r.tokens[2].column, 9);  // DEL at 1, TAB to 8, c at 9
}

// The end of input closes the open comment without a message, leaving only "a".
TEST(Lexer, UnterminatedCommentEndsSilently) {
    LexResult r = Scan("a /* open\n comment");
    EXPECT_EQ(r.tokens.size(), 1u);
    EXPECT_TRUE(r.messages.empty());
}

// The text holds one ";" but three 59 codes (the ';' character) appear, so the lexer adds
// statement ends of its own inside the block. The closing brace comes as code 324 with kind 125,
// the code of '}', and "// c" yields nothing.
TEST(Lexer, InlineAssemblerBlock) {
    LexResult r = Scan("__asm  {\n moveAD LOW x, 5; addDD y // c\n}\nz");
    std::vector<int> codes;
    for (const Tok& t : r.tokens)
        codes.push_back(t.code);
    const std::vector<int> expected = {323, 59, 257, 325, 257, ',', 258, 59, 257, 257, 59, 324, 257};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(r.tokens[11].kind, 125);
    EXPECT_TRUE(r.messages.empty());
}

TEST(Lexer, InlineAssemblerLine) {
    // A line end right behind __asm ends the statement at once.
    LexResult r = Scan("__asm\nx");
    // Tokens are __asm, the statement end and x. The end token carries kind 10, the line-feed
    // code.
    ASSERT_EQ(r.tokens.size(), 3u);
    EXPECT_EQ(r.tokens[1].code, 324);
    EXPECT_EQ(r.tokens[1].kind, 10);
    EXPECT_EQ(r.tokens[2].code, kTokIdentifier);

    // A comment in line mode takes its line end along; ";" ends the statement.
    r = Scan("__asm mov a // c\n b; while");
    std::vector<int> codes;
    for (const Tok& t : r.tokens)
        codes.push_back(t.code);
    // The comment's line end is taken along, so b stays in the statement. The ";" then comes as
    // code 324 with kind ';' instead of the plain ';' code.
    const std::vector<int> expected = {323, 257, 257, 257, 324, 316};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(r.tokens[4].kind, ';');
}

// Only the count of messages is fixed here: the parentheses in an assembler line give two.
TEST(Lexer, AssemblerConditionRejectsOperators) {
    LexResult r = Scan("__asm add (x)\n");
    EXPECT_EQ(r.messages.size(), 2u);
}

// A global declared with kStoreTypedef makes its name scan as kTokTypename, with a kKindVarRef
// node pointing at the stored symbol. The table owns the item after AddGlobal, so the raw pointer
// stays valid while the context lives.
TEST(Lexer, TypedefNamesGiveTheirToken) {
    LogCapture log;
    CompilerContext ctx;
    auto owned = std::make_unique<KoVarItem>(&ctx.compiler, "WORD16", 0x2A, kAreaGlobal, kStoreTypedef, false);
    KoVarItem* type = owned.get();
    ASSERT_EQ(ctx.table->AddGlobal(std::move(owned), nullptr), type);
    KoCLexer* lexer = AttachNewLexer(ctx);
    ASSERT_TRUE(lexer->create(&ctx.compiler));
    lexer->OpenText("WORD16 x");
    KoNodePtr value;
    ASSERT_EQ(lexer->Lex(value), kTokTypename);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->kind, kKindVarRef);
    EXPECT_EQ(value->var, type);
    value.reset();
    ASSERT_EQ(lexer->Lex(value), kTokIdentifier);
    value.reset();
}

// Two braces open scopes and one closes, leaving nesting level 1. blockCounter counts opened
// blocks, and the braces after __asm add to neither.
TEST(Lexer, BracesOpenAndCloseScopes) {
    LogCapture log;
    CompilerContext ctx;
    KoCLexer* lexer = AttachNewLexer(ctx);
    ASSERT_TRUE(lexer->create(&ctx.compiler));
    lexer->OpenText("{ { } __asm { } ");
    KoNodePtr value;
    while (lexer->Lex(value) != 0)
        value.reset();
    EXPECT_EQ(ctx.table->nestingLevel, 1);  // the assembler block's braces are no scope
    EXPECT_EQ(ctx.table->blockCounter, 2);
}

// The 300000-byte name exceeds the 64 KB limit set here. After "a", Lex returns 0 with no node and
// keeps returning 0. The single message has no file name because File was never called, and rfind
// at 0 checks only its prefix.
TEST(Lexer, TooLongTokenFailsWithAMessage) {
    LogCapture log;
    CompilerContext ctx;
    KoCLexer* lexer = AttachNewLexer(ctx);
    ASSERT_TRUE(lexer->create(&ctx.compiler));
    lexer->SetBufferLimit(64 * 1024);
    lexer->OpenText("a " + std::string(300000, 'x') + " b");
    KoNodePtr value;
    ASSERT_EQ(lexer->Lex(value), kTokIdentifier);
    value.reset();
    EXPECT_EQ(lexer->Lex(value), 0);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(lexer->Lex(value), 0);  // stays at the end
    EXPECT_EQ(ctx.compiler.ErrorCount(), 1);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[1,2] Error 1064: Could not allocate memory!(", 0), 0u) << lines[0];
}

// Matched text far longer than the scanner's buffer is read with few
// requests for input (each request scans the unfinished text again): a long
// comment is read whole, a token beyond the limit ends the scan with one
// message. Line ends of every kind still count once.
TEST(Lexer, LongTextCostsFewInputRequests) {
    const size_t size = 4u << 20;
    const struct {
        const char* what;
        std::string text;
        bool refused;
    } cases[] = {
        {"identifier", "a\r\n" + std::string(size, 'x') + "\r b", true},
        {"string", "a\r\n\"" + std::string(size, 's') + "\"\r b", true},
        {"comment", "a\r\n/*" + std::string(size, '\r') + "*/\r b", false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        CompilerContext ctx;
        KoCLexer* lexer = AttachNewLexer(ctx);
        ASSERT_TRUE(lexer->create(&ctx.compiler));
        lexer->OpenText(c.text);
        KoNodePtr value;
        ASSERT_EQ(lexer->Lex(value), kTokIdentifier) << c.what;
        if (c.refused) {
            EXPECT_EQ(lexer->Lex(value), 0) << c.what;
            EXPECT_EQ(log.Text(), "[2,0] Error 1064: Could not allocate memory!(Token too long)\n") << c.what;
        } else {
            ASSERT_EQ(lexer->Lex(value), kTokIdentifier) << c.what;
            EXPECT_EQ(value->line, 3 + int(size)) << c.what;
            EXPECT_EQ(value->column, 2) << c.what;
            EXPECT_EQ(lexer->Lex(value), 0) << c.what;
            EXPECT_EQ(log.Text(), "") << c.what;
        }
        // The buffer doubles from 16 KB: about ten requests; one per 8 KB
        // would be five hundred.
        EXPECT_LE(lexer->InputReads(), 40u) << c.what;
    }
}

// Tokens up to the limit are taken whole; one byte more is refused.
TEST(Lexer, TokenLimit) {
    // A string's name includes its quotes, so limit - 2 inner bytes fill the limit exactly. The
    // long number is accepted but saturates, so its name is the ten digits of 4294967295.
    const size_t limit = KoCLexer::kTokenLimit;
    const struct {
        std::string text;
        size_t nameSize;  // 0: refused
    } cases[] = {
        {std::string(limit, 'x'), limit},
        {"\"" + std::string(limit - 2, 's') + "\"", limit},
        {"1" + std::string(limit - 1, '0'), 10},  // saturates at 4294967295
        {std::string(limit + 1, 'x'), 0},
        {"\"" + std::string(limit - 1, 's') + "\"", 0},
        {"1" + std::string(limit, '0'), 0},
    };
    for (const auto& c : cases) {
        // The trailing " y" gives a second token when the first is accepted. When it is refused no
        // token at all appears, so the refusal ends the scan.
        const LexResult r = Scan(c.text + " y");
        if (c.nameSize == 0) {
            EXPECT_TRUE(r.tokens.empty()) << c.text.size();
            ASSERT_EQ(r.messages.size(), 1u) << c.text.size();
            EXPECT_EQ(r.messages[0], "t.kcs[1,0] Error 1064: Could not allocate memory!(Token too long)");
        } else {
            ASSERT_EQ(r.tokens.size(), 2u) << c.text.size();
            EXPECT_EQ(r.tokens[0].name.size(), c.nameSize) << c.text.size();
            EXPECT_TRUE(r.messages.empty()) << c.text.size();
        }
    }
}

// Text with every kind of line end, read in blocks: a CR LF split at a
// block's end still counts once.
TEST(Lexer, LineEndsAcrossInputBlocks) {
    // Line ends cycle through CR LF, lone CR and LF, one token per line, so the n-th token must
    // lie on line n. The byte-order mark written ahead of the text must not shift any line.
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += (i % 3 == 0) ? "x\r\n" : (i % 3 == 1) ? "y\r" : "z\n";
    text += "last";
    KoTempDir dir;
    const std::string file = dir.Write("src.kcs", "\xEF\xBB\xBF" + text);
    LogCapture log;
    CompilerContext ctx;
    KoCLexer* lexer = AttachNewLexer(ctx);
    ASSERT_TRUE(lexer->create(&ctx.compiler));
    // Reading from a file supplies the text in blocks, unlike OpenText in the other tests.
    ASSERT_TRUE(lexer->OpenFile(file.c_str()));
    KoNodePtr value;
    int tokens = 0;
    int lastLine = 0;
    while (lexer->Lex(value) != 0) {
        ++tokens;
        EXPECT_EQ(value->line, tokens) << tokens;
        lastLine = value->line;
    }
    EXPECT_EQ(tokens, 40001);
    EXPECT_EQ(lastLine, 40001);
    // Closing succeeds after the whole file has been read.
    EXPECT_TRUE(lexer->CloseInput());
    EXPECT_EQ(log.Text(), "");
}

// create fails both with no compiler and with a compiler that has no symbol table attached.
TEST(Lexer, NoBindingWithoutSymbolTable) {
    KoCompiler compiler;
    KoCLexer lexer;
    EXPECT_FALSE(lexer.create(nullptr));
    EXPECT_FALSE(lexer.create(&compiler));
}

}  // namespace
