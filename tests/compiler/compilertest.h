// Helpers of the compiler tests: a captured message log and a compilation
// context whose parts are bound by hand.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kit/logcapture.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kolexer.h"
#include "toolchain/compiler/kosymtable.h"

// Collects the message lines written while it lives.
using LogCapture = KoLogCapture;

// A compiler with a symbol table and an emitter attached, outside Compile.
struct CompilerContext {
    explicit CompilerContext(const char* module = "prog") {
        auto ownTable = std::make_unique<KoSymTable>(&compiler);
        table = ownTable.get();
        compiler.AttachSymTable(std::move(ownTable));
        auto ownEmitter = std::make_unique<KoCodeGen>(&compiler);
        emitter = ownEmitter.get();
        emitter->SetModuleName(module);
        compiler.AttachCodeGen(std::move(ownEmitter));
    }
    KoCompiler compiler;
    KoSymTable* table;
    KoCodeGen* emitter;
};

// A lexer bound to nothing yet, kept by the context's compiler.
inline KoCLexer* AttachNewLexer(CompilerContext& ctx) {
    auto lexer = std::make_unique<KoCLexer>();
    KoCLexer* raw = lexer.get();
    ctx.compiler.AttachLexer(std::move(lexer));
    return raw;
}
