#include "toolchain/make/maketools.h"

#include <strings.h>

#include <array>
#include <string>
#include <vector>

#include "support/kooutputfile.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"

namespace {

struct KoMakeCommandRow {
    const char* word;
    KoMakeTool step;  // null: the tool is not built yet (7008)
};

// The twelve command words and their build steps, in the order the engine
// compares the words. Adding a tool is one row: write its step as
// `void KoMakeXxxCommand(KoMake& make, const char* text)` in a source file of
// toolchain/make/ (xxxcommand.cpp, running KoMakeRunStep and refusing an
// output that is an input with KoMake::CheckNotInput), declare it in
// makecommands.h, put its name in place of the null below, link the tool's
// library in toolchain/make/CMakeLists.txt, and add the word to the list of
// built commands in tests/make/CMakeLists.txt, which makes the command-table
// test check the word's row in full.
constexpr std::array<KoMakeCommandRow, kCmdCount> kCommands = {{
    {"$(PRC)", KoMakePreprocessorCommand},
    {"$(HDR)", KoMakeHeaderCommand},
    {"$(CMP)", KoMakeCompilerCommand},
    {"$(ASM)", KoMakeAsmCommand},
    {"$(VTC)", KoMakeVariableCommand},
    {"$(TTC)", KoMakeTextCommand},
    {"$(PTC)", KoMakePaletteCommand},
    {"$(LINK)", KoMakeLinkCommand},
    {"$(LIB)", KoMakeLibCommand},
    {"$(INTERPRET)", KoMakeInterpretCommand},
    {"$(FILE)", KoMakeFileCommand},
    {"$(FIRMWARE)", KoMakeFirmwareCommand},
}};

// The steps of this process: the table's, unless a step was put in place.
std::array<KoMakeTool, kCmdCount>& Steps() {
    static std::array<KoMakeTool, kCmdCount> steps = [] {
        std::array<KoMakeTool, kCmdCount> s{};
        for (size_t i = 0; i < kCommands.size(); ++i)
            s[i] = kCommands[i].step;
        return s;
    }();
    return steps;
}

}  // namespace

int KoMakeCommandIndex(const char* word) {
    if (!word) return -1;
    for (size_t i = 0; i < kCommands.size(); ++i)
        if (strcasecmp(word, kCommands[i].word) == 0) return static_cast<int>(i);
    return -1;
}

bool KoMakeRegisterTool(const char* word, KoMakeTool tool) {
    const int index = KoMakeCommandIndex(word);
    if (index < 0) return false;
    Steps()[index] = tool;
    return true;
}

KoMakeTool KoMakeStepAt(int index) {
    return index < 0 || index >= kCmdCount ? nullptr : Steps()[static_cast<size_t>(index)];
}

KoMakeTool KoMakeFindTool(const char* word) {
    return KoMakeStepAt(KoMakeCommandIndex(word));
}

std::vector<std::string> KoMakeListNames(KoMake& make, const char* list) {
    std::vector<std::string> names;
    const std::string text = list ? list : "";
    for (size_t start = 0; start <= text.size();) {
        size_t plus = text.find('+', start);
        if (plus == std::string::npos) plus = text.size();
        if (plus > start) {
            const std::string part = text.substr(start, plus - start);
            names.emplace_back();
            make.AddPathToExt(names.back(), part.c_str(), part.c_str());
        }
        start = plus + 1;
    }
    return names;
}

void KoMakeWriteOutput(KoMake& make, const char* name, const std::string& bytes, KoDurability durability) {
    KoOutputFile file;
    if (!file.Open(KoResolvePath(name), durability)) make.Error(kMsgMakeWriteError, name);
    file.Write(bytes);
    if (!file.Good() || !file.Commit()) {
        file.Fail();
        make.Error(kMsgMakeWriteError, name);
    }
}

void KoMakeUnbuiltTool(KoMake& make, int index, const char* text) {
    const char* word = index >= 0 && index < kCmdCount ? kCommands[static_cast<size_t>(index)].word : "";
    // Lenient read of the line: only the names matter, to know the output.
    std::vector<std::string> args;
    std::string output;
    bool record = true;
    try {
        make.CmdStart(text);
        int kind = make.GetNextParam();
        if (index != kCmdLib)
            while (kind == KoMake::kTokenSwitch)
                kind = make.GetNextParam();
        while (kind == KoMake::kTokenWord) {
            args.emplace_back(make.tokenStart);
            kind = make.GetNextParam();
        }
    } catch (...) {
        // Nothing more is known; the output is taken from what was read.
    }
    make.CmdEnd();
    auto arg = [&](size_t i) { return i < args.size() ? args[i].c_str() : nullptr; };
    auto completed = [&](const char* ext) {
        const char* name = arg(1) ? arg(1) : arg(0);
        if (!make.AddPathToExt(output, name, ext)) output.clear();
    };
    switch (index) {
        case kCmdPrc:
            completed(".tmp");
            break;
        case kCmdHdr:
            make.AddPathToExt(output, arg(1) ? arg(1) : "narv.kch", ".kcs");
            if (!output.empty()) output.back() = 'h';
            break;
        case kCmdCmp:
        case kCmdVtc:
        case kCmdTtc:
        case kCmdPtc:
            completed(".kas");
            break;
        case kCmdAsm:
            completed(".obj");
            break;
        case kCmdLink:
            record = arg(0) != nullptr;
            if (record) output = arg(0);
            break;
        case kCmdLib:
            output = arg(0) ? arg(0) : "";
            break;
        case kCmdInterpret:
        case kCmdFile:
        case kCmdFirmware:
            record = arg(1) != nullptr;
            if (record) output = arg(1);
            break;
        default:
            record = false;
            break;
    }
    if (record) make.AddErrorDst(output.c_str());
    make.Error(kMsgMakeInvalidInstruction, word);
}
