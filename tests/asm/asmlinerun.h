// Runs assembler text through the assembler's statement loop and keeps what
// it produced: the complete lines in order and the message lines in order.
#pragma once

#include <string>
#include <vector>

#include "toolchain/asm/asmstatementloop.h"
#include "toolchain/asm/koasm.h"

struct KoLineRun {
    std::vector<KoParserCmd> lines;  // complete lines in order
    std::vector<std::string> log;    // message lines in order
};

// The statement loop with its lines and messages caught instead of logged.
class KoRecordingLoop : public KoAsmStatementLoop {
public:
    KoRecordingLoop(KoAsm& as, KoToken& lexer, const char* file, KoLineRun& out)
        : KoAsmStatementLoop(as, lexer, file), out_(out) {}

protected:
    void Analyse(KoParserCmd& line) override {
        out_.lines.push_back(line);
        KoAsmStatementLoop::Analyse(line);
    }
    void Report(const std::string& line) override { out_.log.push_back(line); }

private:
    KoLineRun& out_;
};

inline KoLineRun RunLines(KoAsm& as, const std::string& source, const char* file = "prog.kas") {
    KoLineRun out;
    KoToken lexer(source);
    KoRecordingLoop loop(as, lexer, file, out);
    loop.Run();
    return out;
}
