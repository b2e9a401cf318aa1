// One compilation: parts, files, the parse, the end checks and the clean-up.
#include "toolchain/compiler/kocompiler.h"

#include "support/filenames.h"
#include "support/filestatus.h"
#include "toolchain/compiler/kocodegen.h"
#include "toolchain/compiler/kocparser.h"
#include "toolchain/compiler/kolexer.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// The two message numbers handed to each KoGuard below.
constexpr KoToolMessages kCompilerMessages{kMsgNoMemory, kMsgInternal};

}  // namespace

KoCompiler::KoCompiler() {}

KoCompiler::~KoCompiler() {
    DestroyParts();
}

// Resets the parts in this order. A reset of an empty pointer does nothing, so this runs safely
// before a compilation, after it and from the destructor.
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

// Resets the counts and drops any part attached or left from an earlier run. Null names become
// empty. The display name is the source name with its drive and directory cleared.
bool KoCompiler::Compile(const char* source, const char* output, const char* definition, const char* test) {
    bool result = false;
    reporter_.Reset();
    DestroyParts();
    sourceName_ = source ? source : "";
    outputName_ = output ? output : "";
    definitionName_ = definition ? definition : "";
    reporter_.SetDisplayName(std::string());
    if (!sourceName_.empty()) {
        KoFileNameParts parts = KoFileNameParts::Split(sourceName_);
        parts.drive.clear();
        parts.dir.clear();
        reporter_.SetDisplayName(parts.Join());
    }

    // An output named as the source would destroy it: refused (the output
    // cannot be opened) before anything is opened, written or moved.
    if (KoSameFile(sourceName_, outputName_)) {
        // The names are cleared so that the accessors report nothing once the call returns, as
        // after a full compilation.
        ErrorText(outputName_.c_str(), kMsgUnreadable);
        sourceName_.clear();
        outputName_.clear();
        definitionName_.clear();
        reporter_.SetDisplayName(std::string());
        return false;
    }

    // Whatever escapes a step is logged by the guard and fails the compilation.
    bool opened = false;
    // The symbol table must exist before create, which refuses a compiler without one. The output
    // is opened only after the source was, and `opened` records that the parser's input must be
    // closed later.
    if (!KoGuard(reporter_, kCompilerMessages, [&] {
            parser_ = std::make_unique<KoCParser>();
            lexer_ = std::make_unique<KoCLexer>();
            codeGen_ = std::make_unique<KoCodeGen>(this);
            symTable_ = std::make_unique<KoSymTable>(this);
            if (parser_->create(lexer_.get(), this) &&
                parser_->open(sourceName_.c_str(), outputName_.c_str(), test)) {
                opened = true;
                if (codeGen_->Open(outputName_.c_str())) {
                    codeGen_->OutFile(DisplayName());
                    parser_->Parse();
                    symTable_->CheckUnused();
                    // True only when neither the parse nor the unused-symbol check counted an
                    // error.
                    result = ErrorCount() == 0;
                }
            }
        }))
        result = false;

    // Each clean-up step runs even when the one before threw.
    if (!KoGuard(reporter_, kCompilerMessages, [&] {
            // The parser is closed only when its open succeeded. A read error found here turns a
            // good result false.
            if (opened && parser_ && !parser_->close()) result = false;
        }))
        result = false;
    if (!KoGuard(reporter_, kCompilerMessages, [&] {
            // Close gets the result so far and may turn it false after a failed write. That final
            // value decides between the output name and the backup name.
            if (codeGen_) result = codeGen_->Close(result);
        }))
        result = false;

    // The parts are destroyed and the names cleared, so the accessors give none between
    // compilations.
    DestroyParts();
    sourceName_.clear();
    outputName_.clear();
    definitionName_.clear();
    reporter_.SetDisplayName(std::string());
    return result;
}

void KoCompiler::Line(int line) {
    // The line is stored one lower, so that the next line read is counted as `line`: Line(10)
    // stores 9.
    if (lexer_) lexer_->SetLine(line - 1);
}

void KoCompiler::File(const char* name) {
    // A null or empty name changes neither the display name nor the output.
    if (!name || !*name) return;
    reporter_.SetDisplayName(name);
    if (codeGen_) codeGen_->OutFile(DisplayName());
}

void KoCompiler::ErrorAt(int32_t line, int32_t column, const char* text, uint16_t number) {
    reporter_.Error(line, column, number, text);
}

void KoCompiler::WarningAt(int32_t line, int32_t column, const char* text, uint16_t number) {
    reporter_.Warning(line, column, number, text);
}

// A position of -1, -1 stands for no source position in these four reporters.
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
