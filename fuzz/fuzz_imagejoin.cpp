// Joining download images: any bytes as two images, joined by each of the
// three joiners; a bad image gets its message, nothing crashes or runs away.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzzworkdir.h"
#include "support/koerror.h"
#include "toolchain/make/komake.h"

namespace {

const std::string& WorkDir() {
    return KoFuzzWorkDir("fuzzjoin");
}

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (WorkDir().empty()) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first byte says where the first image ends.
    const size_t cut = size == 0 ? 0 : 1 + (static_cast<size_t>(data[0]) * (size - 1)) / 255;
    const std::string a = WorkDir() + "/a.bin";
    const std::string b = WorkDir() + "/b.bin";
    WriteFile(a, bytes.substr(size == 0 ? 0 : 1, cut > 1 ? cut - 1 : 0));
    WriteFile(b, bytes.substr(cut));
    const std::string list = a + "+" + b;
    const std::string out = WorkDir() + "/all.bin";
    static KoMake make(nullptr);
    for (auto join : {&KoMake::LinkMonoBin8, &KoMake::LinkMonoBin16, &KoMake::LinkMultiBin16}) {
        try {
            (make.*join)(out.c_str(), list.c_str());
        } catch (const KoError&) {
            // The image's message.
        }
    }
    return 0;
}
