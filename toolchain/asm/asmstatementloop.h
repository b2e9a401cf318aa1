// The assembler's statement loop: reads the source token by token, turns each
// token into its parser ID (KoAsm::GetTokenTyp), runs it through the line
// parser and hands every complete line to KoAsm::AnalyseCmd. An error is
// logged with the file, line and column it belongs to; then the rest of the
// line is skipped and the loop goes on with the next line.
//
// KoAsm::Compile runs this loop over a source; the assembler's include stack,
// listing text and pragma position plug in through the virtual hooks, whose
// defaults read one source and report through XLog.
#pragma once

#include <cstdint>
#include <string>

#include "toolchain/asm/koasm.h"
#include "toolchain/asm/koparser.h"
#include "toolchain/asm/kotoken.h"

class KoAsmStatementLoop {
public:
    // A loop over the tokens of `lexer` for `as`; messages name `file`.
    KoAsmStatementLoop(KoAsm& as, KoToken& lexer, std::string file);
    virtual ~KoAsmStatementLoop();
    KoAsmStatementLoop(const KoAsmStatementLoop&) = delete;
    KoAsmStatementLoop& operator=(const KoAsmStatementLoop&) = delete;

    // Runs until the main source has ended. False when an error of the lexer
    // while a line was skipped ended the run early (its line is reported).
    bool Run();

    // The current file name (the name messages carry without a pragma file).
    const std::string& File() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }

protected:
    // Reads the next token; sets `mainEnded` when it ends the main source.
    // The default reads the lexer; an include stack switches sources here.
    virtual KoToken::Typ NextToken(std::string& text, bool& mainEnded);
    // Whether a statement asked for a source to be read next: the end of
    // the main source does not end the loop while one waits.
    virtual bool SourcePending() const;
    // A token was read in the normal flow (listing text).
    virtual void TokenRead(KoToken::Typ kind, const std::string& text);
    // A line is complete; the default hands it to KoAsm::AnalyseCmd.
    virtual void Analyse(KoParserCmd& line);
    // The rest of a line was skipped after an error.
    virtual void LineSkipped();
    // The file and line of messages: the pragma position when one is set
    // (a line below 0: none), else the current file and the lexer's line.
    virtual std::string MessageFile() const;
    virtual int32_t PragmaLine() const;
    // Writes one message line; the default writes it to the message log.
    virtual void Report(const std::string& line);

    KoAsm& as_;
    KoToken& lexer_;
    KoParser parser_;

private:
    // Reports `text` (an error's own line) at a position of the current line.
    void ReportAt(int32_t line, int32_t column, const std::string& text);

    std::string file_;
};
