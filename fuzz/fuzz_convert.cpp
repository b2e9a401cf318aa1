// Variable, text-list and palette files: each converter writes its source or
// its messages on any input, for both targets, and never crashes.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>

#include "fuzz/fuzzworkdir.h"
#include "support/koerror.h"
#include "support/xlog.h"
#include "toolchain/asm/koasm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        // Messages go nowhere.
        XLog::OpenStream(new std::ostream(nullptr));
        return true;
    }();
    (void)quiet;
    const std::string& folder = KoFuzzWorkDir("kofuzzconvert");
    if (size == 0 || folder.empty()) return 0;
    // The first byte picks the converter and the target, the rest is the file.
    const unsigned pick = data[0] % 6;
    const std::string input = folder + "/in.ini";
    const std::string output = folder + "/out.kas";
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
