// Variable, text-list and palette files: each converter writes its source or
// its messages on any input, for both targets, and never crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "support/koerror.h"
#include "support/xlog.h"
#include "toolchain/asm/koasm.h"

namespace {

// A folder of this process for the input and the output, removed at exit.
char folder[] = "/tmp/kofuzzconvertXXXXXX";

void RemoveFolder() {
    for (const char* name : {"/in.ini", "/out.kas", "/out.~as"})
        unlink((std::string(folder) + name).c_str());
    rmdir(folder);
}

const char* Folder() {
    static const bool made = [] {
        if (!mkdtemp(folder)) std::abort();
        // Messages go nowhere.
        XLog::OpenStream(new std::ostream(nullptr));
        std::atexit(RemoveFolder);
        return true;
    }();
    (void)made;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the converter and the target, the rest is the file.
    const unsigned pick = data[0] % 6;
    const std::string input = std::string(Folder()) + "/in.ini";
    const std::string output = std::string(Folder()) + "/out.kas";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const bool wide = pick % 2 == 0;
    try {
        KoAsm as;
        switch (pick / 2) {
            case 0:
                as.Variable(input.c_str(), output.c_str(), wide);
                break;
            case 1:
                as.Text(input.c_str(), output.c_str(), wide);
                break;
            default:
                as.Palette(input.c_str(), output.c_str(), wide);
                break;
        }
    } catch (const KoError&) {
        // The kit's instruction list is missing: nothing to convert with.
    }
    return 0;
}
