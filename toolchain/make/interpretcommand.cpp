// "$(INTERPRET)": listings of download images and of object files.
#include <sys/stat.h>

#include <string>

#include "support/koreporter.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/link/koobjdata.h"
#include "toolchain/link/koreadfile.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/makecommands.h"
#include "toolchain/make/maketools.h"

namespace {

// The device and inode of the file `path`, all zero when there is none: a
// committed listing is a new file under the name.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
    static FileIdentity Of(const std::string& path) {
        FileIdentity id;
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) id = {st.st_dev, st.st_ino, true};
        return id;
    }
    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && device == o.device && inode == o.inode;
    }
};

}  // namespace

// Switches /b (a download image, the default) and /o (an object file or
// library); names source, listing (default: the source with ".txt"). A failed
// listing records the listing argument as written, or the completed listing
// when none was given.
void KoMakeInterpretCommand(KoMake& make, const char* text) {
    KoMakeCommand cmd;
    std::string listing;
    // A listing the dump finished, error lines and all, stays where it was
    // asked for; a stale one goes to its backup name.
    bool listingWritten = false;
    const auto record = [&] {
        make.AddErrorDst(cmd.Arg(1) ? cmd.Arg(1) : listing.c_str(),
                         listingWritten ? nullptr : listing.c_str());
    };
    KoMakeRunStep(
        make, text, "bo", 2, cmd,
        [&] {
            const char* src = cmd.Arg(0);
            std::string source;
            make.AddPathToExt(listing, cmd.Arg(1) ? cmd.Arg(1) : src, ".txt");
            make.AddPathToExt(source, src, src);
            make.CheckNotInput({listing}, {source});
            bool listed = false;
            const FileIdentity before = FileIdentity::Of(KoResolvePath(listing));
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
            const FileIdentity after = FileIdentity::Of(KoResolvePath(listing));
            listingWritten = after.exists && !(after == before);
            if (!ran || !listed) record();
        },
        record);
}
