// Output file, markers and declaration lines of the assembler text.
#include "toolchain/compiler/kocodegen.h"

#include "support/filenames.h"
#include "toolchain/compiler/kocompiler.h"
#include "toolchain/compiler/kofuncitem.h"
#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kovaritem.h"

namespace {

const char* const kHeaderLines[] = {
    "MEM_FLAGS EQU #$DF00", "FLAG_EQ EQU #$0002", "FLAG_GT EQU #$0004",
    "FLAG_LT EQU #$0001",   "FLAG_GE EQU #$0006", "FLAG_LE EQU #$0003",
};

}  // namespace

std::string HexImmediate(uint32_t value, int part) {
    if (part == 0) value &= 0xFFFF;
    if (part == 1) value >>= 16;
    char digits[16];
    int n = 0;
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
    out_.reset();
    auto stream = std::make_unique<std::ofstream>(name, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!stream->is_open() || !stream->good()) {
        compiler_->ErrorText(name, kMsgUnreadable);
        return false;
    }
    out_ = std::move(stream);
    OutHeader();
    return true;
}

bool KoCodeGen::Close(bool ok) {
    if (out_) {
        out_->flush();
        out_->close();
        if (!out_->good()) {
            compiler_->ErrorText(compiler_->OutputName().c_str(), kMsgWriteError);
            ok = false;  // a file that was not written whole never counts as output
        }
        moduleName_.clear();
        currentFunction = nullptr;
        out_.reset();
    }
    if (!ok && !compiler_->OutputName().empty()) MoveFileSic(compiler_->OutputName().c_str());
    return ok;
}

void KoCodeGen::OutCode() {
    if (!out_) return;
    if (buffer_.empty()) {
        compiler_->ErrorText("OutCode", kMsgInvalidOpcode);
        return;
    }
    *out_ << buffer_ << '\n';
    buffer_.clear();
}

void KoCodeGen::OutFile(const std::string& name) {
    if (!out_ || name == lastFile_) return;
    buffer_ = ".F \"" + name + "\"";
    OutCode();
    lastFile_ = name;
}

void KoCodeGen::OutLine(int32_t line) {
    if (!out_ || line == lastLine_) return;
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
    buffer_ = "\t";
    item->GetDeclaration(buffer_);
    OutCode();
}

void KoCodeGen::OutHighAdd(const KoVarItem* item, int32_t n) {
    if (!item || n == 0) return;
    if (n > 0) {
        buffer_ = "\taddAD " + HexImmediate(uint32_t(n), 0) + ", HIGH " + item->GetAsmName();
    } else {
        buffer_ = "\tsubDA HIGH " + item->GetAsmName() + ", " + HexImmediate(0u - uint32_t(n), 0);
    }
    OutCode();
}

std::string KoCodeGen::GetFunctionName() const {
    return currentFunction ? currentFunction->GetAsmName() : "";
}
