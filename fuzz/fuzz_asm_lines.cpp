// Assembler text: the statement loop with its lexer and line parser never
// crashes, hangs or leaks on any bytes; every error is a message line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolchain/asm/asmrecords.h"
#include "toolchain/asm/asmstatementloop.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/asm/kotoken.h"

namespace {

// Checks each message line instead of writing it.
class CheckingLoop : public KoAsmStatementLoop {
public:
    using KoAsmStatementLoop::KoAsmStatementLoop;

protected:
    void Report(const std::string& line) override {
        if (line.find(" Error ") == std::string::npos) __builtin_trap();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KoAsm* as = [] {
        auto* a = new KoAsm;
        a->InitKeywords();
        a->AddCmd(KoCmdItem("moveAD", 2, "wl", 0));
        a->AddMacro(std::make_unique<KoMacroItem>("mac"));
        return a;
    }();
    as->InitCmpTable();  // every input starts with empty symbol tables
    KoToken lexer(std::string(reinterpret_cast<const char*>(data), size));
    std::string comment;
    lexer.commentTarget = &comment;
    CheckingLoop loop(*as, lexer, "fuzz.kas");
    loop.Run();
    return 0;
}
