// Instruction-definition files: key values and ".pct" cache bytes never crash
// the parser, the cache reader or the formatter, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolchain/link/kocmdfile.h"
#include "toolchain/link/kocode.h"

namespace {

void Exercise(const KoCode::KoCmdParam& param) {
    std::string out, extra;
    for (long double v : {0.0L, 1.0L, -1.0L, 255.0L, 65535.0L, 4294967295.0L, 1e30L, -1e30L})
        (void)KoCode::FormatValue(param, v, out, extra);
    (void)KoCode::FormatString(param.format, "text", out, extra);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The bytes as one key value, as the profile hands it over (at most 254 characters).
    KoCode::KoCmdParam param;
    const std::string_view value = bytes.substr(0, bytes.find('\0')).substr(0, 254);
    if (KoParseCmdValue(value, param)) Exercise(param);

    // The bytes as a cache file: what is read is whole and is written back the same.
    KoCode::KoCmdBuffer list("/nonexistent/fuzz.ini");
    if (KoDecodeCmdCache(bytes, list)) {
        for (const auto& [key, cmd] : list.commands)
            for (const auto& [pkey, p] : cmd->keys)
                Exercise(*p);
        KoCode::KoCmdBuffer again("/nonexistent/fuzz.ini");
        const std::string encoded = KoEncodeCmdCache(list);
        if (!KoDecodeCmdCache(encoded, again) || KoEncodeCmdCache(again) != encoded) __builtin_trap();
    }
    list.changed = false;
    return 0;
}
