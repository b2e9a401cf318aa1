// Helpers of the compiler tests: a captured message log and a compilation
// context whose parts are bound by hand.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/xlog.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kolexer.h"
#include "toolchain/compiler/kosymtable.h"

// Collects the message lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        stream_ = new std::ostringstream();
        XLog::OpenStream(stream_);
    }
    ~LogCapture() { XLog::CloseStream(); }
    std::string Text() const { return stream_->str(); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(stream_->str());
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
    void Clear() { stream_->str(""); }

private:
    std::ostringstream* stream_;
};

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
