// Message-log lines as the shell and the source editor read them back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/xlog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    XLogInfo info(line.c_str());
    (void)info;
    return 0;
}
