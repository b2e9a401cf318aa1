// The compiler library's entry: one NARV-C compilation from preprocessed text to
// assembler text, with the reporters that count its messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "support/koexport.h"
#include "support/koreporter.h"

class KoCLexer;
class KoCodeGen;
class KoCParser;
class KoSymTable;

class KO_EXPORT KoCompiler {
public:
    KoCompiler();
    ~KoCompiler();
    KoCompiler(const KoCompiler&) = delete;
    KoCompiler& operator=(const KoCompiler&) = delete;

    // Compiles `source` into the assembler text `output`; true when no error was
    // reported and both files were read and written whole. A failed compilation
    // moves the output to its backup name. An output named as the source is
    // refused with 1076 and touches nothing. `definition` is kept, `test` unused.
    bool Compile(const char* source, const char* output, const char* definition, const char* test);

    // Sets the lexer's line so that the next line read gets the number `line`.
    void Line(int line);
    // Makes `name` the display name and marks the file change in the output.
    void File(const char* name);

    // Reporters without a source position; each writes one log line and counts
    // it through the run's reporter.
    void Error(uint16_t number);
    void ErrorText(const char* text, uint16_t number);
    void Warning(uint16_t number);
    void WarningText(const char* text, uint16_t number);
    // The same at a position (used by the syntax-tree node's reporters).
    void ErrorAt(int32_t line, int32_t column, const char* text, uint16_t number);
    void WarningAt(int32_t line, int32_t column, const char* text, uint16_t number);

    const std::string& DisplayName() const { return reporter_.DisplayName(); }
    const std::string& SourceName() const { return sourceName_; }
    const std::string& OutputName() const { return outputName_; }
    int32_t ErrorCount() const { return reporter_.Errors(); }
    int32_t WarningCount() const { return reporter_.Warnings(); }
    // Whether the compilation met the error limit: the lexer then ends the input.
    bool Stopped() const { return reporter_.Stopped(); }

    // The parts of the running compilation (none between compilations).
    KoCParser* Parser() const { return parser_.get(); }
    KoCLexer* Lexer() const { return lexer_.get(); }
    KoCodeGen* CodeGen() const { return codeGen_.get(); }
    KoSymTable* SymTable() const { return symTable_.get(); }
    // Hands a part to the compiler outside `Compile` (tools and tests that drive
    // one part alone); the compiler owns it from now on and destroys the old one.
    void AttachSymTable(std::unique_ptr<KoSymTable> table);
    void AttachCodeGen(std::unique_ptr<KoCodeGen> codeGen);
    void AttachLexer(std::unique_ptr<KoCLexer> lexer);

private:
    void DestroyParts();

    std::unique_ptr<KoCParser> parser_;
    std::unique_ptr<KoCLexer> lexer_;
    std::unique_ptr<KoCodeGen> codeGen_;
    std::unique_ptr<KoSymTable> symTable_;
    std::string sourceName_;
    std::string outputName_;
    std::string definitionName_;
    KoReporter reporter_;  // display name and counts of the run
};
