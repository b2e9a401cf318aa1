// Download images: format recognition, the block readers, the image dump and
// patching a head value never crash or run away on any bytes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/fuzzworkdir.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/kolinker.h"
#include "toolchain/link/koreadfile.h"

namespace {

const std::string& WorkDir() {
    return KoFuzzWorkDir("fuzzimage");
}

// Reads blocks until the end, the first error, or a bound on the count.
template <typename Reader>
void ReadAll(const std::string& bytes, Reader read) {
    std::istringstream in(bytes);
    KoBuffer header(16, 0);
    KoBuffer data(16, 64);
    char type = 0;
    uint32_t length = 0;
    uint16_t check = 0;
    try {
        for (int n = 0; n < 10000 && in.peek() != std::char_traits<char>::eof(); ++n) {
            read(in, type, header, length, data, check);
        }
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (WorkDir().empty()) return 0;
    {
        std::istringstream in(bytes);
        (void)KoLinker::GetBinTyp(in);
    }
    ReadAll(bytes, KoLinker::ReadBlock8);
    ReadAll(bytes, KoLinker::ReadOldBlock16);
    ReadAll(bytes, KoLinker::ReadBlock16);

    const std::string image = WorkDir() + "/image.bin";
    const std::string text = WorkDir() + "/image.txt";
    {
        std::ofstream out(image, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    KoReadFile dump;
    (void)dump.Interpret(image.c_str(), text.c_str());

    static KoLinker linker(nullptr, nullptr);
    (void)linker.PatchBlock(image.c_str(), '<', 'd', "StartLH", 4, static_cast<uint32_t>(size));
    (void)linker.PatchBlock(image.c_str(), '0', 'c', "CommentLH", 3, 7);
    return 0;
}
