/*
 * Bounds macro expansion and the output, and reports lone quotes and unclosed comments.
 * CountExpansion charges each replacement both to the FileState of the physical line being read
 * and to the run's total work. Emit is the only path into the output file, and it ends the run
 * when the output bound is reached.
 */
#include "toolchain/preproc/prclexer.h"

#include <algorithm>
#include <cstring>

#include "support/messages.h"
#include "toolchain/preproc/kopreprocessor.h"

void KoPrcLexer::Srcinfo() {
    prc->AddInfo(false, true);
}

int KoPrcLexer::CountExpansion(size_t bytes, bool macroCall, size_t work) {
    FileState& s = Current();
    // A return of 2 means the line or run was refused earlier, and nothing more is counted.
    if (s.refused || runSpent_) return 2;
    const size_t maxCalls = refusedOnce_ ? kMaxExpansionsAfterRefusal : kMaxExpansionsPerLine;
    const size_t maxBytes = refusedOnce_ ? kMaxExpansionBytesAfterRefusal : kMaxExpansionBytesPerLine;
    // The s.bytes > maxBytes test comes first so that the unsigned maxBytes - s.bytes cannot wrap,
    // since a line may already be past the smaller bound that applies after a refusal.
    if ((macroCall && s.count >= maxCalls) || s.bytes > maxBytes || bytes > maxBytes - s.bytes) {
        s.refused = true;
        if (!refusedOnce_) spentAtRefusal_ = spent_;
        refusedOnce_ = true;
        return 1;
    }
    // The run's work; once a line was refused, the rest of the run may
    // spend what one line may.
    const uint64_t limit = refusedOnce_
                               ? std::min(kMaxRunExpansionWork, spentAtRefusal_ + kMaxExpansionBytesPerLine)
                               : kMaxRunExpansionWork;
    // The remaining budget is clamped at zero. For example, with a limit of 32 MiB, spent_ at 31
    // MiB and work of 2 MiB, 1 MiB is left, so the call is refused and runSpent_ stops every later
    // expansion.
    if (work > limit - std::min(limit, spent_)) {
        s.refused = true;
        refusedOnce_ = true;
        runSpent_ = true;
        return 1;
    }
    spent_ += work;
    if (macroCall) {
        ++s.count;
        ++calls_;
    }
    s.bytes += bytes;
    return 0;
}

bool KoPrcLexer::ExpansionRefused() {
    return runSpent_ || Current().refused;
}

void KoPrcLexer::Emit(const char* text, size_t n) {
    if (outputFull_ || n == 0 || !out_.IsOpen()) return;
    // Only the part that still fits is written: with 10 bytes left and n at 100, 10 bytes are
    // written and the bound is reported after that write.
    if (n > kMaxOutputBytes - written_) {
        n = static_cast<size_t>(kMaxOutputBytes - written_);
        outputFull_ = true;
    }
    out_.Write(text, n);
    written_ += n;
    if (!out_.Good()) {
        // The first write that fails ends the run: the rest could not be
        // written either.
        prc->OutputFailed(out_);
        return;
    }
    if (!outputFull_) return;
    prc->ErrorOut(kMsgPrcOutputTooLarge, ExpansionLine(), prc->nameDst.c_str());
    prc->Abort();
}

int32_t KoPrcLexer::ExpansionLine() const {
    return fileStates_.empty() ? LineNo() : fileStates_.back().line;
}

void KoPrcLexer::LoneQuote() {
    if (!prc->write || fileStates_.empty()) return;
    FileState& s = fileStates_.back();
    // The first lone quote records its line and the second clears it, so two quotes pair up.
    s.quoteLine = s.quoteLine < 0 ? LineNo() : -1;
}

void KoPrcLexer::UnclosedComment(const char* text, size_t n) {
    const char* start = static_cast<const char*>(memmem(text, n, "/*", 2));
    if (!start) start = text;
    const auto after = std::count(start, text + n, '\n');
    prc->ErrorOut(0, LineNo() - static_cast<int32_t>(after), KoPreprocessor::kSyntaxError);
}

void KoPrcLexer::EndOfFile() {
    if (fileStates_.empty()) return;
    FileState& s = fileStates_.back();
    if (s.quoteLine >= 0) prc->ErrorOut(0, s.quoteLine, KoPreprocessor::kSyntaxError);
    s.quoteLine = -1;
}
