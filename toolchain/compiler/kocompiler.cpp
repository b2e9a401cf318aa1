// One compilation: parts, files, the parse, the end checks and the clean-up.
#include "toolchain/compiler/kocompiler.h"

#include "support/filenames.h"
#include "support/xlog.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocparser.h"
#include "toolchain/compiler/kolexer.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/koyystype.h"

KoCompiler::KoCompiler() {}

KoCompiler::~KoCompiler() {
    DestroyParts();
}

void KoCompiler::DestroyParts() {
    codeGen_.reset();
    symTable_.reset();
    parser_.reset();
    lexer_.reset();
}

void KoCompiler::AttachSymTable(std::unique_ptr<KoSymTable> table) {
    symTable_ = std::move(table);
}

void KoCompiler::AttachCodeGen(std::unique_ptr<KoCodeGen> codeGen) {
    codeGen_ = std::move(codeGen);
}

void KoCompiler::AttachLexer(std::unique_ptr<KoCLexer> lexer) {
    lexer_ = std::move(lexer);
}

bool KoCompiler::Compile(const char* source, const char* output, const char* definition, const char* test) {
    bool result = false;
    errorCount_ = 0;
    warningCount_ = 0;
    DestroyParts();
    sourceName_ = source ? source : "";
    outputName_ = output ? output : "";
    definitionName_ = definition ? definition : "";
    displayName_.clear();
    if (!sourceName_.empty()) {
        KoFileNameParts parts = KoFileNameParts::Split(sourceName_);
        parts.drive.clear();
        parts.dir.clear();
        displayName_ = parts.Join();
    }

    bool opened = false;
    try {
        parser_ = std::make_unique<KoCParser>();
        lexer_ = std::make_unique<KoCLexer>();
        codeGen_ = std::make_unique<KoCodeGen>(this);
        symTable_ = std::make_unique<KoSymTable>(this);
        if (parser_->create(lexer_.get(), this) && parser_->open(sourceName_.c_str(), outputName_.c_str(), test)) {
            opened = true;
            if (codeGen_->Open(outputName_.c_str())) {
                codeGen_->OutFile(displayName_);
                parser_->Parse();
                symTable_->CheckUnused();
                result = errorCount_ == 0;
            }
        }
    } catch (...) {
        result = false;
    }

    // Each clean-up step runs even when the one before threw.
    try {
        if (opened && parser_ && !parser_->close()) result = false;
    } catch (...) {
        result = false;
    }
    try {
        if (codeGen_) result = codeGen_->Close(result);
    } catch (...) {
        result = false;
    }

    DestroyParts();
    sourceName_.clear();
    outputName_.clear();
    definitionName_.clear();
    displayName_.clear();
    return result;
}

void KoCompiler::Line(int line) {
    if (lexer_) lexer_->SetLine(line - 1);
}

void KoCompiler::File(const char* name) {
    if (!name || !*name) return;
    displayName_ = name;
    if (codeGen_) codeGen_->OutFile(displayName_);
}

void KoCompiler::ErrorAt(int32_t line, int32_t column, const char* text, uint16_t number) {
    XLog log;
    log.WriteMsg(
        XLog::BuildError(displayName_.empty() ? nullptr : displayName_.c_str(), line, column, number, text));
    ++errorCount_;
}

void KoCompiler::WarningAt(int32_t line, int32_t column, const char* text, uint16_t number) {
    XLog log;
    log.WriteMsg(XLog::BuildWarning(displayName_.empty() ? nullptr : displayName_.c_str(), line, column,
                                    number, text));
    ++warningCount_;
}

void KoCompiler::Error(uint16_t number) {
    ErrorAt(-1, -1, nullptr, number);
}

void KoCompiler::ErrorText(const char* text, uint16_t number) {
    ErrorAt(-1, -1, text, number);
}

void KoCompiler::Warning(uint16_t number) {
    WarningAt(-1, -1, nullptr, number);
}

void KoCompiler::WarningText(const char* text, uint16_t number) {
    WarningAt(-1, -1, text, number);
}
