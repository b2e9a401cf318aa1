// The writer of one assembler text file: header, file and line markers,
// declaration and data lines. The code of statements joins it with the
// generation walk.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

class KoCompiler;
class KoFuncItem;
class KoVarItem;

class KoCodeGen {
public:
    explicit KoCodeGen(KoCompiler* compiler) : compiler_(compiler) {}
    KoCodeGen(const KoCodeGen&) = delete;
    KoCodeGen& operator=(const KoCodeGen&) = delete;
    ~KoCodeGen();

    // Opens (truncates) the output and writes the header; false with 1076.
    bool Open(const char* name);
    // Closes the output; a failed stream gives 1077 and makes the result false.
    // When the result is false the output name is moved to its backup name.
    // Returns the result.
    bool Close(bool ok);
    // Flushes the line buffer as one line (1062 for an empty buffer).
    void OutCode();
    // A ".F" marker when the name differs from the last one written.
    void OutFile(const std::string& name);
    // A ".L" marker when the line differs from the last one written.
    void OutLine(int32_t line);
    // The six constant definitions.
    void OutHeader();
    // The EXTERN line of a pending variable and the line of a pending function.
    void OutExternVariable(const KoVarItem* item);
    void OutFunctionDeclaration(const KoFuncItem* item);
    // A data line: TAB and the item's declaration text.
    void OutData(const KoVarItem* item);
    // Entry code that adds `n` to (or subtracts it from) the high word of a pointer.
    void OutHighAdd(const KoVarItem* item, int32_t n);
    std::string GetFunctionName() const;

    const std::string& ModuleName() const { return moduleName_; }
    void SetModuleName(const std::string& name) { moduleName_ = name; }
    bool IsOpen() const { return out_ != nullptr; }
    std::string& Buffer() { return buffer_; }

    KoFuncItem* currentFunction = nullptr;
    KoFuncItem* inlineFunction = nullptr;

private:
    KoCompiler* compiler_;
    std::string moduleName_;
    std::unique_ptr<std::ofstream> out_;
    std::string buffer_;
    int32_t lastLine_ = -1;
    std::string lastFile_;
};

// "#$" and the hexadecimal digits of the low (part 0) or high (part 1) 16 bits,
// or of the whole value (any other part).
std::string HexImmediate(uint32_t value, int part);
