// The NARV-C parser: runs the generated grammar over the lexer's tokens,
// reports syntax errors at the token read ahead and hands every finished
// declaration and function to the code generator.
#pragma once

#include <cstdint>
#include <string>

class KoCLexer;
class KoCompiler;
class KoSymTable;
class KoYYSTYPE;

class KoCParser {
public:
    // The deepest nesting of operations an expression may have; deeper input
    // ends the parse like a full parser stack (1047).
    static constexpr int32_t kMaxExpressionDepth = 2000;

    KoCParser() {}
    KoCParser(const KoCParser&) = delete;
    KoCParser& operator=(const KoCParser&) = delete;
    virtual ~KoCParser() {}

    // Binds the parser and the lexer to a compilation; false without lexer,
    // compiler or symbol table, or when the lexer cannot be bound.
    bool create(KoCLexer* lexer, KoCompiler* compiler);
    // Opens `source` as the lexer's input; false before create, for a null
    // name, or when the file cannot be read (1076 with the name).
    bool open(const char* source, const char* output, const char* test);
    // Closes the input; false (1076) after a read error on it.
    bool close();
    // Parses the whole input; 0 when it was accepted.
    int Parse();

    // Hooks of the generated parser.
    // The next token; `value` receives its node.
    int Lex(KoYYSTYPE*& value);
    // 1048 at the token read ahead, or at the current line at the end of input.
    void SyntaxError(bool atEnd);
    // 1047 without position; the parse stops.
    void StackOverflow();
    // Any other message of the parser run-time (number 0).
    void RunTimeError(const char* text);
    // Stops the parse: from now on the input looks exhausted and no further
    // syntax error is reported.
    void Stop();
    // Reports 1047 and stops when `node` nests deeper than the limit; true then.
    bool TooDeep(const KoYYSTYPE* node);
    // Hands a finished function or declaration to the code generator.
    virtual void HandOver(KoYYSTYPE& item);
    bool Stopped() const { return stopped_; }

    KoCompiler* compiler = nullptr;
    KoSymTable* symTable = nullptr;
    KoCLexer* lexer = nullptr;
    std::string sourceName;

private:
    KoYYSTYPE* lookahead_ = nullptr;  // the node of the token read ahead (the parser's)
    bool created_ = false;
    bool stopped_ = false;
};
