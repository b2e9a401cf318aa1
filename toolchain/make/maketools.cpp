#include "toolchain/make/maketools.h"

#include <strings.h>

#include <array>
#include <string>

#include "support/messages.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"

namespace {

constexpr std::array<const char*, 12> kCommandWords = {"$(PRC)", "$(HDR)",       "$(CMP)",  "$(ASM)",
                                                       "$(VTC)", "$(TTC)",       "$(PTC)",  "$(LINK)",
                                                       "$(LIB)", "$(INTERPRET)", "$(FILE)", "$(FIRMWARE)"};

constexpr int kFileIndex = 10;

// The registry; the file command is the engine's own and always present.
std::array<KoMakeTool, 12>& Tools() {
    static std::array<KoMakeTool, 12> tools = [] {
        std::array<KoMakeTool, 12> t{};
        t[kFileIndex] = KoMakeFileCommand;
        return t;
    }();
    return tools;
}

}  // namespace

int KoMakeCommandIndex(const char* word) {
    if (!word) return -1;
    for (size_t i = 0; i < kCommandWords.size(); ++i)
        if (strcasecmp(word, kCommandWords[i]) == 0) return static_cast<int>(i);
    return -1;
}

bool KoMakeRegisterTool(const char* word, KoMakeTool tool) {
    const int index = KoMakeCommandIndex(word);
    if (index < 0) return false;
    Tools()[index] = tool;
    return true;
}

KoMakeTool KoMakeFindTool(const char* word) {
    const int index = KoMakeCommandIndex(word);
    return index < 0 ? nullptr : Tools()[index];
}

void KoMakeUnbuiltTool(KoMake& make, const char* word, const char* text) {
    const int index = KoMakeCommandIndex(word);
    // Lenient read of the line: only the names matter, to know the output.
    std::vector<std::string> args;
    std::string output;
    bool record = true;
    try {
        make.CmdStart(text);
        int kind = make.GetNextParam();
        if (index != 8)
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
        case 0:
            completed(".tmp");
            break;
        case 1:
            make.AddPathToExt(output, arg(1) ? arg(1) : "narv.kch", ".KCS");
            if (!output.empty()) output.back() = 'H';
            break;
        case 2:
        case 4:
        case 5:
        case 6:
            completed(".kas");
            break;
        case 3:
            completed(".obj");
            break;
        case 7:
            record = arg(0) != nullptr;
            if (record) output = arg(0);
            break;
        case 8:
            output = arg(0) ? arg(0) : "";
            break;
        case 9:
        case 10:
        case 11:
            record = arg(1) != nullptr;
            if (record) output = arg(1);
            break;
        default:
            record = false;
            break;
    }
    if (record) {
        if (index == kFileIndex)
            make.KeepErrorDst(output.c_str());
        else
            make.AddErrorDst(output.c_str());
    }
    make.Error(kMsgMakeInvalidInstruction, word);
}
