// What changes the input rather than the code: INCLUDE, macro calls with the
// replay of their recorded lines, and the .F and .L pragmas that name the
// NARV-C source position of the messages.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/asm/asmfilenames.h"
#include "toolchain/asm/koasm.h"

namespace {

constexpr int kMacroDepth = 10;              // expansions active besides a new one
constexpr uint32_t kReplayedLines = 100000;  // macro body lines replayed in one run
constexpr uint32_t kIncludedFiles = 10000;   // files INCLUDE opens in one run

}  // namespace

void KoAsm::InsertInclude(KoParserCmd& line) {
    if (line.params.empty()) Error(kMsgAsmParamCount, "INCLUDE", line.column, -1);
    const KoCmdParam& operand = line.params.front();
    // The name as written, relative to the working folder; "\" and "/" both
    // separate folders, and a name that differs from the file only in
    // letter case finds it.
    const std::string path = KoResolvePath(operand.text);
    std::unique_ptr<std::ifstream> file = KoAsmOpenFile(path);
    if (!file->is_open() || !*file) Error(kMsgAsmCannotOpen, &operand);
    if (line.params.size() > 1) {
        file.reset();
        Error(kMsgAsmParamCount, "INCLUDE", line.column, -1);
    }
    // Sources that include each other can double their reading with every
    // level; a run reads a bounded number of them.
    if (++includedFiles_ > kIncludedFiles) Error(kMsgAsmNesting, &operand);
    RequestSource(std::move(file), operand.text, path);
}

void KoAsm::CallMacro(KoParserCmd& line, KoMacroItem* macro) {
    CheckNumParam(line, macro, static_cast<int>(line.params.size()));
    if (macroDepth_ > kMacroDepth) Error(kMsgAsmNesting, line.text.c_str(), line.column, -1);
    struct Depth {
        int& depth;
        int saved;
        ~Depth() { depth = saved; }
    } restore{macroDepth_, macroDepth_};
    ++macroDepth_;
    InsertMacro(line);
}

void KoAsm::InsertMacro(KoParserCmd& line) {
    const KoMacroItem* macro = FindMacro(line.text);
    if (!macro) Error(kMsgAsmInvalidInstruction, line.text.c_str(), line.column, -1);

    // The formal parameters stand for the call's operands while the body is
    // replayed; their bindings go, however the replay ends.
    struct Bindings {
        KoSymbolMap<std::unique_ptr<KoReplaceItem>>& table;
        std::vector<std::string> names;
        ~Bindings() {
            for (const std::string& name : names)
                table.Erase(name);
        }
    } bindings{replaceTable_, {}};
    for (size_t i = 0; i < macro->paramNames.size() && i < line.params.size(); ++i) {
        const std::string& formal = macro->paramNames[i];
        if (replaceTable_.Find(formal)) Error(kMsgAsmParamTwice, formal.c_str(), line.column, -1);
        replaceTable_.Insert(
            formal, std::make_unique<KoReplaceItem>(formal, std::make_unique<KoCmdParam>(line.params[i])));
        bindings.names.push_back(formal);
    }
    ForgetCurrent();

    // The recorded lines up to the macro's END, each handled like a line of
    // the source. A macro in the table is not changed while it is replayed,
    // so its lines are read where they lie: a call refused at its first line
    // costs nothing in proportion to the body.
    const std::vector<KoParserCmd>& body = macro->lines;
    for (size_t i = 0; i < body.size() && body[i].type != KoParser::TypEnd; ++i) {
        if (++replayedLines_ > kReplayedLines) Error(kMsgAsmNesting, line.text.c_str(), line.column, -1);
        KoParserCmd copy = body[i];
        AnalyseCmd(copy);
    }
}

void KoAsm::InsertPragma(KoParserCmd& line) {
    if (line.text.empty()) Error(kMsgAsmParamCount, "Pragma", line.column, -1);
    const char letter = line.text[0];
    if (letter != 'F' && letter != 'L') return;
    if (line.params.size() != 1) Error(kMsgAsmParamCount, line.text.c_str(), line.column, -1);
    const KoCmdParam& operand = line.params.front();
    if (letter == 'F') {
        pragmaFile_ = GetString(&operand);
    } else {
        const uint32_t value = GetValue(&operand);
        if (value > 65535) Error(kMsgAsmNumberFormat, &operand);
        pragmaLine_ = static_cast<int32_t>(value);
    }
}
