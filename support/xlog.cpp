#include "support/xlog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "support/messagecatalog.h"

std::ostream* XLog::os = nullptr;

namespace {

XLog::MessageHandler gHandler = nullptr;

void AppendDecimal(std::string& out, long long value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lld", value);
    out += buf;
}

std::string BuildLine(const char* kind, const char* file, int32_t line, int32_t column, uint16_t code,
                      const char* extra) {
    std::string out;
    if (file && *file) out += file;
    if (line >= 0) {
        out += '[';
        AppendDecimal(out, line);
        out += ',';
        AppendDecimal(out, column < 0 ? 0 : column);
        out += ']';
    }
    const bool hasExtra = extra && *extra;
    if (code != 0) {
        out += kind;
        AppendDecimal(out, code);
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

// Reads the decimal number at `pos` as strtol would: blanks, a sign, digits.
long long ReadDecimal(std::string_view s, size_t pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) negative = s[pos++] == '-';
    long long value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        if (value < 100000000000LL) value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    return negative ? -value : value;
}

int32_t Saturate32(long long v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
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
        if (s.find(':', start) != std::string_view::npos) {
            number = static_cast<uint16_t>(ReadDecimal(s, start));
            size_t end = start;
            while (end < s.size() && s[end] >= '0' && s[end] <= '9')
                ++end;
            if (end + 2 <= s.size()) text = std::string(s.substr(end + 2));
        }
        const size_t bracket = s.find('[');
        parsePosition = bracket != std::string_view::npos && bracket < marker;
    } else {
        parsePosition = s.find('[') != std::string_view::npos;
    }
    if (!parsePosition) return;

    const size_t open = s.find('[');
    file = std::string(s.substr(0, open));
    const size_t comma = s.find(',', open + 1);
    if (comma != std::string_view::npos) {
        line = Saturate32(ReadDecimal(s, open + 1));
        if (s.find(']', comma + 1) != std::string_view::npos)
            column = static_cast<int16_t>(static_cast<uint16_t>(ReadDecimal(s, comma + 1)));
    } else if (s.find(']', open + 1) != std::string_view::npos) {
        line = Saturate32(ReadDecimal(s, open + 1));
    }
}
