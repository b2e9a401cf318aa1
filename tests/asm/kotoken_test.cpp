/*
 * Checks the tokenizer KoToken: the kind and text each call of Next returns, the line and column
 * it leaves behind, the comment it hands to a caller, and how it reports an invalid character and
 * then goes on. Dump turns a whole token run, errors included, into one string of kind letters and
 * texts, so most cases compare one expected line. Further tests cover replacing the input with
 * SetText and SetStream, decoding escapes in place, CR LF files, and streams that end or fail in
 * the middle of a read.
 */
#include "toolchain/asm/kotoken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "support/koerror.h"
#include "support/textfile.h"

namespace {

// Maps each token kind to the one letter used in the expected strings; the return after the switch
// gives "?" for any other value.
const char* KindName(KoToken::Typ kind) {
    switch (kind) {
        case KoToken::Eof:
            return "E";
        case KoToken::Name:
            return "N";
        case KoToken::Number:
            return "V";
        case KoToken::Symbol:
            return "S";
        case KoToken::String:
            return "T";
        case KoToken::Pragma:
            return "P";
    }
    return "?";
}

// Every token of `lexer` up to "eof" as kind:text joined by "|"; an error as
// "!" and its message line.
std::string Dump(KoToken& lexer) {
    std::string out;
    // The guard stops a lexer that never returns Eof, so a faulty run ends with "(no end)" instead
    // of hanging.
    for (int guard = 0; guard < 10000; ++guard) {
        if (!out.empty()) out += '|';
        std::string text;
        try {
            const KoToken::Typ kind = lexer.Next(text);
            out += KindName(kind);
            out += ':';
            out += text;
            if (kind == KoToken::Eof) return out;
        } catch (const KoError& e) {
            out += '!';
            out += e.what();
        }
    }
    return out + "|(no end)";
}

std::string Dump(const std::string& source) {
    KoToken lexer(source);
    return Dump(lexer);
}

struct LexCase {
    const char* name;
    std::string source;
    std::string tokens;
};

// The error text starts with a blank, so "!" plus the message reads "! Error 101: ...", and each
// case appends the offending sign and ")".
const std::string kSign = "! Error 101: Invalid character!(Sign: ";

class LexerCases : public testing::TestWithParam<LexCase> {};

TEST_P(LexerCases, Tokens) {
    EXPECT_EQ(Dump(GetParam().source), GetParam().tokens);
}

// Worked cases: "'\xE9'" expects -23, which is byte 233 read as a signed value (233 - 256). In
// "TwoStrings", the second quote is invalid right after a string, b is read as a name, and the
// closing quote opens a string that then meets the line end.
INSTANTIATE_TEST_SUITE_P(
    Lexer, LexerCases,
    testing::Values(
        LexCase{"Instruction", "\tmoveAD #5, x\n", "N:moveAD|V:5|S:,|N:x|S:eol|E:eof"},
        LexCase{"Pragma", ".L #12\n", "P:L|S: |V:12|S:eol|E:eof"},
        LexCase{"CharConstants", "'A', '\\n', '.'\n", "V:65|S:,|V:10|S:,|V:46|S:eol|E:eof"},
        LexCase{"CharConstantHighByte", "'\xE9'\n", "V:-23|S:eol|E:eof"},
        LexCase{"DollarStartsNothing", "$x\n", kSign + "$)|N:x|S:eol|E:eof"},
        LexCase{"SecondInvalidCharacter", "$\n%\n", kSign + "$)|S:eol|" + kSign + "%)|S:eol|E:eof"},
        LexCase{"NumberCharacters", "#$FF, #%1010, a$b.c_@\n", "V:$FF|S:,|V:%1010|S:,|N:a$b.c_@|S:eol|E:eof"},
        LexCase{"NameMayStartWithDigit", "2abc\n", "N:2abc|S:eol|E:eof"},
        LexCase{"OperatorsSkipBlanks", "x [ #2 ] + y\n", "N:x|S:[|V:2|S:]|S:+|N:y|S:eol|E:eof"},
        LexCase{"JoinAfterOperator", "moveAD a, \\\n   b\n", "N:moveAD|N:a|S:,|N:b|S:eol|E:eof"},
        LexCase{"JoinInsideName", "ab\\  \ncd\n", "N:abcd|S:eol|E:eof"},
        LexCase{"JoinBetweenTokensIndented", "moveAD \\\n   #5\n", "N:moveAD|V:5|S:eol|E:eof"},
        LexCase{"JoinBetweenTokens", "moveAD \\\nx\n", "N:moveAD|N:x|S:eol|E:eof"},
        LexCase{"CommentLineThenName", "; note\nNOP\n", "N:NOP|S:eol|E:eof"},
        LexCase{"CommentLineThenBlanks", "; note\n  NOP\n", "S:eol|N:NOP|S:eol|E:eof"},
        LexCase{"CommentAfterName", "NOP ; note\nx\n", "N:NOP|S:eol|N:x|S:eol|E:eof"},
        LexCase{"CommentAfterString", "INCLUDE \"a.kas\" ; c\nNOP\n",
                "N:INCLUDE|T:a.kas|S:eol|N:NOP|S:eol|E:eof"},
        LexCase{"CommentAfterOperator", "a, ;c\nb\n", "N:a|S:,|S:eol|N:b|S:eol|E:eof"},
        LexCase{"BlankLine", "   \n\t\n", "S:eol|S:eol|E:eof"},
        LexCase{"NameAtEndOfInput", "NOP", "N:NOP|E:eof"},
        LexCase{"JoinedNameAtEndOfInput", "NOP\\", "N:NOP|E:eof"},
        LexCase{"StringEscapes", "\"a\\tb\\\"c\\\\\"\n", "T:a\tb\"c\\|S:eol|E:eof"},
        LexCase{"TabInStringIsBlank", "\"a\tb\"\n", "T:a b|S:eol|E:eof"},
        LexCase{"UnknownEscapeKept", "\"bmp\\logo.bmp\"\n", "T:bmp\\logo.bmp|S:eol|E:eof"},
        LexCase{"HighBytesInString", "\"a\xE4\xFF\"\n", "T:a\xE4\xFF|S:eol|E:eof"},
        LexCase{"HighByteOutsideString", "\xFFx\n", kSign + "\xFF)|N:x|S:eol|E:eof"},
        LexCase{"CrLf", "NOP\r\nx ;c\r\n\r\n", "N:NOP|S:eol|N:x|S:eol|S:eol|E:eof"},
        LexCase{"LoneCr", "NOP\rx\r", "N:NOP|S:eol|N:x|S:eol|E:eof"},
        LexCase{"BadCharacterAtLineStartKeepsLineEnd", "NOP\n!x\n",
                "N:NOP|S:eol|" + kSign + "!)|N:x|S:eol|E:eof"},
        LexCase{"LineEndInString", "\"abc\nNOP\n", kSign + "eol)|S:eol|N:NOP|S:eol|E:eof"},
        LexCase{"LineEndAfterPragma", ".L\nNOP\n", kSign + "eol)|S:eol|N:NOP|S:eol|E:eof"},
        LexCase{"StringAtEndOfInput", "\"abc", kSign + "eof)|E:eof"},
        LexCase{"TwoStrings", "\"a\" \"b\"\n", kSign + "\")|N:b|" + kSign + "eol)|S:eol|E:eof"},
        LexCase{"EmptyCharConstant", "''\n", kSign + "')|S:eol|E:eof"}),
    [](const testing::TestParamInfo<LexCase>& info) { return info.param.name; });

TEST(KoTokenTest, LineAndColumnAfterTokens) {
    KoToken lexer(std::string("\tmoveAD #5, x\nNOP"));
    std::string text;
    // Columns are counted after the token and the blanks that follow it: the tab is column 0 and
    // "moveAD " ends at 8.
    const int32_t columns[] = {8, 10, 12, 13};  // after moveAD, 5, "," and x
    for (int32_t column : columns) {
        lexer.Next(text);
        EXPECT_EQ(lexer.line, 0);
        EXPECT_EQ(lexer.column, column) << text;
    }
    lexer.Next(text);
    EXPECT_EQ(text, "eol");
    EXPECT_EQ(lexer.line, 1);
    EXPECT_EQ(lexer.column, 0);
    EXPECT_TRUE(lexer.AtLineStart());
}

TEST(KoTokenTest, CommentTarget) {
    std::string comment = "old";
    KoToken lexer(std::string("x ;note here\ny\n"));
    // The lexer writes the comment text, semicolon included, into the string this pointer names.
    lexer.commentTarget = &comment;
    EXPECT_EQ(Dump(lexer), "N:x|S:eol|N:y|S:eol|E:eof");
    EXPECT_EQ(comment, ";note here");

    // A joining backslash empties the target.
    comment = "old";
    KoToken joined(std::string("x \\\ny\n"));
    joined.commentTarget = &comment;
    EXPECT_EQ(Dump(joined), "N:x|N:y|S:eol|E:eof");
    EXPECT_EQ(comment, "");

    // A comment after a string or a character constant is the line's comment
    // too; a line that holds only a comment empties the target.
    struct TargetCase {
        const char* source;
        const char* tokens;
        const char* comment;
    };
    const TargetCase cases[] = {
        {"INCLUDE \"a.kas\" ; file\n", "N:INCLUDE|T:a.kas|S:eol|E:eof", "; file"},
        {"'A' ;char\n", "V:65|S:eol|E:eof", ";char"},
        {"a, ;op\n", "N:a|S:,|S:eol|E:eof", ";op"},
        {"; alone\nx\n", "N:x|S:eol|E:eof", ""},
    };
    for (const TargetCase& c : cases) {
        // The target is reset before each case, so an empty result shows that the lexer itself
        // emptied it.
        comment = "old";
        KoToken lexer2{std::string(c.source)};
        lexer2.commentTarget = &comment;
        EXPECT_EQ(Dump(lexer2), c.tokens) << c.source;
        EXPECT_EQ(comment, c.comment) << c.source;
    }
}

TEST(KoTokenTest, LongTokens) {
    // Lengths just below 100, at 100 and far above it must come through whole, for names and
    // strings alike.
    for (size_t length : {99u, 100u, 5000u}) {
        const std::string name(length, 'a');
        const std::string string(length, 's');
        EXPECT_EQ(Dump(name + " \"" + string + "\"\n"), "N:" + name + "|T:" + string + "|S:eol|E:eof");
    }
}

TEST(KoTokenTest, NoStream) {
    KoToken lexer;
    std::string text;
    try {
        // A lexer built without input has no stream, so the first Next throws error 102.
        lexer.Next(text);
        FAIL() << "no error";
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(), " Error 102: No input stream defined!");
    }
}

TEST(KoTokenTest, SetTextFeedsValues) {
    KoToken lexer;
    // SetText replaces the input; with no line end in the text, the last token is followed
    // directly by eof.
    EXPECT_TRUE(lexer.SetText("moveAD word, ladr"));
    EXPECT_EQ(Dump(lexer), "N:moveAD|N:word|S:,|N:ladr|E:eof");
    EXPECT_TRUE(lexer.SetText("nop rest"));
    EXPECT_EQ(Dump(lexer), "N:nop|N:rest|E:eof");

    // On a stream of the caller the unread rest is dropped.
    std::istringstream source("a b c\n");
    KoToken own(&source, false);
    std::string text;
    own.Next(text);
    EXPECT_TRUE(own.SetText("z"));
    EXPECT_EQ(Dump(own), "N:z|E:eof");
}

TEST(KoTokenTest, SetStreamStartsOver) {
    KoToken lexer(std::string("a\nb\n"));
    std::string text;
    lexer.Next(text);
    lexer.Next(text);
    EXPECT_EQ(lexer.line, 1);
    // The stream is created with new and handed over with true, while the caller-owned streams in
    // this file are passed with false.
    auto* next = new std::istringstream("c\n");
    EXPECT_TRUE(lexer.SetStream(next, true));
    // Switching the stream resets the line count to 0.
    EXPECT_EQ(lexer.line, 0);
    EXPECT_EQ(Dump(lexer), "N:c|S:eol|E:eof");
    // A null stream is refused and reported by returning false.
    EXPECT_FALSE(lexer.SetStream(nullptr, false));
}

struct EscapeCase {
    const char* in;
    const char* out;
};

TEST(KoTokenTest, DecodeEscapes) {
    const EscapeCase cases[] = {
        {"\\\"\\'\\?\\\\", "\"'?\\"},
        {"\\a\\b\\f\\n\\r\\t\\v", "\a\b\f\n\r\t\v"},
        {"bmp\\logo.bmp", "bmp\\logo.bmp"},
        {"end\\", "end\\"},
        {"", ""},
    };
    for (const EscapeCase& c : cases) {
        char buffer[64];
        // DecodeEscapes rewrites in place, so each case is copied into a writable buffer first.
        std::snprintf(buffer, sizeof buffer, "%s", c.in);
        KoToken::DecodeEscapes(buffer);
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
    // A null pointer must be accepted without touching memory.
    KoToken::DecodeEscapes(static_cast<char*>(nullptr));
}

// A source file with CR LF line ends reads like one with LF line ends.
TEST(KoTokenTest, CrLfSourceFile) {
    // Binary mode keeps the CR bytes, so the lexer itself must handle CR LF.
    std::ifstream file(KO_FIXTURES "/asm/crlf/source.kas", std::ios::binary);
    ASSERT_TRUE(file.good());
    KoToken lexer(&file, false);
    std::string expected;
    ASSERT_TRUE(KoReadWholeFile(KO_FIXTURES "/asm/crlf/tokens.txt", expected));
    std::string dumped = Dump(lexer);
    for (char& c : dumped) {
        // The expected file lists one token per line, so the separators become line ends.
        if (c == '|') c = '\n';
    }
    EXPECT_EQ(dumped + "\n", expected);
    EXPECT_EQ(lexer.line, 4);
}

}  // namespace

// The end of the input is no failure: after the last token, and after asking
// again, the stream has no error state that a run checking it would report.
TEST(KoTokenTest, EndOfInputLeavesTheStreamGood) {
    const char* sources[] = {"", "name", "name\n", "#12", "'a'", "\"text\"", "a \\", "a\r", "x ; note", ".L"};
    for (const char* source : sources) {
        std::istringstream text(source);
        KoToken lexer(&text, false);
        std::string token;
        int guard = 0;
        try {
            while (lexer.Next(token) != KoToken::Eof && ++guard < 100) {
            }
        } catch (const KoError&) {
        }
        // Asking again after the end must give Eof once more and not throw.
        EXPECT_EQ(lexer.Next(token), KoToken::Eof) << source;
        // A plain get() at the end of a stream would set failbit; the checks require the lexer to
        // end the input without leaving that state.
        EXPECT_FALSE(text.fail()) << source;
        EXPECT_FALSE(text.bad()) << source;
    }
    std::ifstream file(KO_FIXTURES "/asm/crlf/source.kas", std::ios::binary);
    KoToken lexer(&file, false);
    Dump(lexer);
    EXPECT_FALSE(file.fail());
}

namespace {

// A buffer that gives its text in pieces of `piece` characters and then
// fails as a disk does: its next read throws.
class FailingBuffer : public std::streambuf {
public:
    // Serves the text in pieces of at most piece characters per underflow call.
    FailingBuffer(std::string text, size_t piece) : text_(std::move(text)), piece_(piece) {}

protected:
    int_type underflow() override {
        // Once all of the text has been served, the next refill throws. istream catches exceptions
        // from its buffer during input and sets badbit, which the test below checks.
        if (at_ >= text_.size()) throw std::ios_base::failure("read error");
        const size_t n = std::min(piece_, text_.size() - at_);
        // The get area covers only the next n characters, so every later piece needs another
        // underflow call.
        setg(text_.data() + at_, text_.data() + at_, text_.data() + at_ + n);
        at_ += n;
        // Returns the first character of the new piece, as underflow must when data is available.
        return traits_type::to_int_type(text_[at_ - n]);
    }

private:
    std::string text_;
    size_t piece_;
    // Offset in text_ of the first character not yet served.
    size_t at_ = 0;
};

}  // namespace

// A read error ends the input where it happens and leaves the stream bad,
// for the run to report; the tokens before it are read whole, across pieces.
TEST(KoTokenTest, ReadErrorEndsTheInputAndMarksTheStreamBad) {
    for (size_t piece : {1u, 3u, 64u}) {
        // With piece 3 the text is served as "ab ", "cd\r", "\nef" and "\rg", so the CR LF pair is
        // split across two reads.
        FailingBuffer buffer("ab cd\r\nef\rg", piece);
        std::istream in(&buffer);
        KoToken lexer(&in, false);
        EXPECT_EQ(Dump(lexer), "N:ab|N:cd|S:eol|N:ef|S:eol|N:g|E:eof") << piece;
        EXPECT_EQ(lexer.line, 2) << piece;
        EXPECT_TRUE(in.bad()) << piece;
        std::string token;
        // After the read error the lexer keeps reporting Eof instead of throwing.
        EXPECT_EQ(lexer.Next(token), KoToken::Eof);
    }
}
