// The frames a second start of an editor sends the running one: bytes from
// another process cut into frames, their command lines split into arguments.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/kohandover.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Kovra::KoFrameReader reader;
    // Fed in two pieces, as the bytes of a socket arrive.
    reader.Feed(bytes.substr(0, size / 2));
    while (auto frame = reader.Next())
        Kovra::KoSplitArguments(frame->data);
    reader.Feed(bytes.substr(size / 2));
    while (auto frame = reader.Next()) {
        const Kovra::KoStringList args = Kovra::KoSplitArguments(frame->data);
        Kovra::KoJoinArguments(args);
    }
    return 0;
}
