// The writer of one assembler text file: header, file and line markers,
// declarations, function frames, labels, jumps, calls, returns, conditions,
// moves and operators. The generation walk hands it one node at a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "support/kooutputfile.h"

class KoCompiler;
class KoFuncItem;
struct KoMoveOperands;
class KoVarItem;
class KoYYSTYPE;

class KoCodeGen {
public:
    // Operand classes of GetOperand.
    static constexpr int kNone = 0;
    static constexpr int kConstant = 1;
    static constexpr int kDirect = 2;
    static constexpr int kIndexed = 4;
    static constexpr int kPointer = 8;
    static constexpr int kResource = 16;
    // The largest line number the assembler takes in a ".L" marker.
    static constexpr int32_t kMaxMarkedLine = 65535;

    explicit KoCodeGen(KoCompiler* compiler) : compiler_(compiler) {}
    KoCodeGen(const KoCodeGen&) = delete;
    KoCodeGen& operator=(const KoCodeGen&) = delete;
    ~KoCodeGen();

    // Starts the output and writes the header; false with 1076.
    bool Open(const char* name);
    // Ends the output: a failed write gives 1077 and makes the result false.
    // A good result puts the text under the output name; otherwise what was
    // written goes to the backup name and an older output stays as it was.
    // Returns the result.
    bool Close(bool ok);
    // Flushes the line buffer as one line (1062 for an empty buffer).
    void OutCode();
    // A ".F" marker when the name differs from the last one written.
    void OutFile(const std::string& name);
    // A ".L" marker when the line differs from the last one written; a line
    // past kMaxMarkedLine is written as 0.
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
    // The operand text, class and type word of a node (a second look at an
    // inline call finds its result taken).
    int GetOperand(KoYYSTYPE* node, uint32_t& typeWord, std::string& text);

    // Node operations of the generation walk; each returns at once for none.
    void Variable(KoYYSTYPE* node);
    void ExternVariable(KoYYSTYPE* node);
    void FunctionPrototype(KoYYSTYPE* node);
    void Function(KoYYSTYPE* node);
    void FunctionData(KoYYSTYPE* node);
    void FunctionEnd(KoYYSTYPE* node);
    void Label(KoYYSTYPE* node);
    void Jump(KoYYSTYPE* node);
    void Call(KoYYSTYPE* node);
    void Temporary(KoYYSTYPE* node);
    void Return(KoYYSTYPE* node);
    void JumpTrue(KoYYSTYPE* node);
    void JumpFalse(KoYYSTYPE* node);
    void List(KoYYSTYPE* node);
    void InlineAsm(KoYYSTYPE* node);
    void Assign(KoYYSTYPE* node);

    // One compare instruction that sets the flag word.
    void Compare(KoYYSTYPE* node);
    // The conditional jump on `condition` to the label of `target`.
    void TestAndJump(KoYYSTYPE* condition, KoYYSTYPE* target, bool whenTrue);
    // The lines that copy the value of `source` into `destination`.
    void Move(KoYYSTYPE* destination, KoYYSTYPE* source);
    // Operators with two operands and with one.
    void BinaryOp(KoYYSTYPE* node);
    void UnaryOp(KoYYSTYPE* node);
    // Stores an updated array element back (when `operand` carries the mark);
    // `scratch` receives the element's address operand.
    void LoadIndex(bool wide, KoYYSTYPE* operand, const std::string& text, std::string& scratch);

    const std::string& ModuleName() const { return moduleName_; }
    void SetModuleName(const std::string& name) { moduleName_ = name; }
    bool IsOpen() const { return out_ != nullptr; }
    std::string& Buffer() { return buffer_; }

    KoFuncItem* currentFunction = nullptr;
    KoFuncItem* inlineFunction = nullptr;

private:
    // Builds the instruction line TAB mnemonic operands; a line still in the
    // buffer is flushed first.
    void Put(std::string_view mnemonic, std::initializer_list<std::string_view> operands);
    // The same, flushed at once.
    void PutNow(std::string_view mnemonic, std::initializer_list<std::string_view> operands);
    // The cases of Move, by the classes of source and destination.
    // A constant into a variable or an array element.
    void MoveConstant(const KoMoveOperands& m);
    // A resource identifier into a variable or an array element.
    void MoveResource(const KoMoveOperands& m);
    // A variable into a variable or an array element.
    void MoveDirect(const KoMoveOperands& m);
    // An array element into a variable or another element.
    void MoveElement(const KoMoveOperands& m);
    // A constant stored through a word pointer.
    void StoreConstantThroughPointer(const KoMoveOperands& m);
    // A variable's address, or its value stored through the pointer.
    void MoveIntoPointer(const KoMoveOperands& m);
    // The address of an array element into a pointer.
    void MoveElementAddressIntoPointer(const KoMoveOperands& m);
    // One pointer into another.
    void CopyPointer(const KoMoveOperands& m);
    // A value read through a pointer into a variable.
    void MoveThroughPointer(const KoMoveOperands& m);
    // Writes the code of `node`'s computed subscript and forms the element's
    // address in it (`mnemonic base, subscript`); returns the subscript's
    // operand, or empty text (1046) when the subscript is missing.
    std::string ElementAddress(const KoMoveOperands& m, KoYYSTYPE* node, const char* mnemonic,
                               const std::string& base);
    // The same for an element of the array `name`: `addAD OFFSET name, ...`.
    std::string ArrayElementAddress(const KoMoveOperands& m, KoYYSTYPE* node, const std::string& name);
    // The code of a subscript expression, after any line still in the buffer.
    void Gen(KoYYSTYPE* expression);
    // The text of a label reference: its name and suffix.
    static std::string LabelText(const KoYYSTYPE* node);

    KoCompiler* compiler_;
    std::string moduleName_;
    std::unique_ptr<KoOutputFile> out_;
    std::string buffer_;
    int32_t lastLine_ = -1;
    std::string lastFile_;
};

// The flag mask that a comparison of `kind` sets ("FLAG_LT" ... "FLAG_EQ").
const char* FlagMaskOf(int32_t kind);
// The low and high word of a 32-bit operand: "LOW x", "HIGH x".
inline std::string LowWord(const std::string& text) {
    return "LOW " + text;
}
inline std::string HighWord(const std::string& text) {
    return "HIGH " + text;
}

// "#$" and the hexadecimal digits of the low (part 0) or high (part 1) 16 bits,
// or of the whole value (any other part).
std::string HexImmediate(uint32_t value, int part);
