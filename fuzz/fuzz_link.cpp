// The whole link: any bytes given as an object file or as a library end in an
// image (16-bit, and 8-bit with comments, cross reference and reference tree)
// or in a message line, never in a crash or a walk without end.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/koerror.h"
#include "support/xlog.h"
#include "toolchain/link/kolinker.h"

namespace {

// One scratch folder per process for the input files.
const std::string& ScratchDir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/kofuzzlinkXXXXXX";
        const char* made = mkdtemp(tmpl);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

void Link(const std::string& module, bool target16) {
    KoLinker linker(nullptr, nullptr);
    try {
        linker.Link((ScratchDir() + "/out.bin").c_str(), nullptr, (ScratchDir() + "/out.crf").c_str(), false,
                    target16, !target16, !target16, !target16);
    } catch (const KoError&) {
    }
    try {
        linker.ReadModule(module.c_str());
        linker.CalculateData();
        linker.FixupItems();
    } catch (const KoError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    XLog::SetMessageHandler([](const char*) {});
    for (const char* name : {"/in.obj", "/in.lib"}) {
        const std::string path = ScratchDir() + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 0;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
        Link(path, true);
        Link(path, false);
    }
    return 0;
}
