// One tool run's messages: the reporter that writes each error and warning
// line through XLog under the run's display name and counts it, and the
// boundary guard that turns whatever escapes a tool's operation into one
// message line, so that no failure leaves message.log empty.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "support/koexport.h"

// The error and warning counts of a run.
struct KoMessageCounts {
    int32_t error = 0;
    int32_t warn = 0;
};

class KO_EXPORT KoReporter {
public:
    // Counts into its own counters and keeps its own display name.
    KoReporter() {}
    // Counts into a tool's own counter field and names the file that the tool
    // keeps in `displayName` at the moment of each line (for a tool whose class
    // keeps such fields of its own). Both must outlive the reporter.
    KoReporter(KoMessageCounts& counts, const std::string& displayName)
        : name_(&displayName), counts_(&counts) {}
    KoReporter(const KoReporter&) = delete;
    KoReporter& operator=(const KoReporter&) = delete;

    // The file every line names; none when empty.
    void SetDisplayName(std::string name) {
        ownName_ = std::move(name);
        name_ = &ownName_;
    }
    const std::string& DisplayName() const { return *name_; }

    // Starts a run: both counts 0.
    void Reset() { *counts_ = KoMessageCounts(); }

    // A run writes at most this many error lines; the error that reaches the
    // limit is followed by one line saying the run stops (kMsgTooManyErrors,
    // counted too), and later errors are neither written nor counted.
    static constexpr int32_t kErrorLimit = 1000;

    // Writes the error line of message `number` at `line` and `column` (a line
    // below 0 writes no position) with `extra` in parentheses, and counts it.
    // Number 0 writes `extra` alone. Never throws.
    void Error(int32_t line, int32_t column, uint16_t number, const char* extra = nullptr);
    // The same as a warning.
    void Warning(int32_t line, int32_t column, uint16_t number, const char* extra = nullptr);
    // Writes a finished message line (the text of a KoError) and counts it as an error.
    void ErrorLine(const char* line);

    int32_t Errors() const { return counts_->error; }
    // Whether the run met the error limit: the tool stops reading its input.
    bool Stopped() const { return counts_->error > kErrorLimit; }
    int32_t Warnings() const { return counts_->warn; }

private:
    // Counts an error; false when the run is already stopped.
    bool CountError();
    // After the error that met the limit: the line saying the run stops.
    void StopLineIfDue();

    std::string ownName_;
    const std::string* name_ = &ownName_;
    KoMessageCounts ownCounts_;
    KoMessageCounts* counts_ = &ownCounts_;
};

// The messages a tool gives when its run breaks off unexpectedly.
struct KoToolMessages {
    uint16_t noMemory;  // the tool's "Could not allocate memory!"
    uint16_t internal;  // the tool's "Internal error!"; 0 when it has none
};

// Writes the line for the exception being handled; call it in a catch block.
// A KoError writes its finished line; std::bad_alloc and std::length_error
// the tool's no-memory message; anything else the internal-error message
// with the exception's text (a plain "Internal error!" line for a tool
// without that message).
KO_EXPORT void KoReportException(KoReporter& reporter, KoToolMessages messages);

// The boundary guard: runs `body`; when it throws, reports the exception
// (KoReportException) and answers false, else true.
template <class Body>
bool KoGuard(KoReporter& reporter, KoToolMessages messages, Body&& body) {
    try {
        body();
        return true;
    } catch (...) {
        KoReportException(reporter, messages);
        return false;
    }
}
