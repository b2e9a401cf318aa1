// Make-file lines through the tokenizer, the path-variable assignments and the
// name completion; no command and no rule runs, so no file is touched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/textfile.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/maketools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KoMake make(nullptr);
    for (const std::string& line : KoSplitLines(text)) {
        make.CmdStart(line.c_str());
        int kind = make.GetNextParam();
        if (kind == KoMake::kTokenAssign) {
            const std::string name = make.tokenStart;
            const size_t offset = static_cast<size_t>(make.tokenCursor - make.lineBuffer.get());
            make.CmdEnd();
            make.SetConst(name.c_str(), offset + 1 <= line.size() ? line.c_str() + offset + 1 : nullptr);
            continue;
        }
        for (int i = 0; i < 256 && kind != KoMake::kTokenEnd && kind != KoMake::kTokenComment; ++i) {
            if (make.tokenStart) {
                std::string out;
                make.AddPathToExt(out, make.tokenStart, make.tokenStart);
                make.AddPathToExt(out, make.tokenStart, ".obj");
                make.AddPathToExt(out, make.tokenStart, nullptr);
                (void)make.IsInvalidDst(out.c_str());
                (void)KoMakeCommandIndex(make.tokenStart);
            }
            kind = make.GetNextParam();
        }
        make.CmdEnd();
        const KoMake::Log log(line.c_str());
        (void)log;
    }
    return 0;
}
