// Preprocessor: any bytes as a source never crash, hang or leak; includes of
// the source itself end at the include bound, doubling definitions and
// endless expansions at the expansion bound, and a source that multiplies
// itself at the bounds of the run's output and work.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "fuzz/fuzzworkdir.h"
#include "support/xlog.h"
#include "toolchain/preproc/kopreprocessor.h"

namespace {

// One scratch folder for the whole run, with the source and its output; in
// memory where the system offers it, since every output is flushed to disk.
// It goes with everything in it when the process ends.
const std::string& Folder() {
    return KoFuzzWorkDir("kofuzzprc", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (Folder().empty()) return 0;
    const std::string src = Folder() + "/main.kcs";
    const std::string dst = Folder() + "/main.tmp";
    const std::string csm = Folder() + "/main.csm";
    if (FILE* f = std::fopen(src.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    XLog::OpenStream(new std::ostringstream);
    {
        KoPreprocessor prc;
        prc.SetPath(Folder().c_str());
        prc.Compile(src.c_str(), dst.c_str(), nullptr, csm.c_str(), size % 2 == 1, false, size % 3 == 0);
    }
    XLog::CloseStream();
    return 0;
}
