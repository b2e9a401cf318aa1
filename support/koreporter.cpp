/*
 * Implements the reporter's counting and line writing, and the sorting of exceptions into message
 * lines. Error, Warning and ErrorLine each write one line through XLog under the reporter's
 * display name and raise the shared counts. Errors first pass CountError, which refuses once the
 * count is past the limit. They then pass StopLineIfDue, which adds the stop line when the count
 * has just reached kErrorLimit. KoReportException rethrows the active exception to sort it by
 * type.
 */
#include "support/koreporter.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "support/koerror.h"
#include "support/messages.h"
#include "support/xlog.h"

namespace {

// An empty display name is passed on as null, so the line names no file.
const char* NameOf(const KoReporter& reporter) {
    return reporter.DisplayName().empty() ? nullptr : reporter.DisplayName().c_str();
}

// Builds a line; a line that cannot be built for want of memory is written
// empty, so that the failure still leaves a line.
template <class Build>
void Write(Build build) {
    std::string line;
    try {
        line = build();
    } catch (...) {
        line.clear();
    }
    XLog().WriteMsg(line.c_str());
}

void Internal(KoReporter& reporter, uint16_t number, const char* what) {
    const bool hasText = what && *what;
    // A tool with its own internal-error number writes that message with the exception text as
    // extra. With number 0, a literal "Internal error!" line, the text in parentheses, goes out as
    // message 0, which writes its extra alone.
    if (number != 0) {
        reporter.Error(-1, -1, number, hasText ? what : nullptr);
        return;
    }
    std::string text = "Internal error!";
    if (hasText) text += std::string("(") + what + ")";
    reporter.Error(-1, -1, 0, text.c_str());
}

}  // namespace

bool KoReporter::CountError() {
    if (Stopped()) return false;
    ++counts_->error;
    return true;
}

void KoReporter::StopLineIfDue() {
    // Example: the 1000th error makes the count 1000, so the stop line follows and the count
    // becomes 1001; Stopped() is then true and every later error is dropped.
    if (counts_->error != kErrorLimit) return;
    ++counts_->error;
    Write([&] { return XLog::BuildError(NameOf(*this), -1, -1, kMsgTooManyErrors, nullptr); });
}

void KoReporter::Error(int32_t line, int32_t column, uint16_t number, const char* extra) {
    if (!CountError()) return;
    Write([&] { return XLog::BuildError(NameOf(*this), line, column, number, extra); });
    StopLineIfDue();
}

void KoReporter::Warning(int32_t line, int32_t column, uint16_t number, const char* extra) {
    ++counts_->warn;
    Write([&] { return XLog::BuildWarning(NameOf(*this), line, column, number, extra); });
}

void KoReporter::ErrorLine(const char* line) {
    if (!CountError()) return;
    XLog().WriteMsg(line ? line : "");
    StopLineIfDue();
}

void KoReportException(KoReporter& reporter, KoToolMessages messages) {
    try {
        throw;
    } catch (const KoError& e) {
        reporter.ErrorLine(e.what());
    } catch (const std::bad_alloc&) {
        reporter.Error(-1, -1, messages.noMemory);
    } catch (const std::length_error&) {
        reporter.Error(-1, -1, messages.noMemory);
    } catch (const std::exception& e) {
        Internal(reporter, messages.internal, e.what());
    } catch (...) {
        Internal(reporter, messages.internal, nullptr);
    }
}
