// Make-file lines through the tokenizer, the path-variable assignments and the
// name completion; no command and no rule runs, so no file is touched. A line
// too long for the engine is refused, as the engine refuses it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/koerror.h"
#include "support/textfile.h"
#include "toolchain/make/komake.h"
#include "toolchain/make/maketools.h"

namespace {

// One line as the engine reads it; false when the line is refused (too long).
bool ScanLine(KoMake& make, const std::string& line) {
    try {
        make.CmdStart(line.c_str());
        return true;
    } catch (const KoError&) {
        // 7006: the line is longer than a make line may be.
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KoMake make(nullptr);
    for (const std::string& line : KoSplitLines(text)) {
        if (!ScanLine(make, line)) continue;
        int kind = make.GetNextParam();
        if (kind == KoMake::kTokenAssign) {
            const std::string name = make.tokenStart;
            const size_t offset = static_cast<size_t>(make.tokenCursor - make.lineBuffer.get());
            make.CmdEnd();
            try {
                make.SetConst(name.c_str(), offset + 1 <= line.size() ? line.c_str() + offset + 1 : nullptr);
            } catch (const KoError&) {
            }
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
