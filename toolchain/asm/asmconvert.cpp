// The frame the three resource converters share: instruction list and
// encoder, the key list of the source's main section, the header and end of
// the written source, per-item error reporting, the backup rename and the
// result; and the number and text helpers of their bodies.
#include "toolchain/asm/asmconvert.h"

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/filenames.h"
#include "support/filestatus.h"
#include "support/inilexer.h"
#include "support/koerror.h"
#include "support/kooutputfile.h"
#include "support/koprofile.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/asm/asmfilenames.h"
#include "toolchain/asm/koasm.h"
#include "toolchain/link/kocode.h"
#include "toolchain/link/reportheader.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The letter escape of a control character; 0 for none.
char LetterEscape(char c) {
    switch (c) {
        case '\a':
            return 'a';
        case '\b':
            return 'b';
        case '\t':
            return 't';
        case '\n':
            return 'n';
        case '\v':
            return 'v';
        case '\f':
            return 'f';
        case '\r':
            return 'r';
        default:
            return 0;
    }
}

// Whether the assembler reads a backslash followed by `c` as one character.
bool KnownEscape(char c) {
    switch (c) {
        case 'a':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
        case 'v':
        case '\\':
        case '\'':
        case '?':
            return true;
        default:
            return false;
    }
}

}  // namespace

int32_t KoAsmLeadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        if (v <= INT32_MAX) v = v * 10 + (text[i] - '0');
    if (negative) v = -v;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int64_t KoAsmLeadingNumber(std::string_view text) {
    constexpr int64_t kLowest = -2147483648LL;
    constexpr int64_t kHighest = 4294967295LL;
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The digits of the mantissa without its point, and how many stand before it.
    std::string digits;
    size_t whole = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++whole)
        digits += text[i];
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            digits += text[i];
    }
    if (digits.empty()) return 0;
    // An exponent counts only with its digits.
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
        if (j < text.size() && IsDigit(text[j])) {
            for (; j < text.size() && IsDigit(text[j]); ++j)
                if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
            if (expNegative) exponent = -exponent;
        }
    }
    // The integer part: the digits before the shifted point.
    const int64_t intDigits = static_cast<int64_t>(whole) + exponent;
    uint64_t v = 0;
    bool beyond = false;
    for (int64_t k = 0; k < intDigits && !beyond; ++k) {
        const char d = k < static_cast<int64_t>(digits.size()) ? digits[static_cast<size_t>(k)] : '0';
        v = v * 10 + static_cast<uint64_t>(d - '0');
        if (v > static_cast<uint64_t>(kHighest)) beyond = true;
    }
    if (negative) return beyond || v > static_cast<uint64_t>(-kLowest) ? kLowest : -static_cast<int64_t>(v);
    return beyond ? kHighest : static_cast<int64_t>(v);
}

std::string KoAsmQuotedText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (const char letter = LetterEscape(c)) {
            out += '\\';
            out += letter;
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            if (i + 1 < text.size() && KnownEscape(text[i + 1])) {
                out += c;
                out += text[++i];
            } else {
                out += "\\\\";
            }
        } else {
            out += c;
        }
    }
    return out;
}

bool KoAsmStartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && KoIniNameEqual(text.substr(0, prefix.size()), prefix);
}

std::string KoAsm::ProfileSource() const {
    return KoAsmWorkingFolderName(sourceName_);
}

bool KoAsm::ConvertItem(const std::string& name, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const KoError& e) {
        // The line names the source, followed by the error and the item.
        Log(XLog::BuildError(sourceName_.c_str(), -1, 0, 0, (std::string(e.what()) + " / " + name).c_str()));
        return false;
    }
}

bool KoAsm::Convert(const Conversion& job, const ConvertBody& body) {
    wide_ = job.wide;
    sourceName_ = job.source ? job.source : "";
    const std::string destination = job.destination ? job.destination : "";
    errFile_.clear();
    errText_.clear();
    errCode_ = 0;
    errColumn_ = 0;
    errLine_ = -1;

    // Errors of the instruction list and of the encoder leave as exceptions,
    // before anything is written.
    UseKitList(job.wide);
    code_.reset();
    try {
        code_ = std::make_unique<KoCode>(instructionList_.c_str());
    } catch (...) {
        code_.reset();
        Error(kMsgAsmNoMemory, job.encoderDetail, -1, -1);
    }

    failed_ = false;
    reporter_.Reset();
    reporter_.SetDisplayName(sourceName_);
    KoOutputFile out;
    const bool ran = KoGuard(reporter_, {kMsgAsmNoMemory, 0}, [&] {
        // A missing source is an error rather than an empty list, and no
        // output may take the source's place.
        const std::string sourcePath = KoResolvePath(sourceName_);
        struct stat st {};
        if (sourceName_.empty() || stat(sourcePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            failed_ = true;
            reporter_.Error(-1, -1, kMsgAsmCannotOpen, sourceName_.c_str());
            return;
        }
        if (destination.empty() || KoSameFile(destination, sourceName_) ||
            !out.Open(KoResolvePath(destination), KoDurability::kIntermediate)) {
            failed_ = true;
            reporter_.Error(-1, -1, kMsgAsmCannotOpen, destination.c_str());
            return;
        }
        const std::vector<std::string> keys = KoProfile(job.section, ProfileSource().c_str()).KeyNames();
        std::ostream& text = out.Stream();
        text << ";/" << std::string(78, '*') << "\n";
        text << ";* " << kKoCopyright << " / SUBSYSTEM: " << job.subsystem << "\n";
        text << ";" << std::string(78, '*') << "/\n";
        text << "\n";
        body(text, keys);
        text << job.end;
    });
    if (!ran) failed_ = true;
    if (out.IsOpen()) {
        if (!failed_ && !(out.Good() && out.Commit())) {
            failed_ = true;
            reporter_.Error(-1, -1, kMsgAsmFileAccess, destination.c_str());
        }
        if (failed_) out.Fail();
    }
    code_.reset();
    return !failed_;
}
