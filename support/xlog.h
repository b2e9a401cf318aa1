// The tool chain's message log: builds numbered message lines and writes them
// to the current log stream.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "support/koexport.h"

class KO_EXPORT XLog {
public:
    XLog() {}
    ~XLog() {}

    // The current log stream, owned by the log from OpenStream on; none at load.
    static std::ostream* os;

    // Destroys the current stream, if any, and takes ownership of `stream`.
    static void OpenStream(std::ostream* stream);
    // Destroys the current stream, if any.
    static void CloseStream();

    // The error line for a position, message number and extra text.
    // `file` and `extra` may be null; a negative line writes no position.
    static std::string BuildError(const char* file, int32_t line, int32_t column, uint16_t code,
                                  const char* extra);
    // The same line with " Warning " as its kind.
    static std::string BuildWarning(const char* file, int32_t line, int32_t column, uint16_t code,
                                    const char* extra);
    // The text of a message number, at most 255 characters; empty when unknown.
    static std::string GetString(unsigned int number);

    // Writes `line` and a line end to the log stream and flushes it; without a
    // stream the line goes to the message handler (standard error by default).
    void WriteMsg(const char* line);
    void WriteMsg(const std::string& line) { WriteMsg(line.c_str()); }

    // What happens to a line when no log stream is open. A GUI program sets a
    // handler that shows a message box; null restores standard error.
    using MessageHandler = void (*)(const char* line);
    static void SetMessageHandler(MessageHandler handler);
};

// One message-log line read back into its parts.
class KO_EXPORT XLogInfo {
public:
    explicit XLogInfo(const char* line);

    std::string file;     // text before the first "["
    int32_t line = 0;     // number behind "["
    int32_t column = 0;   // number behind ",", read as 16-bit signed
    uint16_t number = 0;  // message number behind the kind marker
    std::string text;     // rest of the line behind ": "
    int32_t kind = 0;     // 0 no marker, 1 error, 2 warning
};
