// "$(ASM)": assembles one source into an object file.
#include <string>

#include "support/filenames.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

// Switches /c (identifiers keep their case), /d (pass the definition file),
// /e and /x (8-bit or 16-bit target, the later one counts), /l (listing),
// /m (map); names source, object file, definition file. A failed step
// records the completed object file.
void KoMakeAsmCommand(KoMake& make, const char* text) {
    KoMakeCommand cmd;
    std::string object;
    KoMakeRunStep(
        make, text, "cdexlm", 3, cmd,
        [&] {
            const char* src = cmd.Arg(0);
            std::string source, definition;
            make.AddPathToExt(source, src, src);
            make.AddPathToExt(object, cmd.Arg(1) ? cmd.Arg(1) : src, ".obj");
            const bool passDefinition = cmd.Has('d') || cmd.Arg(2);
            if (passDefinition) make.AddPathToExt(definition, cmd.Arg(2) ? cmd.Arg(2) : src, ".def");
            const bool map = cmd.Has('m');
            const bool listing = cmd.Has('l');

            // An output in the place of an input would destroy it: the input stays.
            make.CheckNotInput({object, map ? SetExt(object.c_str(), ".map") : std::string(),
                                listing ? SetExt(object.c_str(), ".lst") : std::string()},
                               {source, definition});

            KoAsm as(KoMakeConfigName(make));
            if (!as.Compile(source.c_str(), object.c_str(), passDefinition ? definition.c_str() : nullptr,
                            !cmd.Has('c'), cmd.Last("ex") != 'e', map, listing))
                make.AddErrorDst(object.c_str());
        },
        [&] { make.AddErrorDst(object.c_str()); });
}
