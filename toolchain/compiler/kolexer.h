// The NARV-C lexer: turns preprocessed text into tokens, each carrying a new
// syntax-tree node, follows #line directives and tells the symbol table where
// scope blocks open and close.
#pragma once

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "toolchain/compiler/kolexinput.h"

class KoCompiler;
class KoSymTable;
class KoYYSTYPE;

class KoCLexer {
public:
    KoCLexer();
    KoCLexer(const KoCLexer&) = delete;
    KoCLexer& operator=(const KoCLexer&) = delete;
    ~KoCLexer();

    // Binds the lexer to a compilation; false without compiler or symbol table,
    // or when the scanner cannot be set up.
    bool create(KoCompiler* compiler);
    // Opens the source file; false with 1076 (the name, no position).
    bool OpenFile(const char* name);
    // Scans a text in memory.
    void OpenText(std::string_view text);
    // Closes the input; false with 1076 (no text) after a read error.
    bool CloseInput();

    // The next token; `value` receives its node, or none at the end of the
    // input. Returns 0 at the end, and for ever after the scanner failed.
    int Lex(std::unique_ptr<KoYYSTYPE>& value);

    // Sets the current line number (the count of line feeds read).
    void SetLine(int32_t line) { line_ = line; }
    int32_t GetLine() const { return line_; }
    int32_t GetColumn() const { return column_; }
    bool AtEnd() const { return endOfInput_; }
    // The longest identifier, number, constant, string or #line directive:
    // a longer one ends the compilation with 1064 (the text "Token too long"),
    // so that no token costs memory without bound.
    static constexpr size_t kTokenLimit = 65536;

    // The largest buffer the scanner may grow to (matched text that needs more,
    // such as a comment, fails the compilation with a message).
    void SetBufferLimit(size_t bytes) { bufferLimit_ = bytes; }
    size_t BufferLimit() const { return bufferLimit_; }

    // Rule actions of the generated scanner.
    void Count(const char* text, size_t len);
    int Token(const char* text, size_t len, int code);
    int TokenKind(const char* text, size_t len, int code, int kind);
    int OpenBrace(const char* text, size_t len);
    int CloseBrace(const char* text, size_t len);
    int Identifier(const char* text, size_t len);
    int Number(const char* text, size_t len);
    int BadOctal(const char* text, size_t len);
    int CharConstant(const char* text, size_t len);
    int StringConstant(const char* text, size_t len);
    // A string of an inline-assembler line keeps its source text, escapes and
    // quotes included, since the assembler reads it again.
    int AsmString(const char* text, size_t len);
    void LineDirective(const char* text, size_t len);
    void Invalid(const char* text, size_t len);
    void SetEnd() { endOfInput_ = true; }
    // A NUL byte is read as 0x01, an invalid character like it: the scanner
    // takes each NUL for its buffer's end and scans the token so far again,
    // so a long token full of them would cost quadratic time.
    size_t ReadInput(char* buf, size_t max) {
        ++inputReads_;
        const size_t n = input_.Read(buf, max);
        std::replace(buf, buf + n, '\0', '\x01');
        return n;
    }
    // How often the scanner asked for more input: each time it scans the
    // unfinished token again, so a long token must cost few requests.
    size_t InputReads() const { return inputReads_; }

private:
    void SetValue(std::unique_ptr<KoYYSTYPE> node);
    // Ends the scan (KoLexerFatalError) for a token beyond kTokenLimit.
    static void Bound(size_t len);

    int32_t column_ = 0;
    KoCompiler* compiler_ = nullptr;
    KoSymTable* symTable_ = nullptr;
    bool endOfInput_ = false;
    bool failed_ = false;
    bool pastMarkedLines_ = false;  // 1129 was given
    int32_t line_ = 1;
    void* scanner_ = nullptr;
    std::unique_ptr<KoYYSTYPE> value_;
    KoLexInput input_;
    size_t inputReads_ = 0;
    size_t bufferLimit_ = size_t(64) << 20;
};

// Number typing: the value of a number text and its type word.
void KoNumberValue(std::string_view text, uint32_t& value, uint32_t& typeWord);
// The type word of a value alone (int and its size and sign).
uint32_t KoTypeOfValue(uint32_t value);
