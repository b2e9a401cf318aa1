// Output file, markers, operands, declarations and function frames of the
// assembler text.
#include "toolchain/compiler/kocodegen.h"

#include <sys/stat.h>
#include <unistd.h>

#include "support/escapes.h"
#include "support/filenames.h"
#include "support/kooutputfile.h"
#include "support/textfile.h"
#include "toolchain/compiler/koblockitem.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/kolabitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kosymtable.h"
#include "toolchain/compiler/kovaritem.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// OutHeader writes these in this order as the first lines of every output that Open creates.
const char* const kHeaderLines[] = {
    "MEM_FLAGS EQU #$DF00", "FLAG_EQ EQU #$0002", "FLAG_GT EQU #$0004",
    "FLAG_LT EQU #$0001",   "FLAG_GE EQU #$0006", "FLAG_LE EQU #$0003",
};

}  // namespace

std::string HexImmediate(uint32_t value, int part) {
    // Part 0 keeps the low 16 bits, part 1 the high 16, and any other part the whole value. For
    // example, 0x12345 gives #$2345 for part 0 and #$1 for part 1.
    if (part == 0) value &= 0xFFFF;
    if (part == 1) value >>= 16;
    char digits[16];
    int n = 0;
    // Digits are collected lowest first and written back reversed, in upper case with no leading
    // zeros. The do-while makes 0 give #$0.
    do {
        digits[n++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    std::string out = "#$";
    while (n > 0)
        out += digits[--n];
    return out;
}

KoCodeGen::~KoCodeGen() {}

bool KoCodeGen::Open(const char* name) {
    if (!name) return false;
    moduleName_ = KoFileNameParts::Split(name).name;
    currentFunction = nullptr;
    // Any earlier output is dropped before the new one is opened. On failure out_ stays empty, so
    // every later Out call writes nothing.
    out_.reset();
    auto output = std::make_unique<KoOutputFile>();
    if (!output->Open(name, KoDurability::kIntermediate)) {
        compiler_->ErrorText(name, kMsgUnreadable);
        return false;
    }
    out_ = std::move(output);
    OutHeader();
    return true;
}

bool KoCodeGen::Close(bool ok) {
    if (out_) {
        // A file that was not written whole never counts as output.
        if (!out_->Good() || (ok && !out_->Commit())) {
            compiler_->ErrorText(compiler_->OutputName().c_str(), kMsgWriteError);
            ok = false;
        }
        if (out_->IsOpen()) out_->Fail();
        moduleName_.clear();
        currentFunction = nullptr;
        out_.reset();
    } else if (!ok) {
        // A failed compilation leaves no output under its name, not even one
        // of an earlier run; a file the user protected stays.
        const std::string name = KoOutputFile::FollowLinks(KoResolvePath(compiler_->OutputName()));
        struct stat st {};
        // The name is resolved and its links followed first. Only a regular file that has a write
        // bit in its mode and that this process may write is passed to MoveFileSic.
        if (!name.empty() && stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            (st.st_mode & 0222) != 0 && access(name.c_str(), W_OK) == 0)
            MoveFileSic(name.c_str());
    }
    return ok;
}

void KoCodeGen::OutCode() {
    if (!out_) return;
    // An empty line is reported instead of written. A written line clears the buffer for the next
    // one.
    if (buffer_.empty()) {
        compiler_->ErrorText("OutCode", kMsgInvalidOpcode);
        return;
    }
    out_->Stream() << buffer_ << '\n';
    buffer_.clear();
}

void KoCodeGen::OutFile(const std::string& name) {
    // A declaration whose file was never recorded keeps the current file.
    if (!out_ || name.empty() || name == lastFile_) return;
    // A quote or backslash of the name is escaped, as the assembler reads
    // the string back.
    buffer_ = ".F " + KoQuotedString(name);
    OutCode();
    lastFile_ = name;
}

void KoCodeGen::OutLine(int32_t line) {
    if (!out_ || line == lastLine_) return;
    // A line the assembler cannot take is marked 0, so that its messages name
    // no wrong line (the lexer warned at the first such line).
    if (line > kMaxMarkedLine) {
        line = 0;
        if (line == lastLine_) return;
    }
    buffer_ = ".L #" + std::to_string(static_cast<uint32_t>(line));
    OutCode();
    lastLine_ = line;
}

void KoCodeGen::OutHeader() {
    for (const char* line : kHeaderLines) {
        buffer_ = line;
        OutCode();
    }
}

void KoCodeGen::OutExternVariable(const KoVarItem* item) {
    if (!item) return;
    // The markers come before the declaration, so the assembler's messages about it name its own
    // file and line.
    OutFile(item->file);
    OutLine(item->line);
    item->GetDeclaration(buffer_);
    OutCode();
}

void KoCodeGen::OutFunctionDeclaration(const KoFuncItem* item) {
    if (!item) return;
    OutFile(item->file);
    OutLine(item->line);
    item->GetDeclaration(buffer_);
    OutCode();
}

void KoCodeGen::OutData(const KoVarItem* item) {
    if (!item) return;
    // The declaration is built after a tab, so data lines are indented.
    buffer_ = "\t";
    item->GetDeclaration(buffer_);
    OutCode();
}

void KoCodeGen::OutHighAdd(const KoVarItem* item, int32_t n) {
    if (!item || n == 0) return;
    // An n of 0 writes nothing. A negative n becomes a subtraction of its size, taken in unsigned
    // arithmetic: n = -3 gives subDA HIGH name, #$3, and n = 2 gives addAD #$2, HIGH name.
    if (n > 0) {
        buffer_ = "\taddAD " + HexImmediate(uint32_t(n), 0) + ", HIGH " + item->GetAsmName();
    } else {
        buffer_ = "\tsubDA HIGH " + item->GetAsmName() + ", " + HexImmediate(0u - uint32_t(n), 0);
    }
    OutCode();
}

std::string KoCodeGen::GetFunctionName() const {
    // Empty outside a function, which makes the ENDD and END lines start with a space.
    return currentFunction ? currentFunction->GetAsmName() : "";
}

void KoCodeGen::Put(std::string_view mnemonic, std::initializer_list<std::string_view> operands) {
    // A pending line is written first. The new one stays in the buffer, so a caller may extend it
    // before OutCode. For example, jmpr with L1 gives a tab and jmpr L1, and ret with no operands
    // gives a tab and ret.
    if (!buffer_.empty()) OutCode();
    buffer_ = "\t";
    buffer_ += mnemonic;
    const char* separator = " ";
    for (std::string_view operand : operands) {
        buffer_ += separator;
        buffer_ += operand;
        separator = ", ";
    }
}

void KoCodeGen::PutNow(std::string_view mnemonic, std::initializer_list<std::string_view> operands) {
    Put(mnemonic, operands);
    OutCode();
}

void KoCodeGen::Gen(KoYYSTYPE* expression) {
    // The pending line is written first, so the expression's code follows it in order.
    if (!buffer_.empty()) OutCode();
    if (expression) expression->Generate();
}

std::string KoCodeGen::LabelText(const KoYYSTYPE* node) {
    const KoLabItem* label = node ? node->Label() : nullptr;
    // Name plus suffix; a missing node or label gives an empty string.
    return label ? label->name + label->suffix : std::string();
}

namespace {

// The class of an operand bound to `item` through `node`.
int ClassOf(const KoVarItem* item, const KoYYSTYPE* node) {
    // The checks run in this order, so a pointer counts as kPointer even when a variable
    // subscripts it, and a variable subscript wins over the resource area.
    if (item->typeWord & kTypePointer) return KoCodeGen::kPointer;
    if (node->dims && node->dims->state == KoDimList::kVariable) return KoCodeGen::kIndexed;
    if (item->areaWord & kAreaResources) return KoCodeGen::kResource;
    return KoCodeGen::kDirect;
}

}  // namespace

int KoCodeGen::GetOperand(KoYYSTYPE* node, uint32_t& typeWord, std::string& text) {
    typeWord = 0;
    text.clear();
    if (!node) return kNone;
    if (node->kind == kKindVarRef || node->kind == kKindVarArg) {
        if (!node->var) return kNone;
        int32_t index = 0;
        // Without dimensions the index is 0; a variable subscript gives -1, and a constant one
        // gives the list's product.
        if (node->dims) index = node->dims->state == KoDimList::kVariable ? -1 : node->dims->product;
        typeWord = node->var->typeWord;
        text = node->var->GetAsmName(index);
        return ClassOf(node->var, node);
    }
    // A node not marked as an operand can only be a constant or a call's result. A constant is
    // written in decimal, unlike HexImmediate.
    if (!(node->classWord & kClassOperand)) {
        if (node->kind == kTokConstant) {
            typeWord = node->typeWord;
            text = "#" + std::to_string(node->value);
            return kConstant;
        }
        if (node->kind != kKindCall) return kNone;
        const KoVarItem* item = nullptr;
        if (node->storageWord & kStoreInline) {
            // The node that received the expansion's result; looked at once.
            KoNodePtr result = std::move(node->right);
            if (result && result->IsVariableNode()) item = result->var;
        } else if (node->func) {
            item = node->func->result.get();
        }
        if (!item) return kNone;
        typeWord = item->typeWord;
        text = item->GetAsmName(-1);
        return kDirect;
    }
    // Any other operand node is named as a whole variable (index -1).
    if (!node->var) return kNone;
    typeWord = node->var->typeWord;
    text = node->var->GetAsmName(-1);
    return ClassOf(node->var, node);
}

void KoCodeGen::Variable(KoYYSTYPE* node) {
    // Inside a function a variable standing alone as a statement ("x;") has
    // no code; only declarations outside functions write data lines.
    if (!node || currentFunction) return;
    OutLine(node->line);
    OutData(node->var);
}

void KoCodeGen::ExternVariable(KoYYSTYPE* node) {
    if (!node || !node->var) return;
    // An initialiser is reported, yet the file and line are still recorded for OutExternVariable.
    if (node->var->inits) node->Error(kMsgImportInit);
    node->var->file = compiler_->DisplayName();
    node->var->line = node->line;
}

void KoCodeGen::FunctionPrototype(KoYYSTYPE* node) {
    if (!node || !node->func) return;
    // Recorded for OutFunctionDeclaration, which writes these markers before the declaration.
    node->func->file = compiler_->DisplayName();
    node->func->line = node->line;
}

void KoCodeGen::Function(KoYYSTYPE* node) {
    if (!node) return;
    // Set first, so that the statements and FunctionData that follow name this function. A node
    // without one clears it and writes only the line marker.
    currentFunction = node->func;
    OutLine(node->line);
    if (!currentFunction) return;
    buffer_.clear();
    currentFunction->GetDefinition(buffer_);
    OutCode();
}

void KoCodeGen::FunctionData(KoYYSTYPE* node) {
    if (!node) return;
    OutLine(node->line);
    KoSymTable* table = compiler_->SymTable();
    if (!table) return;
    bool wrote = false;
    // The root block and the inline blocks each write their data. The ENDD line follows only when
    // either wrote a line, so a function with only parameters gets none.
    if (table->rootBlock && table->rootBlock->WriteData(this, node)) wrote = true;
    if (table->inlineBlocks && table->inlineBlocks->WriteData(this, node)) wrote = true;
    if (wrote) {
        buffer_ = GetFunctionName() + " ENDD";
        OutCode();
    }
    // Entry code comes after the data, and only for the root block's tree.
    if (table->rootBlock) table->rootBlock->WriteEntryCode(this, node);
}

void KoCodeGen::FunctionEnd(KoYYSTYPE* node) {
    if (!node) return;
    // The name is read before currentFunction is cleared. After this, GetFunctionName is empty
    // until the next Function.
    buffer_ = GetFunctionName() + " END";
    OutCode();
    currentFunction = nullptr;
}

void KoCodeGen::Label(KoYYSTYPE* node) {
    if (!node || !node->Label()) return;
    buffer_ = LabelText(node) + ":";
    OutCode();
}

void KoCodeGen::Jump(KoYYSTYPE* node) {
    if (!node || !node->Label()) return;
    PutNow("jmpr", {LabelText(node)});
}
