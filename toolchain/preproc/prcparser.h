// The directive parser: runs the grammar over the scanner's tokens and calls
// the preprocessor for each directive and macro call.
#pragma once

#include <string>

class KoPreprocessor;
class KoPrcLexer;

class KoPrcParser {
public:
    // Connects the parser to both and the scanner to the parser; false when
    // either is missing.
    bool create(KoPrcLexer* lexer, KoPreprocessor* prc);
    // Runs the grammar to the end of input; 0 when it was accepted.
    int parse();
    // Reports a parser message as an error without number.
    void yyerror(const char* text);

    KoPreprocessor* prc = nullptr;
    KoPrcLexer* lexer = nullptr;
};
