/*
 * Turns a position, a message number and extra text into one log line such as "a[3,4] Error 12:
 * text(extra)", and writes lines to the open stream, else the set handler, else standard error. It
 * also reads such lines back into an XLogInfo. The stream pointer and the handler are
 * process-wide, so every XLog object writes through the same ones. OpenStream and CloseStream
 * delete the stream they replace, so a stream handed over must come from new and must not be
 * deleted by the caller.
 */
#include "support/xlog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "support/koformat.h"
#include "support/messagecatalog.h"

std::ostream* XLog::os = nullptr;

namespace {

XLog::MessageHandler gHandler = nullptr;

std::string BuildLine(const char* kind, const char* file, int32_t line, int32_t column, uint16_t code,
                      const char* extra) {
    std::string out;
    if (file && *file) out += file;
    if (line >= 0) {
        out += '[';
        out += KoDec(line);
        out += ',';
        out += KoDec(column < 0 ? 0 : column);
        out += ']';
    }
    const bool hasExtra = extra && *extra;
    if (code != 0) {
        out += kind;
        out += KoDec(code);
        out += ": ";
        out += XLog::GetString(code);
        if (hasExtra) {
            out += '(';
            out += extra;
            out += ')';
        }
    } else if (hasExtra) {
        // A plain text line is set off by one blank, also when nothing precedes it.
        if (extra[0] != ' ' && (out.empty() || out.back() != ' ')) out += ' ';
        out += extra;
    }
    return out;
}

// Reads the decimal number at `pos` as a 32-bit strtol would: white space, a
// sign, digits; saturated. `end` is where the number ends, `pos` when there is none.
int32_t ReadDecimal(std::string_view s, size_t pos, size_t* end = nullptr) {
    size_t i = pos;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    const size_t digits = i;
    long long value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Digits stop adding once the value passes INT32_MAX, so the long long cannot overflow
        // however many digits follow.
        if (value <= INT32_MAX) value = value * 10 + (s[i] - '0');
        ++i;
    }
    // With no digit the end stays at `pos`, even past skipped blanks or a sign.
    if (end) *end = i == digits ? pos : i;
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

void XLog::OpenStream(std::ostream* stream) {
    delete os;
    os = stream;
}

void XLog::CloseStream() {
    delete os;
    os = nullptr;
}

std::string XLog::BuildError(const char* file, int32_t line, int32_t column, uint16_t code,
                             const char* extra) {
    return BuildLine(" Error ", file, line, column, code, extra);
}

std::string XLog::BuildWarning(const char* file, int32_t line, int32_t column, uint16_t code,
                               const char* extra) {
    return BuildLine(" Warning ", file, line, column, code, extra);
}

std::string XLog::GetString(unsigned int number) {
    std::string text = KoMessageCatalog::Instance().Text(number);
    if (text.size() > 255) text.resize(255);
    return text;
}

void XLog::WriteMsg(const char* line) {
    if (!line) line = "";
    if (os) {
        *os << line << '\n';
        os->flush();
        return;
    }
    if (gHandler) {
        gHandler(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

void XLog::SetMessageHandler(MessageHandler handler) {
    gHandler = handler;
}

XLogInfo::XLogInfo(const char* text_) {
    if (!text_ || !*text_) return;
    const std::string_view s(text_);

    // " Error " is sought first, so a line holding both markers counts as an error; 7 and 9 are
    // the marker lengths.
    size_t marker = s.find(" Error ");
    size_t markerLen = 7;
    if (marker != std::string_view::npos) {
        kind = 1;
    } else if ((marker = s.find(" Warning ")) != std::string_view::npos) {
        kind = 2;
        markerLen = 9;
    }

    bool parsePosition;
    if (kind != 0) {
        const size_t start = marker + markerLen;
        // The text starts two characters after the number, past ": ": "a[3,4] Error 12: Bad" gives
        // 12 and "Bad".
        if (s.find(':', start) != std::string_view::npos) {
            size_t end = start;
            number = static_cast<uint16_t>(ReadDecimal(s, start, &end));
            if (end + 2 <= s.size()) text = std::string(s.substr(end + 2));
        }
        const size_t bracket = s.find('[');
        // A "[" after the marker lies in the message text and is not read as a position.
        parsePosition = bracket != std::string_view::npos && bracket < marker;
    } else {
        parsePosition = s.find('[') != std::string_view::npos;
    }
    if (!parsePosition) return;

    const size_t open = s.find('[');
    file = std::string(s.substr(0, open));
    const size_t comma = s.find(',', open + 1);
    if (comma != std::string_view::npos) {
        line = ReadDecimal(s, open + 1);
        if (s.find(']', comma + 1) != std::string_view::npos)
            column = static_cast<int16_t>(static_cast<uint16_t>(ReadDecimal(s, comma + 1)));
    } else if (s.find(']', open + 1) != std::string_view::npos) {
        line = ReadDecimal(s, open + 1);
    }
}
