// INI text: lexing, lookups and edits never fail on any input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/inidocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KoIniDocument doc(text);
    // An unedited file is written back byte for byte.
    if (doc.Text() != text) __builtin_trap();
    for (const std::string& section : doc.Sections()) {
        for (const std::string& key : doc.Keys(section))
            (void)doc.Get(section, key);
    }
    doc.Set("Task", "_main", "1");
    doc.Set("New", "k", "v");
    doc.DeleteKey("Task", "_main");
    doc.DeleteSection("New");
    KoIniDocument again(doc.Text());
    (void)again.Sections();
    return 0;
}
