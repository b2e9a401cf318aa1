// Assembler source: a whole run of the assembler on any bytes, with the kit's
// instruction list, never crashes, hangs or leaks; what it reports are
// message lines, and a failed run leaves its object under the backup name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzzworkdir.h"
#include "support/koerror.h"
#include "support/xlog.h"
#include "toolchain/asm/koasm.h"

namespace {

void Check(const char* line) {
    if (!line || std::string(line).find(" Error ") == std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        XLog::SetMessageHandler(Check);
        return true;
    }();
    (void)once;
    const std::string& folder = KoFuzzWorkDir("fuzzasm");
    if (folder.empty()) return 0;
    const std::string source = folder + "/fuzz.kas";
    const std::string object = folder + "/fuzz.obj";
    {
        std::ofstream out(source, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // One assembler for every input, as every run starts afresh; the first
    // input's target decides the kit's list it keeps.
    static KoAsm as;
    try {
        const bool ok = as.Compile(source.c_str(), object.c_str(), nullptr, true, size % 2 == 0, false, false);
        if (ok == as.Failed()) __builtin_trap();
    } catch (const KoError& e) {
        Check(e.what());
    }
    unlink(object.c_str());
    unlink((folder + "/fuzz.~bj").c_str());
    return 0;
}
