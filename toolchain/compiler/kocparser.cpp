// The parser's binding to a compilation, its input and its reports.
#include "toolchain/compiler/kocparser.h"

#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kolexer.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/koyystype.h"

bool KoCParser::create(KoCLexer* lex, KoCompiler* comp) {
    // Cleared first, so a failed create leaves open refusing.
    created_ = false;
    // The symbol table is taken from the compiler, which must already hold one.
    if (!lex || !comp || !comp->SymTable() || !lex->create(comp)) return false;
    compiler = comp;
    symTable = comp->SymTable();
    lexer = lex;
    stopped_ = false;
    created_ = true;
    return true;
}

bool KoCParser::open(const char* source, const char* output, const char* test) {
    (void)test;  // named by the build driver's convention; unused
    if (!created_ || !source || !output) return false;
    sourceName = source;
    return lexer->OpenFile(source);
}

bool KoCParser::close() {
    sourceName.clear();
    return !lexer || lexer->CloseInput();
}

int KoCParser::Lex(KoYYSTYPE*& value) {
    value = nullptr;
    lookahead_ = nullptr;
    // After Stop, 0 is returned for each call, which the generated parser takes as the end of
    // input.
    if (stopped_ || !lexer) return 0;
    KoNodePtr node;
    const int token = lexer->Lex(node);
    // The value stack owns the node from here on. lookahead_ only points at it, so SyntaxError can
    // report at the token read ahead.
    value = node.release();  // the parser's value stack owns it now
    lookahead_ = value;
    return token;
}

void KoCParser::SyntaxError(bool atEnd) {
    if (stopped_) return;
    if (atEnd || !lookahead_) {
        // With no token read ahead, a temporary empty node at the lexer's current line carries the
        // report.
        const KoYYSTYPE at(compiler, lexer ? lexer->GetLine() : 0, 0, kKindEmpty);
        at.Error(kMsgSyntaxError);
        return;
    }
    lookahead_->ErrorName(kMsgSyntaxError);
}

void KoCParser::StackOverflow() {
    if (stopped_) return;
    if (compiler) compiler->Error(kMsgStackOverflow);
    Stop();
}

void KoCParser::RunTimeError(const char* text) {
    if (compiler) compiler->ErrorText(text, kMsgUnnumbered);
}

void KoCParser::Stop() {
    stopped_ = true;
}

bool KoCParser::TooDeep(const KoYYSTYPE* node) {
    // Once stopped, this returns false, so a deep tree reports 1047 only once.
    if (stopped_ || !node || node->depth <= kMaxExpressionDepth) return false;
    StackOverflow();
    return true;
}

void KoCParser::HandOver(KoYYSTYPE& item) {
    // Code is generated at once for each finished item, in the order the parser finishes them.
    item.Generate();
}
