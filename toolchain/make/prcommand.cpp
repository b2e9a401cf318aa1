// "$(PRC)": runs the preprocessor on one source.
#include <string>

#include "support/messages.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"
#include "toolchain/preproc/kopreprocessor.h"

// Switches /d (read the definition file's defines), /i (listing prefixes),
// /p (checksum list); names source, output, definition file, checksum list.
// A failed step records the completed output, as far as it is formed.
void KoMakePreprocessorCommand(KoMake& make, const char* text) {
    KoMakeCommand cmd;
    std::string output;
    KoMakeRunStep(
        make, text, "dip", 4, cmd,
        [&] {
            const char* src = cmd.Arg(0);
            std::string source, definition, checksum;
            make.AddPathToExt(source, src, src);
            make.AddPathToExt(output, cmd.Arg(1) ? cmd.Arg(1) : src, ".tmp");
            if (cmd.Arg(2)) make.AddPathToExt(definition, cmd.Arg(2), ".def");
            make.AddPathToExt(checksum, cmd.Arg(3) ? cmd.Arg(3) : output.c_str(), ".csm");
            make.CheckNotInput({output, cmd.Has('p') ? checksum : std::string()}, {source, definition});

            KoPreprocessor prc;
            prc.SetPath(make.pathHdr.c_str());
            if (!prc.Compile(source.c_str(), output.c_str(), definition.c_str(), checksum.c_str(),
                             cmd.Has('i'), cmd.Has('d'), cmd.Has('p'))) {
                // An output named as one of the run's inputs was refused before
                // it was written; that input stays where it is.
                if (!prc.refusedOutput.empty()) {
                    make.KeepOnFailure(prc.refusedOutput);
                    make.Error(kMsgMakeParamCount, prc.refusedOutput.c_str());
                }
                make.AddErrorDst(output.c_str());
            }
        },
        [&] { make.AddErrorDst(output.c_str()); });
}
