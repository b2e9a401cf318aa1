#include "toolchain/link/kolinker.h"

#include "support/koerror.h"
#include "support/modulepath.h"
#include "support/xlog.h"
#include "toolchain/link/kobuffer.h"
#include "toolchain/link/kocode.h"

namespace {

// Default instruction-definition files beside koplt32.
constexpr const char* kLinkerList16 = "kolnk16.ini";
constexpr const char* kLinkerList08 = "kolnk08.ini";
constexpr const char* kAssemblerList16 = "koasm16.ini";
constexpr const char* kAssemblerList08 = "koasm08.ini";

// Any object of this library locates koplt32's own folder.
const char kModuleAnchor = 0;

}  // namespace

KoLinker::KoLinker(const char* linkerList, const char* assemblerList)
    : linkerList_(linkerList ? linkerList : ""), assemblerList_(assemblerList ? assemblerList : "") {
    if (linkerList) BuildEncoders();
}

KoLinker::~KoLinker() = default;

void KoLinker::BuildEncoders() {
    blockFrameEncoder_.reset();
    blockEncoder_.reset();
    blockFrameEncoder_ = std::make_unique<KoCode>(linkerList_.c_str());
    blockEncoder_ = std::make_unique<KoCode>(linkerList_.c_str());
}

void KoLinker::BuildCmdFiles() {
    if (!linkerList_.empty() && !assemblerList_.empty()) return;
    const std::string dir = KoModuleDir(&kModuleAnchor);
    if (linkerList_.empty()) {
        linkerList_ = dir + (target16_ ? kLinkerList16 : kLinkerList08);
        dataBlockCapacity_ = target16_ ? 512 : 256;
    }
    if (assemblerList_.empty()) assemblerList_ = dir + (target16_ ? kAssemblerList16 : kAssemblerList08);
    BuildEncoders();
}

void KoLinker::Error(KoLinker*, uint16_t code, const char* extra, const char* file) {
    throw KoError(XLog::BuildError(file, -1, -1, code, extra));
}

void KoLinker::Warning(KoLinker*, uint16_t code, const char* extra, const char* file) {
    XLog().WriteMsg(XLog::BuildWarning(file, -1, -1, code, extra));
}
