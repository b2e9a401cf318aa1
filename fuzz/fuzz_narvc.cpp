// NARV-C sources through the whole compiler (lexer, grammar, tree builders,
// symbol table and code generator): a compilation never crashes, hangs or
// leaks on any bytes; every problem is a message line and a false result.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "support/xlog.h"
#include "toolchain/compiler/kocompiler.h"

namespace {

struct Workspace {
    Workspace() {
        char pattern[] = "/tmp/kocmp-fuzz-XXXXXX";
        if (mkdtemp(pattern)) dir = pattern;
        source = dir + "/fuzz.kcs";
        output = dir + "/fuzz.kas";
        XLog::OpenStream(new std::ostream(nullptr));  // messages are dropped
    }
    ~Workspace() {
        if (dir.empty()) return;
        std::remove(source.c_str());
        rmdir(dir.c_str());
    }
    std::string dir, source, output;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Workspace ws;
    if (ws.dir.empty()) return 0;
    FILE* f = std::fopen(ws.source.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    KoCompiler compiler;
    compiler.Compile(ws.source.c_str(), ws.output.c_str(), nullptr, nullptr);
    std::remove(ws.output.c_str());
    std::remove((ws.dir + "/fuzz.~as").c_str());
    return 0;
}
