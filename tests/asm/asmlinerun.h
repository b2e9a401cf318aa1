// Reads assembler text line by line as the assembler's statement loop does:
// tokens through GetTokenTyp into the line parser, complete lines handed to
// AnalyseCmd, lexer and parser errors logged with file, line and column and
// the rest of the line skipped.
#pragma once

#include <string>
#include <vector>

#include "support/koerror.h"
#include "support/xlog.h"
#include "toolchain/asm/koasm.h"

struct KoLineRun {
    std::vector<KoParserCmd> lines;  // complete lines in order
    std::vector<std::string> log;    // message lines in order
};

inline KoLineRun RunLines(KoAsm& as, const std::string& source, const char* file = "prog.kas") {
    KoLineRun out;
    KoToken lexer(source);
    KoParser parser;
    std::string text;
    std::string lastText;  // text of the token read last
    int32_t lastColumn = 0;
    bool ended = false;
    auto log = [&](int32_t line, int32_t column, const KoError& e) {
        out.log.push_back(XLog::BuildError(file, line, column, 0, e.what()));
    };
    while (!ended) {
        bool failed = false;
        try {
            const KoToken::Typ kind = lexer.Next(text);
            if (kind == KoToken::Eof) ended = true;
            lastText = text;
            try {
                const KoParser::ID id = as.GetTokenTyp(kind, text);
                const int result = parser.Parse(id, text, lastColumn);
                lastColumn = lexer.column;
                if (result == KoParser::kComplete) {
                    out.lines.push_back(parser.Line());
                    as.AnalyseCmd(parser.Line());
                    lastColumn = 0;
                }
            } catch (const KoError& e) {
                log(text == "eol" ? lexer.line : lexer.line + 1, lastColumn, e);
                failed = true;
            }
        } catch (const KoError& e) {
            log(lexer.line + 1, lexer.column, e);
            failed = true;
        }
        if (!failed) continue;
        as.ForgetCurrent();
        try {
            while (!ended && lastText != "eol") {
                if (lexer.Next(lastText) == KoToken::Eof) ended = true;
            }
        } catch (const KoError& e) {
            log(lexer.line + 1, lexer.column, e);
            ended = true;
        }
        parser.Reset();
        lastColumn = 0;
    }
    return out;
}
