// The colour table of a bitmap file and the palette bytes of the clipboard:
// any bytes give a table that lies within them or none, and a palette read
// from bytes is written back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "components/kologpalette.h"
#include "editors/palette/model/kobmppalette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto table = KoPalEdt::ParseBitmapPalette(bytes)) {
        if (table->Count() < 1 || table->Count() > 256 || static_cast<size_t>(table->Count()) * 3 > size)
            __builtin_trap();
    }
    if (const auto palette = Kovra::KoLogPalette::FromBytes(bytes)) {
        const std::string written = palette->ToBytes();
        if (bytes.substr(0, written.size()) != written) __builtin_trap();
    }
    return 0;
}
