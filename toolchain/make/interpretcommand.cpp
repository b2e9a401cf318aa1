// "$(INTERPRET)": listings of download images and of object files.
#include <string>

#include "support/koreporter.h"
#include "support/messages.h"
#include "toolchain/link/koobjdata.h"
#include "toolchain/link/koreadfile.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

// Switches /b (a download image, the default) and /o (an object file or
// library); names source, listing (default: the source with ".txt"). A failed
// listing records the listing argument as written, or the completed listing
// when none was given.
void KoMakeInterpretCommand(KoMake& make, const char* text) {
    KoMakeCommand cmd;
    std::string listing;
    const auto record = [&] { make.AddErrorDst(cmd.Arg(1) ? cmd.Arg(1) : listing.c_str()); };
    KoMakeRunStep(
        make, text, "bo", 2, cmd,
        [&] {
            const char* src = cmd.Arg(0);
            std::string source;
            make.AddPathToExt(listing, cmd.Arg(1) ? cmd.Arg(1) : src, ".txt");
            make.AddPathToExt(source, src, src);
            make.CheckNotInput({listing}, {source});
            bool listed = false;
            KoReporter reporter;
            const bool ran = KoGuard(reporter, {kMsgObjNoMemory, 0}, [&] {
                if (cmd.Last("bo") == 'o') {
                    KoObjData object(source.c_str());
                    listed = object.Interpret(listing.c_str());
                } else {
                    KoReadFile image;
                    listed = image.Interpret(source.c_str(), listing.c_str());
                }
            });
            if (!ran || !listed) record();
        },
        record);
}
