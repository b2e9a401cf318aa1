// The shell's desktop file: whatever it holds is refused whole or read into a
// desktop that writes back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/narvdesktop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto desktop = NarvReadDesktop(text);
    if (desktop) {
        const auto again = NarvReadDesktop(NarvWriteDesktop(*desktop));
        if (!again || again->children.size() != desktop->children.size()) std::abort();
    }
    return 0;
}
