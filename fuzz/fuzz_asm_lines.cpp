// Assembler text: the lexer and the line parser never crash, hang or leak on
// any bytes; every error is a message line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/koerror.h"
#include "toolchain/asm/asmrecords.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/asm/kocmdparam.h"
#include "toolchain/asm/koparser.h"
#include "toolchain/asm/kotoken.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KoAsm* as = [] {
        auto* a = new KoAsm;
        a->InitKeywords();
        a->AddCmd(KoCmdItem("moveAD", 2, "wl", 0));
        a->AddMacro(std::make_unique<KoMacroItem>("mac"));
        return a;
    }();
    KoToken lexer(std::string(reinterpret_cast<const char*>(data), size));
    std::string comment;
    lexer.commentTarget = &comment;
    KoParser parser;
    std::string text;
    int32_t lastColumn = 0;
    // Every call takes at least one character or ends the input.
    for (size_t guard = 0; guard <= 2 * size + 2; ++guard) {
        try {
            const KoToken::Typ kind = lexer.Next(text);
            if (parser.Parse(as->GetTokenTyp(kind, text), text, lastColumn) == KoParser::kComplete) {
                KoParserCmd copy = parser.Line();
                as->AnalyseCmd(copy);
                lastColumn = 0;
            } else {
                lastColumn = lexer.column;
            }
            if (kind == KoToken::Eof) return 0;
        } catch (const KoError& e) {
            if (e.what()[0] != ' ') __builtin_trap();
            parser.Reset();
        }
    }
    __builtin_trap();  // no end of input in sight
}
