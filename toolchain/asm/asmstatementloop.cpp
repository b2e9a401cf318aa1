#include "toolchain/asm/asmstatementloop.h"

#include <utility>

#include "support/koerror.h"
#include "support/xlog.h"

KoAsmStatementLoop::KoAsmStatementLoop(KoAsm& as, KoToken& lexer, std::string file)
    : as_(as), lexer_(lexer), file_(std::move(file)) {}

KoAsmStatementLoop::~KoAsmStatementLoop() = default;

KoToken::Typ KoAsmStatementLoop::NextToken(std::string& text, bool& mainEnded) {
    const KoToken::Typ kind = lexer_.Next(text);
    if (kind == KoToken::Eof) mainEnded = true;
    return kind;
}

bool KoAsmStatementLoop::SourcePending() const {
    return false;
}

void KoAsmStatementLoop::TokenRead(KoToken::Typ, const std::string&) {}

void KoAsmStatementLoop::Analyse(KoParserCmd& line) {
    as_.AnalyseCmd(line);
}

void KoAsmStatementLoop::LineSkipped() {}

std::string KoAsmStatementLoop::MessageFile() const {
    return file_;
}

int32_t KoAsmStatementLoop::PragmaLine() const {
    return -1;
}

void KoAsmStatementLoop::Report(const std::string& line) {
    XLog().WriteMsg(line);
}

void KoAsmStatementLoop::ReportAt(int32_t line, int32_t column, const std::string& text) {
    const int32_t pragmaLine = PragmaLine();
    const std::string file = MessageFile();
    Report(XLog::BuildError(file.c_str(), pragmaLine >= 0 ? pragmaLine : line, column, 0, text.c_str()));
}

bool KoAsmStatementLoop::Run() {
    std::string text;
    KoToken::Typ lastKind = KoToken::Symbol;  // kind of the token read last
    std::string lastText;                     // its text
    int32_t lastColumn = 0;                   // where the previous token of the line ended
    bool ended = false;
    parser_.Reset();
    for (;;) {
        // An INCLUDE on the last line, without a line end, is still read.
        if (ended && SourcePending()) ended = false;
        if (ended || as_.ErrorLimitReached()) break;
        bool failed = false;
        try {
            const KoToken::Typ kind = NextToken(text, ended);
            lastKind = kind;
            lastText = text;
            TokenRead(kind, text);
            bool complete = false;
            try {
                const KoParser::ID id = as_.GetTokenTyp(kind, text);
                complete = parser_.Parse(id, text, lastColumn) == KoParser::kComplete;
                lastColumn = lexer_.column;
            } catch (const KoError& e) {
                // The line end of an "eol" token is counted already: the
                // message names the line that the token ends.
                ReportAt(text == "eol" ? lexer_.line : lexer_.line + 1, lastColumn, e.what());
                failed = true;
            }
            if (complete) {
                try {
                    Analyse(parser_.Line());
                } catch (const KoError& e) {
                    // A handler's message carries its own position.
                    as_.TakeRecordedMacro();
                    const int32_t pragmaLine = PragmaLine();
                    const std::string file = MessageFile();
                    Report(XLog::BuildError(file.c_str(), pragmaLine, 0, 0, e.what()));
                    failed = true;
                }
                lastColumn = 0;
            }
        } catch (const KoError& e) {
            ReportAt(lexer_.line + 1, lexer_.column, e.what());
            failed = true;
        }
        if (!failed) continue;

        // The rest of the line is skipped, up to its line end or the end of
        // the source that holds it.
        as_.ForgetCurrent();
        auto lineEnded = [&] {
            return lastKind == KoToken::Eof || (lastKind == KoToken::Symbol && lastText == "eol");
        };
        try {
            while (!ended && !lineEnded())
                lastKind = NextToken(lastText, ended);
        } catch (const KoError& e) {
            ReportAt(lexer_.line + 1, lexer_.column, e.what());
            return false;
        }
        LineSkipped();
        parser_.Reset();
        lastColumn = 0;
    }
    return true;
}
