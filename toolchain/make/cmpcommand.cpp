// "$(CMP)": runs the NARV-C compiler on one source.
#include <string>

#include "toolchain/compiler/kocompiler.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

// Switch /d (pass the definition file); names source, output, definition
// file. The definition file is passed when /d is set or it is named; the
// compiler gets the source's ".tst" name as its fourth name. A failed step
// records the completed output, as far as it is formed.
void KoMakeCompilerCommand(KoMake& make, const char* text) {
    KoMakeCommand cmd;
    std::string output;
    KoMakeRunStep(
        make, text, "d", 3, cmd,
        [&] {
            const char* src = cmd.Arg(0);
            std::string source, definition, test;
            make.AddPathToExt(source, src, src);
            make.AddPathToExt(output, cmd.Arg(1) ? cmd.Arg(1) : src, ".kas");
            make.AddPathToExt(definition, cmd.Arg(2) ? cmd.Arg(2) : src, ".def");
            make.AddPathToExt(test, src, ".tst");
            const bool passDefinition = cmd.Has('d') || cmd.Arg(2);
            make.CheckNotInput({output}, {source, passDefinition ? definition : std::string()});

            KoCompiler compiler;
            if (!compiler.Compile(source.c_str(), output.c_str(),
                                  passDefinition ? definition.c_str() : nullptr, test.c_str()))
                make.AddErrorDst(output.c_str());
        },
        [&] { make.AddErrorDst(output.c_str()); });
}
