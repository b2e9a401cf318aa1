#include "toolchain/preproc/prclexer.h"

#include "toolchain/preproc/kopreprocessor.h"

namespace {

constexpr size_t kFlushSize = 1 << 16;

}  // namespace

bool KoPrcLexer::OpenOutput(const std::string& name) {
    if (out_) return false;
    out_ = std::fopen(name.c_str(), "w");
    outBuf_.clear();
    outBuf_.reserve(kFlushSize * 2);
    outFailed_ = false;
    return out_ != nullptr;
}

void KoPrcLexer::Write(const char* text, size_t n) {
    if (!out_) return;
    outBuf_.append(text, n);
    if (outBuf_.size() >= kFlushSize) Flush();
}

void KoPrcLexer::Flush() {
    if (!out_ || outBuf_.empty()) return;
    if (std::fwrite(outBuf_.data(), 1, outBuf_.size(), out_) != outBuf_.size()) outFailed_ = true;
    outBuf_.clear();
}

bool KoPrcLexer::CloseOutput() {
    if (!out_) return true;
    Flush();
    bool ok = !outFailed_ && !std::ferror(out_);
    if (std::fclose(out_) != 0) ok = false;
    out_ = nullptr;
    return ok;
}

void KoPrcLexer::Srcinfo() {
    prc->AddInfo(false, true);
}

int KoPrcLexer::CountExpansion(size_t bytes) {
    const int32_t line = LineNo();
    const size_t depth = FileDepth();
    if (line != expandLine_ || depth != expandDepth_) {
        expandLine_ = line;
        expandDepth_ = depth;
        expandCount_ = 0;
        expandBytes_ = 0;
        expandRefused_ = false;
    }
    if (expandRefused_) return 2;
    if (expandCount_ >= kMaxExpansionsPerLine || expandBytes_ + bytes > kMaxExpansionBytesPerLine) {
        expandRefused_ = true;
        return 1;
    }
    ++expandCount_;
    expandBytes_ += bytes;
    return 0;
}
