// "$(VTC)", "$(TTC)", "$(PTC)": the resource converters turn a variable,
// text-list or palette file into assembler source.
#include <string>

#include "toolchain/asm/koasm.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

namespace {

using Converter = bool (KoAsm::*)(const char* source, const char* destination, bool wide);

// Switches /e and /x (8-bit or 16-bit target, the later one counts); names
// source and output (default: the source with ".kas"); a third name is passed
// over. A failed step records the completed output.
void RunConverter(KoMake& make, const char* text, Converter convert) {
    KoMakeCommand cmd;
    std::string output;
    KoMakeRunStep(
        make, text, "ex", 3, cmd,
        [&] {
            const char* src = cmd.Arg(0);
            std::string source;
            make.AddPathToExt(source, src, src);
            make.AddPathToExt(output, cmd.Arg(1) ? cmd.Arg(1) : src, ".kas");
            make.CheckNotInput({output}, {source});
            KoAsm as(KoMakeConfigName(make));
            if (!(as.*convert)(source.c_str(), output.c_str(), cmd.Last("ex") != 'e'))
                make.AddErrorDst(output.c_str());
        },
        [&] { make.AddErrorDst(output.c_str()); });
}

}  // namespace

void KoMakeVariableCommand(KoMake& make, const char* text) {
    RunConverter(make, text, &KoAsm::Variable);
}

void KoMakeTextCommand(KoMake& make, const char* text) {
    RunConverter(make, text, &KoAsm::Text);
}

void KoMakePaletteCommand(KoMake& make, const char* text) {
    RunConverter(make, text, &KoAsm::Palette);
}
