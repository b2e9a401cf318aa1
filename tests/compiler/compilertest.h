// Helpers of the compiler tests: a captured message log and a compilation
// context whose parts are bound by hand.
#pragma once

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
        table = new KoSymTable(&compiler);
        compiler.AttachSymTable(table);
        emitter = new KoCodeGen(&compiler);
        emitter->SetModuleName(module);
        compiler.AttachCodeGen(emitter);
    }
    KoCompiler compiler;
    KoSymTable* table;
    KoCodeGen* emitter;
};
