// Object files and libraries: reading frames and listing them never crash,
// whatever the bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/koerror.h"
#include "support/xlog.h"
#include "toolchain/link/koobjdata.h"

namespace {

// One scratch folder per process for the input file and its listing.
const std::string& ScratchDir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/kofuzzobjXXXXXX";
        const char* made = mkdtemp(tmpl);
        return std::string(made ? made : "/tmp");
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The dump reports damaged frames to the log; keep the fuzzer's output quiet.
    XLog::SetMessageHandler([](const char*) {});
    const std::string obj = ScratchDir() + "/in.obj";
    const std::string txt = ScratchDir() + "/in.txt";
    FILE* f = std::fopen(obj.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    KoObjData reader(obj.c_str());
    if (reader.OpenRead()) {
        try {
            for (auto frame = reader.ReadFrame(); frame->type != KoObjData::EndOfInput;
                 frame = reader.ReadFrame()) {
            }
        } catch (const KoError&) {
        }
    }
    reader.Close();

    KoObjData dump(obj.c_str());
    (void)dump.Interpret(txt.c_str());
    return 0;
}
