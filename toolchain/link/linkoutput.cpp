/*
 * Opens a linker output at the resolved path; the result is null for an empty name or a failed
 * open.
 */
#include "toolchain/link/linkoutput.h"

#include "support/textfile.h"

std::unique_ptr<KoOutputFile> KoOpenLinkOutput(const std::string& path, KoDurability durability) {
    if (path.empty()) return nullptr;
    auto output = std::make_unique<KoOutputFile>();
    if (!output->Open(KoResolvePath(path), durability)) return nullptr;
    return output;
}
